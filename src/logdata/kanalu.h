// One channel of a log: its samples with a validity code each, its unit, its
// name and colour, the statistics of a requested range and the edge
// criterion. The unit tables are einheiten.h, the statistics engine
// kanalstatistik.h.
//
// Samples are 32-bit floats, handed out widened to double. The time axis is
// not part of the channel: sample i belongs to time stamp i of the log
// (TLogDocument::Zeiten).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "logdata/einheiten.h"
#include "logdata/kanalstatistik.h"
#include "rtl/grossspeicher.h"

// ---- block summaries for drawing ----------------------------------------------

// The magnitudes of v[0..m-1] folded into four running minima l and maxima
// h: sample j of each group of four into lane j, the last m mod 4 samples
// into lane 0 (a < l ? a : l, so a NaN never replaces a lane's value).
void BetragMinMaxSpuren(const float *v, std::int64_t m, float (&l)[4], float (&h)[4]);

// The samples in blocks of 64: for each block the smallest and the largest
// magnitude, and whether it holds a sample that a summary cannot stand for
// (an invalid one or a NaN). A curve column that covers many samples takes
// its range from the whole blocks inside it.
struct TBetragsBloecke {
    static constexpr int Bits = 6;
    static constexpr std::int64_t Groesse = std::int64_t{1} << Bits;
    std::vector<float> Min, Max;
    std::vector<std::uint8_t> Besonders;
    // The arrays summarised; a summary of other arrays is not used.
    const float *Werte = nullptr;
    const std::uint8_t *Gueltig = nullptr;
    std::size_t Anzahl = 0;

    void Bauen(const float *werte, const std::uint8_t *gueltig, std::size_t anzahl);
    // True when no sample of a..b-1 (a < b, within the samples) lies in a
    // block with a special sample.
    bool Regulaer(std::int64_t a, std::int64_t b) const;
    // The smallest and largest magnitude of the samples a..b-1 (a < b) of a
    // range for which Regulaer holds.
    void BetragMinMax(std::int64_t a, std::int64_t b, float &lo, float &hi) const;
};

// ---- the channel ------------------------------------------------------------

// A value comment of one channel.
struct TWertKommentar {
    std::int32_t Index = 0;
    std::string Text;
};

class TKanal {
public:
    // Empty samples and sub-channels; Params.Schwelle = -1, everything else 0.
    TKanal(const std::string &Name, char Einheit);

    TKanal(const TKanal &) = delete;
    TKanal &operator=(const TKanal &) = delete;

    // -- fields (public as in the channel record) --
    // Colour $BBGGRR (red in the low byte); the viewer sets it.
    std::uint32_t Farbe = 0;
    // The samples and their validity codes (0 = valid). Both always have the
    // same length. Writing them directly does not clear the statistics cache
    // nor the block summaries the statistics are partly taken from: call
    // SetStatsOK(false) afterwards (Wert/Gueltig/SetAnz do it).
    rtl::TGrossVektor<float> Messwerte;
    rtl::TGrossVektor<std::uint8_t> GueltigFlags;
    // Sub-channels of a summed channel; not owned.
    std::vector<TKanal *> Unterkanaele;
    TKanalstats Stats;
    TKanalStatParams Params;
    // Mean time per sample of the requested range, in days (set by the viewer).
    double Intervall = 0;
    std::vector<TWertKommentar> Kommentare;

    // -- properties --
    // Index outside 0..Anz-1 raises rtl::ERangeError.
    double Wert(std::int64_t i) const;
    void SetWert(std::int64_t i, double v);       // stores as float, marks valid, clears StatsOK
    std::int32_t Gueltig(std::int64_t i) const;
    void SetGueltig(std::int64_t i, std::int64_t code); // code 0..255 else ERangeError; clears StatsOK
    std::int32_t Anz() const { return static_cast<std::int32_t>(Messwerte.size()); }
    void SetAnz(std::int64_t n);                  // new samples 0 and valid; clears StatsOK

    char Einheit() const { return FEinheit; }
    void SetEinheit(char Letter);                 // EinheitName follows
    const std::string &EinheitName() const { return FEinheitName; }
    void SetEinheitName(const std::string &Name); // Einheit follows (Einheit_R)

    // The display name: TR(wSumme) when the raw name is exactly "3D".
    std::string Name() const;
    // The raw name as read from and written to the log header.
    const std::string &RawName() const { return FName; }
    void SetName(const std::string &Name) { FName = Name; }

    // The settings line: raw name, display name, ordinal of the criterion
    // kind, threshold in the default float text form (17 digits where 15
    // would not read back as the same number), as comma text.
    std::string AsString() const;
    // Reads the criterion back from such a line (more than three items);
    // a non-integer third item raises rtl::EConvertError and changes nothing.
    // Any integer is taken as the kind (see TFlankenSchwellenArt).
    void SetAsString(const std::string &s);

    bool StatsOK() const { return FStatsOK; }
    // SetStatsOK(false) also drops the block summaries (those for drawing and
    // those for the statistics): the samples changed.
    void SetStatsOK(bool v);
    // Sets Intervall. The edge rate counts through it, so another one makes
    // the statistics stale; the block summaries stay, as they hold only the
    // samples (a zoom step changes the mean time per sample in its last
    // digits and would otherwise rebuild them for every channel).
    void SetzeIntervall(double v)
    {
        if (Intervall != v) {
            Intervall = v;
            FStatsOK = false;
        }
    }

    // The block summaries of the current samples, made when first asked for
    // after a change (like the statistics, not for use from several threads
    // on one channel at once).
    const TBetragsBloecke &BetragsBloecke() const;

    // -- operations --
    void AddUnterkanal(TKanal *Kanal);  // also copies Kanal->Params
    void Summieren();                   // vector sum of the sub-channels
    std::int32_t UnterkanalZahl() const;
    void NeuerKommentar(std::int32_t Index, const std::string &Text);

    // Recomputes Stats from Params (may choose the default criterion).
    void MStats();
    // MStats only when the cache is not valid for Params; costs nothing otherwise.
    void MakeStats();
    // MakeStats in two steps (see StatistikAnfang): StatsAnfangen makes the
    // count, extremes and mean unless the cache is valid, and answers whether
    // StatsVollenden is to make the rest. Between the two, the channel's
    // samples and those four figures may be read from another thread.
    bool StatsAnfangen();
    void StatsVollenden();

private:
    bool StatsErsterTeil();

    std::string FEinheitName;
    char FEinheit = '_';
    bool FStatsOK = false;
    std::string FName;
    mutable std::unique_ptr<TBetragsBloecke> FBloecke;
    std::unique_ptr<TStatBloecke> FStatBloecke;
};
