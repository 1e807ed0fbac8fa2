/*
 * Implements one log channel: bounds-checked access to its float samples and byte validity codes,
 * unit and name handling, the settings line, summing sub-channels into a magnitude channel, and
 * the statistics cache. Every call that writes samples or codes ends in SetStatsOK(false), which
 * also drops both block-summary objects, so the next MakeStats or BetragsBloecke rebuilds them
 * from the current arrays. Statistics run in two steps: StatsAnfangen (or StatsErsterTeil) builds
 * or reuses the TStatBloecke and makes the first part, and StatsVollenden makes the rest and only
 * then marks the cache valid. TBetragsBloecke keeps per-64-sample magnitude minima and maxima, so
 * the extremes of a long range come from whole blocks plus single samples at its ends.
 */
#include "logdata/kanalu.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "app/translateu.h"
#include "rtl/commatext.h"
#include "rtl/errors.h"
#include "rtl/numfmt.h"
#include "rtl/numread.h"
#include "rtl/vektorregister.h"

TKanal::TKanal(const std::string &Name, char Einheit) : FName(Name)
{
    SetEinheit(Einheit);
    Params.Schwelle = -1.0;
}

static void CheckIndex(std::int64_t i, std::size_t n)
{
    // The signed test runs first, so a negative index is rejected before the cast could turn it
    // into a huge unsigned value (-1 would become 2^64-1).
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
    // The value is narrowed to float, so Wert reads back the float-rounded number (0.1 comes back
    // as about 0.100000001), not the double that was passed.
    Messwerte[static_cast<std::size_t>(i)] = static_cast<float>(v);
    GueltigFlags[static_cast<std::size_t>(i)] = 0;
    SetStatsOK(false);
}

std::int32_t TKanal::Gueltig(std::int64_t i) const
{
    CheckIndex(i, GueltigFlags.size());
    return GueltigFlags[static_cast<std::size_t>(i)];
}

void TKanal::SetGueltig(std::int64_t i, std::int64_t code)
{
    CheckIndex(i, GueltigFlags.size());
    // The code is stored in a byte; without this check 256 would wrap to 0 and silently mark the
    // sample valid.
    if (code < 0 || code > 255)
        throw rtl::ERangeError();
    GueltigFlags[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(code);
    SetStatsOK(false);
}

void TKanal::SetAnz(std::int64_t n)
{
    // The limit is INT32_MAX because Anz reports the size as a 32-bit int. Both arrays are resized
    // together to keep their equal length.
    if (n < 0 || n > INT32_MAX)
        throw rtl::ERangeError();
    Messwerte.resize(static_cast<std::size_t>(n));
    GueltigFlags.resize(static_cast<std::size_t>(n));
    SetStatsOK(false);
}

void TKanal::SetEinheit(char Letter)
{
    FEinheit = Letter;
    // Each unit setter also derives the other form, so the letter and the name stay a matching
    // pair.
    FEinheitName = Einheit_(Letter);
}

void TKanal::SetEinheitName(const std::string &Name)
{
    FEinheitName = Name;
    FEinheit = Einheit_R(Name);
}

std::string TKanal::Name() const
{
    // Only the exact raw name "3D" is replaced; RawName still returns "3D", so the translated text
    // never reaches the log header.
    if (FName == "3D")
        return TR(wSumme);
    return FName;
}

std::string TKanal::AsString() const
{
    // Items 0 and 1 are written for readers of the line; SetAsString reads back only items 2 and
    // 3.
    return rtl::ListToCommaText({FName, Name(), std::to_string(static_cast<std::int64_t>(Params.SchwellenArt)),
                                 rtl::FloatToStrExakt(Params.Schwelle)});
}

void TKanal::SetAsString(const std::string &s)
{
    const std::vector<std::string> items = rtl::CommaTextToList(s);
    // A line of three or fewer items leaves Params as it was.
    if (items.size() <= 3)
        return;
    // Any integer is kept as the kind; one that is not one of the four
    // kinds never detects an edge, and is written back as it was read.
    const std::int64_t art = rtl::StrToInt(items[2]);
    int errorPos = 0;
    const double schwelle = rtl::ValFloat(items[3], errorPos);
    // Both conversions run before either field is assigned, so a failing StrToInt leaves the kind
    // and the threshold untouched.
    Params.SchwellenArt = static_cast<TFlankenSchwellenArt>(art);
    Params.Schwelle = schwelle;
}

void TKanal::AddUnterkanal(TKanal *Kanal)
{
    Unterkanaele.push_back(Kanal);
    // Each added sub-channel overwrites the Params, so the summed channel ends up with those of
    // the last one added.
    Params = Kanal->Params;
}

void TKanal::Summieren()
{
    // A channel without sub-channels keeps its own samples; this also ends the recursion below.
    if (Unterkanaele.empty())
        return;
    std::size_t n = 0;
    for (TKanal *k : Unterkanaele) {
        // Nested sums are brought up to date first; the result is as long as the longest
        // sub-channel.
        k->Summieren();
        n = std::max(n, k->Messwerte.size());
    }
    SetAnz(static_cast<std::int64_t>(n));
    // Each sample is the root of the sum of squares, e.g. 3 and 4 give 5. A sub-channel too short
    // for row j adds nothing but marks the row invalid, as does any nonzero code; the row then
    // gets code 1, not the original code. With lengths 10 and 8, rows 8 and 9 are the first
    // channel's magnitudes with code 1.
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
    SetStatsOK(false);
}

std::int32_t TKanal::UnterkanalZahl() const
{
    std::int32_t z = 0;
    // Counts every descendant, not just direct children: two sub-channels, one of which has three
    // of its own, give 2 + 3 = 5.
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
    // StatsAnfangen answers false when the cache is valid for Params, so MakeStats then does
    // nothing; MStats skips that test.
    if (StatsAnfangen())
        StatsVollenden();
}

void TKanal::MStats()
{
    if (StatsErsterTeil())
        StatsVollenden();
}

bool TKanal::StatsAnfangen()
{
    // The cache counts only when it is marked valid and was made for parameters equal to the
    // current ones.
    if (FStatsOK && ParmEqu(Stats.StatParams, Params))
        return false;
    return StatsErsterTeil();
}

bool TKanal::StatsErsterTeil()
{
    // The flag is cleared before the work, so an exception or an unfinished second step leaves the
    // cache stale.
    FStatsOK = false;
    // The summaries are made with the first statistics after a change; they
    // pay from the second range on (a zoom or a scroll).
    const std::size_t n = std::min(Messwerte.size(), GueltigFlags.size());
    if (!FStatBloecke)
        FStatBloecke = std::make_unique<TStatBloecke>();
    // The summaries are rebuilt only when Passt rejects them for these arrays and this length;
    // SetStatsOK(false) discards them, so changed samples always get new ones.
    if (!FStatBloecke->Passt(Messwerte.data(), GueltigFlags.data(), n))
        FStatBloecke->Bauen(Messwerte.data(), GueltigFlags.data(), n);
    // The invariant makes both lengths equal; taking the smaller keeps the reads inside both
    // arrays regardless.
    return StatistikAnfang(Messwerte.data(), GueltigFlags.data(), static_cast<std::int64_t>(n), Params, Stats,
                           FStatBloecke.get());
}

void TKanal::StatsVollenden()
{
    const std::size_t n = std::min(Messwerte.size(), GueltigFlags.size());
    StatistikRest(Messwerte.data(), GueltigFlags.data(), static_cast<std::int64_t>(n), Intervall, Params, Stats,
                  FStatBloecke.get());
    // The cache becomes valid only after the second step has finished.
    FStatsOK = true;
}

void TKanal::SetStatsOK(bool v)
{
    FStatsOK = v;
    // Only false drops the summaries; SetzeIntervall marks the statistics stale without coming
    // through here, so the summaries survive it.
    if (!v) {
        FBloecke.reset();
        FStatBloecke.reset();
    }
}

const TBetragsBloecke &TKanal::BetragsBloecke() const
{
    const std::size_t n = std::min(Messwerte.size(), GueltigFlags.size());
    // Rebuilt when missing, or when the arrays moved or changed length, e.g. after a resize
    // reallocated them, even if SetStatsOK was not called. FBloecke is mutable so this const
    // getter can cache.
    if (!FBloecke || FBloecke->Werte != Messwerte.data() || FBloecke->Gueltig != GueltigFlags.data() ||
        FBloecke->Anzahl != n) {
        if (!FBloecke)
            FBloecke = std::make_unique<TBetragsBloecke>();
        FBloecke->Bauen(Messwerte.data(), GueltigFlags.data(), n);
    }
    return *FBloecke;
}

void TBetragsBloecke::Bauen(const float *werte, const std::uint8_t *gueltig, std::size_t anzahl)
{
    rtl::ObereVektorHaelftenFrei();
    Werte = werte;
    Gueltig = gueltig;
    Anzahl = anzahl;
    // The block count rounds up: 130 samples give (130 + 63) >> 6 = 3 blocks, covering 0..63,
    // 64..127 and 128..129.
    const std::size_t bloecke = (anzahl + Groesse - 1) >> Bits;
    Min.resize(bloecke);
    Max.resize(bloecke);
    Besonders.resize(bloecke);
    for (std::size_t b = 0; b < bloecke; ++b) {
        const std::size_t a = b << Bits, e = std::min(anzahl, a + Groesse);
        // With no samples there are no blocks, so werte[a] is read only for a < anzahl.
        float lo = std::fabs(werte[a]), hi = lo;
        std::uint8_t besonders = 0;
        for (std::size_t i = a; i < e; ++i) {
            const float v = std::fabs(werte[i]);
            // v != v is true only for a NaN; the block is special when any sample has a nonzero
            // code or is a NaN. A NaN never replaces lo or hi, because its comparisons are false.
            besonders |= gueltig[i] | static_cast<std::uint8_t>(v != v);
            lo = v < lo ? v : lo;
            hi = v > hi ? v : hi;
        }
        Min[b] = lo;
        Max[b] = hi;
        Besonders[b] = besonders != 0;
    }
}

void BetragMinMaxSpuren(const float *v, std::int64_t m, float (&l)[4], float (&h)[4])
{
    std::int64_t i = 0;
#if defined(__SSE2__)
    // MINPS and MAXPS answer their second operand when either is a NaN,
    // which is the lane's value: the same as the comparisons below.
    const __m128 betrag = _mm_castsi128_ps(_mm_set1_epi32(0x7FFFFFFF));
    __m128 L = _mm_loadu_ps(l), H = _mm_loadu_ps(h);
    for (; i + 4 <= m; i += 4) {
        const __m128 a = _mm_and_ps(_mm_loadu_ps(v + i), betrag);
        L = _mm_min_ps(a, L);
        H = _mm_max_ps(a, H);
    }
    _mm_storeu_ps(l, L);
    _mm_storeu_ps(h, H);
#else
    for (; i + 4 <= m; i += 4)
        for (int j = 0; j < 4; ++j) {
            const float a = std::fabs(v[i + j]);
            l[j] = a < l[j] ? a : l[j];
            h[j] = a > h[j] ? a : h[j];
        }
#endif
    // The last m mod 4 samples go to lane 0: with m = 10, samples 8 and 9 go there.
    for (; i < m; ++i) {
        const float a = std::fabs(v[i]);
        l[0] = a < l[0] ? a : l[0];
        h[0] = a > h[0] ? a : h[0];
    }
}

bool TBetragsBloecke::Regulaer(std::int64_t a, std::int64_t b) const
{
    // Checks every block touched by a..b-1: a = 60, b = 130 checks blocks 0..2, so a special
    // sample anywhere in those blocks fails the range, even one outside it.
    for (std::int64_t k = a >> Bits, e = (b - 1) >> Bits; k <= e; ++k)
        if (Besonders[static_cast<std::size_t>(k)])
            return false;
    return true;
}

void TBetragsBloecke::BetragMinMax(std::int64_t a, std::int64_t b, float &lo, float &hi) const
{
    // Without NaNs the order does not matter: single samples at both ends,
    // whole blocks between them.
    // Four lanes each, so that a comparison need not wait for the one before.
    float l[4], h[4];
    // Every lane is seeded with a sample inside the range, so the seed can never widen the result.
    for (int j = 0; j < 4; ++j)
        l[j] = h[j] = std::fabs(Werte[a]);
    auto einzeln = [&](std::int64_t von, std::int64_t bis) {
        if (bis > von)
            BetragMinMaxSpuren(Werte + von, bis - von, l, h);
    };
    auto ende = [&] {
        lo = std::min(std::min(l[0], l[1]), std::min(l[2], l[3]));
        hi = std::max(std::max(h[0], h[1]), std::max(h[2], h[3]));
    };
    // erster is the first block starting at or after a, and letzter the block holding b. For a =
    // 60, b = 200: erster 1, letzter 3, so samples 60..63 and 192..199 are taken singly and blocks
    // 1 and 2 from their summaries. For a = 10, b = 50, erster 1 >= letzter 0, so every sample is
    // taken singly.
    const std::int64_t erster = (a + Groesse - 1) >> Bits, letzter = b >> Bits; // whole blocks erster..letzter-1
    if (erster >= letzter) {
        einzeln(a, b);
        ende();
        return;
    }
    einzeln(a, erster << Bits);
    einzeln(letzter << Bits, b);
    for (std::int64_t k = erster; k < letzter; ++k) {
        // Blocks are spread over the four lanes by k mod 4.
        const int j = static_cast<int>(k & 3);
        l[j] = Min[static_cast<std::size_t>(k)] < l[j] ? Min[static_cast<std::size_t>(k)] : l[j];
        h[j] = Max[static_cast<std::size_t>(k)] > h[j] ? Max[static_cast<std::size_t>(k)] : h[j];
    }
    ende();
}
