/*
 * Encodes comment text as hex pairs and decodes stored comment texts into lines, choosing the form
 * by the first character. Lines split only at LF; KommentarAus wraps the lines with a position and
 * a plain-text flag.
 */
#include "logdata/hexescape.h"

#include "rtl/commatext.h"

std::string StrEscape(std::string_view s)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string r;
    // Two output characters per input byte, filled by index: "A" (0x41) gives "41".
    r.resize(s.size() * 2);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const auto b = static_cast<unsigned char>(s[i]);
        r[2 * i] = digits[b >> 4];
        r[2 * i + 1] = digits[b & 15];
    }
    return r;
}

int HexNibble(char ch)
{
    if (ch >= '0' && ch <= '9')
        return ch - '0';
    if (ch >= 'A' && ch <= 'F')
        return ch - 'A' + 10;
    // Lower-case hex digits also land here, so "ff" decodes to a zero byte.
    return 0;
}

std::string StrUnescape(std::string_view s)
{
    std::string r;
    // Integer division drops an odd last character: "414" gives "A".
    r.resize(s.size() / 2);
    for (std::size_t i = 0; i < r.size(); ++i)
        r[i] = static_cast<char>(16 * HexNibble(s[2 * i]) + HexNibble(s[2 * i + 1]));
    return r;
}

std::string EncodeComment(std::string_view text)
{
    return "c" + StrEscape(text);
}

std::vector<std::string> TextZeilen(std::string_view text)
{
    std::vector<std::string> zeilen;
    std::size_t a = 0;
    for (;;) {
        const std::size_t e = text.find('\n', a);
        // The rest after the last LF is always pushed, so an empty text or a trailing LF yields an
        // empty last line.
        if (e == std::string_view::npos) {
            zeilen.emplace_back(text.substr(a));
            return zeilen;
        }
        zeilen.emplace_back(text.substr(a, e - a));
        a = e + 1;
    }
}

std::string KommentarText(const std::vector<std::string> &Zeilen)
{
    std::string t;
    for (std::size_t i = 0; i < Zeilen.size(); ++i) {
        if (i > 0)
            t += '\n';
        t += Zeilen[i];
    }
    return t;
}

std::string KommentarEinzeilig(const std::vector<std::string> &Zeilen)
{
    std::string t;
    for (const std::string &z : Zeilen) {
        t += ' ';
        t += z;
    }
    // Each line got a leading blank; trimming removes it along with any outer blanks, and
    // all-blank input gives "".
    const std::size_t a = t.find_first_not_of(' ');
    if (a == std::string::npos)
        return {};
    return t.substr(a, t.find_last_not_of(' ') - a + 1);
}

std::vector<std::string> KommentarZeilen(std::string_view Gespeichert)
{
    if (Gespeichert.empty())
        return {};
    if (Gespeichert[0] == 'c')
        return TextZeilen(StrUnescape(Gespeichert.substr(1)));
    if (Gespeichert[0] != 'C')
        return TextZeilen(Gespeichert);
    // A line ends at a line feed whatever form it came in (a log line holds
    // none, but a text handed over by a program may).
    std::vector<std::string> zeilen;
    for (const std::string &z : rtl::CommaTextToList(Gespeichert.substr(1)))
        for (std::string &t : TextZeilen(z))
            zeilen.push_back(std::move(t));
    // Comma text with no items still yields one empty line, so the comment does not count as
    // deleted.
    if (zeilen.empty())
        zeilen.emplace_back();
    return zeilen;
}

TDispKommentar KommentarAus(std::string_view Gespeichert, std::int32_t Position)
{
    TDispKommentar k;
    k.Zeilen = KommentarZeilen(Gespeichert);
    k.Position = Position;
    // Set only for non-empty text outside the "c" and "C" forms, the same case in which
    // KommentarZeilen splits the text as plain lines.
    k.Klartext = !Gespeichert.empty() && Gespeichert[0] != 'c' && Gespeichert[0] != 'C';
    return k;
}
