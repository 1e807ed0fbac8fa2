/*
 * Byte-string helpers in the manner of the classic Trim, UpperCase, SameText and Pos, plus line
 * splitting and a UTF-8 aware escaper. Case mapping changes ASCII letters only, so the bytes of
 * multi-byte characters pass through unchanged. EscapeText asks Utf8Length, byte by byte, whether
 * a high byte begins a well-formed character that it can copy whole or must be shown as \xHH.
 */
#include "rtl/strutils.h"

namespace rtl {

namespace {
// Covers every control byte and the space; the unsigned cast keeps bytes from 0x80 up from reading
// as negative and so counting as low.
inline bool isLow(char c) { return static_cast<unsigned char>(c) <= ' '; }
inline char upper(char c) { return (c >= 'a' && c <= 'z') ? char(c - 32) : c; }
} // namespace

std::string Trim(std::string_view s)
{
    std::size_t b = 0, e = s.size();
    while (b < e && isLow(s[b]))
        ++b;
    while (e > b && isLow(s[e - 1]))
        --e;
    return std::string(s.substr(b, e - b));
}

std::string UpperCase(std::string_view s)
{
    std::string r(s);
    for (char &c : r)
        c = upper(c);
    return r;
}

bool SameText(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (upper(a[i]) != upper(b[i]))
            return false;
    return true;
}

std::size_t Pos(std::string_view sub, std::string_view s)
{
    // An empty sub gives 0, the same as absent, although find would match it at index 0.
    if (sub.empty())
        return 0;
    std::size_t p = s.find(sub);
    // find's 0-based index becomes 1-based: "b" in "abc" gives 2.
    return p == std::string_view::npos ? 0 : p + 1;
}

std::vector<std::string> SplitLines(std::string_view text)
{
    std::vector<std::string> lines;
    std::size_t i = 0;
    // A text that ends in LF gives no empty last line, because the loop stops once i reaches the
    // size.
    while (i < text.size()) {
        std::size_t p = text.find('\n', i);
        std::size_t end = (p == std::string_view::npos) ? text.size() : p;
        std::size_t e = end;
        // A CR is dropped only when it directly precedes the LF, or when it ends a last line that
        // has no LF.
        if (e > i && text[e - 1] == '\r')
            --e;
        lines.emplace_back(text.substr(i, e - i));
        if (p == std::string_view::npos)
            break;
        i = p + 1;
    }
    return lines;
}

std::size_t Utf8Length(std::string_view s, std::size_t i)
{
    const auto b0 = static_cast<unsigned char>(s[i]);
    if (b0 < 0x80)
        return 1;
    std::size_t n;
    unsigned lo = 0x80, hi = 0xBF;
    // C0 and C1 could only start overlong two-byte forms, so they fall to the final else, as do
    // continuation bytes and F5 to FF.
    if (b0 >= 0xC2 && b0 <= 0xDF)
        n = 2;
    else if (b0 >= 0xE0 && b0 <= 0xEF) {
        n = 3;
        if (b0 == 0xE0)
            lo = 0xA0;
        else if (b0 == 0xED)
            hi = 0x9F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        n = 4;
        if (b0 == 0xF0)
            lo = 0x90;
        else if (b0 == 0xF4)
            hi = 0x8F;
    } else
        return 0;
    if (i + n > s.size())
        return 0;
    for (std::size_t k = 1; k < n; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        // Only the second byte has the narrowed range; later bytes need 80..BF. For example, E0 9F
        // BF is refused as overlong, while E0 A0 80 passes.
        if (b < (k == 1 ? lo : 0x80) || b > (k == 1 ? hi : 0xBF))
            return 0;
    }
    return n;
}


std::string EscapeText(std::string_view s)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c >= 0x80) {
            const std::size_t n = Utf8Length(s, i);
            if (n > 0) {
                out.append(s.substr(i, n));
                // Skips the rest of the character; the loop's ++i steps past its last byte.
                i += n - 1;
                continue;
            }
        }
        if (c == '\\')
            out += "\\\\";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else if (c == '\t')
            out += "\\t";
        else if (c < 0x20 || c >= 0x7F) {
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 15];
        } else
            out += static_cast<char>(c);
    }
    return out;
}

} // namespace rtl
