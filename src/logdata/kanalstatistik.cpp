#include "logdata/kanalstatistik.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <type_traits>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "logdata/einheiten.h"
#include "rtl/errors.h"
#include "rtl/vektorregister.h"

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

// The smallest float not below s and the largest float not above it: for
// every float a, a < s exactly when a < FloatAuf(s), and a > s exactly when
// a > FloatAb(s) (a NaN threshold gives NaN, which compares false as s does).
inline float FloatAuf(double s)
{
    constexpr float inf = std::numeric_limits<float>::infinity(), gross = std::numeric_limits<float>::max();
    if (std::isnan(s))
        return std::numeric_limits<float>::quiet_NaN();
    if (s > gross)
        return inf;
    if (s < -gross)
        return s == -inf ? -inf : -gross;
    const float f = static_cast<float>(s);
    return static_cast<double>(f) < s ? std::nextafter(f, inf) : f;
}

inline float FloatAb(double s) { return -FloatAuf(-s); }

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
    else {
        static_assert(Art != fs_schwelle, "a crossing is tested on the floats themselves (FloatAuf, FloatAb)");
        return _mm_setzero_pd();
    }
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
        : w(w), g(g), von(von), bis(bis), dt(dt), schwelle(schwelle), schwelleAuf(FloatAuf(schwelle)),
          schwelleAb(FloatAb(schwelle)), marks(marks), nMarks(marks.size()), i(von)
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
        __m128 flankeF = _mm_setzero_ps();
        const __m128 aufV = _mm_set1_ps(schwelleAuf), abV = _mm_set1_ps(schwelleAb);
        for (std::int32_t j = 0; j < Block; j += 4) {
            const __m128 c = _mm_loadu_ps(wb + j), p = _mm_loadu_ps(wb + j - 1);
            schlecht = _mm_or_ps(schlecht, _mm_cmpnlt_ps(_mm_and_ps(c, betrag), unendlich));
            faellt = _mm_or_ps(faellt, _mm_cmpgt_ps(p, c));
            if constexpr (Art == fs_schwelle) {
                // A crossing compares floats with the threshold: no widening needed.
                flankeF = _mm_or_ps(flankeF, _mm_and_ps(_mm_cmplt_ps(p, aufV), _mm_cmpgt_ps(c, abV)));
            } else {
                const __m128d c0 = _mm_cvtps_pd(c), c1 = _mm_cvtps_pd(_mm_movehl_ps(c, c));
                const __m128d p0 = _mm_cvtps_pd(p), p1 = _mm_cvtps_pd(_mm_movehl_ps(p, p));
                flanke = _mm_or_pd(flanke, _mm_or_pd(IstFlankeV<Art>(p0, c0, dt, schwelle),
                                                     IstFlankeV<Art>(p1, c1, dt, schwelle)));
            }
        }
        if (_mm_movemask_epi8(_mm_cmpeq_epi8(gOder, null)) != 0xFFFF || _mm_movemask_ps(schlecht) != 0 ||
            _mm_movemask_pd(flanke) != 0 || _mm_movemask_ps(flankeF) != 0)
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
    float schwelleAuf, schwelleAb;
    std::vector<std::uint8_t> &marks;
    std::size_t nMarks;
    std::int32_t i;
    bool armed = true, rising = false, havePrev = false;
    double E = 0, F = 0;
};

// The work buffers of a computation, kept between computations so that a
// recomputation does not allocate (each thread has its own).
struct TArbeit {
    std::vector<float> werte;        // the valid samples of the range, in order (made only when needed)
    std::vector<float> auswahl;      // the samples of the bin that holds the percentile
    std::vector<std::int32_t> teil;  // four partial histograms
};

TArbeit &Arbeit()
{
    thread_local TArbeit a;
    return a;
}

// Whether a sample counts: its validity code is 0 and it is a number.
inline bool Gilt(float f, std::uint8_t g) { return (g == 0) & std::isfinite(f); }

#if defined(__SSE2__)
// The same for four samples: all ones in the lanes of those that count.
inline __m128i GiltV(__m128 f, const std::uint8_t *g)
{
    std::int32_t g4;
    std::memcpy(&g4, g, sizeof g4);
    const __m128i null = _mm_setzero_si128();
    const __m128i gi = _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(g4), null), null);
    const __m128i betrag = _mm_and_si128(_mm_castps_si128(f), _mm_set1_epi32(0x7FFFFFFF));
    return _mm_and_si128(_mm_cmpeq_epi32(gi, null), _mm_cmplt_epi32(betrag, _mm_set1_epi32(0x7F800000)));
}
#endif

// The valid samples of a range in order into the work array; answers their number.
std::int64_t Verdichten(const float *w, const std::uint8_t *g, std::int32_t von, std::int32_t bis,
                        std::vector<float> &out)
{
    out.resize(static_cast<std::size_t>(bis - von) + 1);
    std::int64_t n = 0;
    for (std::int32_t i = von; i <= bis; ++i) {
        out[static_cast<std::size_t>(n)] = w[i];
        n += Gilt(w[i], g[i]);
    }
    return n;
}

// The first valid zero of the range: which zero is the minimum (or maximum)
// when zeros of both signs are the extreme value.
float ErsteNull(const float *w, const std::uint8_t *g, std::int32_t von, std::int32_t bis)
{
    for (std::int32_t i = von; i <= bis; ++i)
        if (g[i] == 0 && w[i] == 0)
            return w[i];
    return 0;
}

// Count, sum, minimum and maximum of the valid samples of a piece a..b-1.
// The sum is taken in four lanes (sample a + j in lane j mod 4, the last
// (b - a) mod 4 samples in lane 0) added as (0 + 1) + (2 + 3); a sample that
// does not count adds +0. Of zeros of both signs either may be the extreme.
TStatBloecke::TBlock StueckLauf(const float *w, const std::uint8_t *g, std::int64_t a, std::int64_t b)
{
    constexpr float inf = std::numeric_limits<float>::infinity();
    double l[4] = {0, 0, 0, 0};
    std::int64_t n = 0;
    float lo = inf, hi = -inf;
    std::int64_t i = a;
    const std::int64_t e4 = a + ((b - a) & ~std::int64_t{3});
#if defined(__SSE2__)
    __m128d l01 = _mm_setzero_pd(), l23 = _mm_setzero_pd();
    const __m128 infV = _mm_set1_ps(inf), minfV = _mm_set1_ps(-inf);
    __m128 loV = infV, hiV = minfV;
    __m128i nV = _mm_setzero_si128();
    for (; i < e4; i += 4) {
        const __m128 f = _mm_loadu_ps(w + i);
        const __m128i ok = GiltV(f, g + i);
        const __m128 okf = _mm_castsi128_ps(ok);
        const __m128 fz = _mm_and_ps(f, okf);
        l01 = _mm_add_pd(l01, _mm_cvtps_pd(fz));
        l23 = _mm_add_pd(l23, _mm_cvtps_pd(_mm_movehl_ps(fz, fz)));
        loV = _mm_min_ps(_mm_or_ps(fz, _mm_andnot_ps(okf, infV)), loV);
        hiV = _mm_max_ps(_mm_or_ps(fz, _mm_andnot_ps(okf, minfV)), hiV);
        nV = _mm_sub_epi32(nV, ok);
    }
    _mm_storeu_pd(l, l01);
    _mm_storeu_pd(l + 2, l23);
    float los[4], his[4];
    std::int32_t ns[4];
    _mm_storeu_ps(los, loV);
    _mm_storeu_ps(his, hiV);
    _mm_storeu_si128(reinterpret_cast<__m128i *>(ns), nV);
    for (int k = 0; k < 4; ++k) {
        lo = los[k] < lo ? los[k] : lo;
        hi = his[k] > hi ? his[k] : hi;
        n += ns[k];
    }
#else
    for (; i < e4; ++i) {
        const float f = w[i];
        const bool ok = Gilt(f, g[i]);
        l[(i - a) & 3] += ok ? f : 0.0f;
        n += ok;
        lo = ok && f < lo ? f : lo;
        hi = ok && f > hi ? f : hi;
    }
#endif
    for (; i < b; ++i) {
        const float f = w[i];
        const bool ok = Gilt(f, g[i]);
        l[0] += ok ? f : 0.0f;
        n += ok;
        lo = ok && f < lo ? f : lo;
        hi = ok && f > hi ? f : hi;
    }
    return TStatBloecke::TBlock{(l[0] + l[1]) + (l[2] + l[3]), lo, hi, static_cast<std::int32_t>(n)};
}

struct TSummen {
    std::int64_t anzahl = 0;
    double summe = 0;
    float fmin = std::numeric_limits<float>::infinity(), fmax = -std::numeric_limits<float>::infinity();
};

// Count, sum, minimum and maximum of the valid samples von..bis: the range is
// cut at the block borders, the pieces' sums (StueckLauf) are added in order,
// and a whole block is taken from the summaries when there are any, which
// gives the same figures. A zero extreme is the first valid zero of the
// range, as a scan from the start finds it.
TSummen Summen(const float *w, const std::uint8_t *g, std::int32_t von, std::int32_t bis, const TStatBloecke *B)
{
    constexpr std::int64_t G = TStatBloecke::Groesse;
    TSummen r;
    for (std::int64_t a = von; a <= bis;) {
        const std::int64_t blockEnde = (a / G + 1) * G;
        const std::int64_t b = std::min<std::int64_t>(blockEnde, std::int64_t{bis} + 1);
        const TStatBloecke::TBlock s =
            B && a % G == 0 && b == blockEnde ? B->Bloecke[static_cast<std::size_t>(a / G)] : StueckLauf(w, g, a, b);
        r.anzahl += s.Anzahl;
        r.summe += s.Summe;
        r.fmin = s.Min < r.fmin ? s.Min : r.fmin;
        r.fmax = s.Max > r.fmax ? s.Max : r.fmax;
        a = b;
    }
    if (r.anzahl > 0 && (r.fmin == 0 || r.fmax == 0)) {
        const float null = ErsteNull(w, g, von, bis);
        r.fmin = r.fmin == 0 ? null : r.fmin;
        r.fmax = r.fmax == 0 ? null : r.fmax;
    }
    return r;
}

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

// The second pass over the range, block by block so that every sample is read
// from memory once: the sum of the squared deviations of the valid samples
// from the mean, and, when the values differ (R > 0), four partial
// histograms in teil (bins + 1 entries each, the last one for the samples
// that do not count; neighbouring samples often share a bin, and one counter
// would make every step wait for the last). The squares are added in four
// lanes: the c-th valid sample (from 0) in lane c mod 4, the last anzahl mod 4
// valid samples in lane 0, the lanes added as (0 + 1) + (2 + 3). The bins are
// kept for one block at a time only: the percentile bins the values again
// rather than hold a bin per sample. After each block, nachTeil(last index,
// whether it is the end) lets another scan follow while the samples are in
// the cache.
template <typename TNachTeil>
double ZweiterLauf(const float *w, const std::uint8_t *g, std::int32_t von, std::int32_t bis, std::int64_t anzahl,
                   double mean, double mn, double R, std::int32_t bins, std::int32_t *teil, const TStatBloecke *B,
                   TNachTeil &&nachTeil)
{
    const bool mitFaechern = R != 0;
    const double nb = bins, last = nb - 1, c22 = nb / R * 4194304.0;
    const std::int32_t letztes = bins - 1;
    const std::size_t nbz = static_cast<std::size_t>(bins) + 1;
    const auto leer = static_cast<std::uint16_t>(bins);
    std::int32_t *t0 = teil, *t1 = t0 + nbz, *t2 = t1 + nbz, *t3 = t2 + nbz;
    const std::int64_t c4 = anzahl & ~std::int64_t{3};
    std::int64_t c = 0; // valid samples so far
    double q[4] = {0, 0, 0, 0};
    // One valid sample's square into its lane.
    auto quadrat = [&](float f) {
        const double d = static_cast<double>(f) - mean;
        q[c < c4 ? (c & 3) : 0] += d * d;
        ++c;
    };
#if defined(__SSE2__)
    // The lanes in two registers, turned so that the next valid sample's lane
    // comes first: q[(c + t) mod 4] in place t. A group of four valid samples
    // that all lie before the last anzahl mod 4 then adds with two additions;
    // any other group is taken one by one.
    auto laden = [&](__m128d &x01, __m128d &x23) {
        const int r = static_cast<int>(c & 3);
        x01 = _mm_set_pd(q[(r + 1) & 3], q[r]);
        x23 = _mm_set_pd(q[(r + 3) & 3], q[(r + 2) & 3]);
    };
    auto ablegen = [&](__m128d x01, __m128d x23) {
        const int r = static_cast<int>(c & 3);
        double t[4];
        _mm_storeu_pd(t, x01);
        _mm_storeu_pd(t + 2, x23);
        for (int k = 0; k < 4; ++k)
            q[(r + k) & 3] = t[k];
    };
    __m128d q01, q23;
    laden(q01, q23);
    const __m128d meanV = _mm_set1_pd(mean), mnV = _mm_set1_pd(mn), cV = _mm_set1_pd(c22);
    const __m128i zwei = _mm_set1_epi32(2), maske = _mm_set1_epi32(0x3FFFFF), vier = _mm_set1_epi32(4);
    const __m128i letztesV = _mm_set1_epi16(static_cast<std::int16_t>(letztes));
    const __m128i leerV = _mm_set1_epi16(static_cast<std::int16_t>(leer));
#endif
    // The blocks of the summaries: a whole block that they show to hold only
    // valid samples is read without its validity codes.
    constexpr std::int64_t G = TStatBloecke::Groesse;
    for (std::int64_t a = von; a <= bis;) {
        const std::int64_t ende = std::min<std::int64_t>((a / G + 1) * G, std::int64_t{bis} + 1);
        const float *vb = w + a;
        const std::uint8_t *gb = g + a;
        std::uint16_t fb[G];
        const std::int64_t m = ende - a, m4 = m & ~std::int64_t{3};
        const bool alleGueltig = B && m == G && B->Bloecke[static_cast<std::size_t>(a / G)].Anzahl == G;
        bool zweifel = false;
        std::int64_t j = 0;
#if defined(__SSE2__)
        __m128i zw = _mm_setzero_si128();
        auto gruppen = [&](auto alle) {
            for (; j < m4; j += 4) {
                const __m128 f = _mm_loadu_ps(vb + j);
                __m128i ok;
                if constexpr (decltype(alle)::value)
                    ok = _mm_set1_epi32(-1);
                else
                    ok = GiltV(f, gb + j);
                const __m128d x = _mm_cvtps_pd(f), y = _mm_cvtps_pd(_mm_movehl_ps(f, f));
                if ((decltype(alle)::value || _mm_movemask_epi8(ok) == 0xFFFF) && c + 4 <= c4) {
                    const __m128d dx = _mm_sub_pd(x, meanV), dy = _mm_sub_pd(y, meanV);
                    q01 = _mm_add_pd(q01, _mm_mul_pd(dx, dx));
                    q23 = _mm_add_pd(q23, _mm_mul_pd(dy, dy));
                    c += 4;
                } else {
                    ablegen(q01, q23);
                    for (std::int64_t l = j; l < j + 4; ++l)
                        if (Gilt(vb[l], gb[l]))
                            quadrat(vb[l]);
                    laden(q01, q23);
                }
                if (!mitFaechern)
                    continue;
                const __m128i ux = _mm_cvttpd_epi32(_mm_mul_pd(_mm_sub_pd(x, mnV), cV));
                const __m128i uy = _mm_cvttpd_epi32(_mm_mul_pd(_mm_sub_pd(y, mnV), cV));
                const __m128i u = _mm_unpacklo_epi64(ux, uy);
                const __m128i rand = _mm_cmplt_epi32(_mm_and_si128(_mm_add_epi32(u, zwei), maske), vier);
                const __m128i t = _mm_srli_epi32(u, 22);
                const __m128i fach = _mm_min_epi16(_mm_packs_epi32(t, t), letztesV);
                if constexpr (decltype(alle)::value) {
                    zw = _mm_or_si128(zw, rand);
                    _mm_storel_epi64(reinterpret_cast<__m128i *>(fb + j), fach);
                } else {
                    zw = _mm_or_si128(zw, _mm_and_si128(ok, rand));
                    const __m128i ok16 = _mm_packs_epi32(ok, ok);
                    _mm_storel_epi64(reinterpret_cast<__m128i *>(fb + j),
                                     _mm_or_si128(_mm_and_si128(ok16, fach), _mm_andnot_si128(ok16, leerV)));
                }
            }
        };
        if (alleGueltig)
            gruppen(std::true_type());
        else
            gruppen(std::false_type());
        zweifel = _mm_movemask_epi8(zw) != 0;
        if (j < m) // the last m mod 4 samples one by one
            ablegen(q01, q23);
#endif
        const bool einzeln = j < m;
        for (; j < m; ++j) {
            if (!Gilt(vb[j], gb[j])) {
                fb[j] = leer;
                continue;
            }
            quadrat(vb[j]);
            if (mitFaechern) {
                const std::int32_t u = FachMal2hoch22(vb[j], mn, c22);
                zweifel |= AmRand(u);
                fb[j] = static_cast<std::uint16_t>(std::min(u >> 22, letztes));
            }
        }
#if defined(__SSE2__)
        if (einzeln)
            laden(q01, q23);
#else
        (void)einzeln;
        (void)alleGueltig;
        (void)m4;
#endif
        if (mitFaechern) {
            if (zweifel)
                for (j = 0; j < m; ++j)
                    if (Gilt(vb[j], gb[j]) && AmRand(FachMal2hoch22(vb[j], mn, c22)))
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
        nachTeil(static_cast<std::int32_t>(ende - 1), ende > bis);
        a = ende;
    }
#if defined(__SSE2__)
    ablegen(q01, q23);
#endif
    return (q[0] + q[1]) + (q[2] + q[3]);
}

// The bin of a value as the second pass gives it.
inline std::int32_t Fach(float v, double mn, double R, double nb, double c22, std::int32_t letztes)
{
    const std::int32_t u = FachMal2hoch22(v, mn, c22);
    return AmRand(u) ? FachGenau(v, mn, R, nb, nb - 1) : std::min(u >> 22, letztes);
}

// The k-th smallest of the valid values of the range, whose histogram is
// known. Binning keeps the order (a smaller value never lands in a later
// bin), so the answer is a value of the bin where the running count passes k,
// and only that bin needs a selection. Equal values are equal bits except for
// the two zeros: when the answer is zero and both zeros are among the
// candidates, the choice between them is left to the selection over all valid
// values in their order.
double Perzentil(const float *w, const std::uint8_t *g, std::int32_t von, std::int32_t bis, std::int64_t anzahl,
                 const std::int32_t *h, std::int64_t k, double mn, double R, std::int32_t bins, TArbeit &A)
{
    std::int64_t vor = 0;
    std::int32_t b = 0;
    while (vor + h[b] <= k)
        vor += h[b++];
    const std::int32_t gesucht = b, letztes = bins - 1;
    const double nb = bins, c22 = nb / R * 4194304.0;
    A.auswahl.resize(static_cast<std::size_t>(h[b]) + 1);
    float *a = A.auswahl.data();
    std::int64_t m = 0;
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
    auto nehmen = [&](std::int32_t i) {
        if (Gilt(w[i], g[i])) {
            a[m] = w[i];
            m += fach(w[i]) == gesucht;
        }
    };
    std::int32_t i = von;
#if defined(__SSE2__)
    // Four values at a time: most groups hold no value between the two (a
    // value that is no number is never between them).
    const __m128 untenV = _mm_set1_ps(unten), obenV = _mm_set1_ps(oben);
    for (; i <= bis - 3; i += 4) {
        const __m128 f = _mm_loadu_ps(w + i);
        if (_mm_movemask_ps(_mm_and_ps(_mm_cmpgt_ps(f, untenV), _mm_cmplt_ps(f, obenV))) == 0)
            continue;
        for (int l = 0; l < 4; ++l)
            nehmen(i + l);
    }
#endif
    for (; i <= bis; ++i)
        nehmen(i);
    const double p = SelectRank(a, m, k - vor);
    if (p == 0) {
        bool neg = false, pos = false;
        for (std::int64_t j = 0; j < m; ++j)
            if (a[j] == 0)
                (std::signbit(a[j]) ? neg : pos) = true;
        if (neg && pos) {
            Verdichten(w, g, von, bis, A.werte);
            return SelectRank(A.werte.data(), anzahl, k);
        }
    }
    return p;
}

template <int Art>
double ZweiterLaufMitFlanken(const float *w, const std::uint8_t *g, std::int32_t von, std::int32_t bis,
                             std::int64_t anzahl, double mean, double mn, double R, std::int32_t bins, std::int32_t *teil,
                             const TStatBloecke *B, double dt,
                             double schwelle, std::vector<std::uint8_t> &marks, TFlankenErgebnis &r)
{
    TFlankenScan<Art> scan(w, g, von, bis, dt, schwelle, marks);
    const double m2 =
        ZweiterLauf(w, g, von, bis, anzahl, mean, mn, R, bins, teil, B, [&](std::int32_t b, bool l) { scan.Teil(b, l); });
    r = scan.r;
    return m2;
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

// ---- block summaries ----------------------------------------------------------

void TStatBloecke::Bauen(const float *werte, const std::uint8_t *gueltig, std::size_t anzahl)
{
    rtl::ObereVektorHaelftenFrei();
    Werte = werte;
    Gueltig = gueltig;
    Anzahl = anzahl;
    const std::size_t bloecke = anzahl >> Bits;
    Bloecke.resize(bloecke);
    for (std::size_t b = 0; b < bloecke; ++b) {
        const auto a = static_cast<std::int64_t>(b << Bits);
        Bloecke[b] = StueckLauf(werte, gueltig, a, a + Groesse);
    }
}

bool TStatBloecke::Passt(const float *werte, const std::uint8_t *gueltig, std::size_t anzahl) const
{
    return Werte == werte && Gueltig == gueltig && Anzahl == anzahl;
}

// ---- the computation ----------------------------------------------------------

bool StatistikAnfang(const float *w, const std::uint8_t *g, std::int64_t n, const TKanalStatParams &Params,
                     TKanalstats &S, const TStatBloecke *Bloecke)
{
    rtl::ObereVektorHaelftenFrei();
    S.Anzahl = 0;
    S.MinWert = S.MaxWert = S.Mittelwert = S.SAbweichung = S.Perzentil95 = S.Perzentil95Fehler =
        S.FlankenRate = 0;
    S.FlankenHoehe = -1;
    S.SpitzenAnzahl = 0;
    S.Histogramm.clear();
    S.Flanken.clear();

    const std::int32_t von = Params.Von, bis = Params.Bis;
    if (von < 0 || bis > n - 1 || bis < von)
        return false;

    // Count, sum, minimum and maximum, mostly from the block summaries.
    const TStatBloecke *B =
        Bloecke && Bloecke->Passt(w, g, static_cast<std::size_t>(n)) ? Bloecke : nullptr;
    const TSummen e = Summen(w, g, von, bis, B);
    S.Anzahl = static_cast<std::int32_t>(e.anzahl);
    if (e.anzahl > 0) {
        S.MinWert = e.fmin;
        S.MaxWert = e.fmax;
        S.Mittelwert = e.summe / static_cast<double>(e.anzahl);
    }
    return true;
}

void StatistikRest(const float *w, const std::uint8_t *g, std::int64_t n, double Intervall, TKanalStatParams &Params,
                   TKanalstats &S, const TStatBloecke *Bloecke)
{
    rtl::ObereVektorHaelftenFrei();
    const std::int32_t von = Params.Von, bis = Params.Bis;
    const std::int64_t anzahl = S.Anzahl;
    if (anzahl == 0) {
        // A range without a valid sample has no statistics and no edges.
        S.StatParams = Params;
        return;
    }
    TArbeit &A = Arbeit();
    const double dt = Intervall;
    const std::size_t spalten = static_cast<std::size_t>(std::max<std::int32_t>(Params.Spalten, 0));
    const TStatBloecke *B =
        Bloecke && Bloecke->Passt(w, g, static_cast<std::size_t>(n)) ? Bloecke : nullptr;
    const double mn = S.MinWert, mx = S.MaxWert, mean = S.Mittelwert;

    const double R = mx - mn;
    std::int32_t bins;
    if (!(R < 399))
        bins = 399;
    else
        bins = std::max<std::int32_t>(10, static_cast<std::int32_t>(std::nearbyint(R)));
    S.Histogramm.assign(static_cast<std::size_t>(bins), 0);
    std::int32_t *h = S.Histogramm.data();
    const std::int64_t k = (95 * anzahl + 99) / 100 - 1;

    // Second pass: squared deviations, bins and histogram. When the edge
    // criterion is known already (it does not depend on this range's
    // statistics), the edge scan follows it block by block instead of reading
    // the samples once more.
    const std::size_t nb = static_cast<std::size_t>(bins);
    A.teil.assign((nb + 1) * 4, 0);
    std::int32_t *teil = A.teil.data();
    const bool flankenSchonDa = !(Params.Schwelle < 0);
    TFlankenErgebnis r;
    double m2;
    if (flankenSchonDa) {
        S.Flanken.assign(spalten, 0);
        const double th = Params.Schwelle;
        auto mit = [&](auto art) {
            return ZweiterLaufMitFlanken<decltype(art)::value>(w, g, von, bis, anzahl, mean, mn, R, bins, teil, B, dt, th,
                                                               S.Flanken, r);
        };
        switch (Params.SchwellenArt) {
        case fs_absAnst: m2 = mit(std::integral_constant<int, fs_absAnst>()); break;
        case fs_relAnst: m2 = mit(std::integral_constant<int, fs_relAnst>()); break;
        case fs_steigung: m2 = mit(std::integral_constant<int, fs_steigung>()); break;
        case fs_schwelle: m2 = mit(std::integral_constant<int, fs_schwelle>()); break;
        default: m2 = mit(std::integral_constant<int, -1>()); break;
        }
    } else {
        m2 = ZweiterLauf(w, g, von, bis, anzahl, mean, mn, R, bins, teil, B, [](std::int32_t, bool) {});
    }
    const double q = m2 / static_cast<double>(anzahl);
    S.SAbweichung = q > 0 ? std::sqrt(q) : 0;

    if (R == 0) {
        h[0] = static_cast<std::int32_t>(anzahl);
        // Every value equals the minimum, bit for bit unless it is zero.
        if (mn != 0) {
            S.Perzentil95 = mn;
        } else {
            Verdichten(w, g, von, bis, A.werte);
            S.Perzentil95 = SelectRank(A.werte.data(), anzahl, k);
        }
    } else {
        const std::size_t s = nb + 1;
        for (std::size_t b = 0; b < nb; ++b)
            h[b] = teil[b] + teil[s + b] + teil[2 * s + b] + teil[3 * s + b];
        S.Perzentil95 = Perzentil(w, g, von, bis, anzahl, h, k, mn, R, bins, A);
    }
    S.Perzentil95Fehler = 0;

    if (!flankenSchonDa) {
        // The default criterion, chosen once.
        Params.Schwelle = S.Mittelwert + S.SAbweichung;
        Params.SchwellenArt = fs_schwelle;
        S.Flanken.assign(spalten, 0);
        r = Flanken<fs_schwelle>(w, g, von, bis, dt, Params.Schwelle, S.Flanken);
    }
    if (Intervall > 1e-10 && von < bis)
        S.FlankenRate = static_cast<double>(r.e) / (static_cast<double>(bis - von) * Intervall * 24);
    if (r.p >= 1)
        S.FlankenHoehe = r.s / static_cast<double>(r.p);
    S.SpitzenAnzahl = r.p;
    S.StatParams = Params;
}

bool MachStatistik(const float *w, const std::uint8_t *g, std::int64_t n, double Intervall, TKanalStatParams &Params,
                   TKanalstats &S, const TStatBloecke *Bloecke)
{
    if (!StatistikAnfang(w, g, n, Params, S, Bloecke))
        return false;
    StatistikRest(w, g, n, Intervall, Params, S, Bloecke);
    return true;
}

// ---- names, criterion, limit bands -----------------------------------------------

std::string SchwellenArtName(TFlankenSchwellenArt a)
{
    switch (a) {
    case fs_absAnst: return "fs_absAnst";
    case fs_relAnst: return "fs_relAnst";
    case fs_steigung: return "fs_steigung";
    case fs_schwelle: return "fs_schwelle";
    }
    return std::to_string(static_cast<std::int64_t>(a));
}

bool HatKriterium(const TKanalstats &S) { return S.Anzahl > 0 || S.StatParams.Schwelle >= 0; }

double TGrenzwertBaender::Anteil(int b) const
{
    if (b < 0 || b > 3 || Gueltige == 0)
        return 0;
    return static_cast<double>(Anzahl[std::size_t(b)]) / static_cast<double>(Gueltige);
}

bool GrenzwertBaender(const float *w, const std::uint8_t *g, std::int64_t n, std::int64_t Von, std::int64_t Bis,
                      char Einheit, TGrenzwertBaender &B)
{
    B = {};
    if (Von < 0 || Bis < Von || Bis >= n)
        throw rtl::ERangeError("Range " + std::to_string(Von) + ".." + std::to_string(Bis) + " outside 0.." +
                               std::to_string(n - 1));
    const double g1 = Grenzwert(Einheit, 0), g2 = Grenzwert(Einheit, 1), g3 = Grenzwert(Einheit, 2);
    if (!(g1 > 0 && g2 > 0 && g3 > 0))
        return false;
    for (std::int64_t i = Von; i <= Bis; ++i) {
        if (g[i] != 0 || !std::isfinite(w[i]))
            continue;
        const double a = std::fabs(static_cast<double>(w[i]));
        ++B.Gueltige;
        ++B.Anzahl[a < g1 ? 0 : a < g2 ? 1 : a < g3 ? 2 : 3];
    }
    return true;
}
