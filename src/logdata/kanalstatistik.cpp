#include "logdata/kanalstatistik.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "rtl/errors.h"

bool ParmEqu(const TKanalStatParams &a, const TKanalStatParams &b)
{
    return a.Von == b.Von && a.Bis == b.Bis && a.Spalten == b.Spalten && a.Schwelle == b.Schwelle &&
           a.SchwellenArt == b.SchwellenArt;
}

// A hundredth of a second in days: steps closer than this never count as a slope.
static constexpr double MinSteigungDt = 1.1574074074074074e-7;

bool Flanke(double a, double b, double dt, const TKanalStatParams &P)
{
    switch (P.SchwellenArt) {
    case fs_absAnst: return b - a > P.Schwelle;
    case fs_relAnst: return b > P.Schwelle * a;
    case fs_steigung: return std::fabs(dt) > MinSteigungDt && P.Schwelle < (b - a) / (dt * 3600 * 24);
    case fs_schwelle: return a < P.Schwelle && b > P.Schwelle;
    default: return false;
    }
}

double SelectRank(float *a, std::int64_t count, std::int64_t k)
{
    if (k < 0 || k >= count)
        throw rtl::ERangeError();
    std::int64_t lo = 0, hi = count - 1;
    while (lo < hi) {
        const float pivot = a[lo + (hi - lo) / 2];
        std::int64_t i = lo, j = hi;
        do {
            while (a[i] < pivot)
                ++i;
            while (pivot < a[j])
                --j;
            if (i <= j) {
                std::swap(a[i], a[j]);
                ++i;
                --j;
            }
        } while (i <= j);
        if (j < k) {
            if (k < i)
                break;
            lo = i;
        } else {
            hi = j;
        }
    }
    return a[k];
}

double SelectRank(std::vector<float> &values, std::int64_t k)
{
    return SelectRank(values.data(), static_cast<std::int64_t>(values.size()), k);
}

namespace {

// The edge scan for one criterion kind, so that the kind is decided once per
// scan and not once per sample.
template <int Art>
inline bool IstFlanke(double a, double b, double dt, double schwelle)
{
    if constexpr (Art == fs_absAnst)
        return b - a > schwelle;
    else if constexpr (Art == fs_relAnst)
        return b > schwelle * a;
    else if constexpr (Art == fs_steigung)
        return std::fabs(dt) > MinSteigungDt && schwelle < (b - a) / (dt * 3600 * 24);
    else if constexpr (Art == fs_schwelle)
        return a < schwelle && b > schwelle;
    else
        return false;
}

#if defined(__SSE2__)
// The same test on two steps at once (all ones where it is an edge).
template <int Art>
inline __m128d IstFlankeV(__m128d a, __m128d b, double dt, double schwelle)
{
    const __m128d s = _mm_set1_pd(schwelle);
    if constexpr (Art == fs_absAnst)
        return _mm_cmpgt_pd(_mm_sub_pd(b, a), s);
    else if constexpr (Art == fs_relAnst)
        return _mm_cmpgt_pd(b, _mm_mul_pd(s, a));
    else if constexpr (Art == fs_steigung)
        return std::fabs(dt) > MinSteigungDt ? _mm_cmplt_pd(s, _mm_div_pd(_mm_sub_pd(b, a), _mm_set1_pd(dt * 3600 * 24)))
                                             : _mm_setzero_pd();
    else if constexpr (Art == fs_schwelle)
        return _mm_and_pd(_mm_cmplt_pd(a, s), _mm_cmpgt_pd(b, s));
    else
        return _mm_setzero_pd();
}
#endif

struct TFlankenErgebnis {
    std::int64_t e = 0, p = 0;
    double s = 0;
};

// The edge scan over a range, which may be fed in pieces (in order) so that
// it can follow another pass while its samples are still in the cache.
template <int Art>
class TFlankenScan {
public:
    TFlankenScan(const float *w, const std::uint8_t *g, std::int32_t von, std::int32_t bis, double dt,
                 double schwelle, std::vector<std::uint8_t> &marks)
        : w(w), g(g), von(von), bis(bis), dt(dt), schwelle(schwelle), marks(marks), nMarks(marks.size()), i(von)
    {
    }

    // Scans the samples up to bisTeil. Unless it is the last piece, a few
    // samples at its end may be left for the next one, so that the blocks
    // below need not be cut short.
    void Teil(std::int32_t bisTeil, bool letzter)
    {
        while (i <= bisTeil) {
            if (bisTeil - i < Block - 1 && !letzter)
                return;
            if (havePrev && !rising && bisTeil - i >= Block - 1) {
                if (!Block64())
                    for (const std::int32_t ende = i + Block; i < ende; ++i)
                        Schritt(i);
                continue;
            }
            Schritt(i);
            ++i;
        }
    }

    TFlankenErgebnis r;

private:
    static constexpr std::int32_t Block = 64;

    void Schritt(std::int32_t k)
    {
        const double v = w[k];
        if (g[k] != 0 || !std::isfinite(v)) {
            rising = false;
            armed = true;
            havePrev = false;
            return;
        }
        if (!havePrev) {
            E = F = v;
            havePrev = true;
            return;
        }
        armed |= E > v;
        if (armed & IstFlanke<Art>(E, v, dt, schwelle)) {
            ++r.e;
            if (nMarks > 0)
                marks[Spalte(k)] = 1;
            rising = true;
            armed = false;
        }
        if (rising && (E >= F) & (E > v)) {
            ++r.p;
            r.s += E;
            rising = false;
        }
        F = E;
        E = v;
    }

    // The column of the mark of an edge at sample k: the nearest integer to
    // (columns - 1) * (k - von) / (bis - von), halves to even, computed from
    // the exact quotient of the integers (a rounded scale factor puts a mark
    // that lies half-way between two columns into the wrong one).
    std::size_t Spalte(std::int32_t k) const
    {
        if (bis <= von)
            return 0;
        const std::int64_t zaehler = static_cast<std::int64_t>(nMarks - 1) * (k - von);
        const std::int64_t nenner = bis - von;
        std::int64_t c = zaehler / nenner;
        const std::int64_t rest2 = 2 * (zaehler % nenner);
        if (rest2 > nenner || (rest2 == nenner && (c & 1) != 0))
            ++c;
        return std::min(static_cast<std::size_t>(c), nMarks - 1);
    }

    // Most of a signal is valid samples where no step is an edge and no rise
    // waits for its peak. Such a stretch changes nothing but the armed flag
    // (set by any fall) and the two last values, so a block of samples is
    // first tested as a whole, without branches, and passed over when it is
    // such a stretch (true); otherwise it must be scanned sample by sample.
    // The previous sample, i - 1, is valid and is E.
    bool Block64()
    {
#if defined(__SSE2__)
        // Four samples at a time; each is compared with the one before it,
        // sample i - 1 for the first.
        const float *wb = w + i;
        const __m128i null = _mm_setzero_si128();
        __m128i gOder = null;
        for (std::int32_t j = 0; j < Block; j += 16)
            gOder = _mm_or_si128(gOder, _mm_loadu_si128(reinterpret_cast<const __m128i *>(g + i + j)));
        const __m128 betrag = _mm_castsi128_ps(_mm_set1_epi32(0x7FFFFFFF));
        const __m128 unendlich = _mm_set1_ps(std::numeric_limits<float>::infinity());
        __m128 schlecht = _mm_setzero_ps(), faellt = _mm_setzero_ps();
        __m128d flanke = _mm_setzero_pd();
        for (std::int32_t j = 0; j < Block; j += 4) {
            const __m128 c = _mm_loadu_ps(wb + j), p = _mm_loadu_ps(wb + j - 1);
            schlecht = _mm_or_ps(schlecht, _mm_cmpnlt_ps(_mm_and_ps(c, betrag), unendlich));
            faellt = _mm_or_ps(faellt, _mm_cmpgt_ps(p, c));
            const __m128d c0 = _mm_cvtps_pd(c), c1 = _mm_cvtps_pd(_mm_movehl_ps(c, c));
            const __m128d p0 = _mm_cvtps_pd(p), p1 = _mm_cvtps_pd(_mm_movehl_ps(p, p));
            flanke = _mm_or_pd(flanke, _mm_or_pd(IstFlankeV<Art>(p0, c0, dt, schwelle),
                                                 IstFlankeV<Art>(p1, c1, dt, schwelle)));
        }
        if (_mm_movemask_epi8(_mm_cmpeq_epi8(gOder, null)) != 0xFFFF || _mm_movemask_ps(schlecht) != 0 ||
            _mm_movemask_pd(flanke) != 0)
            return false;
        armed |= _mm_movemask_ps(faellt) != 0;
        F = wb[Block - 2];
        E = wb[Block - 1];
        i += Block;
        return true;
#else
        const float *wb = w + i;
        const std::uint8_t *gb = g + i;
        bool stoerung = false, fall = false;
        double a = E;
        for (std::int32_t j = 0; j < Block; ++j) {
            const double v = wb[j];
            stoerung |= (gb[j] != 0) | !std::isfinite(v) | IstFlanke<Art>(a, v, dt, schwelle);
            fall |= a > v;
            a = v;
        }
        if (stoerung)
            return false;
        armed |= fall;
        F = wb[Block - 2];
        E = wb[Block - 1];
        i += Block;
        return true;
#endif
    }

    const float *w;
    const std::uint8_t *g;
    std::int32_t von, bis;
    double dt, schwelle;
    std::vector<std::uint8_t> &marks;
    std::size_t nMarks;
    std::int32_t i;
    bool armed = true, rising = false, havePrev = false;
    double E = 0, F = 0;
};

// The work buffers of a computation, kept between computations so that a
// recomputation does not allocate (each thread has its own).
struct TArbeit {
    std::vector<float> werte;        // the valid samples of the range, in order
    std::vector<float> auswahl;      // the samples of the bin that holds the percentile
    std::vector<std::int32_t> teil;  // four partial histograms
};

TArbeit &Arbeit()
{
    thread_local TArbeit a;
    return a;
}

struct TErsterLauf {
    std::int64_t anzahl = 0;
    double s0 = 0, s1 = 0; // sums of the valid samples at even and at odd indices
    float fmin = 0, fmax = 0;
};

// One sample of the first pass, without branches on the data. The minimum and
// maximum are kept in four lanes so that one sample need not wait for the
// comparison of the one before.
#define DZ_ERSTER_SCHRITT(I, S, LO, HI)                                                                      \
    do {                                                                                                     \
        const float f_ = w[I];                                                                               \
        const bool ok_ = (g[I] == 0) & std::isfinite(f_);                                                    \
        out[n] = f_;                                                                                         \
        n += ok_;                                                                                            \
        S += ok_ ? f_ : 0.0f;                                                                                \
        LO = ok_ && f_ < LO ? f_ : LO;                                                                       \
        HI = ok_ && f_ > HI ? f_ : HI;                                                                       \
    } while (false)

// The first valid zero of the range: which zero is the minimum (or maximum)
// when zeros of both signs are the extreme value.
float ErsteNull(const float *w, const std::uint8_t *g, std::int32_t von, std::int32_t bis)
{
    for (std::int32_t i = von; i <= bis; ++i)
        if (g[i] == 0 && w[i] == 0)
            return w[i];
    return 0;
}

// Combines the four lanes. Equal values are the same bits except for the two
// zeros; the sequential scan keeps the first extreme sample it meets, so when
// the lanes disagree on the sign of a zero extreme the range decides.
template <bool Min>
float Vereinen(const float (&lane)[4], const float *w, const std::uint8_t *g, std::int32_t von, std::int32_t bis)
{
    float r = lane[0];
    for (int l = 1; l < 4; ++l)
        if (Min ? lane[l] < r : lane[l] > r)
            r = lane[l];
    if (r == 0) {
        bool neg = false, pos = false;
        for (int l = 0; l < 4; ++l)
            if (lane[l] == 0)
                (std::signbit(lane[l]) ? neg : pos) = true;
        if (neg && pos)
            r = ErsteNull(w, g, von, bis);
    }
    return r;
}

// After each piece of the range, nachTeil(last index, false) is called, and
// nachTeil(bis, true) at the end, so that another scan can follow the first
// pass piece by piece while the samples are in the cache.
template <typename TNachTeil>
TErsterLauf ErsterLauf(const float *w, const std::uint8_t *g, std::int32_t von, std::int32_t bis, float *out,
                       TNachTeil &&nachTeil)
{
    std::int64_t n = 0;
    double s0 = 0, s1 = 0;
    const float inf = std::numeric_limits<float>::infinity();
    float lo0 = inf, lo1 = inf, lo2 = inf, lo3 = inf, hi0 = -inf, hi1 = -inf, hi2 = -inf, hi3 = -inf;
    std::int32_t i = von;
    // Up to an index divisible by four, so that in the main loop i and i + 2
    // are the even indices (their sum is s0).
    for (; i <= bis && (i & 3) != 0; ++i) {
        if (i & 1)
            DZ_ERSTER_SCHRITT(i, s1, lo0, hi0);
        else
            DZ_ERSTER_SCHRITT(i, s0, lo0, hi0);
    }
    constexpr std::int32_t Stueck = 8192;
    while (i <= bis - 3) {
        const std::int32_t ende = bis - 3 - i >= Stueck ? i + Stueck : bis - 2;
        for (; i < ende; i += 4) {
            DZ_ERSTER_SCHRITT(i, s0, lo0, hi0);
            DZ_ERSTER_SCHRITT(i + 1, s1, lo1, hi1);
            DZ_ERSTER_SCHRITT(i + 2, s0, lo2, hi2);
            DZ_ERSTER_SCHRITT(i + 3, s1, lo3, hi3);
        }
        nachTeil(i - 1, false);
    }
    for (; i <= bis; ++i) {
        if (i & 1)
            DZ_ERSTER_SCHRITT(i, s1, lo1, hi1);
        else
            DZ_ERSTER_SCHRITT(i, s0, lo2, hi2);
    }
    nachTeil(bis, true);
    const float lo[4] = {lo0, lo1, lo2, lo3}, hi[4] = {hi0, hi1, hi2, hi3};
    TErsterLauf r;
    r.anzahl = n;
    r.s0 = s0;
    r.s1 = s1;
    if (n > 0) {
        r.fmin = Vereinen<true>(lo, w, g, von, bis);
        r.fmax = Vereinen<false>(hi, w, g, von, bis);
    }
    return r;
}
#undef DZ_ERSTER_SCHRITT

// The bin of a value: trunc((v - min) / R * bins), limited to the bins.
inline std::int32_t FachGenau(double v, double mn, double R, double nb, double last)
{
    double b = std::trunc((v - mn) / R * nb);
    b = b < 0 ? 0 : b;
    b = b > last ? last : b;
    return static_cast<std::int32_t>(b);
}

// The bins of the values. A multiplication by bins / R stands in for the
// division; the product differs from the exact quotient times bins by less
// than 1e-12 (both are at most a few rounding steps from the true value, and
// at most about 400), so wherever the product lies at least 2^-22 away from a
// whole number both truncate alike. The few values closer than that to a bin
// border are binned exactly.
//
// The product is taken times 2^22 (exactly, a power of two) and truncated to
// a 32-bit integer: the bin in the high bits, the first 22 bits of the
// fraction in the low ones. It is never negative (no value is below the
// minimum) and stays below 2^31 (at most 399 bins).
inline std::int32_t FachMal2hoch22(float v, double mn, double c22)
{
    return static_cast<std::int32_t>((static_cast<double>(v) - mn) * c22);
}

// Whether such a product lies within 2^-21 of a whole number.
inline bool AmRand(std::int32_t u)
{
    return ((u + 2) & 0x3FFFFF) < 4;
}

// The second pass over the valid samples, block by block so that every
// sample is read from memory once: the sum of the squared deviations from the
// mean (in four lanes, sample i in lane i mod 4 and the last n mod 4 samples
// in lane 0, the lanes added as (0 + 1) + (2 + 3)), and, when there is more
// than one value (R > 0), four partial histograms in teil (bins entries each;
// neighbouring samples often share a bin, and one counter would make every
// step wait for the last). The bins are kept for one block at a time only:
// the percentile bins the values again rather than hold a bin per sample.
double ZweiterLauf(const float *v, std::int64_t n, double mean, double mn, double R, std::int32_t bins,
                   std::int32_t *teil)
{
    const bool mitFaechern = R != 0;
    const double nb = bins, last = nb - 1, c22 = nb / R * 4194304.0;
    const std::int32_t letztes = bins - 1;
    const std::size_t nbz = static_cast<std::size_t>(bins);
    std::int32_t *t0 = teil, *t1 = t0 + nbz, *t2 = t1 + nbz, *t3 = t2 + nbz;
    const std::int64_t n4 = n & ~std::int64_t{3};
    double q[4] = {0, 0, 0, 0};
#if defined(__SSE2__)
    __m128d q01 = _mm_setzero_pd(), q23 = _mm_setzero_pd();
    const __m128d meanV = _mm_set1_pd(mean), mnV = _mm_set1_pd(mn), cV = _mm_set1_pd(c22);
    const __m128i zwei = _mm_set1_epi32(2), maske = _mm_set1_epi32(0x3FFFFF), vier = _mm_set1_epi32(4);
    const __m128i letztesV = _mm_set1_epi16(static_cast<std::int16_t>(letztes));
#endif
    constexpr std::int64_t Block = 1024;
    for (std::int64_t i0 = 0; i0 < n; i0 += Block) {
        const float *vb = v + i0;
        std::uint16_t fb[Block];
        const std::int64_t m = std::min(Block, n - i0), m4 = std::min(m, n4 - i0);
        bool zweifel = false;
        std::int64_t j = 0;
#if defined(__SSE2__)
        // Four samples at a time: samples j, j + 1 go to lanes 0, 1 and
        // j + 2, j + 3 to lanes 2, 3, with the same operations as one by one.
        if (mitFaechern) {
            __m128i zw = _mm_setzero_si128();
            for (; j < m4; j += 4) {
                const __m128 f = _mm_loadu_ps(vb + j);
                const __m128d a = _mm_cvtps_pd(f), b = _mm_cvtps_pd(_mm_movehl_ps(f, f));
                const __m128d da = _mm_sub_pd(a, meanV), db = _mm_sub_pd(b, meanV);
                q01 = _mm_add_pd(q01, _mm_mul_pd(da, da));
                q23 = _mm_add_pd(q23, _mm_mul_pd(db, db));
                const __m128i ua = _mm_cvttpd_epi32(_mm_mul_pd(_mm_sub_pd(a, mnV), cV));
                const __m128i ub = _mm_cvttpd_epi32(_mm_mul_pd(_mm_sub_pd(b, mnV), cV));
                const __m128i u = _mm_unpacklo_epi64(ua, ub);
                zw = _mm_or_si128(zw, _mm_cmplt_epi32(_mm_and_si128(_mm_add_epi32(u, zwei), maske), vier));
                const __m128i t = _mm_srli_epi32(u, 22);
                _mm_storel_epi64(reinterpret_cast<__m128i *>(fb + j),
                                 _mm_min_epi16(_mm_packs_epi32(t, t), letztesV));
            }
            zweifel = _mm_movemask_epi8(zw) != 0;
        } else {
            for (; j < m4; j += 4) {
                const __m128 f = _mm_loadu_ps(vb + j);
                const __m128d da = _mm_sub_pd(_mm_cvtps_pd(f), meanV);
                const __m128d db = _mm_sub_pd(_mm_cvtps_pd(_mm_movehl_ps(f, f)), meanV);
                q01 = _mm_add_pd(q01, _mm_mul_pd(da, da));
                q23 = _mm_add_pd(q23, _mm_mul_pd(db, db));
            }
        }
#else
        for (; j < m4; j += 4)
            for (int l = 0; l < 4; ++l) {
                const double d = static_cast<double>(vb[j + l]) - mean;
                q[l] += d * d;
                if (mitFaechern) {
                    const std::int32_t u = FachMal2hoch22(vb[j + l], mn, c22);
                    zweifel |= AmRand(u);
                    fb[j + l] = static_cast<std::uint16_t>(std::min(u >> 22, letztes));
                }
            }
#endif
        for (; j < m; ++j) {
#if !defined(__SSE2__)
            const double d = static_cast<double>(vb[j]) - mean;
            q[0] += d * d;
#endif
            if (mitFaechern) {
                const std::int32_t u = FachMal2hoch22(vb[j], mn, c22);
                zweifel |= AmRand(u);
                fb[j] = static_cast<std::uint16_t>(std::min(u >> 22, letztes));
            }
        }
        if (!mitFaechern)
            continue;
        if (zweifel)
            for (j = 0; j < m; ++j)
                if (AmRand(FachMal2hoch22(vb[j], mn, c22)))
                    fb[j] = static_cast<std::uint16_t>(FachGenau(vb[j], mn, R, nb, last));
        for (j = 0; j + 4 <= m; j += 4) {
            ++t0[fb[j]];
            ++t1[fb[j + 1]];
            ++t2[fb[j + 2]];
            ++t3[fb[j + 3]];
        }
        for (; j < m; ++j)
            ++t0[fb[j]];
    }
#if defined(__SSE2__)
    // The last n mod 4 samples go to lane 0 after its own samples.
    _mm_storeu_pd(q, q01);
    _mm_storeu_pd(q + 2, q23);
    for (std::int64_t i = n4; i < n; ++i) {
        const double d = static_cast<double>(v[i]) - mean;
        q[0] += d * d;
    }
#endif
    return (q[0] + q[1]) + (q[2] + q[3]);
}

// The bin of a value as the second pass gives it.
inline std::int32_t Fach(float v, double mn, double R, double nb, double c22, std::int32_t letztes)
{
    const std::int32_t u = FachMal2hoch22(v, mn, c22);
    return AmRand(u) ? FachGenau(v, mn, R, nb, nb - 1) : std::min(u >> 22, letztes);
}

// The k-th smallest of the values, whose histogram is known. Binning
// keeps the order (a smaller value never lands in a later bin), so the answer
// is a value of the bin where the running count passes k, and only that bin
// needs a selection. Equal values are equal bits except for the two zeros:
// when the answer is zero and both zeros are among the candidates, the choice
// between them is left to the selection over all values, as before.
double Perzentil(float *werte, std::int64_t n, const std::int32_t *h, std::int64_t k, double mn, double R,
                 std::int32_t bins, std::vector<float> &auswahl)
{
    std::int64_t vor = 0;
    std::int32_t b = 0;
    while (vor + h[b] <= k)
        vor += h[b++];
    const std::int32_t gesucht = b, letztes = bins - 1;
    const double nb = bins, c22 = nb / R * 4194304.0;
    auswahl.resize(static_cast<std::size_t>(h[b]) + 1);
    float *a = auswahl.data();
    std::int64_t m = 0, j = 0;
    auto fach = [&](float v) { return Fach(v, mn, R, nb, c22, letztes); };
    // Binning keeps the order, so a value at or below a value of an earlier
    // bin lies in an earlier bin, and one at or above a value of a later bin
    // in a later one: only the values strictly between two such values are
    // binned. The two are found a few floats below and above the sought
    // bin's borders; when none is found there, that side is not limited.
    constexpr float inf = std::numeric_limits<float>::infinity();
    float unten = -inf, oben = inf;
    if (gesucht > 0) {
        float f = static_cast<float>(mn + R * gesucht / nb);
        for (int s = 0; s < 16 && std::isfinite(f); ++s, f = std::nextafter(f, -inf))
            if (fach(f) < gesucht) {
                unten = f;
                break;
            }
    }
    if (gesucht < letztes) {
        float f = static_cast<float>(mn + R * (gesucht + 1) / nb);
        for (int s = 0; s < 16 && std::isfinite(f); ++s, f = std::nextafter(f, inf))
            if (fach(f) > gesucht) {
                oben = f;
                break;
            }
    }
#if defined(__SSE2__)
    // Four values at a time: most groups hold no value between the two.
    const __m128 untenV = _mm_set1_ps(unten), obenV = _mm_set1_ps(oben);
    for (; j + 4 <= n; j += 4) {
        const __m128 f = _mm_loadu_ps(werte + j);
        if (_mm_movemask_ps(_mm_and_ps(_mm_cmpgt_ps(f, untenV), _mm_cmplt_ps(f, obenV))) == 0)
            continue;
        for (int l = 0; l < 4; ++l) {
            a[m] = werte[j + l];
            m += fach(werte[j + l]) == gesucht;
        }
    }
#endif
    for (; j < n; ++j) {
        a[m] = werte[j];
        m += fach(werte[j]) == gesucht;
    }
    const double p = SelectRank(a, m, k - vor);
    if (p == 0) {
        bool neg = false, pos = false;
        for (std::int64_t j = 0; j < m; ++j)
            if (a[j] == 0)
                (std::signbit(a[j]) ? neg : pos) = true;
        if (neg && pos)
            return SelectRank(werte, n, k);
    }
    return p;
}

} // namespace

namespace {

template <int Art>
TErsterLauf ErsterLaufMitFlanken(const float *w, const std::uint8_t *g, std::int32_t von, std::int32_t bis,
                                 float *out, double dt, double schwelle, std::vector<std::uint8_t> &marks,
                                 TFlankenErgebnis &r)
{
    TFlankenScan<Art> scan(w, g, von, bis, dt, schwelle, marks);
    const TErsterLauf e = ErsterLauf(w, g, von, bis, out, [&](std::int32_t b, bool l) { scan.Teil(b, l); });
    r = scan.r;
    return e;
}

template <int Art>
TFlankenErgebnis Flanken(const float *w, const std::uint8_t *g, std::int32_t von, std::int32_t bis, double dt,
                         double schwelle, std::vector<std::uint8_t> &marks)
{
    TFlankenScan<Art> scan(w, g, von, bis, dt, schwelle, marks);
    scan.Teil(bis, true);
    return scan.r;
}

} // namespace

bool MachStatistik(const float *w, const std::uint8_t *g, std::int64_t n, double Intervall, TKanalStatParams &Params,
                   TKanalstats &S)
{
    S.Anzahl = 0;
    S.MinWert = S.MaxWert = S.Mittelwert = S.SAbweichung = S.Perzentil95 = S.Perzentil95Fehler =
        S.FlankenRate = 0;
    S.FlankenHoehe = -1;
    S.Histogramm.clear();
    S.Flanken.clear();

    const std::int32_t von = Params.Von, bis = Params.Bis;
    if (von < 0 || bis > n - 1 || bis < von)
        return false;

    TArbeit &A = Arbeit();
    A.werte.resize(static_cast<std::size_t>(bis - von) + 1);
    float *out = A.werte.data();
    const double dt = Intervall;
    const std::size_t spalten = static_cast<std::size_t>(std::max<std::int32_t>(Params.Spalten, 0));

    // First pass: the valid samples into the work array, with count, sums,
    // minimum and maximum. When the edge criterion is known already (it does
    // not depend on this range's statistics), the edge scan follows the first
    // pass piece by piece instead of reading the samples once more.
    const bool flankenSchonDa = !(Params.Schwelle < 0);
    TFlankenErgebnis r;
    TErsterLauf e;
    if (flankenSchonDa) {
        S.Flanken.assign(spalten, 0);
        const double th = Params.Schwelle;
        switch (Params.SchwellenArt) {
        case fs_absAnst: e = ErsterLaufMitFlanken<fs_absAnst>(w, g, von, bis, out, dt, th, S.Flanken, r); break;
        case fs_relAnst: e = ErsterLaufMitFlanken<fs_relAnst>(w, g, von, bis, out, dt, th, S.Flanken, r); break;
        case fs_steigung: e = ErsterLaufMitFlanken<fs_steigung>(w, g, von, bis, out, dt, th, S.Flanken, r); break;
        case fs_schwelle: e = ErsterLaufMitFlanken<fs_schwelle>(w, g, von, bis, out, dt, th, S.Flanken, r); break;
        default: e = ErsterLaufMitFlanken<-1>(w, g, von, bis, out, dt, th, S.Flanken, r); break;
        }
    } else {
        e = ErsterLauf(w, g, von, bis, out, [](std::int32_t, bool) {});
    }
    const std::int64_t anzahl = e.anzahl;
    S.Anzahl = static_cast<std::int32_t>(anzahl);
    if (anzahl == 0) {
        // A range without a valid sample has no statistics and no edges.
        S.Flanken.clear();
        S.StatParams = Params;
        return true;
    }

    const double mn = e.fmin, mx = e.fmax;
    const double mean = (e.s0 + e.s1) / static_cast<double>(anzahl);
    S.MinWert = mn;
    S.MaxWert = mx;
    S.Mittelwert = mean;

    const double R = mx - mn;
    std::int32_t bins;
    if (!(R < 399))
        bins = 399;
    else
        bins = std::max<std::int32_t>(10, static_cast<std::int32_t>(std::nearbyint(R)));
    S.Histogramm.assign(static_cast<std::size_t>(bins), 0);
    std::int32_t *h = S.Histogramm.data();
    const std::int64_t k = (95 * anzahl + 99) / 100 - 1;

    // Second pass: squared deviations, bins and histogram.
    const std::size_t nb = static_cast<std::size_t>(bins);
    A.teil.assign(nb * 4, 0);
    std::int32_t *teil = A.teil.data();
    const double m2 = ZweiterLauf(out, anzahl, mean, mn, R, bins, teil);
    const double q = m2 / static_cast<double>(anzahl);
    S.SAbweichung = q > 0 ? std::sqrt(q) : 0;

    if (R == 0) {
        h[0] = static_cast<std::int32_t>(anzahl);
        // Every value equals the minimum, bit for bit unless it is zero.
        S.Perzentil95 = mn != 0 ? mn : SelectRank(out, anzahl, k);
    } else {
        for (std::size_t b = 0; b < nb; ++b)
            h[b] = teil[b] + teil[nb + b] + teil[2 * nb + b] + teil[3 * nb + b];
        S.Perzentil95 = Perzentil(out, anzahl, h, k, mn, R, bins, A.auswahl);
    }
    S.Perzentil95Fehler = 0;

    if (!flankenSchonDa) {
        // The default criterion, chosen once.
        if (Params.Schwelle < 0) {
            Params.Schwelle = S.Mittelwert + S.SAbweichung;
            Params.SchwellenArt = fs_schwelle;
        }
        S.Flanken.assign(spalten, 0);
        const double th = Params.Schwelle;
        switch (Params.SchwellenArt) {
        case fs_absAnst: r = Flanken<fs_absAnst>(w, g, von, bis, dt, th, S.Flanken); break;
        case fs_relAnst: r = Flanken<fs_relAnst>(w, g, von, bis, dt, th, S.Flanken); break;
        case fs_steigung: r = Flanken<fs_steigung>(w, g, von, bis, dt, th, S.Flanken); break;
        case fs_schwelle: r = Flanken<fs_schwelle>(w, g, von, bis, dt, th, S.Flanken); break;
        default: r = Flanken<-1>(w, g, von, bis, dt, th, S.Flanken); break;
        }
    }
    if (Intervall > 1e-10 && von < bis)
        S.FlankenRate = static_cast<double>(r.e) / (static_cast<double>(bis - von) * Intervall * 24);
    if (r.p >= 1)
        S.FlankenHoehe = r.s / static_cast<double>(r.p);
    S.StatParams = Params;
    return true;
}
