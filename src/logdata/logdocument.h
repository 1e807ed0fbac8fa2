// The open log and its view: what the viewer window shows and edits.
//
// The viewer window owns one TLogDocument. Opening a file builds a new one
// (ReadVOKLog, voklogreader.h) that the window swaps in only when reading
// succeeded; saving goes through LogSpeichern.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "logdata/hexescape.h"
#include "logdata/kanalu.h"
#include "logdata/zeilentexte.h"
#include "rtl/datetime.h"

// Whether a log holds RMS ("r") or peak ("p") values.
enum TWertModus : std::uint8_t { wm_avg, wm_peak };

// The per-channel tables of the viewer hold this many channels.
inline constexpr std::size_t MaxKanaele = 128;

// Progress callback: row i of n.
using TFortschritt = std::function<void(std::int64_t i, std::int64_t n)>;

// An audio comment named by a log row ("A" + file name). The reader records
// every link, so that saving keeps it; the viewer creates the audio comment
// objects (TWaveFile) from those with a file.
struct TAudioLink {
    std::int32_t Zeile = -1;  // the row naming it; -1 = cleared (not saved)
    std::string Name;         // the file name as written in the log (no folder)
    std::string Pfad;         // the absolute path of the file; "" when it is not
                              // a plain name of an existing file in the log's folder
};

// Why the reading of a log stopped before the end of its file. The reading
// rules end a log at such a line; the rows before it are the log.
enum TLeseStoppGrund : std::uint8_t {
    lsg_leerzeile,     // an empty line, or one of blanks only
    lsg_einzeichen,    // a line of one character
    lsg_raute,         // "#" and a letter other than C, R and T
    lsg_keineziffer,   // a line that does not begin with a digit
    lsg_keinkomma,     // a data line without a comma
    lsg_zuwenigfelder, // a data line with fewer fields than its channels need
    lsg_zeitfenster,   // a time before the first row's by more than 0.01 days or after it by more than 1000
    lsg_zulang,        // a line longer than the longest a log may have
};

// Where and why the reading stopped, kept when the unread rest of the file
// holds more than blank lines: the log is then partly read, and a save over
// the file would lose that rest.
struct TLeseStopp {
    std::int64_t Zeile = 0;         // the line that ended the reading (the header is line 1)
    TLeseStoppGrund Grund = lsg_leerzeile;
    std::int64_t ZeilenDanach = 0;  // the lines of the file after it
    std::string Datei;              // the file that was read
};

// The default colours by channel index ($BBGGRR): 0..8 fixed, 9..127 drawn
// at random (from 0 to $FFFFFE) with the given seed.
std::array<std::uint32_t, MaxKanaele> MakeFarbtabelle(std::uint32_t Seed);

class TLogDocument {
public:
    TLogDocument();

    std::string DateiName;                       // the log's file name
    std::string Ueberschrift;                    // graph title (comma text of its lines)
    bool Geaendert = false;                      // changed since read or saved
    TWertModus WertModus = wm_avg;
    std::vector<std::unique_ptr<TKanal>> Kanaele; // owned, column order
    rtl::TGrossVektor<rtl::TDateTime> Zeiten;     // one per row
    TZeilenTexte ZeilenTexte;                     // per row: the error text ("E..."), else ""
    std::vector<TDispKommentar> Kommentare;       // the comment list, in order of arrival
    std::vector<TAudioLink> AudioLinks;           // the audio comments, in file order
    std::int32_t AktKanal = -1;                   // selected channel, -1 = none
    std::int32_t VonIdx = 0;                      // first visible row
    std::int32_t BisIdx = -1;                     // last visible row
    std::array<bool, MaxKanaele> Sichtbar{};      // channel shown, by index
    std::array<std::uint32_t, MaxKanaele> Farbtabelle{}; // default colour by index
    std::int32_t YManuell = -1;                   // manual top of the value axis, -1 = automatic
    std::int32_t ZeigerPos = -1;                  // sample under the pointer
    // Set by the reader when it stopped before the end of the file and the
    // rest holds more than blank lines; cleared by a save (the file written
    // then holds the whole log).
    std::optional<TLeseStopp> LeseStopp;

    // Whether the log was read only partly from its file.
    bool TeilweiseGelesen() const { return LeseStopp.has_value(); }

    std::int32_t Zeilen() const { return static_cast<std::int32_t>(Zeiten.size()); }

    // Appends the comment whose stored text (as a log row holds it) is
    // Gespeichert (KommentarAus: its lines, and whether it is a plain text);
    // "" appends a deleted record. The position is not checked.
    void NeuerKommentar(std::string_view Gespeichert, std::int32_t Position);

    // Removes channel i: Sichtbar[i] := false, the last channel moves into
    // slot i, Geaendert := true. i outside the channels raises ERangeError.
    void Kanal_loeschen(std::int32_t i);

    // The annotations of every row in file form (audio links first, then
    // comments, each in list order; cleared ones and rows outside the log
    // skipped). Several annotations of one row are joined by
    // AnhangTrenner (see LOGFORMAT.md).
    std::vector<std::string> Anhaenge() const;
};

// Between two annotations of one row in the file: a field that begins with "#+".
inline constexpr const char *AnhangTrenner = ";#+";

// The save command's model side: nothing when the log has no rows; raises
// rtl::EInOutError "VKL export is not implemented. Please save as .txt." for
// a ".VKL" name; else builds the annotations, makes ZeilenTexte as long as
// Zeiten, writes Doc.DateiName through WriteVOKLog and clears Geaendert.
// Any error goes on to the caller with Geaendert unchanged. A log read only
// partly counts as whole after the save (LeseStopp is cleared): the caller
// asks before it saves over the file it was read from (UeberschreibtRest).
void LogSpeichern(TLogDocument &Doc, const TFortschritt &Fortschritt);

// Whether saving Doc to Ziel would replace the file it was read from only
// partly, and so lose the rest of that file: Ziel names that file (the same
// file through another path or a link too).
bool UeberschreibtRest(const TLogDocument &Doc, const std::string &Ziel);
