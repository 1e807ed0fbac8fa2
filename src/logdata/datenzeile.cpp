#include "logdata/datenzeile.h"

#include <bit>
#include <cstring>

namespace {

const double Pow10[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
const std::uint64_t Pow10i[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};

inline bool Blank(char c) { return static_cast<unsigned char>(c) <= ' '; }

// ---- eight bytes at a time ----------------------------------------------------
// A word holds the bytes p[0..7] with p[0] in its lowest byte. The masks below
// have bit 7 of byte i set when byte i has the property; none of them lets a
// carry cross from one byte into the next, so every byte is tested exactly.

constexpr std::uint64_t Jedes(unsigned char b) { return 0x0101010101010101ull * b; }
constexpr std::uint64_t Hoch = Jedes(0x80), Tief = Jedes(0x7F);

// The eight bytes from p on; near the end e (at least eight bytes after
// anfang) the last eight bytes shifted down, so that the bytes at and after
// e read as NULs.
inline std::uint64_t Lade(const char *p, const char *e)
{
    std::uint64_t w;
    if (e - p >= 8) {
        std::memcpy(&w, p, 8);
        return w;
    }
    std::memcpy(&w, e - 8, 8);
    const auto rest = static_cast<unsigned>(e - p); // 0..7
    return rest == 0 ? 0 : w >> (8 * (8 - rest));
}

inline std::uint64_t Gleich(std::uint64_t w, unsigned char c)
{
    const std::uint64_t y = w ^ Jedes(c);
    return ~(((y & Tief) + Tief) | y) & Hoch;
}

// Bytes below 0x21: blanks, control characters and the NULs past the end.
inline std::uint64_t Leer(std::uint64_t w) { return ~(w | ((w & Tief) + Jedes(0x80 - 0x21))) & Hoch; }

// Bytes that are no digit.
inline std::uint64_t KeineZiffer(std::uint64_t w)
{
    const std::uint64_t t = w ^ Jedes('0'); // digits become 0..9
    return (t | ((t & Tief) + Jedes(0x80 - 10))) & Hoch;
}

// The index of the first byte marked in m (8 when none is).
inline int Erstes(std::uint64_t m) { return std::countr_zero(m) / 8; }

// Whether a byte before index k is marked in m.
inline bool Vor(std::uint64_t m, int k) { return k > 0 && (m & (~std::uint64_t{0} >> (64 - 8 * k))) != 0; }

// The number of the k leading digits (1..8) of w.
inline std::uint64_t Ziffern(std::uint64_t w, int k)
{
    std::uint64_t v = (w & Jedes(0x0F)) << (8 * (8 - k)); // the digits at the top, zeros below
    v = (v * 2561) >> 8;
    v = ((v & 0x00FF00FF00FF00FFull) * 6553601) >> 16;
    return ((v & 0x0000FFFF0000FFFFull) * 42949672960001ull) >> 32;
}

// A value field from p on, one byte at a time: [-]digits[,|.]digits. p is
// left at the first byte after it.
struct TWert {
    std::uint64_t mant = 0;
    int digits = 0, frac = -1;
    bool neg = false, komma = false;
};

inline void WertEinzeln(const char *&p, const char *e, TWert &w)
{
    for (; p < e; ++p) {
        const unsigned d = static_cast<unsigned char>(*p) - '0';
        if (d <= 9) {
            w.mant = w.mant * 10 + d;
            ++w.digits;
            if (w.frac >= 0)
                ++w.frac;
        } else if ((*p == ',' || *p == '.') && w.frac < 0) {
            w.frac = 0;
            w.komma |= *p == ',';
        } else {
            break;
        }
    }
}

// The same, eight bytes at a time while the digit runs are shorter than eight.
inline void Wert(const char *&p, const char *e, TWert &w)
{
    const char *const anfang = p;
    const std::uint64_t a = Lade(p, e);
    const int k1 = Erstes(KeineZiffer(a));
    if (k1 < 8) {
        if (k1 > 0)
            w.mant = Ziffern(a, k1);
        w.digits = k1;
        p += k1;
        if (p < e && (*p == ',' || *p == '.')) {
            w.komma = *p == ',';
            ++p;
            const std::uint64_t b = Lade(p, e);
            const int k2 = Erstes(KeineZiffer(b));
            if (k2 < 8) {
                if (k2 > 0)
                    w.mant = w.mant * Pow10i[k2] + Ziffern(b, k2);
                w.digits += k2;
                w.frac = k2;
                p += k2;
                return;
            }
        } else {
            return;
        }
    }
    // A run of eight digits or more: once more, a byte at a time.
    p = anfang;
    const bool neg = w.neg;
    w = TWert{};
    w.neg = neg;
    WertEinzeln(p, e, w);
}

// The number of a value read.
inline double Zahl(const TWert &w)
{
    double v = static_cast<double>(w.mant);
    if (w.frac > 0)
        v /= Pow10[w.frac];
    return w.neg ? -v : v;
}

} // namespace

bool SchlichteZahl(std::string_view t, double &v)
{
    const char *p = t.data(), *const e = p + t.size();
    TWert w;
    if (p < e && *p == '-') {
        w.neg = true;
        ++p;
    }
    WertEinzeln(p, e, w);
    if (p != e || w.digits == 0 || w.digits > 15)
        return false;
    v = Zahl(w);
    return true;
}

bool SchlichteZeile(std::string_view line, std::size_t n, std::string_view &datum, std::string_view &zeit,
                    float *werte, std::uint8_t *codes)
{
    const char *p = line.data(), *const e = p + line.size();
    if (n == 0 || e - p < 12 || static_cast<unsigned>(*p - '0') > 9)
        return false;
    // The date: ten characters up to the blank, none of them a blank or ';'.
    std::uint64_t a, b;
    std::memcpy(&a, p, 8);
    std::memcpy(&b, p + 2, 8);
    if (((Leer(a) | Gleich(a, ';') | Leer(b) | Gleich(b, ';'))) != 0)
        return false;
    bool komma = (Gleich(a, ',') | Gleich(b, ',')) != 0;
    if (!Blank(p[10]) || Blank(p[11]) || p[11] == ';' || p[11] == '"')
        return false;
    datum = std::string_view(p, 10);
    // The time: up to the first ';', without a blank.
    const char *q = p + 11;
    for (;;) {
        const std::uint64_t w = Lade(q, e);
        const std::uint64_t semi = Gleich(w, ';'), leer = Leer(w), kom = Gleich(w, ',');
        const int k = Erstes(semi | leer);
        komma |= Vor(kom, k);
        q += k;
        if (k < 8)
            break;
    }
    if (q >= e || *q != ';')
        return false; // a blank in the time, or no ';' after it
    zeit = std::string_view(p + 11, static_cast<std::size_t>(q - (p + 11)));
    p = q + 1;
    for (std::size_t k = 0; k < n; ++k) {
        TWert w;
        if (p < e && *p == '-') {
            w.neg = true;
            ++p;
        }
        Wert(p, e, w);
        if (w.digits == 0 || w.digits > 15)
            return false;
        komma |= w.komma;
        werte[k] = static_cast<float>(Zahl(w));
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
