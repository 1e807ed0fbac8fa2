#include "viewer/kanalreduktion.h"

#include "logdata/kanalu.h"
#include "rtl/vektorregister.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace viewer {

int KanalSpalte(std::int64_t k, std::int64_t n, int w)
{
    if (n <= 0)
        return 0;
    const std::int64_t q = k * w;
    std::int64_t x = q / n;
    const std::int64_t rem2 = 2 * (q % n);
    if (rem2 > n || (rem2 == n && (x & 1)))
        ++x;
    return int(std::min<std::int64_t>(x, w));
}

int KanalHoehe(double v, double faktor, int h)
{
    const double t = std::fabs(v) * faktor;
    if (!(t < h))
        return h;
    return std::min(int(std::nearbyint(t)) + 1, h);
}

namespace {

// The walk over the samples: the current column with the range of heights
// seen in it, the height of the last valid sample, and whether the sample
// before was valid.
struct TWalk {
    TKanalBild &bild;
    int h;
    int w;
    bool peak;
    int spalte = 0;
    bool hatSpalte = false;
    int ymin = 0, ymax = 0;
    int letzteY = 0;
    bool vorherGueltig = false;

    void gueltig(int x, int y)
    {
        if (x == spalte && hatSpalte) {
            ymin = std::min(ymin, y);
            ymax = std::max(ymax, y);
        } else if (x == spalte) {
            ymin = ymax = y;
            hatSpalte = true;
        } else {
            if (hatSpalte && ymin < ymax && vorherGueltig)
                bild.Striche.push_back({TKanalStrich::ks_spalte, spalte, ymin, spalte, ymax});
            if (!(letzteY == h && y == h)) {
                if (vorherGueltig)
                    bild.Striche.push_back({TKanalStrich::ks_verbindung, spalte, letzteY, x, y});
                if (bild.GrossePunkte)
                    bild.Striche.push_back({TKanalStrich::ks_punkt, x, y, x, y});
                if (peak && int(bild.PeakPunkte.size()) < w + 5) {
                    if (bild.PeakPunkte.empty())
                        bild.PeakPunkte.emplace_back(spalte, letzteY);
                    if (int(bild.PeakPunkte.size()) < w + 5)
                        bild.PeakPunkte.emplace_back(x, y);
                }
            }
            spalte = x;
            ymin = ymax = y;
            hatSpalte = true;
        }
        letzteY = y;
        vorherGueltig = true;
    }

    // A column's samples after its first one: they only widen the range.
    void erweitern(int ylo, int yhi, int yletzt)
    {
        ymin = std::min(ymin, ylo);
        ymax = std::max(ymax, yhi);
        letzteY = yletzt;
    }

    // The column before a gap shows its range too.
    // A valid sample after the gap starts a new range, in the same column too.
    void ungueltig()
    {
        flushEnde();
        vorherGueltig = false;
        hatSpalte = false;
    }

    // At the end of a run of valid samples the run's last column is shown
    // whole, a single height too (the last sample of a run is a point of the curve).
    void flushEnde()
    {
        if (vorherGueltig && hatSpalte)
            bild.Striche.push_back({TKanalStrich::ks_spalte, spalte, ymin, spalte, ymax});
    }
};

// Whether any of the m validity codes is set; eight at a time.
bool IrgendeinUngueltig(const std::uint8_t *g, std::int64_t m)
{
    std::int64_t j = 0;
    std::uint64_t any = 0;
    for (; j + 8 <= m; j += 8) {
        std::uint64_t w;
        std::memcpy(&w, g + j, 8);
        any |= w;
    }
    for (; j < m; ++j)
        any |= g[j];
    return any != 0;
}

// Smallest and largest magnitude of m > 0 values, with four independent
// accumulators so the comparisons do not wait for each other.
void BetragMinMax(const float *v, std::int64_t m, float &lo, float &hi)
{
    float l[4], r[4];
    for (int i = 0; i < 4; ++i)
        l[i] = r[i] = std::fabs(v[0]);
    BetragMinMaxSpuren(v, m, l, r);
    lo = std::min({l[0], l[1], l[2], l[3]});
    hi = std::max({r[0], r[1], r[2], r[3]});
}

} // namespace

void KanalReduzieren(const float *werte, const std::uint8_t *gueltig, std::int64_t anzahl, std::int64_t von,
                     std::int64_t bis, int w, int h, double unten, double oben, bool peak, TKanalBild &bild,
                     const TBetragsBloecke *bloecke)
{
    rtl::ObereVektorHaelftenFrei();
    bild.Striche.clear();
    bild.PeakPunkte.clear();
    bild.GrossePunkte = false;
    // a range reaching outside the samples is drawn where it overlaps them
    if (anzahl <= 0)
        return;
    const std::int64_t n = bis - von;
    if (n <= 0 || h <= 0 || w <= 0)
        return;
    const std::int64_t i0 = std::max<std::int64_t>(von, 0);
    const std::int64_t i1 = std::min<std::int64_t>(bis, anzahl - 1);
    if (i0 > i1)
        return;
    bild.GrossePunkte = w / n > 16;
    const double faktor = (oben - unten) != 0 ? h / (oben - unten) : INFINITY;
    TWalk walk{bild, h, w, peak};

    if (n <= w) {
        // few samples: one column per sample
        for (std::int64_t i = i0; i <= i1; ++i) {
            if (gueltig[i] != 0) {
                walk.ungueltig();
                continue;
            }
            walk.gueltig(KanalSpalte(i - von, n, w), KanalHoehe(werte[i], faktor, h));
        }
    } else {
        // many samples: column by column; the sample range of column x is
        // [start(x), start(x + 1)) in offsets from von
        auto start = [&](std::int64_t x) -> std::int64_t {
            if (x <= 0)
                return 0;
            // smallest k with round(k * w / n) >= x, i.e. 2kw > (2x - 1)n, or
            // equal with x even
            const std::int64_t num = (2 * x - 1) * n;
            const std::int64_t den = 2 * std::int64_t(w);
            std::int64_t k = num / den + 1;
            if (num % den == 0 && (x % 2) == 0)
                k -= 1;
            return k;
        };
        std::int64_t k = i0 - von;
        for (std::int64_t x = KanalSpalte(k, n, w); x <= w && k <= i1 - von; ++x) {
            const std::int64_t kEnde = std::min<std::int64_t>(start(x + 1), i1 - von + 1);
            if (kEnde <= k)
                continue;
            const float *v = werte + von + k;
            const std::uint8_t *g = gueltig + von + k;
            const std::int64_t m = kEnde - k;
            // A column reads the samples near both of its borders, a few
            // kilobytes after those of the column before: the block around
            // the border two columns on is asked for now, so that it is in
            // the cache when its turn comes.
            if (const std::int64_t vor = von + kEnde + 2 * m; bloecke && vor < anzahl) {
                const float *p = werte + (vor & ~(TBetragsBloecke::Groesse - 1));
                for (int l = 0; l < TBetragsBloecke::Groesse; l += 16)
                    __builtin_prefetch(p + l);
            }
            if (m > 2 * TBetragsBloecke::Groesse && bloecke && bloecke->Regulaer(von + k, von + kEnde)) {
                walk.gueltig(int(x), KanalHoehe(v[0], faktor, h));
                float lo, hi;
                bloecke->BetragMinMax(von + k + 1, von + kEnde, lo, hi);
                walk.erweitern(KanalHoehe(lo, faktor, h), KanalHoehe(hi, faktor, h), KanalHoehe(v[m - 1], faktor, h));
            } else if (!IrgendeinUngueltig(g, m)) {
                walk.gueltig(int(x), KanalHoehe(v[0], faktor, h));
                if (m > 1) {
                    float lo, hi;
                    BetragMinMax(v + 1, m - 1, lo, hi);
                    walk.erweitern(KanalHoehe(lo, faktor, h), KanalHoehe(hi, faktor, h),
                                   KanalHoehe(v[m - 1], faktor, h));
                }
            } else {
                for (std::int64_t j = 0; j < m; ++j) {
                    if (g[j] != 0)
                        walk.ungueltig();
                    else
                        walk.gueltig(int(x), KanalHoehe(v[j], faktor, h));
                }
            }
            k = kEnde;
        }
    }
    walk.flushEnde();
}

} // namespace viewer
