#include "logdata/hexescape.h"

#include "rtl/commatext.h"

std::string StrEscape(std::string_view s)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string r;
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
    return 0;
}

std::string StrUnescape(std::string_view s)
{
    std::string r;
    r.resize(s.size() / 2);
    for (std::size_t i = 0; i < r.size(); ++i)
        r[i] = static_cast<char>(16 * HexNibble(s[2 * i]) + HexNibble(s[2 * i + 1]));
    return r;
}

std::string DecodeComment(std::string_view s)
{
    if (s.empty())
        return {};
    if (s[0] == 'C')
        return std::string(s.substr(1));
    if (s[0] == 'c')
        return StrUnescape(s.substr(1));
    return std::string(s);
}

std::string EncodeComment(std::string_view text)
{
    return "c" + StrEscape(text);
}

std::string KommentarText(std::string_view s)
{
    if (s.empty() || s[0] != 'C')
        return DecodeComment(s);
    std::string t;
    const std::vector<std::string> zeilen = rtl::CommaTextToList(s.substr(1));
    for (std::size_t i = 0; i < zeilen.size(); ++i) {
        if (i > 0)
            t += '\n';
        t += zeilen[i];
    }
    return t;
}
