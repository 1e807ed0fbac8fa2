#include "logdata/kanalu.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

#include "app/translateu.h"
#include "rtl/commatext.h"
#include "rtl/errors.h"
#include "rtl/numfmt.h"

// ---- unit letters and limits ----------------------------------------------

std::string Einheit_(char Letter)
{
    switch (Letter) {
    case 'B': return "nT";
    case 'D': return "mV/m";
    case 'E': return "V/m";
    case 'e': return "V/m";
    case 'P': return "uW/m^2";
    case 'U': return "mV";
    case 'b': return "mG";
    case 'f': return "Hz";
    case 'm': return "\xC2\xB5T";
    case 'u': return "V";
    default: return {};
    }
}

char Einheit_R(const std::string &Name)
{
    // The order matters only for the lookup itself; "V/m" maps to 'E', never 'e'.
    static const std::pair<const char *, char> order[] = {
        {"mV", 'U'}, {"V/m", 'E'}, {"mG", 'b'}, {"nT", 'B'}, {"Hz", 'f'},
        {"uW/m^2", 'P'}, {"mV/m", 'D'}, {"V", 'u'}, {"\xC2\xB5T", 'm'},
    };
    for (const auto &[text, letter] : order)
        if (Name == text)
            return letter;
    return '_';
}

double Grenzwert(char Letter, int Level)
{
    if (Level < 0 || Level > 2)
        return 0;
    static const double B[3] = {20, 100, 500}, b[3] = {0.2, 1, 5}, E[3] = {0.3, 1.5, 10},
                        e[3] = {1, 5, 50}, U[3] = {10, 100, 1000}, P[3] = {0.1, 10, 1000},
                        u[3] = {100, 500, 2000}, m[3] = {1, 5, 20};
    switch (Letter) {
    case 'B': return B[Level];
    case 'b': return b[Level];
    case 'E': return E[Level];
    case 'e': return e[Level];
    case 'U': return U[Level];
    case 'P': return P[Level];
    case 'u': return u[Level];
    case 'm': return m[Level];
    default: return 0;
    }
}

// ---- statistics helpers -----------------------------------------------------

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

// ---- the channel ------------------------------------------------------------

TKanal::TKanal(const std::string &Name, char Einheit) : FName(Name)
{
    SetEinheit(Einheit);
    Params.Schwelle = -1.0;
}

static void CheckIndex(std::int64_t i, std::size_t n)
{
    if (i < 0 || static_cast<std::uint64_t>(i) >= n)
        throw rtl::ERangeError();
}

double TKanal::Wert(std::int64_t i) const
{
    CheckIndex(i, Messwerte.size());
    return Messwerte[static_cast<std::size_t>(i)];
}

void TKanal::SetWert(std::int64_t i, double v)
{
    CheckIndex(i, Messwerte.size());
    Messwerte[static_cast<std::size_t>(i)] = static_cast<float>(v);
    GueltigFlags[static_cast<std::size_t>(i)] = 0;
    FStatsOK = false;
}

std::int32_t TKanal::Gueltig(std::int64_t i) const
{
    CheckIndex(i, GueltigFlags.size());
    return GueltigFlags[static_cast<std::size_t>(i)];
}

void TKanal::SetGueltig(std::int64_t i, std::int64_t code)
{
    CheckIndex(i, GueltigFlags.size());
    if (code < 0 || code > 255)
        throw rtl::ERangeError();
    GueltigFlags[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(code);
    FStatsOK = false;
}

void TKanal::SetAnz(std::int64_t n)
{
    if (n < 0 || n > INT32_MAX)
        throw rtl::ERangeError();
    Messwerte.resize(static_cast<std::size_t>(n));
    GueltigFlags.resize(static_cast<std::size_t>(n));
    FStatsOK = false;
}

void TKanal::SetEinheit(char Letter)
{
    FEinheit = Letter;
    FEinheitName = Einheit_(Letter);
}

void TKanal::SetEinheitName(const std::string &Name)
{
    FEinheitName = Name;
    FEinheit = Einheit_R(Name);
}

std::string TKanal::Name() const
{
    if (FName == "3D")
        return TR(wSumme);
    return FName;
}

std::string TKanal::AsString() const
{
    return rtl::ListToCommaText({FName, Name(), std::to_string(static_cast<int>(Params.SchwellenArt)),
                                 rtl::FloatToStrDefault(Params.Schwelle)});
}

void TKanal::SetAsString(const std::string &s)
{
    const std::vector<std::string> items = rtl::CommaTextToList(s);
    if (items.size() <= 3)
        return;
    const std::int64_t art = rtl::StrToInt(items[2]);
    // The kind is stored in one byte; anything wider cannot be a kind.
    if (art < 0 || art > 255)
        throw rtl::ERangeError();
    int errorPos = 0;
    const double schwelle = rtl::ValFloat(items[3], errorPos);
    Params.SchwellenArt = static_cast<TFlankenSchwellenArt>(art);
    Params.Schwelle = schwelle;
}

void TKanal::AddUnterkanal(TKanal *Kanal)
{
    Unterkanaele.push_back(Kanal);
    Params = Kanal->Params;
}

void TKanal::Summieren()
{
    if (Unterkanaele.empty())
        return;
    std::size_t n = 0;
    for (TKanal *k : Unterkanaele) {
        k->Summieren();
        n = std::max(n, k->Messwerte.size());
    }
    SetAnz(static_cast<std::int64_t>(n));
    for (std::size_t j = 0; j < n; ++j) {
        double sum = 0;
        bool invalid = false;
        for (const TKanal *k : Unterkanaele) {
            if (j >= k->Messwerte.size()) {
                invalid = true;
                continue;
            }
            const float v = k->Messwerte[j];
            const float sq = v * v;
            sum += sq;
            if (k->GueltigFlags[j] != 0)
                invalid = true;
        }
        Messwerte[j] = static_cast<float>(std::sqrt(sum));
        GueltigFlags[j] = invalid ? 1 : 0;
    }
    FStatsOK = false;
}

std::int32_t TKanal::UnterkanalZahl() const
{
    std::int32_t z = 0;
    for (const TKanal *k : Unterkanaele)
        z += 1 + k->UnterkanalZahl();
    return z;
}

void TKanal::NeuerKommentar(std::int32_t Index, const std::string &Text)
{
    Kommentare.push_back(TWertKommentar{Index, Text});
}

void TKanal::MakeStats()
{
    if (FStatsOK && ParmEqu(Stats.StatParams, Params))
        return;
    MStats();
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

struct TFlankenErgebnis {
    std::int64_t e = 0, p = 0;
    double s = 0;
};

template <int Art>
TFlankenErgebnis FlankenScan(const float *w, const std::uint8_t *g, std::int32_t von, std::int32_t bis,
                             double dt, double schwelle, std::vector<std::uint8_t> &marks)
{
    TFlankenErgebnis r;
    bool armed = true, rising = false, havePrev = false;
    double E = 0, F = 0;
    const std::size_t nMarks = marks.size();
    const double scale = nMarks > 0 && bis > von ? static_cast<double>(nMarks - 1) / (bis - von) : 0;
    auto schritt = [&](std::int32_t i) {
        const double v = w[i];
        if (g[i] != 0 || !std::isfinite(v)) {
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
            if (nMarks > 0) {
                std::size_t c = static_cast<std::size_t>(std::nearbyint(scale * (i - von)));
                if (c > nMarks - 1)
                    c = nMarks - 1;
                marks[c] = 1;
            }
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
    };
    // Most of a signal is valid samples where no step is an edge and no rise
    // waits for its peak. Such a stretch changes nothing but the armed flag
    // (set by any fall) and the two last values, so a block of samples is
    // first tested as a whole, without branches, and passed over when it is
    // such a stretch; otherwise it is scanned sample by sample.
    constexpr std::int32_t Block = 64;
    std::int32_t i = von;
    while (i <= bis) {
        if (havePrev && !rising && bis - i >= Block - 1) {
            // The previous sample, i - 1, is valid and is E.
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
            if (!stoerung) {
                armed |= fall;
                F = wb[Block - 2];
                E = wb[Block - 1];
                i += Block;
                continue;
            }
            for (const std::int32_t ende = i + Block; i < ende; ++i)
                schritt(i);
            continue;
        }
        schritt(i);
        ++i;
    }
    return r;
}

// The work buffers of a computation, kept between computations so that a
// recomputation does not allocate (each thread has its own).
struct TArbeit {
    std::vector<float> werte;        // the valid samples of the range, in order
    std::vector<std::uint16_t> fach; // the histogram bin of each of them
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

TErsterLauf ErsterLauf(const float *w, const std::uint8_t *g, std::int32_t von, std::int32_t bis, float *out)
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
    for (; i <= bis - 3; i += 4) {
        DZ_ERSTER_SCHRITT(i, s0, lo0, hi0);
        DZ_ERSTER_SCHRITT(i + 1, s1, lo1, hi1);
        DZ_ERSTER_SCHRITT(i + 2, s0, lo2, hi2);
        DZ_ERSTER_SCHRITT(i + 3, s1, lo3, hi3);
    }
    for (; i <= bis; ++i) {
        if (i & 1)
            DZ_ERSTER_SCHRITT(i, s1, lo1, hi1);
        else
            DZ_ERSTER_SCHRITT(i, s0, lo2, hi2);
    }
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

// The bins of all values. A multiplication by bins / R stands in for the
// division; the product differs from the exact quotient times bins by less
// than 1e-12 (both are at most a few rounding steps from the true value, and
// at most about 400), so wherever the product lies at least 2^-23 away from a
// whole number both truncate alike. The few values closer than that to a bin
// border are binned exactly.
//
// The product is taken times 2^24 and truncated to an integer: the bin in the
// high bits, the first 24 bits of the fraction in the low ones. The product
// is never negative (no value is below the minimum).
inline std::uint64_t FachMal2hoch24(float v, double mn, double c24)
{
    return static_cast<std::uint64_t>(static_cast<std::int64_t>((static_cast<double>(v) - mn) * c24));
}

// Whether such a product lies within 2^-23 of a whole number.
inline bool AmRand(std::uint64_t u)
{
    return static_cast<std::uint32_t>((u & 0xFFFFFF) - 2) > 0xFFFFFF - 4;
}

void Faecher(const float *v, std::int64_t n, double mn, double R, std::int32_t bins, std::uint16_t *fach)
{
    const double nb = bins, last = nb - 1, c24 = nb / R * 16777216.0;
    const std::uint64_t letztes = static_cast<std::uint64_t>(bins - 1);
    constexpr std::int64_t Block = 1024;
    for (std::int64_t i0 = 0; i0 < n; i0 += Block) {
        const float *vb = v + i0;
        std::uint16_t *fb = fach + i0;
        const std::int64_t m = std::min(Block, n - i0);
        bool zweifel = false;
        for (std::int64_t j = 0; j < m; ++j) {
            const std::uint64_t u = FachMal2hoch24(vb[j], mn, c24);
            const std::uint64_t t = u >> 24;
            zweifel |= AmRand(u);
            fb[j] = static_cast<std::uint16_t>(t < letztes ? t : letztes);
        }
        if (!zweifel)
            continue;
        for (std::int64_t j = 0; j < m; ++j)
            if (AmRand(FachMal2hoch24(vb[j], mn, c24)))
                fb[j] = static_cast<std::uint16_t>(FachGenau(vb[j], mn, R, nb, last));
    }
}

// The k-th smallest of the values, whose bins and histogram are known. Binning
// keeps the order (a smaller value never lands in a later bin), so the answer
// is a value of the bin where the running count passes k, and only that bin
// needs a selection. Equal values are equal bits except for the two zeros:
// when the answer is zero and both zeros are among the candidates, the choice
// between them is left to the selection over all values, as before.
double Perzentil(float *werte, const std::uint16_t *fach, std::int64_t n, const std::int32_t *h, std::int64_t k,
                 std::vector<float> &auswahl)
{
    std::int64_t vor = 0;
    std::int32_t b = 0;
    while (vor + h[b] <= k)
        vor += h[b++];
    const std::uint16_t gesucht = static_cast<std::uint16_t>(b);
    auswahl.resize(static_cast<std::size_t>(h[b]) + 1);
    float *a = auswahl.data();
    std::int64_t m = 0, j = 0;
    // Four bins at a time: most groups hold none of the sought bin, which a
    // test on all four at once tells (a zero 16-bit field in fach ^ gesucht).
    constexpr std::uint64_t Eins = 0x0001000100010001ull, Hoch = 0x8000800080008000ull;
    const std::uint64_t muster = Eins * gesucht;
    for (; j + 4 <= n; j += 4) {
        std::uint64_t vier;
        std::memcpy(&vier, fach + j, sizeof vier);
        const std::uint64_t x = vier ^ muster;
        if (((x - Eins) & ~x & Hoch) == 0)
            continue;
        for (int l = 0; l < 4; ++l) {
            a[m] = werte[j + l];
            m += fach[j + l] == gesucht;
        }
    }
    for (; j < n; ++j) {
        a[m] = werte[j];
        m += fach[j] == gesucht;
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

void TKanal::MStats()
{
    FStatsOK = false;
    TKanalstats &S = Stats;
    S.Anzahl = 0;
    S.MinWert = S.MaxWert = S.Mittelwert = S.SAbweichung = S.Perzentil95 = S.Perzentil95Fehler =
        S.FlankenRate = 0;
    S.FlankenHoehe = -1;
    S.Histogramm.clear();
    S.Flanken.clear();

    const std::int64_t n = static_cast<std::int64_t>(Messwerte.size());
    const std::int32_t von = Params.Von, bis = Params.Bis;
    if (von < 0 || bis > n - 1 || bis < von)
        return;

    const float *w = Messwerte.data();
    const std::uint8_t *g = GueltigFlags.data();
    TArbeit &A = Arbeit();
    A.werte.resize(static_cast<std::size_t>(bis - von) + 1);
    float *out = A.werte.data();

    // First pass: the valid samples into the work array, with count, sums,
    // minimum and maximum.
    const TErsterLauf e = ErsterLauf(w, g, von, bis, out);
    const std::int64_t anzahl = e.anzahl;
    double mean = 0, m2 = 0;
    const double mn = e.fmin, mx = e.fmax;
    if (anzahl > 0) {
        // Second pass: the squared deviations from the mean of the first.
        mean = (e.s0 + e.s1) / static_cast<double>(anzahl);
        double q[4] = {0, 0, 0, 0};
        std::int64_t i = 0;
        for (; i + 4 <= anzahl; i += 4)
            for (int j = 0; j < 4; ++j) {
                const double d = static_cast<double>(out[i + j]) - mean;
                q[j] += d * d;
            }
        for (; i < anzahl; ++i) {
            const double d = static_cast<double>(out[i]) - mean;
            q[0] += d * d;
        }
        m2 = (q[0] + q[1]) + (q[2] + q[3]);
    }
    S.Anzahl = static_cast<std::int32_t>(anzahl);

    if (anzahl > 0) {
        S.MinWert = mn;
        S.MaxWert = mx;
        S.Mittelwert = mean;
        const double q = m2 / static_cast<double>(anzahl);
        S.SAbweichung = q > 0 ? std::sqrt(q) : 0;

        // Histogram.
        const double R = mx - mn;
        std::int32_t bins;
        if (!(R < 399))
            bins = 399;
        else
            bins = std::max<std::int32_t>(10, static_cast<std::int32_t>(std::nearbyint(R)));
        S.Histogramm.assign(static_cast<std::size_t>(bins), 0);
        std::int32_t *h = S.Histogramm.data();
        const std::int64_t k = (95 * anzahl + 99) / 100 - 1;
        if (R == 0) {
            h[0] = static_cast<std::int32_t>(anzahl);
            // Every value equals the minimum, bit for bit unless it is zero.
            S.Perzentil95 = mn != 0 ? mn : SelectRank(out, anzahl, k);
        } else {
            A.fach.resize(static_cast<std::size_t>(anzahl));
            std::uint16_t *f = A.fach.data();
            Faecher(out, anzahl, mn, R, bins, f);
            // Four partial histograms: neighbouring samples often share a
            // bin, and one counter would make every step wait for the last.
            const std::size_t nb = static_cast<std::size_t>(bins);
            A.teil.assign(nb * 4, 0);
            std::int32_t *t0 = A.teil.data(), *t1 = t0 + nb, *t2 = t1 + nb, *t3 = t2 + nb;
            std::int64_t j = 0;
            for (; j + 4 <= anzahl; j += 4) {
                ++t0[f[j]];
                ++t1[f[j + 1]];
                ++t2[f[j + 2]];
                ++t3[f[j + 3]];
            }
            for (; j < anzahl; ++j)
                ++t0[f[j]];
            for (std::size_t b = 0; b < nb; ++b)
                h[b] = t0[b] + t1[b] + t2[b] + t3[b];
            S.Perzentil95 = Perzentil(out, f, anzahl, h, k, A.auswahl);
        }
        S.Perzentil95Fehler = 0;

        // The default criterion, chosen once.
        if (Params.Schwelle < 0) {
            Params.Schwelle = S.Mittelwert + S.SAbweichung;
            Params.SchwellenArt = fs_schwelle;
        }

        S.Flanken.assign(static_cast<std::size_t>(std::max<std::int32_t>(Params.Spalten, 0)), 0);
        TFlankenErgebnis r;
        const double dt = Intervall, th = Params.Schwelle;
        switch (Params.SchwellenArt) {
        case fs_absAnst: r = FlankenScan<fs_absAnst>(w, g, von, bis, dt, th, S.Flanken); break;
        case fs_relAnst: r = FlankenScan<fs_relAnst>(w, g, von, bis, dt, th, S.Flanken); break;
        case fs_steigung: r = FlankenScan<fs_steigung>(w, g, von, bis, dt, th, S.Flanken); break;
        case fs_schwelle: r = FlankenScan<fs_schwelle>(w, g, von, bis, dt, th, S.Flanken); break;
        default: r = FlankenScan<-1>(w, g, von, bis, dt, th, S.Flanken); break;
        }
        if (Intervall > 1e-10 && von < bis)
            S.FlankenRate = static_cast<double>(r.e) / (static_cast<double>(bis - von) * Intervall * 24);
        if (r.p >= 1)
            S.FlankenHoehe = r.s / static_cast<double>(r.p);
    }
    S.StatParams = Params;
    FStatsOK = true;
}
