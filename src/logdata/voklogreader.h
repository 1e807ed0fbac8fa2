// Reading a measurement log text file into a TLogDocument.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/translateu.h"
#include "logdata/logdocument.h"
#include "rtl/datetime.h"
#include "rtl/errors.h"

// The message of the ".VKL" refusal.
inline constexpr const char *VKLImportMeldung = "VKL import is not implemented. Please open a .txt log.";

// The refusal of a file whose first line holds a ";" but is not the header
// of a log: its second field is not "Date", or a letter it gives a channel is
// neither a unit letter nor "_". The message names the file:
// "\"" + FileName + "\" " + TR(wkeinlog).
class EKeinLog : public rtl::EInOutError {
public:
    explicit EKeinLog(const std::string &FileName);
};

// Why FileName, for which ReadVOKLog answered nullptr, gave no log, naming
// the file: "\"" + FileName + "\" " + TR(wLeereDatei) when it holds no byte
// (or only a byte order mark and line ends), else the text of EKeinLog.
std::string KeinLogText(const std::string &FileName);

// The message of a header with more channels than the viewer's tables hold.
inline constexpr const char *KanalGrenzeMeldung = "The header names more than 128 channels";

// True for a name whose extension, upper-cased, is ".VKL".
bool IstVKLDatei(const std::string &FileName);
// True for a multipoint file: extension characters 3 and 4 (the dot being
// the first) are "PM" in upper case (".4PM", ".6pm"). The viewer sends these
// to the multipoint window instead of ReadVOKLog.
bool IstMehrpunktDatei(const std::string &FileName);

// The longest line a log may have: far beyond any row the meter or this
// program writes (128 channels, comments of megabytes in hex form).
inline constexpr std::size_t MaxLogZeile = std::size_t(64) << 20;

// Reads a log file.
//  - ".VKL" names raise rtl::EInOutError(VKLImportMeldung).
//  - A first line without ";" (an empty file too) answers nullptr: the caller
//    shows KeinLogText(FileName) and keeps its log, file name and title (with
//    its visible range set to 0..0). A UTF-8 byte order mark in front of the
//    first line is skipped.
//  - A first line that is not a log header raises EKeinLog.
//  - A file that cannot be opened or read raises the run-time library's error,
//    a header longer than MaxLogZeile rtl::ELineTooLong. A later line that
//    long ends the reading like any other line that is no row, so that a
//    damaged or hostile file cannot take all memory.
//  - An error while building the channels, and a conversion error in a data
//    or trailer line, raise that error (same kind) with the place appended:
//    "\r\n\"" + FileName + "\", " + TR(wZeileNr) with the line's number in
//    the file for "%0" (the header is line 1) + "\r\n" + the line
//    (rtl::EscapeText). Nothing half-read is returned then.
//  - A value beyond the float range reads as an invalid sample (its value
//    the infinity of its sign); a value too small for a float reads as the
//    nearest float, zero among them.
//  - Otherwise the new document: channels (Res1/Res2 removed), rows, texts,
//    comments, audio links, range, title, Geaendert false, AktKanal and
//    Sichtbar as described below. When a line ended the reading before the
//    end of the file and the file holds more than blank lines from that line
//    on, LeseStopp records the line, the reason and the lines after it (a
//    line longer than MaxLogZeile counts as a line, too). The statistics are not computed (the
//    viewer does that with the graph's width).
// Previous (may be null): the log being replaced. Its Sichtbar flags are
// restored when the channel count is the same (AktKanal := highest shown
// index), else only channel 0 is shown and AktKanal = 0. Its Farbtabelle,
// YManuell and ZeigerPos carry over (a fresh table is made without one).
// Fortschritt (may be empty) is called every 5000 rows with (row, capacity).
// A file of a megabyte or more is read in as many pieces as there are cores.
std::unique_ptr<TLogDocument> ReadVOKLog(const std::string &FileName, const TLogDocument *Previous,
                                         const TFortschritt &Fortschritt);
// The same with the file split at line ends into Stuecke pieces that are read
// side by side (1: one piece, from the start to the end). The document, the
// errors and the progress calls are the same for every number of pieces;
// progress comes from the calling thread.
std::unique_ptr<TLogDocument> ReadVOKLog(const std::string &FileName, const TLogDocument *Previous,
                                         const TFortschritt &Fortschritt, unsigned Stuecke);

// The time of a date field ("dd.mm.yyyy") and a time field ("hh:nn:ss,z..."),
// to tenths of a second. Non-digits at the positions, a missing tenths
// character or an impossible date or time raise rtl::EConvertError with
// TR(wUngueltigesDatum) or TR(wUngueltigeZeit), the field's first ten
// characters (escaped) in place of "%0".
rtl::TDateTime QuaroDate(std::string_view Datum, std::string_view Zeit);

// The value of a value field: ',' -> '.', everything but digits, '-' and
// '.' dropped, read as a decimal number; 0 when that is not a number. A
// number of 1 or more beyond the range of a double gives the infinity of its
// sign, a smaller one zero.
double QuaroToFloat(std::string_view Text);

// The reason of a stop in words (the current language), as the viewer's
// message and the tool's "stopped:" line give it.
std::string LeseStoppGrundText(TLeseStoppGrund Grund);
// A text about a log read only partly (TR(Text) with its places filled:
// %0 the file, %1 the line, %2 the reason, %3 the lines after it), as the
// viewer's message wTeilweiseGelesenMeldung and its question before a save
// over the file, wTeilgelesenUeberschreiben.
std::string LeseStoppText(TWord Text, const TLeseStopp &Stopp);

// The status-line form of a value: 3 decimals below 1, 2 below 10, 1 below
// 100, else none (the default decimal separator).
std::string NiceFloat(double x);
