/*
 * Implements the log commands info, stats, resave and csv on top of LeseLog, which turns every way
 * a log can fail to be read into a file error. info and stats go through JedeDatei, which expands
 * folders into their .txt logs and builds each file's output in a string of its own. That string
 * reaches Aus only when the whole block succeeded, so a failing file leaves no half block and the
 * other files still run. stats sets each channel's interval and parameters first, then has
 * AlleStatistiken compute every channel, possibly on several threads, and only then reads the
 * figures. resave and csv take exactly one log and one target.
 */
#include "tool/logcommands.h"

#include "app/translateu.h"
#include "logdata/hexescape.h"
#include "logdata/kanalu.h"
#include "logdata/logdocument.h"
#include "logdata/voklogreader.h"
#include "report/berichtmodell.h"
#include "rtl/commatext.h"
#include "rtl/errors.h"
#include "rtl/fileutils.h"
#include "rtl/strutils.h"
#include "tool/mpcommand.h"
#include "tool/toolargs.h"
#include "tool/toolformat.h"
#include "xlsx/xlsxexport.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <cmath>
#include <cstdint>
#include <exception>
#include <map>
#include <new>
#include <optional>
#include <string_view>
#include <system_error>
#include <thread>
#include <utility>

namespace dztool {

// ---- reading a log -------------------------------------------------------------

std::unique_ptr<TLogDocument> LeseLog(const std::string &Pfad)
{
    // Checked before reading, so the message names the kind of file instead of reporting it as not
    // a log.
    if (IstMehrpunktDatei(Pfad))
        Dateifehler(Pfad + ": a multipoint file, not a log");
    if (rtl::DirectoryExists(Pfad))
        Dateifehler(Pfad + ": is a directory");
    std::unique_ptr<TLogDocument> d;
    // The catches are tried in order, so the specific messages are picked before the general
    // std::exception one, which puts the path in front of the reader's text.
    try {
        d = ReadVOKLog(Pfad, nullptr, {});
    } catch (const std::bad_alloc &) {
        Dateifehler(Pfad + ": out of memory");
    } catch (const EKeinLog &e) {
        Dateifehler(e.what()); // it names the file
    } catch (const rtl::EFOpenError &e) {
        Dateifehler(e.what()); // "Unable to open file "NAME": reason"
    } catch (const std::exception &e) {
        Dateifehler(Pfad + ": " + e.what());
    }
    // A reader that returns nothing without throwing is reported as not a log as well.
    if (!d)
        Dateifehler(KeinLogText(Pfad));
    // Empty logs are refused here, because InfoBlock reads Zeiten.front() and back() and
    // StatsBlock takes Zeilen() - 1 as the last row; both need at least one row.
    if (d->Zeilen() == 0)
        Dateifehler(Pfad + ": the log has no rows");
    return d;
}

namespace {

// Only wm_peak prints "peak"; every other mode prints "rms".
std::string Modus(const TLogDocument &d) { return d.WertModus == wm_peak ? "peak" : "rms"; }

// Counts only comments that are not deleted and whose row lies within 0..Zeilen()-1. A comment
// placed outside the rows is left out of the count.
int AnzahlKommentare(const TLogDocument &d)
{
    return static_cast<int>(std::count_if(d.Kommentare.begin(), d.Kommentare.end(), [&](const TDispKommentar &k) {
        return k.Position >= 0 && k.Position < d.Zeilen() && !k.Geloescht();
    }));
}

// The links whose file was found beside the log: the audio comments the
// viewer shows.
int AnzahlAudio(const TLogDocument &d)
{
    // A link counts only when it has a row of 0 or more and a non-empty path.
    return static_cast<int>(std::count_if(d.AudioLinks.begin(), d.AudioLinks.end(),
                                          [](const TAudioLink &a) { return a.Zeile >= 0 && !a.Pfad.empty(); }));
}

int AnzahlFehlerzeilen(const TLogDocument &d)
{
    return static_cast<int>(d.ZeilenTexte.MitText());
}

// The channel's unit letter as a one-character string, ready for JsonText or ZeilenText.
std::string Einheitbuchstabe(const TKanal &k) { return std::string(1, k.Einheit()); }

} // namespace

// ---- several files -----------------------------------------------------------

namespace {

// The logs directly in a folder: its regular files ending in ".txt" (any
// case: the meter's card writes upper case), sorted by name. Names starting
// with a dot are left out, as the shell's "*.txt" leaves them out (a copy
// onto a card from some systems adds "._NAME.TXT" beside every file).
std::vector<std::string> LogsImOrdner(const std::string &Ordner)
{
    namespace fs = std::filesystem;
    std::vector<std::string> namen;
    std::error_code ec;
    // The error_code forms are used, so a failure ends the loop instead of throwing. It is
    // reported after the loop.
    fs::directory_iterator it(fs::path(Ordner), ec), ende;
    for (; !ec && it != ende; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // A separate code, so an entry whose type cannot be queried is skipped without ending the
        // listing.
        std::error_code ec2;
        if (name.empty() || name[0] == '.' || !it->is_regular_file(ec2))
            continue;
        // The extension is upper-cased before comparing, so ".txt", ".TXT" and ".Txt" all match.
        if (rtl::UpperCase(rtl::ExtractFileExt(name)) == ".TXT")
            namen.push_back(name);
    }
    if (ec)
        Dateifehler(Ordner + ": " + ec.message());
    // A folder with no logs is a file error, which JedeDatei reports like a file that cannot be
    // read.
    if (namen.empty())
        Dateifehler(Ordner + ": no logs (*.txt) in the folder");
    // Sorted on the bare names before the folder is put in front. The order is plain byte order,
    // so "B.TXT" comes before "a.txt".
    std::sort(namen.begin(), namen.end());
    // The separator is added only when it is missing: "logs" gives "logs/A.TXT", and "logs/" gives
    // the same.
    const std::string vorn = Ordner.back() == '/' ? Ordner : Ordner + "/";
    for (std::string &n : namen)
        n.insert(0, vorn);
    return namen;
}

} // namespace

int JedeDatei(std::string_view Befehl, const std::vector<std::string> &Pfade, bool Json, TAusgabe &Aus,
              TAusgabe &Fehler, const std::function<void(const std::string &Pfad, std::string &Block)> &Block)
{
    // fehler decides the exit code once the loop is done. erster keeps the separating empty line
    // from coming before the first block that is printed.
    bool fehler = false, erster = true;
    // Each reported failure is one line on Fehler, followed by Weiter, as each block on Aus is.
    const auto melde = [&](const std::string &Text) {
        Fehler += Meldungszeile(Befehl, Text);
        Fehler.Weiter();
        fehler = true;
    };
    // Runs Tun; a file error it raises is reported, and false answered.
    const auto versuche = [&](const std::string &Pfad, const auto &Tun) {
        try {
            Tun();
            return true;
        } catch (const TAbbruch &a) {
            // Only file errors are reported per file. Any other TAbbruch, such as a usage error,
            // is rethrown and ends the whole command.
            if (a.Code != ExitDatei)
                throw;
            melde(a.Text);
        } catch (const std::bad_alloc &) {
            melde(Pfad + ": out of memory");
        } catch (const std::exception &e) {
            melde(Pfad + ": " + e.what());
        }
        return false;
    };
    // One file's block is printed whole or not at all.
    const auto eine = [&](const std::string &Pfad) {
        // The block is built in a local string, so a failure part way through never reaches Aus.
        std::string block;
        if (!versuche(Pfad, [&] { Block(Pfad, block); }))
            return;
        // Text blocks are separated by an empty line. JSON blocks get no separator, and each one
        // ends with its own newline, so each object sits on its own line.
        if (!erster && !Json)
            Aus += "\n";
        erster = false;
        Aus += block;
        Aus.Weiter();
    };
    for (const std::string &p : Pfade) {
        // Only a directory is expanded. Any other path goes straight to eine, even one that does
        // not exist, and LeseLog's file error reports it there.
        if (!rtl::DirectoryExists(p)) {
            eine(p);
            continue;
        }
        std::vector<std::string> logs;
        // A folder that cannot be listed is reported once, and none of its logs are tried.
        if (versuche(p, [&] { logs = LogsImOrdner(p); }))
            for (const std::string &log : logs)
                eine(log);
    }
    return fehler ? ExitDatei : ExitOK;
}

// ---- info ----------------------------------------------------------------------

void InfoBlock(const std::string &Pfad, const TLogDocument &d, bool Json, std::string &Aus)
{
    const std::size_t n = d.Kanaele.size();
    // JSON: one object on one line, closed with "}\n".
    if (Json) {
        Aus += "{\"file\":" + JsonText(Pfad) + ",\"channels\":[";
        for (std::size_t i = 0; i < n; ++i) {
            const TKanal &k = *d.Kanaele[i];
            Aus += i ? "," : "";
            Aus += "{\"index\":" + std::to_string(i) + ",\"raw_name\":" + JsonText(k.RawName()) +
                   ",\"name\":" + JsonText(k.Name()) + ",\"unit_letter\":" + JsonText(Einheitbuchstabe(k)) +
                   ",\"unit\":" + JsonText(k.EinheitName()) + "}";
        }
        Aus += "],\"rows\":" + std::to_string(d.Zeilen());
        // front() and back() are valid here because LeseLog refused logs without rows.
        Aus += ",\"first\":" + JsonText(IsoZeit(d.Zeiten.front()));
        Aus += ",\"last\":" + JsonText(IsoZeit(d.Zeiten.back()));
        Aus += ",\"mode\":" + JsonText(Modus(d));
        // The document's stored range, VonIdx to BisIdx, both printed as they are.
        Aus += ",\"range\":{\"first\":" + std::to_string(d.VonIdx) + ",\"last\":" + std::to_string(d.BisIdx) + "}";
        Aus += ",\"title\":" + JsonText(d.Ueberschrift);
        Aus += ",\"comments\":" + std::to_string(AnzahlKommentare(d));
        Aus += ",\"audio_links\":" + std::to_string(AnzahlAudio(d));
        Aus += ",\"error_rows\":" + std::to_string(AnzahlFehlerzeilen(d));
        Aus += ",\"stopped\":";
        // LeseStopp is set only when reading ended early. JSON then writes the line, the reason
        // and the lines after it; otherwise it writes null.
        if (const auto &st = d.LeseStopp)
            Aus += "{\"line\":" + std::to_string(st->Zeile) + ",\"reason\":" + JsonText(LeseStoppGrundText(st->Grund)) +
                   ",\"lines_after\":" + std::to_string(st->ZeilenDanach) + "}";
        else
            Aus += "null";
        Aus += "}\n";
        return;
    }
    Aus += "file: " + ZeilenText(Pfad) + "\n";
    Aus += "channels: " + std::to_string(n) + "\n";
    for (std::size_t i = 0; i < n; ++i) {
        const TKanal &k = *d.Kanaele[i];
        // Each channel line holds, separated by tabs: index, raw name, name, unit letter, unit
        // name.
        Aus += "channel: " + std::to_string(i) + "\t" + ZeilenText(k.RawName()) + "\t" + ZeilenText(k.Name()) + "\t" +
               ZeilenText(Einheitbuchstabe(k)) + "\t" + ZeilenText(k.EinheitName()) + "\n";
    }
    Aus += "rows: " + std::to_string(d.Zeilen()) + "\n";
    Aus += "first: " + IsoZeit(d.Zeiten.front()) + "\n";
    Aus += "last: " + IsoZeit(d.Zeiten.back()) + "\n";
    Aus += "mode: " + Modus(d) + "\n";
    Aus += "range: " + std::to_string(d.VonIdx) + ":" + std::to_string(d.BisIdx) + "\n";
    Aus += "title: " + ZeilenText(d.Ueberschrift) + "\n";
    Aus += "comments: " + std::to_string(AnzahlKommentare(d)) + "\n";
    Aus += "audio_links: " + std::to_string(AnzahlAudio(d)) + "\n";
    Aus += "error_rows: " + std::to_string(AnzahlFehlerzeilen(d)) + "\n";
    // Text output adds a stopped line only when reading ended early.
    if (const auto &st = d.LeseStopp)
        Aus += "stopped: line " + std::to_string(st->Zeile) + ": " + ZeilenText(LeseStoppGrundText(st->Grund)) + "\n";
}

int Info(const std::vector<std::string> &args, TAusgabe &Aus, TAusgabe &Fehler)
{
    // --json takes no value. Positions are taken from args[1] on, since args[0] is the command's
    // name.
    const TAufruf a = ParseOptionen(args, 1, {{"json", false}});
    MindestensEinePosition(a);
    const bool json = a.Hat("json");
    return JedeDatei(args[0], a.Positionen, json, Aus, Fehler, [&](const std::string &Pfad, std::string &Block) {
        // Each log is read inside its own block, so a read failure ends only that file's block.
        InfoBlock(Pfad, *LeseLog(Pfad), json, Block);
    });
}

// ---- stats ---------------------------------------------------------------------

std::pair<std::int32_t, std::int32_t> LeseBereich(const std::string &s)
{
    // Split at the first colon, and both halves must parse as whole numbers: "10:20" gives 10 and
    // 20.
    const std::size_t p = s.find(':');
    std::int64_t von = 0, bis = 0;
    if (p == std::string::npos || !LeseGanzzahl(std::string_view(s).substr(0, p), von) ||
        !LeseGanzzahl(std::string_view(s).substr(p + 1), bis))
        Aufruffehler("--range needs FIRST:LAST (row numbers from 0), not " + s);
    // FIRST may equal LAST (a single row). The INT32_MAX bound makes the casts below lossless, and
    // von fits too because von ≤ bis. Whether LAST lies within the log is checked per file in
    // StatsBlock.
    if (von < 0 || bis < von || bis > INT32_MAX)
        Aufruffehler("--range " + s + ": FIRST must be at least 0 and at most LAST");
    return {static_cast<std::int32_t>(von), static_cast<std::int32_t>(bis)};
}

std::vector<bool> LeseKanalWahl(const std::string &s, const std::string &Log, const TLogDocument &d)
{
    const std::size_t n = d.Kanaele.size();
    // One flag per channel, all unselected until the option picks them.
    std::vector<bool> wahl(n, false);
    if (s == "all") {
        wahl.assign(n, true);
    } else if (s == "shown") {
        // Only the first MaxKanaele channels can be marked as shown; any channel beyond that stays
        // unselected.
        for (std::size_t k = 0; k < n && k < MaxKanaele; ++k)
            wahl[k] = d.Sichtbar[k];
    } else {
        std::size_t a = 0;
        // A piece runs from a up to the next comma or the end. The loop stops once a passes the
        // end. Example, "0,2": a=0 gives e=1 and channel 0; a=2 gives e=3 and channel 2; then a=4,
        // which is beyond size 3.
        while (a <= s.size()) {
            // find returns npos when there is no comma left, and min turns that into the end of
            // the string.
            const std::size_t e = std::min(s.find(',', a), s.size());
            std::int64_t k = 0;
            if (!LeseGanzzahl(std::string_view(s).substr(a, e - a), k) || k < 0)
                Aufruffehler("--channels needs all, shown or channel numbers from 0 separated by commas, not " + s);
            // A malformed list is a usage error, but a channel the log lacks is a file error,
            // since it depends on the log. Naming a channel twice just sets its flag again.
            if (static_cast<std::uint64_t>(k) >= n)
                Dateifehler(Log + ": --channels " + s + ": the log has no channel " + std::to_string(k));
            wahl[std::size_t(k)] = true;
            a = e + 1;
        }
    }
    return wahl;
}

namespace {

// What stats was asked for beyond the files.
struct TStatsAuftrag {
    // Set by --all: the whole log, from row 0 to the last row.
    bool Alle = false;
    // Set by --range. When neither this nor Alle is set, the document's own VonIdx..BisIdx is
    // used.
    std::optional<std::pair<std::int32_t, std::int32_t>> Bereich;
    // The --columns value. It defaults to 0, which makes the column count printed below 0.
    std::int64_t Spalten = 0;
    bool Json = false;
};

void StatsBlock(const std::string &Pfad, const TStatsAuftrag &A, std::string &Aus)
{
    const auto d = LeseLog(Pfad);
    const std::int32_t letzte = d->Zeilen() - 1;
    // By default the range stored in the document, as info prints it.
    std::int32_t von = d->VonIdx, bis = d->BisIdx;
    if (A.Alle) {
        von = 0;
        bis = letzte;
    } else if (A.Bereich) {
        von = A.Bereich->first;
        bis = A.Bereich->second;
        // Only the upper end needs checking against this log, because LeseBereich already ensured
        // 0 ≤ FIRST ≤ LAST.
        if (bis > letzte)
            Dateifehler(Pfad + ": --range " + std::to_string(von) + ":" + std::to_string(bis) +
                        " lies beyond the last row " + std::to_string(letzte));
    }

    // As the viewer asks for them: the mean time per sample of the range, the
    // columns at most the range's length.
    const double intervall = report::StatistikIntervall(*d, von, bis);
    // Every channel gets its interval and parameters before AlleStatistiken runs, since all the
    // statistics are computed only after this loop.
    for (auto &k : d->Kanaele) {
        k->Intervall = intervall;
        k->Params = report::StatistikParameter(*k, von, bis, A.Spalten);
    }
    // Example: range 0:99 with --columns 500 gives 99. With --columns 0 it gives 0, and text
    // output then leaves out the edge_columns line.
    const auto c = static_cast<std::int32_t>(std::min<std::int64_t>(A.Spalten, bis - von));
    AlleStatistiken(d->Kanaele);

    const bool json = A.Json;
    if (json) {
        Aus += "{\"file\":" + JsonText(Pfad) + ",\"rows\":" + std::to_string(d->Zeilen()) +
               ",\"range\":{\"first\":" + std::to_string(von) + ",\"last\":" + std::to_string(bis) +
               "},\"columns\":" + std::to_string(c) + ",\"channels\":[";
    } else {
        Aus += "file: " + ZeilenText(Pfad) + "\n";
        Aus += "rows: " + std::to_string(d->Zeilen()) + "\n";
        Aus += "range: " + std::to_string(von) + ":" + std::to_string(bis) + "\n";
        Aus += "columns: " + std::to_string(c) + "\n";
    }
    for (std::size_t i = 0; i < d->Kanaele.size(); ++i) {
        const TKanal &k = *d->Kanaele[i];
        const TKanalstats &s = k.Stats;
        const bool kriterium = HatKriterium(s);
        // -1 is what the statistics hold when no peak followed an edge.
        const bool spitzen = s.SpitzenAnzahl > 0; // a mean of exactly -1 is a mean
        // The indexes of the columns whose edge flag is set.
        std::vector<std::size_t> marken;
        for (std::size_t m = 0; m < s.Flanken.size(); ++m)
            if (s.Flanken[m])
                marken.push_back(m);
        // Minimum, maximum and percentile are samples: written as the 32-bit
        // values they are.
        const auto alsFloat = [](double v) { return static_cast<float>(v); };
        if (json) {
            Aus += i ? "," : "";
            Aus += "{\"index\":" + std::to_string(i) + ",\"name\":" + JsonText(k.Name()) +
                   ",\"raw_name\":" + JsonText(k.RawName()) + ",\"unit_letter\":" + JsonText(Einheitbuchstabe(k)) +
                   ",\"unit\":" + JsonText(k.EinheitName()) + ",\"count\":" + std::to_string(s.Anzahl);
            Aus += ",\"min\":" + JsonZahl(alsFloat(s.MinWert)) + ",\"max\":" + JsonZahl(alsFloat(s.MaxWert)) +
                   ",\"mean\":" + JsonZahl(s.Mittelwert) + ",\"sd\":" + JsonZahl(s.SAbweichung) +
                   ",\"p95\":" + JsonZahl(alsFloat(s.Perzentil95)) + ",\"edges_per_hour\":" + JsonZahl(s.FlankenRate) +
                   ",\"peak_mean\":" + (spitzen ? JsonZahl(s.FlankenHoehe) : std::string("null"));
            Aus += ",\"criterion\":";
            if (kriterium)
                Aus += "{\"kind\":" + JsonText(SchwellenArtName(s.StatParams.SchwellenArt)) +
                       ",\"threshold\":" + JsonZahl(s.StatParams.Schwelle) + "}";
            else
                Aus += "null";
            Aus += ",\"histogram\":[";
            for (std::size_t h = 0; h < s.Histogramm.size(); ++h)
                Aus += (h ? "," : "") + std::to_string(s.Histogramm[h]);
            Aus += "],\"edge_columns\":[";
            for (std::size_t m = 0; m < marken.size(); ++m)
                Aus += (m ? "," : "") + std::to_string(marken[m]);
            Aus += "]}";
        } else {
            Aus += "\nchannel: " + std::to_string(i) + "\n";
            Aus += "name: " + ZeilenText(k.Name()) + "\n";
            Aus += "unit: " + ZeilenText(Einheitbuchstabe(k)) + "\t" + ZeilenText(k.EinheitName()) + "\n";
            Aus += "count: " + std::to_string(s.Anzahl) + "\n";
            Aus += "min: " + ZahlText(alsFloat(s.MinWert)) + "\n";
            Aus += "max: " + ZahlText(alsFloat(s.MaxWert)) + "\n";
            Aus += "mean: " + ZahlText(s.Mittelwert) + "\n";
            Aus += "sd: " + ZahlText(s.SAbweichung) + "\n";
            Aus += "p95: " + ZahlText(alsFloat(s.Perzentil95)) + "\n";
            Aus += "edges_per_hour: " + ZahlText(s.FlankenRate) + "\n";
            Aus += "peak_mean: " + (spitzen ? ZahlText(s.FlankenHoehe) : std::string("none")) + "\n";
            Aus += "criterion: " + (kriterium ? SchwellenArtName(s.StatParams.SchwellenArt) : std::string("none")) + "\n";
            Aus += "threshold: " + (kriterium ? ZahlText(s.StatParams.Schwelle) : std::string("none")) + "\n";
            // JSON always carries the edge_columns array; the text form prints the line only when
            // there are columns.
            if (c > 0) {
                Aus += "edge_columns:";
                for (const std::size_t m : marken)
                    Aus += " " + std::to_string(m);
                Aus += "\n";
            }
        }
    }
    if (json)
        Aus += "]}\n";
}

} // namespace

int Stats(const std::vector<std::string> &args, TAusgabe &Aus, TAusgabe &Fehler)
{
    const TAufruf a = ParseOptionen(args, 1, {{"all", false}, {"range", true}, {"columns", true}, {"json", false}});
    MindestensEinePosition(a);
    // The two options name different ranges, so they cannot be combined.
    if (a.Hat("all") && a.Hat("range"))
        Aufruffehler("--all and --range exclude each other");
    TStatsAuftrag auftrag;
    auftrag.Alle = a.Hat("all");
    auftrag.Json = a.Hat("json");
    // The column count must lie in 0..INT32_MAX, so the narrowing in StatsBlock is lossless.
    if (const auto c = a.Wert("columns"))
        if (!LeseGanzzahl(*c, auftrag.Spalten) || auftrag.Spalten < 0 || auftrag.Spalten > INT32_MAX)
            Aufruffehler("--columns needs a whole number of at least 0, not " + *c);
    if (const auto r = a.Wert("range"))
        auftrag.Bereich = LeseBereich(*r);
    return JedeDatei(args[0], a.Positionen, auftrag.Json, Aus, Fehler,
                     [&](const std::string &Pfad, std::string &Block) { StatsBlock(Pfad, auftrag, Block); });
}


// ---- resave --------------------------------------------------------------------

int Resave(const std::vector<std::string> &args, TAusgabe &, TAusgabe &)
{
    const TAufruf a = ParseOptionen(args, 1, {{"partial", false}});
    // Exactly two positions: the log to read and the file to write.
    Positionen(a, 2);
    const auto d = LeseLog(a.Positionen[0]);
    // A copy of a log read only partly would lose the rest of its file.
    if (const auto &st = d->LeseStopp; st && !a.Hat("partial"))
        Dateifehler(a.Positionen[0] + ": read only up to line " + std::to_string(st->Zeile) + ": " +
                    LeseStoppGrundText(st->Grund) + "; the " + std::to_string(st->ZeilenDanach) +
                    " lines after it would be lost (--partial writes the rows read)");
    // The loaded document gets the target's name before it is passed to LogSpeichern.
    d->DateiName = a.Positionen[1];
    try {
        LogSpeichern(*d, {});
    } catch (const std::exception &e) {
        Dateifehler(a.Positionen[1] + ": " + e.what());
    }
    return ExitOK;
}

// ---- csv -----------------------------------------------------------------------

namespace {

char LeseZeichen(const std::string &Option, const std::string &s)
{
    char c;
    // Accepts the word "tab", the two characters backslash and t, or a literal tab. Any other
    // value must be exactly one character.
    if (s == "tab" || s == "\\t" || s == "\t")
        c = '\t';
    else if (s.size() == 1)
        c = s[0];
    else
        Aufruffehler("--" + Option + " needs one character, not \"" + s + "\"");
    // The quote, CR, LF, digits and non-ASCII bytes are refused, since they would be mistaken for
    // quoting, row ends or the digits of the values.
    if (c == '"' || c == '\r' || c == '\n' || (c >= '0' && c <= '9') || static_cast<unsigned char>(c) >= 0x80)
        Aufruffehler("--" + Option + " cannot be \"" + s + "\"");
    return c;
}

} // namespace

int Csv(const std::vector<std::string> &args, TAusgabe &Aus, TAusgabe &)
{
    const TAufruf a = ParseOptionen(args, 1, {{"sep", true}, {"decimal", true}});
    Positionen(a, 2);
    const char sep = a.Wert("sep") ? LeseZeichen("sep", *a.Wert("sep")) : ',';
    const char dec = a.Wert("decimal") ? LeseZeichen("decimal", *a.Wert("decimal")) : '.';
    // A sign as the decimal mark would be confused with the minus sign of negative values.
    if (dec == '-' || dec == '+')
        Aufruffehler("--decimal cannot be \"" + std::string(1, dec) + "\"");
    if (sep == dec)
        Aufruffehler("the separator and the decimal mark must differ");
    // A multipoint file gets its own layout, with one column per dataset.
    if (IstMehrpunktDatei(a.Positionen[0])) {
        MehrpunktCsv(a.Positionen[0], a.Positionen[1], sep, dec, Aus);
        return ExitOK;
    }

    const auto d = LeseLog(a.Positionen[0]);
    const std::string &ziel = a.Positionen[1];
    const std::size_t zeilen = d->Zeiten.size();

    // The comment text of every row that has one (several joined by line feeds).
    const std::map<std::int32_t, std::string> kommentare = xlsx::KommentareJeZeile(*d);

    // Any exception while writing, including TZiel's, becomes a file error naming the target.
    try {
        TZiel f(ziel, Aus);
        std::string puffer;
        // The buffer is reserved at 1 MiB and flushed near that size (see below), so memory stays
        // about the same however long the log is.
        puffer.reserve(1 << 20);
        CsvFeldAnhaengen(puffer, "time", sep);
        for (const auto &k : d->Kanaele) {
            puffer += sep;
            std::string kopf = k->Name();
            // The unit goes into the header as "NAME [UNIT]" only when it has a name.
            if (!k->EinheitName().empty())
                kopf += " [" + k->EinheitName() + "]";
            CsvFeldAnhaengen(puffer, kopf, sep);
        }
        puffer += sep;
        CsvFeldAnhaengen(puffer, "comment", sep);
        puffer += "\r\n";
        auto naechster = kommentare.begin();
        for (std::size_t r = 0; r < zeilen; ++r) {
            CsvFeldAnhaengen(puffer, IsoZeit(d->Zeiten[r]), sep);
            for (const auto &k : d->Kanaele) {
                puffer += sep;
                const float v = k->Messwerte[r];
                // A sample that is flagged invalid or is not finite leaves its field empty. The
                // separators are still written, so every row keeps the same column count.
                if (k->GueltigFlags[r] == 0 && std::isfinite(v))
                    CsvFeldAnhaengen(puffer, FestText(v, dec), sep);
            }
            puffer += sep;
            // The map's keys ascend and each row matches at most one key, so one iterator stepping
            // along the rows visits every comment in order.
            if (naechster != kommentare.end() && naechster->first == static_cast<std::int32_t>(r)) {
                CsvFeldAnhaengen(puffer, naechster->second, sep);
                ++naechster;
            }
            puffer += "\r\n";
            // Written out once the buffer is within 4096 bytes of 1 MiB.
            if (puffer.size() >= (1 << 20) - 4096) {
                f.Write(puffer);
                puffer.clear();
            }
        }
        // The remaining rows go out, then Commit completes the target.
        f.Write(puffer);
        f.Commit();
    } catch (const std::exception &e) {
        Dateifehler(ziel + ": " + e.what());
    }
    return ExitOK;
}

// ---- statistics of every channel ------------------------------------------------

void AlleStatistiken(std::vector<std::unique_ptr<TKanal>> &Kanaele, unsigned Threads)
{
    const std::size_t n = Kanaele.size();
    // Threads = 0 uses hardware_concurrency. That may report 0, so at least 1 is used.
    const std::size_t kerne = Threads ? Threads : std::max(1u, std::thread::hardware_concurrency());
    // Never more workers than channels. One worker, or no channels, computes everything in the
    // calling thread.
    const std::size_t arbeiter = std::min(n, kerne);
    if (arbeiter <= 1) {
        for (auto &k : Kanaele)
            k->MakeStats();
        return;
    }
    // The atomic counter hands out each channel index exactly once, across all workers.
    std::atomic<std::size_t> naechster{0};
    // One slot per channel, so an exception is kept instead of escaping its thread, which would
    // end the program.
    std::vector<std::exception_ptr> fehler(n);
    const auto arbeit = [&] {
        for (std::size_t i; (i = naechster.fetch_add(1)) < n;) {
            try {
                Kanaele[i]->MakeStats();
            } catch (...) {
                fehler[i] = std::current_exception();
            }
        }
    };
    std::vector<std::thread> threads;
    // One fewer thread than workers, because the calling thread works too.
    threads.reserve(arbeiter - 1);
    // If a thread cannot be started, the threads already running and the calling thread take the
    // remaining channels.
    try {
        for (std::size_t t = 1; t < arbeiter; ++t)
            threads.emplace_back(arbeit);
    } catch (const std::system_error &) {
        // No further thread: the ones running and this one do the rest.
    }
    arbeit();
    for (std::thread &t : threads)
        t.join();
    // The exception of the failing channel with the lowest index is rethrown only after every
    // thread has joined; any other stored exceptions are dropped.
    for (const std::exception_ptr &e : fehler)
        if (e)
            std::rethrow_exception(e);
}

} // namespace dztool
