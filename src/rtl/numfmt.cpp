/*
 * Formats numbers as text by turning a double into decimal digits (TDec) through std::to_chars,
 * rounding those digits in decimal, and laying them out. generalText, exponentText and fixedText
 * serve Format's %g, %e and %f/%n/%m. FormatFloat splits a pattern into up to three sections
 * (positive, negative, zero) and renders the chosen one, with a fast path for patterns made only
 * of zeros and a point. The decimal separator comes from the caller or from the shared
 * DefaultFormatSettings.
 */
#include "rtl/numfmt.h"

#include "rtl/errors.h"
#include "rtl/numread.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace rtl {

TFormatSettings &DefaultFormatSettings()
{
    // One function-local static is shared by every overload that uses the default separator, so
    // changes to it affect all later calls.
    static TFormatSettings settings;
    return settings;
}

std::int64_t RoundEven(double v)
{
    // nearbyint rounds halves to the even neighbour in the default rounding mode.
    double r = std::nearbyint(v);
    // The bounds are -2^63 inclusive and 2^63 exclusive; a NaN fails both comparisons and also
    // raises. Example: 2.5 gives 2 and 3.5 gives 4.
    if (!(r >= -9223372036854775808.0 && r < 9223372036854775808.0))
        throw ERangeError();
    return static_cast<std::int64_t>(r);
}

std::int64_t Trunc(double v)
{
    double r = std::trunc(v);
    if (!(r >= -9223372036854775808.0 && r < 9223372036854775808.0))
        throw ERangeError();
    return static_cast<std::int64_t>(r);
}

namespace {

// A decimal number: 0.d[0]d[1]...d[n-1] x 10^exp, sign apart. n == 0 is zero.
struct TDec {
    char d[32];
    int n = 0;
    int exp = 0;
    bool neg = false;
};

void stripZeros(TDec &r)
{
    while (r.n > 0 && r.d[r.n - 1] == '0')
        --r.n;
    if (r.n == 0)
        r.exp = 0;
}

// `sig` significant digits of a finite value, correctly rounded.
void toDec(double v, int sig, TDec &r)
{
    r.neg = std::signbit(v);
    v = std::fabs(v);
    r.n = 0;
    r.exp = 0;
    if (v == 0)
        return;
    if (sig < 1)
        sig = 1;
    if (sig > 17)
        sig = 17;
    char buf[64];
    // Scientific form with sig - 1 decimals yields exactly sig digits, rounded by to_chars. 1234.5
    // at 15 digits gives 1.23450000000000e+03, which is stored as digits 12345 with exp 4 once the
    // trailing zeros are stripped.
    auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, sig - 1);
    const char *p = buf;
    const char *end = res.ptr;
    while (p < end && *p != 'e') {
        if (*p != '.')
            r.d[r.n++] = *p;
        ++p;
    }
    int e = 0;
    // from_chars accepts no leading '+', so it is skipped. The mantissa 1.x has one digit before
    // the point, hence exp = e + 1.
    std::from_chars(p + 1 + (p[1] == '+'), end, e);
    r.exp = e + 1;
    stripZeros(r);
}

// Keeps the digits down to 10^-decimals, rounding the rest half away from zero.
void roundDec(TDec &r, int decimals)
{
    // keep counts the digits at or above 10^-decimals. Example: 9.96 (digits 996, exp 1) to one
    // decimal keeps 2 digits; the dropped 6 rounds up, the carry runs through both 9s, and the
    // result is 10 (digit 1, exp 2).
    int keep = r.exp + decimals;
    if (keep >= r.n)
        return;
    // Here every digit lies below the last kept place, as with 0.004 to one decimal (exp -2, keep
    // -1), so the value becomes zero. keep == 0 still rounds, which turns 0.06 into 0.1.
    if (keep < 0) {
        r.n = 0;
        r.exp = 0;
        return;
    }
    bool up = r.d[keep] >= '5';
    r.n = keep;
    if (up) {
        int i = keep - 1;
        while (i >= 0 && r.d[i] == '9')
            --i;
        if (i < 0) {
            r.d[0] = '1';
            r.n = 1;
            r.exp += 1;
        } else {
            r.d[i]++;
            r.n = i + 1;
        }
    }
    stripZeros(r);
}

void roundSig(TDec &r, int sig)
{
    // Significant digits become decimals counted from the point: 3 significant digits of 1234.5
    // (exp 4) means roundDec with -1 decimals, which gives 1230.
    if (r.n > 0)
        roundDec(r, sig - r.exp);
}

// Digit at integer position k (1 = units), decimal position -j (j = 1 first decimal).
inline char digitAt(const TDec &r, int k)
{
    // k = 1 is the units digit and k = 0 the first decimal; for 1234.5 (digits 12345, exp 4), k =
    // 1 reads '4' and k = 0 reads '5'. Positions outside the stored digits read as '0', which pads
    // both integers and decimals.
    int idx = r.exp - k;
    return (idx >= 0 && idx < r.n) ? r.d[idx] : '0';
}

char thousandFor(char decimalSep)
{
    char t = DefaultFormatSettings().ThousandSeparator;
    // A thousand separator equal to the decimal one is swapped for the other of comma and point.
    if (t == decimalSep)
        t = decimalSep == ',' ? '.' : ',';
    return t;
}

const char *nonFinite(double v)
{
    if (std::isnan(v))
        return "Nan";
    return v > 0 ? "+Inf" : "-Inf";
}

void appendUInt(std::string &out, std::uint64_t u, int minDigits = 1)
{
    char buf[24];
    int n = 0;
    do {
        buf[n++] = char('0' + u % 10);
        u /= 10;
    } while (u);
    for (int i = n; i < minDigits; ++i)
        out += '0';
    while (n)
        out += buf[--n];
}

// Integer digits with optional grouping, then `decimals` decimals (padded with zeros).
void appendFixed(std::string &out, const TDec &r, int decimals, char decimalSep, char thousand)
{
    int intDigits = r.exp > 0 ? r.exp : 0;
    if (intDigits == 0) {
        out += '0';
    } else {
        for (int k = intDigits; k >= 1; --k) {
            out += digitAt(r, k);
            // A separator follows each digit whose remaining count is a multiple of three, so
            // 1234567 prints as 1,234,567.
            if (thousand && k > 1 && (k - 1) % 3 == 0)
                out += thousand;
        }
    }
    if (decimals > 0) {
        out += decimalSep;
        for (int j = 1; j <= decimals; ++j)
            out += digitAt(r, 1 - j);
    }
}

void appendExponent(std::string &out, int e, bool alwaysSign, int minDigits)
{
    if (e < 0)
        out += '-';
    else if (alwaysSign)
        out += '+';
    appendUInt(out, static_cast<std::uint64_t>(e < 0 ? -e : e), minDigits);
}

std::string generalText(double value, int precision, int expDigits, char decimalSep)
{
    if (!std::isfinite(value))
        return nonFinite(value);
    if (precision < 1 || precision > 17)
        precision = 15;
    TDec r;
    toDec(value, precision, r);
    // Zero, negative zero included, prints as a bare "0".
    if (r.n == 0)
        return "0";
    std::string out;
    if (r.neg)
        out += '-';
    // Scientific form is used when there are more integer digits than the precision, or when more
    // than three zeros follow the point. 0.0001 (exp -3) stays fixed; 0.00001 (exp -4) becomes
    // 1E-5, or 1E-005 with three exponent digits.
    if (r.exp > precision || r.exp < -3) {
        out += r.d[0];
        if (r.n > 1) {
            out += decimalSep;
            out.append(r.d + 1, r.n - 1);
        }
        out += 'E';
        appendExponent(out, r.exp - 1, false, expDigits);
    } else {
        // Only the digits past the point are shown as decimals, so general form has no trailing
        // zeros.
        appendFixed(out, r, r.n - r.exp > 0 ? r.n - r.exp : 0, decimalSep, 0);
    }
    return out;
}

std::string exponentText(double value, int precision, int expDigits, char decimalSep)
{
    if (!std::isfinite(value))
        return nonFinite(value);
    if (precision < 1 || precision > 17)
        precision = 15;
    if (expDigits < 0)
        expDigits = 0;
    if (expDigits > 4)
        expDigits = 4;
    TDec r;
    toDec(value, precision, r);
    std::string out;
    if (r.neg && r.n > 0)
        out += '-';
    out += r.n > 0 ? r.d[0] : '0';
    // The mantissa always shows precision digits, padded with zeros: 1500 at precision 3 prints
    // 1.50E+003.
    if (precision > 1) {
        out += decimalSep;
        for (int i = 1; i < precision; ++i)
            out += i < r.n ? r.d[i] : '0';
    }
    out += 'E';
    // Zero has no digits and gets exponent 0, so precision 3 gives 0.00E+000.
    appendExponent(out, r.n > 0 ? r.exp - 1 : 0, true, expDigits);
    return out;
}

std::string fixedText(double value, int precision, int digits, char decimalSep, char thousand)
{
    if (!std::isfinite(value))
        return nonFinite(value);
    if (precision < 1 || precision > 17)
        precision = 15;
    if (digits < 0)
        digits = 0;
    if (digits > 18)
        digits = 18;
    TDec r;
    toDec(value, precision, r);
    // When there are more integer digits than the precision can show, the text falls back to
    // exponent form, as for 1e20 at precision 15.
    if (r.exp > precision)
        return exponentText(value, precision, 3, decimalSep);
    // The significant digits are rounded again to the requested decimals, half away from zero in
    // decimal.
    roundDec(r, digits);
    std::string out;
    if (r.neg && r.n > 0)
        out += '-';
    appendFixed(out, r, digits, decimalSep, thousand);
    return out;
}

// ---- FormatFloat ----------------------------------------------------------

struct TSection {
    std::size_t begin = 0, end = 0; // within the pattern
    int intPh = 0;                  // digit placeholders before the point
    int leftZero = 0;               // position of the leftmost '0' before the point (1 = units)
    int decPh = 0;                  // placeholders after the point
    int rightZero = 0;              // position of the rightmost '0' after the point
    bool thousands = false;
    bool sci = false;
    int expDigits = 0;
    bool empty() const { return begin == end; }
};

void scanSection(const std::string &pat, TSection &s)
{
    bool afterPoint = false;
    int intSeen = 0;
    int firstZeroIdx = -1; // index among integer placeholders
    for (std::size_t i = s.begin; i < s.end; ++i) {
        char c = pat[i];
        if (c == '"' || c == '\'') {
            std::size_t j = i + 1;
            while (j < s.end && pat[j] != c)
                ++j;
            i = j;
            continue;
        }
        // Once the exponent marker is seen, the rest of the section is exponent text and counts no
        // placeholders.
        if (s.sci)
            continue;
        if (c == '0' || c == '#') {
            if (afterPoint) {
                ++s.decPh;
                if (c == '0')
                    s.rightZero = s.decPh;
            } else {
                if (c == '0' && firstZeroIdx < 0)
                    firstZeroIdx = intSeen;
                ++intSeen;
            }
        } else if (c == '.') {
            afterPoint = true;
        } else if (c == ',') {
            if (!afterPoint)
                s.thousands = true;
        } else if ((c == 'E' || c == 'e') && i + 1 < s.end && (pat[i + 1] == '+' || pat[i + 1] == '-')) {
            s.sci = true;
            std::size_t j = i + 2;
            while (j < s.end && pat[j] == '0') {
                ++s.expDigits;
                ++j;
            }
            if (s.expDigits > 4)
                s.expDigits = 4;
        }
    }
    s.intPh = intSeen;
    // leftZero counts from the units digit. "#,##0.00" has its first '0' at the units (1), so the
    // units digit always shows; "00.0" gives 2, so 5 prints as 05.0.
    s.leftZero = firstZeroIdx < 0 ? 0 : intSeen - firstZeroIdx;
    if (s.sci && s.intPh > 0 && s.leftZero == 0)
        s.leftZero = 1; // a mantissa always shows its units digit
}

void renderSection(std::string &out, const std::string &pat, const TSection &s, const TDec &r, int exponent,
                   bool minus, char decimalSep, char thousand)
{
    if (minus)
        out += '-';
    const int intDigits = r.exp > 0 ? r.exp : 0;
    const int decAvail = r.n - r.exp > 0 ? r.n - r.exp : 0;
    // Optional '#' decimals show only as far as the number has digits, but never fewer than up to
    // the rightmost '0'. With "0.0#", 1.5 prints as 1.5, 1.25 as 1.25 and 2 as 2.0.
    const int shownDec = std::max(s.rightZero, std::min(s.decPh, decAvail));
    bool afterPoint = false;
    bool intDone = false;
    int intIdx = 0; // integer placeholders passed
    int decIdx = 0;
    auto emitInt = [&](int k) { // digit at position k with its group separator
        out += digitAt(r, k);
        if (s.thousands && k > 1 && (k - 1) % 3 == 0)
            out += thousand;
    };
    // Integer digits beyond the placeholders print before the first placeholder: 1234.5 with "#.0"
    // emits 123 here and 4 from the placeholder.
    auto emitLeading = [&]() { // integer digits with no placeholder of their own
        if (intDone)
            return;
        intDone = true;
        for (int k = intDigits; k > s.intPh; --k)
            emitInt(k);
    };
    for (std::size_t i = s.begin; i < s.end; ++i) {
        char c = pat[i];
        if (c == '"' || c == '\'') {
            std::size_t j = i + 1;
            while (j < s.end && pat[j] != c)
                out += pat[j++];
            i = j;
            continue;
        }
        if (c == '0' || c == '#') {
            if (!afterPoint) {
                emitLeading();
                int k = s.intPh - intIdx;
                ++intIdx;
                // A placeholder prints when its position holds a digit of the number or lies
                // within the forced zeros, so 0.5 with "#.##" prints no units digit and gives .5.
                if (k <= intDigits || k <= s.leftZero)
                    emitInt(k);
            } else {
                ++decIdx;
                if (decIdx <= shownDec)
                    out += digitAt(r, 1 - decIdx);
            }
        } else if (c == '.') {
            if (!afterPoint) {
                emitLeading();
                afterPoint = true;
                // The point is left out when no decimal is shown, so "#.##" formats 3 as 3.
                if (shownDec > 0)
                    out += decimalSep;
            }
        } else if (c == ',') {
            // grouping flag only
        } else if ((c == 'E' || c == 'e') && s.sci && i + 1 < s.end && (pat[i + 1] == '+' || pat[i + 1] == '-')) {
            emitLeading();
            out += c;
            bool alwaysSign = pat[i + 1] == '+';
            std::size_t j = i + 2;
            while (j < s.end && pat[j] == '0')
                ++j;
            appendExponent(out, exponent, alwaysSign, s.expDigits);
            // Resuming just before the first character after the exponent zeros lets the loop's
            // increment land on the text that follows them.
            i = j - 1;
        } else {
            out += c;
        }
    }
}

std::vector<TSection> splitSections(const std::string &pat)
{
    std::vector<TSection> secs;
    TSection cur;
    cur.begin = 0;
    char q = 0;
    for (std::size_t i = 0; i < pat.size(); ++i) {
        char c = pat[i];
        if (q) {
            if (c == q)
                q = 0;
        } else if (c == '"' || c == '\'') {
            q = c;
        } else if (c == ';' && secs.size() < 2) {
            cur.end = i;
            secs.push_back(cur);
            cur = TSection{};
            cur.begin = i + 1;
        }
    }
    cur.end = pat.size();
    secs.push_back(cur);
    for (TSection &s : secs)
        scanSection(pat, s);
    return secs;
}

// Digits of a section's number: rounded to the section's decimals (fixed) or
// significant digits (scientific). Returns the exponent for scientific.
int prepareDigits(double absValue, const TSection &s, TDec &r)
{
    // Digits are taken at 15 significant places before rounding to the section, so the result
    // follows the 15-digit decimal value rather than the exact binary one.
    toDec(absValue, 15, r);
    if (!s.sci) {
        roundDec(r, s.decPh);
        return 0;
    }
    int sig = s.intPh + s.decPh;
    if (sig < 1)
        sig = 1;
    if (sig > 15)
        sig = 15;
    roundSig(r, sig);
    if (r.n == 0)
        return 0;
    int intPh = s.intPh > 0 ? s.intPh : 1;
    // The mantissa keeps intPh integer digits. 1234.5 with "0.00E+00" rounds to 123 (exp 4), so
    // the exponent is 3 and the text is 1.23E+03.
    int exponent = r.exp - intPh;
    r.exp = intPh;
    return exponent;
}

// Patterns made only of '0's with an optional point ("0.000", "00.00", "0000"):
// the writer formats millions of values with these.
bool simplePattern(const std::string &pat, int &intDigits, int &decimals)
{
    int ints = 0, decs = 0;
    bool point = false;
    for (char c : pat) {
        if (c == '0') {
            (point ? decs : ints)++;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            return false;
        }
    }
    // More than nine decimals would run past kPow10; "0." and more than twenty integer digits are
    // left to the general path.
    if (ints == 0 || ints > 20 || (point && decs == 0) || decs > 9)
        return false;
    intDigits = ints;
    decimals = decs;
    return true;
}

constexpr double kPow10[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};

// The fast form of the simple patterns. Gives up (false) where the rounding
// of the 15-digit decimal value could differ from the binary value's.
bool formatSimple(double value, int intDigits, int decimals, char decimalSep, std::string &out)
{
    double x = std::fabs(value) * kPow10[decimals];
    // Below 10^12 the integer part of the scaled value is an exact whole number in a double and
    // fits in uint64; larger values take the general path.
    if (!(x < 1e12))
        return false;
    double fl = std::floor(x);
    double frac = x - fl;
    // Near a half, the binary product and the 15-digit decimal value may round differently, so
    // such values take the general path. 2.345 with "0.00" scales to about 234.5 and gives up
    // here; the general path then rounds it to 2.35 from its decimal digits.
    if (std::fabs(frac - 0.5) <= 1e-13 * x + 1e-9)
        return false;
    std::uint64_t n = static_cast<std::uint64_t>(fl) + (frac > 0.5 ? 1 : 0);
    char buf[48];
    int len = 0;
    char digits[24];
    int nd = 0;
    std::uint64_t u = n;
    do {
        digits[nd++] = char('0' + u % 10);
        u /= 10;
    } while (u);
    // A value that rounds to zero gets no minus: -0.0004 with "0.000" gives 0.000.
    if (n != 0 && std::signbit(value))
        buf[len++] = '-';
    // The integer part is padded with zeros to the pattern's width: 5 with "000.0" scales to 50
    // and prints as 005.0.
    int total = std::max(nd, decimals + intDigits);
    // digits[] is reversed; position p (0 = last digit written) is digits[p] or '0'.
    for (int p = total - 1; p >= 0; --p) {
        if (p == decimals - 1 && decimals > 0)
            buf[len++] = decimalSep;
        buf[len++] = p < nd ? digits[p] : '0';
    }
    out.assign(buf, len);
    return true;
}

} // namespace

std::string FormatFloat(const std::string &pattern, double value)
{
    return FormatFloat(pattern, value, DefaultFormatSettings().DecimalSeparator);
}

std::string FormatFloat(const std::string &pattern, double value, char decimalSep)
{
    if (!std::isfinite(value))
        return nonFinite(value);
    int intDigits, decimals;
    if (simplePattern(pattern, intDigits, decimals)) {
        std::string out;
        if (formatSimple(value, intDigits, decimals, decimalSep, out))
            return out;
    }
    std::vector<TSection> secs = splitSections(pattern);
    const bool neg = value < 0;
    // A negative value uses the second section when that section exists and is not empty. That
    // section supplies its own sign, so "0.00;(0.00)" shows -1.5 as (1.50).
    std::size_t si = (neg && secs.size() >= 2 && !secs[1].empty()) ? 1 : 0;
    // An empty chosen section, as for an empty pattern, falls back to general form with 15 digits.
    if (secs[si].empty())
        return generalText(value, 15, 0, decimalSep);
    TDec r;
    int exponent = prepareDigits(std::fabs(value), secs[si], r);
    if (r.n == 0) {
        // Zero after rounding: the zero section when there is one, else the
        // first section, and never a minus sign.
        if (secs.size() >= 3 && !secs[2].empty())
            si = 2;
        else
            si = 0;
        exponent = prepareDigits(0.0, secs[si], r);
    }
    std::string out;
    // A minus is added only in the first section; the negative and zero sections write their own
    // text.
    renderSection(out, pattern, secs[si], r, exponent, si == 0 && neg && r.n > 0, decimalSep,
                  thousandFor(decimalSep));
    return out;
}

std::string FloatToStrDefault(double value)
{
    // Non-negative values and NaN get a leading space in place of a sign, giving " Nan", " +Inf"
    // and "-Inf".
    if (!std::isfinite(value))
        return std::string(std::isnan(value) || value > 0 ? " " : "") + nonFinite(value);
    // The text always has 15 mantissa digits and a signed three-digit exponent, as in "
    // 1.50000000000000E+000".
    std::string s = exponentText(value, 15, 3, '.');
    if (s[0] != '-')
        s.insert(s.begin(), ' ');
    return s;
}

std::string FloatToStrExakt(double value)
{
    std::string s = FloatToStrDefault(value);
    int fehler = 0;
    // The 15-digit text is kept when ValFloat reads it back to the same value with no error code;
    // otherwise 17 digits are written.
    if (!std::isfinite(value) || (ValFloat(s, fehler) == value && fehler == 0))
        return s;
    s = exponentText(value, 17, 3, '.');
    if (s[0] != '-')
        s.insert(s.begin(), ' ');
    return s;
}

// Upper-case hex digits, at least `digits` of them.
std::string IntToHex(std::uint64_t v, int digits)
{
    static const char hex[] = "0123456789ABCDEF";
    char buf[20];
    int n = 0;
    do {
        buf[n++] = hex[v & 15];
        v >>= 4;
    } while (v);
    std::string s;
    for (int i = n; i < digits; ++i)
        s += '0';
    while (n)
        s += buf[--n];
    return s;
}

// ---- Format ---------------------------------------------------------------

namespace {

[[noreturn]] void badFormat(const std::string &fmt)
{
    throw EConvertError("Format \"" + fmt + "\" invalid or incompatible with argument");
}

} // namespace

std::string Format(const std::string &fmt, std::initializer_list<TFormatArg> args)
{
    return Format(fmt, args, DefaultFormatSettings().DecimalSeparator);
}

std::string Format(const std::string &fmt, std::initializer_list<TFormatArg> args, char decimalSep)
{
    const TFormatArg *argv = args.begin();
    const std::size_t argc = args.size();
    std::size_t next = 0;
    std::string out;
    out.reserve(fmt.size() + 16);
    const std::size_t n = fmt.size();
    auto takeInt = [&](std::size_t idx) -> std::int64_t {
        if (idx >= argc || !std::holds_alternative<std::int64_t>(argv[idx]))
            badFormat(fmt);
        return std::get<std::int64_t>(argv[idx]);
    };
    for (std::size_t i = 0; i < n; ++i) {
        char c = fmt[i];
        if (c != '%') {
            out += c;
            continue;
        }
        ++i;
        if (i >= n)
            badFormat(fmt);
        if (fmt[i] == '%') {
            out += '%';
            continue;
        }
        // [index:]
        std::size_t j = i;
        std::int64_t num = -1;
        bool star = false;
        auto readNum = [&](std::int64_t &v) -> bool {
            // A '*' width or precision takes the next argument, which must be an integer.
            if (j < n && fmt[j] == '*') {
                v = takeInt(next++);
                ++j;
                star = true;
                return true;
            }
            std::size_t k = j;
            std::int64_t acc = 0;
            while (k < n && fmt[k] >= '0' && fmt[k] <= '9') {
                acc = acc * 10 + (fmt[k] - '0');
                // Numbers over 100000 are rejected, which also keeps the accumulator from
                // overflowing.
                if (acc > 100000)
                    badFormat(fmt);
                ++k;
            }
            if (k == j)
                return false;
            v = acc;
            j = k;
            return true;
        };
        bool haveNum = readNum(num);
        // A number followed by ':' is an argument index and resets the running counter. "%1:s
        // %0:s" with "a", "b" gives "b a", and a following plain spec would take argument 1 again.
        if (haveNum && j < n && fmt[j] == ':') {
            if (star)
                badFormat(fmt);
            next = static_cast<std::size_t>(num);
            ++j;
            haveNum = false;
            num = -1;
        }
        bool left = false;
        // The '-' flag is read only where no number came before it.
        if (!haveNum && j < n && fmt[j] == '-') {
            left = true;
            ++j;
        }
        std::int64_t width = -1;
        if (haveNum)
            width = num;
        else
            readNum(width);
        std::int64_t prec = -1;
        if (j < n && fmt[j] == '.') {
            ++j;
            if (!readNum(prec))
                prec = 0;
        }
        if (j >= n)
            badFormat(fmt);
        // Or-ing 0x20 lowers an ASCII letter, so %D and %d mean the same.
        char type = static_cast<char>(fmt[j] | 0x20);
        i = j;
        if (next >= argc)
            badFormat(fmt);
        const TFormatArg &arg = argv[next++];
        std::string s;
        switch (type) {
        case 'd':
        case 'u': {
            if (!std::holds_alternative<std::int64_t>(arg))
                badFormat(fmt);
            std::int64_t v = std::get<std::int64_t>(arg);
            std::uint64_t u;
            // %u shows the 64-bit two's-complement pattern, so -1 prints as 18446744073709551615.
            // For %d, negating in unsigned arithmetic gives the magnitude even of the smallest
            // int64.
            if (type == 'u')
                u = static_cast<std::uint64_t>(v);
            else
                u = v < 0 ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
            if (type == 'd' && v < 0)
                s += '-';
            appendUInt(s, u, prec > 0 ? static_cast<int>(prec) : 1);
            break;
        }
        case 'x':
        case 'p': {
            if (!std::holds_alternative<std::int64_t>(arg))
                badFormat(fmt);
            // %p always shows at least 8 hex digits; %x uses the precision as the minimum digit
            // count.
            s = IntToHex(static_cast<std::uint64_t>(std::get<std::int64_t>(arg)),
                         type == 'p' ? 8 : (prec > 0 ? static_cast<int>(prec) : 1));
            break;
        }
        case 'e':
        case 'f':
        case 'g':
        case 'n':
        case 'm': {
            double v;
            if (std::holds_alternative<double>(arg))
                v = std::get<double>(arg);
            else
                badFormat(fmt);
            int p = static_cast<int>(prec);
            switch (type) {
            case 'e': s = exponentText(v, prec < 0 ? 15 : p, 3, decimalSep); break;
            case 'f': s = fixedText(v, 15, prec < 0 ? 2 : p, decimalSep, 0); break;
            case 'g': s = generalText(v, prec < 0 ? 15 : p, 3, decimalSep); break;
            // %n and %m both give fixed form with thousand separators and, by default, two
            // decimals.
            default: s = fixedText(v, 15, prec < 0 ? 2 : p, decimalSep, thousandFor(decimalSep)); break;
            }
            break;
        }
        case 's': {
            if (!std::holds_alternative<std::string>(arg))
                badFormat(fmt);
            s = std::get<std::string>(arg);
            // For strings the precision is a maximum length.
            if (prec >= 0 && static_cast<std::size_t>(prec) < s.size())
                s.resize(static_cast<std::size_t>(prec));
            break;
        }
        default:
            badFormat(fmt);
        }
        // The width pads with spaces, on the right when '-' was given, and never cuts the text.
        if (width > 0 && static_cast<std::size_t>(width) > s.size()) {
            std::size_t pad = static_cast<std::size_t>(width) - s.size();
            if (left)
                s.append(pad, ' ');
            else
                s.insert(0, pad, ' ');
        }
        out += s;
    }
    return out;
}

std::string IntToStr(std::int64_t v)
{
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

} // namespace rtl
