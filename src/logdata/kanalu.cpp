#include "logdata/kanalu.h"

#include <algorithm>
#include <cmath>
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
    for (std::int32_t i = von; i <= bis; ++i) {
        const double v = w[i];
        if (g[i] != 0 || !std::isfinite(v)) {
            rising = false;
            armed = true;
            havePrev = false;
            continue;
        }
        if (!havePrev) {
            E = F = v;
            havePrev = true;
            continue;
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
    }
    return r;
}

// The work array of the percentile, kept between computations so that a
// recomputation does not allocate (the viewer runs on one thread).
std::vector<float> &Arbeitsfeld()
{
    thread_local std::vector<float> w;
    return w;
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
    std::vector<float> &work = Arbeitsfeld();
    work.resize(static_cast<std::size_t>(bis - von) + 1);
    float *out = work.data();

    // First pass: the valid samples into the work array, with count, sum,
    // minimum and maximum. Written without branches on the data, so that a
    // noisy signal costs no mispredictions.
    std::int64_t anzahl = 0;
    double s0 = 0, s1 = 0;
    float fmin = std::numeric_limits<float>::infinity(), fmax = -fmin;
    for (std::int32_t i = von; i <= bis; ++i) {
        const float f = w[i];
        const bool ok = (g[i] == 0) & std::isfinite(f);
        out[anzahl] = f;
        anzahl += ok;
        const float fv = ok ? f : 0.0f;
        if ((i & 1) == 0)
            s0 += fv;
        else
            s1 += fv;
        fmin = ok && f < fmin ? f : fmin;
        fmax = ok && f > fmax ? f : fmax;
    }
    double mean = 0, m2 = 0;
    const double mn = fmin, mx = fmax;
    if (anzahl > 0) {
        // Second pass: the squared deviations from the mean of the first.
        mean = (s0 + s1) / static_cast<double>(anzahl);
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
        std::int64_t bins;
        if (!(R < 399))
            bins = 399;
        else
            bins = std::max<std::int64_t>(10, static_cast<std::int64_t>(std::nearbyint(R)));
        S.Histogramm.assign(static_cast<std::size_t>(bins), 0);
        std::int32_t *h = S.Histogramm.data();
        if (R == 0) {
            h[0] = static_cast<std::int32_t>(anzahl);
        } else {
            // Four partial histograms: neighbouring samples often share a
            // bin, and one counter would make every step wait for the last.
            const double nb = static_cast<double>(bins), last = nb - 1;
            std::vector<std::int32_t> teil(static_cast<std::size_t>(bins) * 4, 0);
            std::int32_t *t4 = teil.data();
            const std::int64_t nbins = bins;
            // The bin numbers are worked out a block at a time (a loop the
            // compiler can vectorise), then counted.
            constexpr std::int64_t Block = 1024;
            std::int32_t idx[Block];
            for (std::int64_t i0 = 0; i0 < anzahl; i0 += Block) {
                const std::int64_t m = std::min(Block, anzahl - i0);
                for (std::int64_t j = 0; j < m; ++j) {
                    double b = std::trunc((static_cast<double>(out[i0 + j]) - mn) / R * nb);
                    b = b < 0 ? 0 : b;
                    b = b > last ? last : b;
                    idx[j] = static_cast<std::int32_t>(b);
                }
                for (std::int64_t j = 0; j < m; ++j)
                    ++t4[(j & 3) * nbins + idx[j]];
            }
            for (std::int64_t b = 0; b < nbins; ++b)
                h[b] = t4[b] + t4[nbins + b] + t4[2 * nbins + b] + t4[3 * nbins + b];
        }

        // Percentile (nearest rank).
        const std::int64_t k = (95 * anzahl + 99) / 100 - 1;
        S.Perzentil95 = SelectRank(out, anzahl, k);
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
