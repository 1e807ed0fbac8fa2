// One channel of a log: its samples with a validity code each, its unit, its
// name and colour, the statistics of a requested range and the edge
// criterion; also the unit-letter tables and the exposure limits per unit.
//
// Samples are 32-bit floats, handed out widened to double. The time axis is
// not part of the channel: sample i belongs to time stamp i of the log
// (TLogDocument::Zeiten).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// ---- unit letters and limits ----------------------------------------------

// The unit name of a unit letter ("nT" for 'B', "µT" in UTF-8 for 'm', ...);
// "" for any other letter (the reader's fill letter '_' among them).
std::string Einheit_(char Letter);
// The letter of a unit name (exact, case-sensitive; "V/m" always gives 'E');
// '_' for any other text.
char Einheit_R(const std::string &Name);
// The exposure limit of a unit letter at level 0, 1 or 2; 0 for any other
// letter or level.
double Grenzwert(char Letter, int Level);

// ---- statistics -------------------------------------------------------------

// Edge criterion kind; the ordinal values are stored in the log. A log may
// give any other integer (a hand-edited "#C" line): such a kind never detects
// an edge and is written back as it was read, so the type holds every integer
// the log's number reading gives.
enum TFlankenSchwellenArt : std::int64_t { fs_absAnst, fs_relAnst, fs_steigung, fs_schwelle };

// Parameters of one statistics computation.
struct TKanalStatParams {
    std::int32_t Von = 0;      // first sample index of the range
    std::int32_t Bis = 0;      // last sample index of the range (inclusive)
    std::int32_t Spalten = 0;  // number of edge-mark columns
    double Schwelle = 0;       // edge threshold; negative = none chosen yet
    TFlankenSchwellenArt SchwellenArt = fs_absAnst;
};

// True when all five fields are equal (the threshold compared exactly).
bool ParmEqu(const TKanalStatParams &a, const TKanalStatParams &b);

// The statistics of one range.
struct TKanalstats {
    std::int32_t Anzahl = 0;                 // valid samples in the range
    std::vector<std::int32_t> Histogramm;    // counts per value bin
    std::vector<std::uint8_t> Flanken;       // one edge mark (0/1) per column
    double MinWert = 0;
    double MaxWert = 0;
    double Mittelwert = 0;
    double SAbweichung = 0;                  // population form
    double Perzentil95 = 0;                  // nearest rank
    double Perzentil95Fehler = 0;            // always 0
    double FlankenRate = 0;                  // edges per hour
    double FlankenHoehe = -1;                // mean peak after edges; -1 = none
    TKanalStatParams StatParams;             // the parameters of this result
};

// Whether the step from the earlier value a to the later value b, dt days
// apart, is an edge under the criterion P.
bool Flanke(double a, double b, double dt, const TKanalStatParams &P);

// The k-th smallest (from 0) of the values, widened; reorders the values.
// k must lie within the array (else ERangeError).
double SelectRank(std::vector<float> &values, std::int64_t k);
double SelectRank(float *values, std::int64_t count, std::int64_t k);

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
    // same length. Writing them directly does not clear the statistics cache:
    // call SetStatsOK(false) afterwards (Wert/Gueltig/SetAnz do it).
    std::vector<float> Messwerte;
    std::vector<std::uint8_t> GueltigFlags;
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
    // kind, threshold in the default float text form, as comma text.
    std::string AsString() const;
    // Reads the criterion back from such a line (more than three items);
    // a non-integer third item raises rtl::EConvertError and changes nothing.
    // Any integer is taken as the kind (see TFlankenSchwellenArt).
    void SetAsString(const std::string &s);

    bool StatsOK() const { return FStatsOK; }
    void SetStatsOK(bool v) { FStatsOK = v; }

    // -- operations --
    void AddUnterkanal(TKanal *Kanal);  // also copies Kanal->Params
    void Summieren();                   // vector sum of the sub-channels
    std::int32_t UnterkanalZahl() const;
    void NeuerKommentar(std::int32_t Index, const std::string &Text);

    // Recomputes Stats from Params (may choose the default criterion).
    void MStats();
    // MStats only when the cache is not valid for Params; costs nothing otherwise.
    void MakeStats();

private:
    std::string FEinheitName;
    char FEinheit = '_';
    bool FStatsOK = false;
    std::string FName;
};
