#include "logdata/datenzeile.h"

namespace {

const double Pow10[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

inline bool Blank(char c) { return static_cast<unsigned char>(c) <= ' '; }

} // namespace

bool SchlichteZeile(std::string_view line, std::size_t n, std::string_view &datum, std::string_view &zeit,
                    float *werte, std::uint8_t *codes)
{
    const char *p = line.data(), *const e = p + line.size();
    if (n == 0 || e - p < 12 || static_cast<unsigned>(*p - '0') > 9)
        return false;
    bool komma = false;
    // The date: ten characters up to the blank.
    for (int k = 0; k < 10; ++k) {
        if (Blank(p[k]) || p[k] == ';')
            return false;
        komma |= p[k] == ',';
    }
    if (!Blank(p[10]) || Blank(p[11]) || p[11] == ';' || p[11] == '"')
        return false;
    datum = std::string_view(p, 10);
    // The time: up to the first ';'.
    const char *q = p + 11;
    for (; q < e && *q != ';'; ++q) {
        if (Blank(*q))
            return false;
        komma |= *q == ',';
    }
    if (q == e)
        return false;
    zeit = std::string_view(p + 11, static_cast<std::size_t>(q - (p + 11)));
    p = q + 1;
    for (std::size_t k = 0; k < n; ++k) {
        bool neg = false;
        if (p < e && *p == '-') {
            neg = true;
            ++p;
        }
        std::uint64_t mant = 0;
        int digits = 0, frac = -1;
        for (; p < e; ++p) {
            const unsigned d = static_cast<unsigned char>(*p) - '0';
            if (d <= 9) {
                mant = mant * 10 + d;
                ++digits;
                if (frac >= 0)
                    ++frac;
            } else if ((*p == ',' || *p == '.') && frac < 0) {
                frac = 0;
                komma |= *p == ',';
            } else {
                break;
            }
        }
        if (digits == 0 || digits > 15)
            return false;
        double v = static_cast<double>(mant);
        if (frac > 0)
            v /= Pow10[frac];
        werte[k] = static_cast<float>(neg ? -v : v);
        codes[k] = 0;
        if (p == e) {
            if (k + 1 != n)
                return false;
        } else if (*p == ';') {
            ++p;
            if (k + 1 == n && p != e)
                return false;
        } else {
            return false;
        }
    }
    return komma;
}
