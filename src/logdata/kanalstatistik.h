// The statistics engine of a channel: count, minimum, maximum, mean,
// standard deviation, 95th percentile and histogram of a range of samples,
// and the edges found in it by one of the edge criteria, with one mark per
// screen column, the edge rate and the mean peak after an edge.
#pragma once

#include <cstddef>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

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
    double FlankenHoehe = -1;                // mean peak after edges; -1 when SpitzenAnzahl is 0
    std::int64_t SpitzenAnzahl = 0;          // the peaks FlankenHoehe is the mean of; 0 = no peak mean
    TKanalStatParams StatParams;             // the parameters of this result
};

// Whether the step from the earlier value a to the later value b, dt days
// apart, is an edge under the criterion P.
bool Flanke(double a, double b, double dt, const TKanalStatParams &P);

// The k-th smallest (from 0) of the values, widened; reorders the values.
// k must lie within the array (else ERangeError).
double SelectRank(std::vector<float> &values, std::int64_t k);
double SelectRank(float *values, std::int64_t count, std::int64_t k);

// The samples in whole blocks of 1024, summarised for the statistics of long
// ranges: for each block the number of valid samples, their sum (taken in a
// fixed order), their smallest and their largest value. A range's count, sum,
// minimum and maximum come from the whole blocks inside it and the samples of
// the partial blocks at its ends, with the same result as without summaries.
struct TStatBloecke {
    static constexpr int Bits = 10;
    static constexpr std::int64_t Groesse = std::int64_t{1} << Bits;
    struct TBlock {
        double Summe;
        float Min, Max;          // +inf / -inf when no sample of the block is valid
        std::int32_t Anzahl;
    };
    std::vector<TBlock> Bloecke;
    // The arrays summarised; a summary of other arrays is not used.
    const float *Werte = nullptr;
    const std::uint8_t *Gueltig = nullptr;
    std::size_t Anzahl = 0;

    void Bauen(const float *werte, const std::uint8_t *gueltig, std::size_t anzahl);
    bool Passt(const float *werte, const std::uint8_t *gueltig, std::size_t anzahl) const;
};

// Computes the statistics of the samples w[0..n-1] (validity codes g, 0 =
// valid; a NaN or an infinity is never valid) for the range and edge
// criterion of Params into S, Intervall being the mean time per sample in
// days. Sets the default criterion (threshold crossing at mean plus standard
// deviation) when Params.Schwelle is negative and the range holds a valid
// sample. Answers false, with S cleared, when the range does not lie within
// the samples; otherwise S.StatParams = Params. Bloecke, when given and made
// from these arrays, saves reading the whole blocks of the range twice; the
// results are the same with or without it.
bool MachStatistik(const float *w, const std::uint8_t *g, std::int64_t n, double Intervall, TKanalStatParams &Params,
                   TKanalstats &S, const TStatBloecke *Bloecke = nullptr);

// MachStatistik in two steps, so that what needs only the first figures can
// go on while the rest are made. StatistikAnfang makes count, minimum,
// maximum and mean and resets every other figure (answers false, with S
// cleared, for a range outside the samples). StatistikRest, after it answered
// true for the same arguments, makes the others (deviation, histogram,
// percentile, edges, StatParams, the default criterion) without writing the
// first four: while it runs, another thread may read those.
bool StatistikAnfang(const float *w, const std::uint8_t *g, std::int64_t n, const TKanalStatParams &Params,
                     TKanalstats &S, const TStatBloecke *Bloecke = nullptr);
void StatistikRest(const float *w, const std::uint8_t *g, std::int64_t n, double Intervall, TKanalStatParams &Params,
                   TKanalstats &S, const TStatBloecke *Bloecke = nullptr);

// The name of a criterion kind as the batch tool and the spreadsheet export
// write it ("fs_absAnst", ...); a kind the program does not know (a
// hand-edited "#C" line) by its number, as the log stores it.
std::string SchwellenArtName(TFlankenSchwellenArt a);

// Whether statistics carry an edge criterion: a channel has one once its
// range holds valid samples (a threshold not chosen yet is then mean plus
// deviation, negative for a negative signal); without them a negative
// threshold means none chosen.
bool HatKriterium(const TKanalstats &S);

// The valid samples of a range by the exposure limit bands of their unit
// (Grenzwert levels 0, 1, 2 as limits 1, 2, 3): band 0 holds |value| below
// limit 1, band 1 from limit 1 below limit 2, band 2 from limit 2 below
// limit 3, band 3 from limit 3 on. A sample is valid as for the statistics
// (code 0 and finite).
struct TGrenzwertBaender {
    std::int64_t Gueltige = 0;               // valid samples of the range
    std::array<std::int64_t, 4> Anzahl{};    // of them, per band
    // The share of band b among the valid samples (0..1); 0 without any.
    double Anteil(int b) const;
};
// Counts the samples w[Von..Bis] (validity codes g) of a channel with unit
// letter Einheit into B. Answers false, with B cleared, when the unit has no
// limits; a range outside 0..n-1 raises rtl::ERangeError.
bool GrenzwertBaender(const float *w, const std::uint8_t *g, std::int64_t n, std::int64_t Von, std::int64_t Bis,
                      char Einheit, TGrenzwertBaender &B);
