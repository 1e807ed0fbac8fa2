// GPS positions: the fixes of a GPX track, the interpolated position for any
// moment, and the KML document that draws a log's channels along the track.
//
// The track is read from the first track segment of each GPX track, the
// waypoints from the wpt elements. Times are taken as written in the file
// (no time-zone conversion). A position is interpolated through five fixes
// around the moment (parabolas through three fixes, blended by a fourth);
// tracks of two to four fixes are interpolated linearly. Beyond the ends the
// position moves on for at most one fix interval and then stays put.
//
// The KML side (Create, AddKanal, Kommentar, WriteKML) builds a KML 2.2
// document: per channel a style and line strings lifted by the channel's
// values, per comment a pin.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "rtl/datetime.h"

class TKanal;

// One fix: degrees (south and west negative) and the time as written in the file.
struct TGeoPos {
    double lat = 0;
    double lon = 0;
    rtl::TDateTime time = 0;
};

// Which value of a time step a KML point carries.
enum TWertAuswahl : std::uint8_t { wa_min, wa_max, wa_avg };

// The placemark of a channel line is split after this many points.
inline constexpr std::size_t KMLPunkteJePlacemark = 31999;

class TPosDaten {
public:
    // An empty store whose KML document is named Name (a file name without folder).
    explicit TPosDaten(const std::string &Name);
    ~TPosDaten();
    TPosDaten(const TPosDaten &) = delete;
    TPosDaten &operator=(const TPosDaten &) = delete;

    // ---- the track --------------------------------------------------------

    std::vector<TGeoPos> Track;      // trkpt fixes in file order (expected in time order)
    std::vector<TGeoPos> Wegpunkte;  // wpt fixes in file order

    // Bounding box over track fixes and waypoints together.
    double MinLat = 1000;
    double MaxLat = -1000;
    double MinLon = 1000;
    double MaxLon = -1000;
    rtl::TDateTime MinZeit;  // starts at the current time plus 1000 days
    rtl::TDateTime MaxZeit = 0;

    // Reads a GPX file: empties the waypoints, appends the track fixes.
    //  - A file that cannot be read raises the run-time library's file error.
    //  - A document type declaration (and with it any entity declaration)
    //    is refused with rtl::EInOutError before the document is parsed.
    //  - Text that is not well-formed XML raises rtl::EInOutError with the
    //    parser's message and the byte offset.
    //  - A wpt or trkpt without a "time" element or a "lat" or "lon"
    //    attribute raises rtl::EInOutError; a time that does not read raises
    //    XMLDateToDateTime's rtl::EConvertError. Reading stops at the error;
    //    what was read before stays in the store.
    //  - A fix whose coordinate text is not a number, or whose latitude or
    //    longitude lies outside -90..90 or -180..180, is left out silently.
    void ReadFromGPX(const std::string &FileName);
    // The same for GPX text in memory; Herkunft names it in messages.
    void ReadFromGPXText(std::string_view Text, const std::string &Herkunft);

    void AddPos(double Lat, double Lon, rtl::TDateTime Time);
    void AddPosWPT(double Lat, double Lon, rtl::TDateTime Time);

    // Index search in the track between First and Last: i with
    // Track[i].time <= Time < Track[i+1].time inside the track, First before
    // it, Last - 1 at or after its end (First when First >= Last).
    int GbyDate(int First, int Last, rtl::TDateTime Time) const;

    // The interpolated position at Time. Five or more fixes: the five-point
    // interpolation around Time; two to four fixes: linear between the two
    // fixes around Time, extended by at most one fix interval beyond the
    // ends; one fix: that fix; no fix: 0, 0.
    void GetPosByTime(double &Lat, double &Lon, rtl::TDateTime Time) const;

    // ---- the KML document -------------------------------------------------

    // Appends one channel: a Style (id "Stil" + the colour as six upper-case
    // hex digits of $BBGGRR) and a Placemark with a LineString of one point
    // per time step; after every 31999 points the following ones go to a
    // new Placemark of the same kind. Zeiten is the log's time axis; samples
    // 0..LastIndex are used (limited to the samples and times there are);
    // invalid samples are left out. A step ends with the first valid sample
    // at or after its boundary (the boundaries are Zeiten[0] plus whole
    // steps of Zeitschritt days, one step per point, so after a gap every
    // sample closes a step until they catch up). Its point carries the
    // step's minimum or maximum at the moment of that sample, or the mean
    // half a step before the closing sample; the position is the track's at
    // that moment minus Zeitverschiebung (days), the height the value's
    // magnitude times Skalierung (metres per unit), as the graph draws it.
    void AddKanal(const TKanal &Kanal, std::uint32_t Farbe, std::span<const rtl::TDateTime> Zeiten,
                  std::int64_t LastIndex, TWertAuswahl WertAuswahl, double Zeitverschiebung,
                  double Zeitschritt, double Skalierung);
    // Appends a comment pin at the position of Time minus Zeitverschiebung (days).
    void Kommentar(const std::string &Text, rtl::TDateTime Time, double Zeitverschiebung);

    // The document as text: UTF-8 with XML declaration, indented.
    std::string KMLText() const;
    // Writes the document through an atomic file replacement; the old file
    // is kept on any failure (the error is raised).
    void WriteKML(const std::string &FileName) const;

private:
    // GetPosByTime with the track index b that GbyDate(0, last, Time) gives.
    void PosBeiIndex(double &Lat, double &Lon, rtl::TDateTime Time, int b) const;
    // GbyDate(0, last, Time) for a track in time order, searched from the
    // index of the previous call (Hinweis, updated).
    int IndexAb(int &Hinweis, rtl::TDateTime Time) const;

    struct TKML;
    std::unique_ptr<TKML> FKML;
};

// GPX time text to a date-time value: "" gives 0; otherwise every character
// that is not a digit separates fields, and the first six fields are year,
// month, day, hour, minute, second (fractions and zone offsets are dropped).
// Blanks around the text are ignored. Failure raises rtl::EConvertError
// "XMLDateToDateTime: " + the reason + CR LF + the text.
rtl::TDateTime XMLDateToDateTime(std::string_view Text);

// Coordinate text to a number: trimmed, then the whole text read as a
// decimal number ([+-] digits [point digits] [(e|E) [+-] digits]); a comma
// stands for the decimal point when there is no point ("48,1372" is
// 48.1372). NaN when the text is not such a number or no double holds it.
double StoFl(std::string_view Text);
// Whether Lat and Lon are a position on the earth: -90..90 and -180..180
// (NaN is none). A fix outside is left out of the store, as one whose text
// is not a number.
bool Koordinaten(double Lat, double Lon);

// The parabola through (0, 0), (x1, y1), (x2, y2) at x; (y1 + y2) / 2 when
// the three abscissae do not define one.
double Interpolate(double x1, double y1, double x2, double y2, double x);
// The parabola through three points at x; (y1 + y3) / 2 when two abscissae coincide.
double Interpolate3(double x1, double y1, double x2, double y2, double x3, double y3, double x);
// Five-point interpolation at x: x is first limited to one interval beyond
// the outer points; outside them the line through the two outer points,
// inside them the parabola through the three three-point parabolas.
double Interpolate5(const std::array<double, 5> &X, const std::array<double, 5> &Y, double x);

// Number text of the KML document: the general form with up to 15
// significant digits and '.' as decimal point, never with an exponent
// (1.5e-7 is "0.00000015", 1e20 is "100000000000000000000"). A value that
// is not finite is written "0".
std::string DtoS(double Value);
// The same into Out (at least DtoSMax bytes); answers the number of bytes.
inline constexpr std::size_t DtoSMax = 350;
std::size_t DtoS(double Value, char *Out);
