// The KML export of a log along a GPX track, shared by the export dialog and
// the batch command: the choices, the document built from a log, the proposed
// time shift between the meter's clock and the GPS clock, and the command
// line's option texts.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "gps/gpsu.h"
#include "rtl/datetime.h"

class TLogDocument;

// The choices of the export. Times in days; the GPS time of a log moment is
// its log time minus Zeitverschiebung.
struct TKMLOptionen {
    double Zeitverschiebung = 0;
    double Zeitschritt = 0.1 / rtl::SecsPerDay;
    TWertAuswahl WertAuswahl = wa_max;
    double Skalierung = 1;    // metres per unit of the channel
    bool AlleKanaele = true;  // false: only the channels shown in the graph
};

// The dialog's lists, by position.
inline constexpr std::array<double, 9> KMLSkalierungen = {0.0001, 0.001, 0.01, 0.1, 1, 10, 100, 1000, 10000};
inline constexpr std::array<double, 3> KMLZeitschritte = {10 / rtl::SecsPerDay, 1 / rtl::SecsPerDay,
                                                         0.1 / rtl::SecsPerDay};
// The range of the time shift in seconds; it is kept to one decimal.
inline constexpr double KMLMaxVerschiebung = 1000000;

// Appends the log to the store's document: every channel (or every shown
// one) in channel order with its colour, then a pin for every comment of the
// list that is not deleted and lies on a row of the log. The store must
// hold the track already.
void KMLAusLog(TPosDaten &Pos, const TLogDocument &Doc, const TKMLOptionen &Opt);

// The proposed time shift in seconds. With audio comments and waypoints: the
// start of the first audio comment minus the time of the first waypoint,
// exactly. Otherwise from a = ErsteZeit (the log's first sample) minus the
// first track fix, in whole milliseconds: 0 within an hour, else the whole
// number of hours nearest to a when that lies within half an hour, else a.
// 0 without track fixes.
double VorgeschlageneVerschiebung(const TPosDaten &Pos, std::span<const rtl::TDateTime> AudioAnfaenge,
                                  rtl::TDateTime ErsteZeit);

// A shift in seconds as the dialog's field holds it: limited to
// -KMLMaxVerschiebung..KMLMaxVerschiebung and rounded to one decimal.
double VerschiebungImFeld(double Sekunden);

// ---- the batch command --------------------------------------------------------------

// What `kml LOG GPX OUT` was asked for beyond the files.
struct TKMLAuftrag {
    TKMLOptionen Optionen;
    bool AutoVerschiebung = true;  // --shift auto (the default): the proposed shift
};

// The time shift in seconds between the log's clock and the track's that the
// export applies: A's own, or with A.AutoVerschiebung the proposed one
// (VorgeschlageneVerschiebung for the log's first sample) as the dialog's
// field holds it.
double KMLVerschiebung(const TPosDaten &Pos, const TLogDocument &Doc, std::span<const rtl::TDateTime> AudioAnfaenge,
                       const TKMLAuftrag &A);

// Reads one option of the command into A: Option is the name without
// dashes, Wert its text:
//   shift     SECONDS (a number, '.' or ',' as decimal mark) or "auto"
//   step      "10s", "1s" or "0.1s" (also "0,1s")
//   value     "min", "max" or "avg"
//   scale     METRES, one of 0.0001 0.001 ... 10000 (a trailing "m" allowed)
//   channels  "all" or "shown"
// A bad value or an unknown option raises rtl::EConvertError with a message
// naming the option and the values it takes.
void KMLOptionLesen(TKMLAuftrag &A, std::string_view Option, std::string_view Wert);

// The command short of writing: reads the GPX file into Pos (a store made
// with the document's name), refuses a track of fewer than two fixes
// (rtl::EInOutError), takes the proposed shift when asked to and appends the
// log to the document. Answers the shift used, in seconds.
double KMLAufbauen(TPosDaten &Pos, const TLogDocument &Doc, std::span<const rtl::TDateTime> AudioAnfaenge,
                   const std::string &GPXDatei, const TKMLAuftrag &A);

// The whole command on a log read already: reads the GPX file, refuses a
// track of fewer than two fixes (rtl::EInOutError), takes the proposed shift
// when asked to (AudioAnfaenge: the start times of the log's audio comments
// in list order), builds the document named Name (the log's file name
// without folder) and writes it to KMLDatei through an atomic replacement.
// Errors of reading go on to the caller; a failed write raises
// rtl::EInOutError with KMLDatei + ": " before the reason. Nothing is written then.
// Answers the shift used, in seconds.
double KMLDateiErzeugen(const TLogDocument &Doc, const std::string &Name, std::span<const rtl::TDateTime> AudioAnfaenge,
                        const std::string &GPXDatei, const std::string &KMLDatei, const TKMLAuftrag &A);
