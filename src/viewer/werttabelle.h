// The value table: the readings of every channel shown in the graph at the
// comments (or audio comments) of the visible part of a log, as a text
// table for copying, and as the points of a multipoint measurement when
// there are 4, 6 or 9 rows. The window (werttabu.h) shows the settings and
// the text; everything it shows is computed here.
#pragma once

#include "audio/waveu.h"
#include "logdata/logdocument.h"
#include "multipoint/mpdatasetu.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace viewer {

// One row of the table: the samples From..To of the row's interval and the
// text of its last column.
struct tZeitkommentar {
    std::int32_t From = 0;
    std::int32_t To = 0;
    std::string Text;
};

// The value of a row, by the position in the window's list.
enum TWertArt : std::uint8_t { wt_moment, wt_maximum, wt_mittelwert, wt_minimum };
// Where the rows come from, by the position in the window's list.
enum TZeitpunktArt : std::int8_t {
    zp_keiner = -1, // nothing chosen: no table
    zp_kommentar,
    zp_audioanfang,
    zp_audiomitte,
    zp_audioende
};
// The field separator, by the position in the window's list.
enum TSpaltenTrenner : std::uint8_t { st_komma, st_strichpunkt, st_tab };

// The window's settings; the defaults are the window's.
struct TWerttabEinstellungen {
    TWertArt WertArt = wt_maximum;
    TZeitpunktArt Zeitpunkt = zp_kommentar;
    double Verzoegerung = -3.0; // seconds from the marked moment to the row's first sample
    double Dauer = 2.9;         // seconds from the first to the last sample (not for wt_moment)
    TSpaltenTrenner Trenner = st_tab;
    char Dezimal = ',';
};

struct TWertTabelle {
    std::vector<tZeitkommentar> Zeilen;
    std::vector<int> Kanaele;              // the shown channels, in channel order
    std::vector<std::vector<double>> Werte; // [shown channel][row]
    std::string Text;                       // header line, then one line per row (LF)
};

// The kind of rows the window chooses when it is shown: the audio comment
// start when more audio comments than comments lie in view, else the comments.
TZeitpunktArt ZeitpunktBeimZeigen(const TLogDocument &Doc, const TWaveFileList &Audio);

// The table for the visible range Doc.VonIdx..Doc.BisIdx. Rows come from the
// comments (not deleted) whose sample lies in that range, or from the audio
// comments whose span overlaps its time span, in list order; a row covers
// the samples nearest to the marked moment plus Verzoegerung and plus
// Verzoegerung + Dauer seconds, within the visible range. Per shown channel
// and row: the sample at From (wt_moment, or a row of one sample), the value
// of the largest or smallest magnitude with its sign (on equal magnitude the
// later sample), or the mean; validity flags are not looked at. The text's
// first line holds "Datum Uhrzeit" and the channel names, each further line
// the time of From (rtl::DateTimeToStr), the values (FtoStr) and the row's
// text; fields are joined by the separator and quoted where needed.
TWertTabelle SchreibeWerte(const TLogDocument &Doc, const TWaveFileList &Audio, const TWerttabEinstellungen &E);

// A number of the table: 5 decimals below 0.1 (every negative number), 4
// below 1, 3 below 10, 2 below 100, else 1; every ',' and '.' becomes
// Dezimal.
std::string FtoStr(double x, char Dezimal);

// The caption of the table's group box: "4 " + TR(wWerte) for 4 rows;
// TR(wWerte) alone for fewer than 2.
std::string WerteTitel(std::size_t Zeilen);

// True for the row counts a multipoint window takes from the table: 4, 6, 9.
bool MehrpunktTauglich(std::size_t Zeilen);

// One multipoint dataset per shown channel: its name, unit letter, the three
// limits of the unit and the channel's value in each row as the points.
std::vector<std::unique_ptr<TMPDataSet>> MehrpunktDaten(const TLogDocument &Doc, const TWertTabelle &T);

} // namespace viewer
