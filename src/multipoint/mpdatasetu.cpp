/*
 * Holds the point values of a multipoint measurement per channel, reads them from a
 * semicolon-separated file, converts units and maps values to colours. A TMPDataSet stores up to
 * MaxPunkte raw points and three limits, and every setter that changes points, limits by scaling,
 * or the mode drops the cached picture so it is drawn again. MPLeseDatei builds one dataset per
 * header channel, fills point k from value line k, sets Anzahl from the extension and then calls
 * MPGruppieren. The colour scale turns the three limits into eight band edges and blends between
 * fixed anchor colours by a logarithmic factor inside each band.
 */
#include "multipoint/mpdatasetu.h"

#include "logdata/kanalu.h"
#include "rtl/errors.h"
#include "rtl/fieldsplit.h"
#include "rtl/fileutils.h"
#include "rtl/linereader.h"
#include "rtl/numfmt.h"
#include "rtl/numread.h"
#include "rtl/strutils.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

// ---- dataset ------------------------------------------------------------

TMPDataSet::TMPDataSet() = default;
TMPDataSet::~TMPDataSet() = default;

namespace {
// Guards every indexed access to punkte_: only 0..MaxPunkte-1 pass, so a negative or too large
// index raises before the array is touched.
void checkPunkt(int i)
{
    if (i < 0 || i >= TMPDataSet::MaxPunkte)
        throw rtl::ERangeError();
}
} // namespace

void TMPDataSet::SetPoints(int i, double v)
{
    checkPunkt(i);
    punkte_[std::size_t(i)] = v;
    // The picture was drawn from the old values, so it is dropped and the paint layer has to build
    // it again.
    DiscardBild();
}

double TMPDataSet::Punkt(int i) const
{
    checkPunkt(i);
    return punkte_[std::size_t(i)];
}

double TMPDataSet::Referenz() const
{
    // Anzahl is a public field and may hold anything; clamping keeps the range inside the array,
    // so a negative count acts as 0 and a count above 10 as 10.
    const int n = std::clamp(Anzahl, 0, MaxPunkte);
    // With no counted points there is no mean, maximum or minimum, so the reference falls back to
    // 0 and GetPoints returns the stored values.
    if (relMode_ == mpdsr_abs || n == 0)
        return 0.0;
    const auto b = punkte_.begin(), e = punkte_.begin() + n;
    switch (relMode_) {
    case mpdsr_avg: {
        double s = 0.0;
        for (auto p = b; p != e; ++p)
            s += *p;
        // Example: points 2, 4, 9 with Anzahl 3 give 15 / 3 = 5, so GetPoints yields -3, -1 and 4.
        return s / n;
    }
    case mpdsr_max:
        return *std::max_element(b, e);
    case mpdsr_min:
        return *std::min_element(b, e);
    default:
        return 0.0;
    }
}

double TMPDataSet::GetPoints(int i) const
{
    checkPunkt(i);
    // The reference is computed again on each call; a point beyond Anzahl is still read and
    // shifted by the same reference.
    return punkte_[std::size_t(i)] - Referenz();
}

void TMPDataSet::SetRelMode(TMPDSRelMode m)
{
    relMode_ = m;
    DiscardBild();
}

void TMPDataSet::SetGrenzwert(int i, double v)
{
    // Limits are numbered 1 to 3 and stored at 0 to 2; this setter leaves the picture in place.
    if (i >= 1 && i <= 3)
        grenzwerte_[std::size_t(i - 1)] = v;
}

double TMPDataSet::GetGrenzwert(int i) const
{
    return (i >= 1 && i <= 3) ? grenzwerte_[std::size_t(i - 1)] : 0.0;
}

void TMPDataSet::Multipliziere(double f)
{
    // Only the points counted by Anzahl are scaled; points past it keep their stored values.
    const int n = std::clamp(Anzahl, 0, MaxPunkte);
    for (int i = 0; i < n; ++i)
        punkte_[std::size_t(i)] *= f;
    // The limits scale with the points so that the colour bands still match the values after a
    // unit change.
    for (double &g : grenzwerte_)
        g *= f;
    DiscardBild();
}

// ---- value text ---------------------------------------------------------

std::string FlToStr(double x, char decimalSep)
{
    // Large finite values print as whole numbers; nearbyint in the default rounding mode sends
    // ties to even, e.g. 1002.5 gives 1002 and 1003.5 gives 1004. Values of 1000 or less,
    // negatives included, go on to the pattern below.
    if (x > 1000 && std::isfinite(x)) {
        // A double printed with "%.0f" has at most about 309 digits, so 400 bytes hold any value.
        char buf[400];
        std::snprintf(buf, sizeof buf, "%.0f", std::nearbyint(x)); // ties to even
        return buf;
    }
    if (std::isnan(x))
        return "NAN";
    if (std::isinf(x))
        return x < 0 ? "-INF" : "INF";
    // The pattern shows at least one integer digit and at most three decimals.
    return rtl::FormatFloat("##0.###", x, decimalSep);
}

std::string FlToStr(double x)
{
    return FlToStr(x, rtl::DefaultFormatSettings().DecimalSeparator);
}

// ---- values -------------------------------------------------------------

double MPFeldWert(std::string_view field)
{
    // Commas become points so that a decimal comma reads like a point, e.g. "1,5" gives 1.5.
    std::string t(field);
    std::replace(t.begin(), t.end(), ',', '.');
    // Leading blanks are skipped; an empty field or one of blanks only yields 0.
    const std::size_t start = t.find_first_not_of(' ');
    if (start == std::string::npos)
        return 0.0;
    // Beyond the range of a double is not a usable reading either.
    return rtl::StrToFloatDef(std::string_view(t).substr(start), 0.0);
}

// ---- file ---------------------------------------------------------------

namespace {

// A line longer than this is not a multipoint file; reading stops there so
// that a damaged file cannot make the reader take all memory.
constexpr std::size_t MaxZeilenLaenge = 16u << 20;
// The program handles at most this many channels of one measurement (as many
// as the viewer holds); a header with more fields is damaged, and reading it
// on would fill memory with datasets.
constexpr std::size_t MaxKanaele = 128;
// The header text shown in the "Bad Header" message is cut to this length.
constexpr std::size_t MaxKopfImText = 200;

// Whether a header line is UTF-16 text: a byte order mark, or the NUL half
// of an ASCII character in one of its two first bytes.
bool IstUTF16(std::string_view kopf)
{
    // Fewer than two bytes cannot show either sign, so a short or empty header counts as
    // single-byte text.
    if (kopf.size() < 2)
        return false;
    if (kopf.substr(0, 2) == "\xFF\xFE" || kopf.substr(0, 2) == "\xFE\xFF")
        return true;
    // An ASCII character in UTF-16 has one zero and one non-zero byte, so exactly one NUL among
    // the first two bytes marks it; both NUL or neither does not.
    return (kopf[0] == '\0') != (kopf[1] == '\0');
}

} // namespace

void MPGruppieren(TMPDataSets &d)
{
    // With fewer than three datasets there is no position between the first and the last, so
    // nothing moves.
    if (d.size() < 3)
        return;
    // Dataset 0 sets the letter to gather and never moves itself.
    const char T = d[0]->Typ;
    // The last position is never a target: once all earlier slots hold the letter, whatever is
    // left ends there. Example: E H E H E becomes E E H H E at p = 1, then E E E H H at p = 2. The
    // other datasets can change order: E A B E becomes E E B A.
    for (std::size_t p = 1; p + 1 < d.size(); ++p) {
        if (d[p]->Typ == T)
            continue;
        for (std::size_t q = p + 1; q < d.size(); ++q)
            if (d[q]->Typ == T) {
                std::swap(d[p], d[q]);
                break;
            }
    }
}

namespace {

// zeileNr is an out parameter that the wrapper reads after a failure to name the line.
void LeseDatei(const std::string &fileName, TMPDataSets &DataSets, int &zeileNr);

} // namespace

void MPLeseDatei(const std::string &fileName, TMPDataSets &DataSets)
{
    // Datasets built before a failure stay in the vector, because the error path does not clear
    // it.
    DataSets.clear();
    // zeileNr stays 0 when an error is not tied to one line, and the message then names only the
    // file.
    int zeileNr = 0;
    try {
        LeseDatei(fileName, DataSets, zeileNr);
    } catch (const rtl::EFOpenError &) {
        // EFOpenError is passed on unchanged, so the file name is not added to it a second time.
        throw; // names the file already
    } catch (const rtl::Exception &e) {
        // The message names the file, and the line when one line is at fault.
        rtl::RaiseExtended(e, "\r\n\"" + fileName + "\"" + (zeileNr > 0 ? ", line " + std::to_string(zeileNr) : ""));
    }
}

namespace {

void LeseDatei(const std::string &fileName, TMPDataSets &DataSets, int &zeileNr)
{
    // The reader refuses a line longer than MaxZeilenLaenge, 16 MiB.
    rtl::TLineReader leser(fileName, MaxZeilenLaenge);
    std::string_view zeile;
    zeileNr = 1;
    const std::string kopf(leser.ReadLine(zeile) ? zeile : std::string_view());
    if (IstUTF16(kopf))
        throw rtl::EInOutError("This is not a multipoint file: its text is UTF-16, not single bytes");
    // Only the fields of as many channels as the program handles are kept;
    // the others are counted (a header of millions of fields is refused
    // without a list of them).
    std::vector<std::string_view> kf;
    std::string scratch;
    // The cap of MaxKanaele + 3 limits how many fields are stored, while the return value still
    // counts all fields, so an oversized header is detected here.
    const std::size_t felder = rtl::SplitFields(kopf, ';', kf, scratch, MaxKanaele + 3);
    // Field 0 holds the unit letters and fields from 2 on are the channel names, so fewer than
    // three fields leave no channel.
    if (felder < 3) {
        // The header is cut to 200 characters plus "..." so that a long damaged line cannot swell
        // the message.
        std::string text = kopf.size() > MaxKopfImText ? kopf.substr(0, MaxKopfImText) + "..." : kopf;
        throw rtl::EInOutError("Bad Header " + text);
    }
    const std::size_t kanaele = felder - 3;
    if (kanaele > MaxKanaele)
        throw rtl::EInOutError("The header names more than " + std::to_string(MaxKanaele) + " channels");
    // Padding field 0 with 28 blanks gives each channel a letter even when the field is short; a
    // channel past its end gets a blank.
    const std::string t = std::string(kf[0]) + std::string(28, ' ');
    DataSets.reserve(kanaele);
    for (std::size_t i = 0; i < kanaele; ++i) {
        auto d = std::make_unique<TMPDataSet>();
        const char typ = i < t.size() ? t[i] : ' '; // the letter of channel i is character i + 1
        d->Typ = typ;
        // The name carries the unit text of the letter, and the limits are the letter's defaults
        // from Grenzwert.
        d->Name = std::string(kf[2 + i]) + " [" + Einheit_(typ) + "]";
        for (int g = 0; g < 3; ++g)
            d->SetGrenzwert(g + 1, Grenzwert(typ, g));
        DataSets.push_back(std::move(d));
    }
    std::vector<std::string_view> vf;
    int k = 0;
    // The do-while reads at least one value line, so a header with nothing after it is refused.
    do {
        // zeileNr is 0 during the end-of-file check, so that error names only the file.
        zeileNr = 0;
        if (leser.Eof())
            throw rtl::EInOutError("Not enough points: the file has no value line after its header");
        zeileNr = k + 2;
        // k reaches MaxPunkte only when ten lines are already stored, so an eleventh value line is
        // refused with its line number instead of reaching SetPoints.
        if (k >= TMPDataSet::MaxPunkte)
            throw rtl::EInOutError("Too many points: more than " + std::to_string(TMPDataSet::MaxPunkte) +
                                   " value lines");
        leser.ReadLine(zeile);
        // Fields beyond those of the channels are not read.
        const std::size_t n = rtl::SplitFields(zeile, ';', vf, scratch, 2 + kanaele);
        if (n < 2 + kanaele)
            throw rtl::EInOutError(n == 0 ? std::string("An empty line where the values of a point belong")
                                          : "Too few fields: the line has " + std::to_string(n) + ", the " +
                                                std::to_string(kanaele) + " channels of the header need " +
                                                std::to_string(2 + kanaele));
        for (std::size_t i = 0; i < kanaele; ++i)
            DataSets[i]->SetPoints(k, MPFeldWert(vf[2 + i]));
        ++k;
    } while (!leser.Eof());

    const std::string ext = rtl::UpperCase(rtl::ExtractFileExt(fileName));
    // ".4PM" and ".6PM" fix the count whatever the number of lines: a .4PM file with 6 value lines
    // shows points 0..3 only, and one with 2 lines counts points 2 and 3 as stored zeros. Any
    // other extension counts the lines read.
    const int anzahl = ext == ".4PM" ? 4 : ext == ".6PM" ? 6 : k;
    for (auto &d : DataSets)
        d->Anzahl = anzahl;
    // Grouping runs last, once every dataset holds its name, letter, points and count, so these
    // move together.
    MPGruppieren(DataSets);
}

} // namespace

// ---- conversions --------------------------------------------------------

namespace {
std::string schneideVor(const std::string &name, const std::string &marke, const std::string &neu)
{
    // A missing marker drops the whole old name: "Ch [nT]" becomes "Ch [mG]", while "Ch" becomes
    // just "[mG]".
    std::size_t p = name.find(marke);
    return (p == std::string::npos ? std::string() : name.substr(0, p)) + neu;
}
} // namespace

int MPMagnetUmrechnen(TMPDataSets &DataSets, int tag)
{
    // The tag records the current magnetic unit, and the return value is the tag to store after
    // the switch.
    if (tag == 1) {
        for (auto &d : DataSets)
            if (d->Typ == 'B') {
                // 1 nT is 0.01 mG, so values and limits are multiplied by 0.01; e.g. 250 nT
                // becomes 2.5 mG.
                d->Multipliziere(0.01);
                d->Typ = 'b';
                d->Name = schneideVor(d->Name, "[nT]", "[mG]");
            }
        return 2;
    }
    if (tag == 2) {
        for (auto &d : DataSets)
            if (d->Typ == 'b') {
                // The reverse switch: 2.5 mG times 100 gives 250 nT.
                d->Multipliziere(100);
                d->Typ = 'B';
                d->Name = schneideVor(d->Name, "[mG]", "[nT]");
            }
        return 1;
    }
    return tag;
}

int MPHFUmrechnen(TMPDataSets &DataSets, double faktor)
{
    int n = 0;
    for (auto &d : DataSets)
        if (d->Typ == 'U') {
            d->Typ = 'P';
            // The old name is replaced, not cut, so the channel name from the header is lost.
            d->Name = "HF " + Einheit_('P');
            // This scales the old limits too, but the limits of 'P' overwrite them right after.
            d->Multipliziere(faktor);
            for (int g = 0; g < 3; ++g)
                d->SetGrenzwert(g + 1, Grenzwert('P', g));
            ++n;
        }
    return n;
}

// ---- colour scale -------------------------------------------------------

const std::array<TColor, 8> MPAnker = {
    rtl::RGB(0, 127, 0),   rtl::RGB(0, 255, 0), rtl::RGB(170, 255, 0), rtl::RGB(255, 255, 0),
    rtl::RGB(255, 213, 0), rtl::RGB(255, 0, 0), rtl::RGB(255, 0, 127), rtl::RGB(127, 0, 255),
};

double Mix(double f, double a, double b)
{
    // Linear interpolation: f = 0 gives a, f = 1 gives b, and Mix(0.25, 0, 8) = 2.
    return (1 - f) * a + f * b;
}

double LogFactor(double x, double lo, double hi)
{
    // A lower edge below 0.001 or a tiny ratio hi/lo makes the band flat at factor 0. Inside,
    // e.g., LogFactor(10, 1, 100) = log 10 / log 100 = 0.5.
    if (lo < 0.001 || std::fabs(hi / lo) < 0.001 || x <= lo)
        return 0.0;
    if (x >= hi)
        return 1.0;
    return std::log(x / lo) / std::log(hi / lo);
}

TColor BlendColour(TColor a, TColor b, double f)
{
    // The factor is clamped so that it cannot carry the blend past either end colour.
    f = std::clamp(f, 0.0, 1.0);
    auto kanal = [f](int ca, int cb) {
        // Each colour channel is rounded to the nearest integer and kept within 0..255.
        double v = std::nearbyint(ca * (1 - f) + cb * f);
        return int(std::clamp(v, 0.0, 255.0));
    };
    return rtl::RGB(kanal(rtl::GetRValue(a), rtl::GetRValue(b)), kanal(rtl::GetGValue(a), rtl::GetGValue(b)),
                    kanal(rtl::GetBValue(a), rtl::GetBValue(b)));
}

TColor FFarbe(TColor a, TColor b, double x, double lo, double hi)
{
    if (x <= lo)
        return a;
    if (x >= hi)
        return b;
    return BlendColour(a, b, LogFactor(x, lo, hi));
}

TMPFarbskala::TMPFarbskala(double g1, double g2, double g3)
{
    // Example: limits 1, 2, 4 give edges 0.5, 0.707, 1, 1.414, 2, 2.828, 4, 8. Each added edge
    // makes its neighbour the geometric mean, so the bands are even on a log scale.
    const double b0 = g1 / 2;
    Grenzen = {b0, std::sqrt(g1 * b0), g1, std::sqrt(g1 * g2), g2, std::sqrt(g2 * g3), g3, g3 * g3 / g2};
}

TColor TMPFarbskala::Farbe(double x) const
{
    // Only the magnitude counts, so -3 and 3 get the same colour.
    const double v = std::fabs(x);
    if (v < Grenzen[0])
        return MPAnker[0];
    // The edges are searched in order. With the edges above, 1.2 lies in [1, 1.414), so anchors 2
    // and 3 are blended by log 1.2 / log 1.414, about 0.526; 8 or more gives the last anchor.
    for (std::size_t s = 1; s < 8; ++s)
        if (v < Grenzen[s])
            return FFarbe(MPAnker[s - 1], MPAnker[s], v, Grenzen[s - 1], Grenzen[s]);
    return MPAnker[7];
}

TColor ValueToColour(double x, double g1, double g2, double g3)
{
    return TMPFarbskala(g1, g2, g3).Farbe(x);
}

TColor ValueToColour(const TMPDataSet &d, double x)
{
    return ValueToColour(x, d.GetGrenzwert(1), d.GetGrenzwert(2), d.GetGrenzwert(3));
}
