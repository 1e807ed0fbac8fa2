/*
 * Turns numbers, texts and date-times into the batch tool's output forms, and reads a date-time
 * back. Numbers go through std::to_chars, so the text is the shortest round-trip form whatever the
 * C locale is; afterwards only the decimal point is swapped for the caller's mark. JSON strings,
 * escaped line values and CSV fields each walk the input byte by byte. JsonText asks
 * rtl::Utf8Length how long each valid UTF-8 sequence is. IsoZeit and LeseZeitText rest on the rtl
 * date-time decoding and encoding.
 */
#include "tool/toolformat.h"

#include "rtl/strutils.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace dztool {

namespace {

// Shared by ZahlText and FestText. With mitFormat false, to_chars gets no format and gives the
// shortest round-trip text; with true, fmt is forced, which FestText uses for fixed notation.
// Non-finite values get their fixed spellings before to_chars is called.
template <typename T>
std::string Kuerzest(T v, char Decimal, std::chars_format fmt, bool mitFormat)
{
    if (std::isnan(v))
        return "nan";
    if (std::isinf(v))
        return v < 0 ? "-inf" : "inf";
    char buf[128];
    const auto res = mitFormat ? std::to_chars(buf, buf + sizeof buf, v, fmt) : std::to_chars(buf, buf + sizeof buf, v);
    std::string s(buf, res.ptr);
    // Only the '.' written by to_chars is replaced, so an exponent such as "1e-07" is untouched;
    // 2.5 with ',' gives "2,5".
    if (Decimal != '.')
        for (char &c : s)
            if (c == '.')
                c = Decimal;
    return s;
}

void HexByte(std::string &out, const char *prefix, unsigned v, int digits)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "%s%0*X", prefix, digits, v);
    out += buf;
}

} // namespace

std::string ZahlText(double v, char Decimal) { return Kuerzest(v, Decimal, std::chars_format::general, false); }
std::string ZahlText(float v, char Decimal) { return Kuerzest(v, Decimal, std::chars_format::general, false); }
std::string FestText(float v, char Decimal) { return Kuerzest(v, Decimal, std::chars_format::fixed, true); }
std::string FestText(double v, char Decimal) { return Kuerzest(v, Decimal, std::chars_format::fixed, true); }

std::string JsonZahl(double v) { return std::isfinite(v) ? ZahlText(v) : "null"; }
std::string JsonZahl(float v) { return std::isfinite(v) ? ZahlText(v) : "null"; }

std::string JsonText(std::string_view s)
{
    std::string out;
    out.reserve(s.size() + 2);
    out += '"';
    // i advances by what was handled: one byte for an escape or an invalid byte, n bytes for a
    // whole valid UTF-8 sequence, so multi-byte characters are copied unchanged.
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
            ++i;
        } else if (c < 0x20 || c == 0x7F) {
            switch (c) {
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default: HexByte(out, "\\u", c, 4);
            }
            ++i;
        } else if (const std::size_t n = rtl::Utf8Length(s, i)) {
            out.append(s.substr(i, n));
            i += n;
        } else {
            out += "\\uFFFD";
            ++i;
        }
    }
    out += '"';
    return out;
}

namespace {

// Unlike JsonText, bytes from 0x80 up pass through unchecked, and the remaining control bytes use
// two hex digits; 0x1B becomes \x1B.
std::string Escaped(std::string_view s)
{
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char ch = s[i];
        const auto c = static_cast<unsigned char>(ch);
        if (c == '\\')
            out += "\\\\";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else if (c == '\t')
            out += "\\t";
        else if (c < 0x20 || c == 0x7F)
            HexByte(out, "\\x", c, 2);
        else
            out += ch;
    }
    return out;
}

} // namespace

std::string ZeilenText(std::string_view s) { return Escaped(s); }

void CsvFeldAnhaengen(std::string &out, std::string_view s, char Trenner)
{
    // A field is quoted only when it holds the separator, a quote, CR or LF; with ';' the text
    // a;"b becomes "a;""b".
    if (s.find_first_of(std::string{Trenner, '"', '\r', '\n'}) == std::string_view::npos) {
        out.append(s);
        return;
    }
    out += '"';
    for (const char c : s) {
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
}

std::string CsvFeld(std::string_view s, char Trenner)
{
    std::string out;
    CsvFeldAnhaengen(out, s, Trenner);
    return out;
}

std::string IsoZeit(rtl::TDateTime t)
{
    int y, mo, d, h, mi, s, ms;
    rtl::DecodeDateTime(t, y, mo, d, h, mi, s, ms);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03d", y, mo, d, h, mi, s, ms);
    return buf;
}

// The fixed separator positions are checked before any digit is read, so any length other than 19
// fails at once. The lambda accepts ASCII digits only, with no sign and no spaces.
bool LeseZeitText(std::string_view s, rtl::TDateTime &t)
{
    // yyyy-mm-dd hh:nn:ss
    if (s.size() != 19 || s[4] != '-' || s[7] != '-' || (s[10] != ' ' && s[10] != 'T') || s[13] != ':' ||
        s[16] != ':')
        return false;
    const auto zahl = [&](std::size_t from, std::size_t n, int &v) {
        v = 0;
        for (std::size_t i = from; i < from + n; ++i) {
            if (s[i] < '0' || s[i] > '9')
                return false;
            v = v * 10 + (s[i] - '0');
        }
        return true;
    };
    int y, mo, d, h, mi, sec;
    if (!zahl(0, 4, y) || !zahl(5, 2, mo) || !zahl(8, 2, d) || !zahl(11, 2, h) || !zahl(14, 2, mi) ||
        !zahl(17, 2, sec))
        return false;
    // Only hours are range-checked here; the date, minute and second ranges are left to
    // TryEncodeDateTime, whose answer is passed on, with milliseconds 0 because the text carries
    // none.
    if (h > 23)
        return false;
    return rtl::TryEncodeDateTime(y, mo, d, h, mi, sec, 0, t);
}

} // namespace dztool
