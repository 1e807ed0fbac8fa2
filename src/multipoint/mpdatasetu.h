// Multipoint measurements: one dataset per channel with the values at the
// points of the pattern, the channel's unit letter and colour limits, the
// relative mode, and the reading of the meter's multipoint files (".4PM",
// ".6PM", or any other "?PM" extension with up to ten value lines).
//
// The colour scale of the patterns (ValueToColour and its helpers) lives here
// too: it is plain arithmetic on the limits and needs no screen.
#pragma once

#include "rtl/types.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

enum TMPDSRelMode : std::uint8_t { mpdsr_abs, mpdsr_avg, mpdsr_max, mpdsr_min };

// The cached picture of a dataset. The paint layer keeps its bitmap in a
// subclass; the dataset only owns it and throws it away when the data change.
class TMPBild {
public:
    virtual ~TMPBild() = default;
};

class TMPDataSet {
public:
    static constexpr int MaxPunkte = 10;

    TMPDataSet();
    virtual ~TMPDataSet();
    TMPDataSet(const TMPDataSet &) = delete;
    TMPDataSet &operator=(const TMPDataSet &) = delete;

    // Point i (0..9) := v; another i raises ERangeError. Discards the picture.
    void SetPoints(int i, double v);
    // Point i minus the reference of the current mode over points 0..Anzahl-1
    // (0, mean, maximum or minimum). Another i than 0..9 raises ERangeError.
    double GetPoints(int i) const;
    // The stored value of point i, as measured (no mode applied).
    double Punkt(int i) const;
    // The reference GetPoints subtracts in the current mode.
    double Referenz() const;

    TMPDSRelMode RelMode() const { return relMode_; }
    void SetRelMode(TMPDSRelMode m); // discards the picture

    // Limit i for i = 1, 2, 3; any other i does nothing (reading gives 0).
    void SetGrenzwert(int i, double v);
    double GetGrenzwert(int i) const;

    // Multiplies points 0..Anzahl-1 and the three limits by f; discards the picture.
    void Multipliziere(double f);

    // The cached picture (nullptr when none).
    std::unique_ptr<TMPBild> Bild;
    void DiscardBild() { Bild.reset(); }

    std::string Name; // channel name and "[unit]"
    char Typ = '\0';  // unit letter
    std::int32_t Anzahl = 0;

private:
    std::array<double, MaxPunkte> punkte_{};
    std::array<double, 3> grenzwerte_{0.0, 1.0, 2.0};
    TMPDSRelMode relMode_ = mpdsr_abs;
};

using TMPDataSets = std::vector<std::unique_ptr<TMPDataSet>>;

// The text of a value for labels: above 1000 the nearest whole number (ties
// to even); otherwise "##0.###" with the user's decimal separator
// (rtl::DefaultFormatSettings().DecimalSeparator unless given).
std::string FlToStr(double x);
std::string FlToStr(double x, char decimalSep);

// A value field: every "," becomes "."; then optional blanks, sign, digits
// with an optional decimal point, optional exponent, nothing else. Any other
// text, and a number beyond the range of a double, gives 0.
double MPFeldWert(std::string_view field);

// Reads a multipoint file into `DataSets` (emptied first): the lines split by
// rtl::SplitFields with ';'; one dataset per
// channel, named and limited by its unit letter, points from the value lines,
// the point count by extension, and the datasets of the first dataset's unit
// letter moved to the front. Failures raise EInOutError naming the problem
// in words ("Bad Header ...", "... more than 128 channels", "Not enough
// points ...", "Too many points ...", "Too few fields ...", "This is not a
// multipoint file: its text is UTF-16 ...") followed by the file and the
// line; EFOpenError / EInOutError for file problems (a named pipe or a device
// is refused unread). Only the fields of the channels are kept, however many
// a line holds. The datasets made before the failure stay in `DataSets`.
void MPLeseDatei(const std::string &fileName, TMPDataSets &DataSets);

// The grouping step of the reader, on its own: for each position p from 1 to
// the last but one whose letter differs from dataset 0's, exchange it with the
// first later dataset that has dataset 0's letter.
void MPGruppieren(TMPDataSets &DataSets);

// The magnetic unit switch on all datasets. Tag 1: every 'B' dataset times
// 0.01, letter 'b', name cut before "[nT]" plus "[mG]"; answers 2. Tag 2: the
// way back; answers 1. Any other tag changes nothing and answers it unchanged.
int MPMagnetUmrechnen(TMPDataSets &DataSets, int tag);

// The HF conversion: every 'U' dataset gets the letter 'P', the name "HF " +
// the unit name of 'P', its values times `faktor` and the limits of 'P'.
// Answers the number of datasets converted.
int MPHFUmrechnen(TMPDataSets &DataSets, double faktor);

// ---- colour scale -------------------------------------------------------

using rtl::TColor;

// The eight anchors of the scale, dark green to violet ($BBGGRR).
extern const std::array<TColor, 8> MPAnker;

double Mix(double f, double a, double b);
double LogFactor(double x, double lo, double hi);
TColor BlendColour(TColor a, TColor b, double f);
TColor FFarbe(TColor a, TColor b, double x, double lo, double hi);

// The colour of value x for the limits g1, g2, g3 (the magnitude of x counts).
// Precompute TMPFarbskala when colouring many pixels with the same limits.
struct TMPFarbskala {
    TMPFarbskala(double g1, double g2, double g3);
    TColor Farbe(double x) const;
    // b0 = G1/2, b1 = sqrt(G1*b0), G1, b3 = sqrt(G1*G2), G2, b5 = sqrt(G2*G3), G3, b7 = G3*G3/G2
    std::array<double, 8> Grenzen{};
};
TColor ValueToColour(double x, double g1, double g2, double g3);
// With the dataset's limits.
TColor ValueToColour(const TMPDataSet &d, double x);
