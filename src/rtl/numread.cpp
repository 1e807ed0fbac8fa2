#include "rtl/numread.h"

#include "rtl/errors.h"

#include <charconv>
#include <string>

namespace rtl {

// ---- Reading --------------------------------------------------------------

namespace {

// Reads an integer from the start of `s`: [+-] digits, or [+-] '$' / 0x hex.
// Returns the number of characters used (0 when no number starts there);
// `overflow` is set when the digits do not fit.
std::size_t readInt(std::string_view s, std::int64_t &v, bool &overflow)
{
    overflow = false;
    v = 0;
    std::size_t i = 0;
    bool neg = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        neg = s[i] == '-';
        ++i;
    }
    int base = 10;
    if (i < s.size() && s[i] == '$') {
        base = 16;
        ++i;
    } else if (i + 1 < s.size() && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    const std::uint64_t limit = neg ? 9223372036854775808ull : 9223372036854775807ull;
    std::uint64_t acc = 0;
    std::size_t start = i;
    for (; i < s.size(); ++i) {
        char c = s[i];
        int d;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        else
            break;
        if (acc > (limit - static_cast<std::uint64_t>(d)) / static_cast<std::uint64_t>(base)) {
            overflow = true;
            break;
        }
        acc = acc * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(d);
    }
    if (i == start)
        return 0;
    v = neg ? static_cast<std::int64_t>(0 - acc) : static_cast<std::int64_t>(acc);
    return i;
}

// Length of the longest prefix of `s` that is a decimal float:
// [+-] digits [sep digits] [(e|E) [+-] digits], at least one mantissa digit.
std::size_t floatExtent(std::string_view s, char sep)
{
    std::size_t i = 0;
    const std::size_t n = s.size();
    if (i < n && (s[i] == '+' || s[i] == '-'))
        ++i;
    std::size_t digits = 0;
    while (i < n && s[i] >= '0' && s[i] <= '9') {
        ++i;
        ++digits;
    }
    if (i < n && s[i] == sep) {
        std::size_t j = i + 1;
        std::size_t frac = 0;
        while (j < n && s[j] >= '0' && s[j] <= '9') {
            ++j;
            ++frac;
        }
        if (digits + frac > 0) {
            i = j;
            digits += frac;
        }
    }
    if (digits == 0)
        return 0;
    if (i < n && (s[i] == 'e' || s[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < n && (s[j] == '+' || s[j] == '-'))
            ++j;
        std::size_t e = j;
        while (j < n && s[j] >= '0' && s[j] <= '9')
            ++j;
        if (j > e)
            i = j;
    }
    return i;
}

// The power of ten of the first digit other than 0 of a float of the form
// above (0 for a number without such a digit): "123.4" 2, "0.05" -2, "1e-7" -7.
long long DecimalExponent(std::string_view t)
{
    std::size_t i = 0;
    if (i < t.size() && (t[i] == '-' || t[i] == '+'))
        ++i;
    long long pos = 0; // digits before the point, counted from the first non-zero one
    bool found = false, point = false;
    long long lead = 0; // zeros after the point before the first non-zero digit
    for (; i < t.size(); ++i) {
        const char c = t[i];
        if (c == '.') {
            point = true;
            continue;
        }
        if (c < '0' || c > '9')
            break;
        if (!found && c == '0') {
            if (point)
                ++lead;
            continue;
        }
        if (!found) {
            found = true;
            if (point)
                pos = -lead - 1;
        }
        if (!point)
            ++pos;
    }
    if (!found)
        return 0;
    long long e = 0;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        bool neg = false;
        if (i < t.size() && (t[i] == '-' || t[i] == '+'))
            neg = t[i++] == '-';
        for (; i < t.size() && t[i] >= '0' && t[i] <= '9'; ++i)
            if (e < 100000000)
                e = e * 10 + (t[i] - '0');
        if (neg)
            e = -e;
    }
    return (pos > 0 ? pos - 1 : pos) + e;
}

// Converts a text already known to be a float of the form above.
bool convertFloat(std::string_view s, char sep, double &v)
{
    char buf[128];
    std::string big;
    const char *p = s.data();
    std::size_t len = s.size();
    if (len > 0 && s[0] == '+') {
        ++p;
        --len;
    }
    if (sep != '.') {
        char *dst;
        if (len <= sizeof buf) {
            dst = buf;
        } else {
            big.assign(len, ' ');
            dst = big.data();
        }
        for (std::size_t k = 0; k < len; ++k)
            dst[k] = p[k] == sep ? '.' : p[k];
        p = dst;
    }
    auto r = std::from_chars(p, p + len, v, std::chars_format::general);
    if (r.ec == std::errc::result_out_of_range) {
        // Too small is zero; too large is an error. The decimal exponent of
        // the first digit other than 0 tells which.
        if (DecimalExponent(std::string_view(p, len)) >= 0)
            return false;
        v = (len > 0 && p[0] == '-') ? -0.0 : 0.0;
        return true;
    }
    return r.ec == std::errc() && r.ptr == p + len;
}

[[noreturn]] void invalidInt(std::string_view s)
{
    throw EConvertError("\"" + std::string(s) + "\" is an invalid integer");
}

bool TryStrToInt(std::string_view s, std::int64_t &v)
{
    bool overflow;
    std::int64_t r;
    std::size_t used = readInt(s, r, overflow);
    if (used == 0 || overflow || used != s.size())
        return false;
    v = r;
    return true;
}

} // namespace

bool TryStrToFloat(std::string_view s, double &v, char decimalSep)
{
    std::size_t len = floatExtent(s, decimalSep);
    if (len == 0 || len != s.size())
        return false;
    double r;
    if (!convertFloat(s, decimalSep, r))
        return false;
    v = r;
    return true;
}

std::int64_t StrToInt(std::string_view s)
{
    std::int64_t v;
    if (!TryStrToInt(s, v))
        invalidInt(s);
    return v;
}

double StrToFloatDef(std::string_view s, double def, char decimalSep)
{
    double v;
    return TryStrToFloat(s, v, decimalSep) ? v : def;
}

double ValFloat(std::string_view s, int &errorPos)
{
    std::size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t'))
        ++i;
    std::string_view rest = s.substr(i);
    std::size_t len = floatExtent(rest, '.');
    if (len == 0) {
        errorPos = static_cast<int>(i) + 1;
        return 0;
    }
    double v = 0;
    if (!convertFloat(rest.substr(0, len), '.', v)) {
        // out of range: the number ends nowhere valid
        errorPos = static_cast<int>(i + len);
        return 0;
    }
    errorPos = (i + len == s.size()) ? 0 : static_cast<int>(i + len) + 1;
    return v;
}

} // namespace rtl
