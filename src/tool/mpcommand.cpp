/*
 * Implements the mp command, which prints a multipoint file's datasets (name, unit, point values
 * and three limits) as key: value text or as one JSON object, and the multipoint branch of csv.
 * Both read the file through LeseMehrpunkt, which turns a folder, a wrong extension or a reader
 * failure into a file error. Each builds its whole output in one string before handing it on: Mp
 * adds it to Aus, and MehrpunktCsv writes it through TZiel.
 */
#include "tool/mpcommand.h"

#include "logdata/einheiten.h"
#include "logdata/voklogreader.h"
#include "multipoint/mpdatasetu.h"
#include "rtl/fileutils.h"
#include "tool/toolargs.h"
#include "tool/toolformat.h"

#include <cmath>
#include <exception>
#include <new>

namespace dztool {

namespace {

// Reads a multipoint file as the window does. A file whose extension the
// launcher would not send to a multipoint window is refused.
TMPDataSets LeseMehrpunkt(const std::string &Pfad)
{
    // The folder check comes first, so a folder named like a multipoint file gets the more exact
    // message.
    if (rtl::DirectoryExists(Pfad))
        Dateifehler(Pfad + ": is a directory");
    if (!IstMehrpunktDatei(Pfad))
        Dateifehler(Pfad + ": not a multipoint file (.4PM, .6PM)");
    TMPDataSets d;
    try {
        // Out of memory gets its own message; any other reader exception is reported with its own
        // text.
        MPLeseDatei(Pfad, d);
    } catch (const std::bad_alloc &) {
        Dateifehler(Pfad + ": out of memory");
    } catch (const std::exception &e) {
        // the reader's message names the file
        Dateifehler(e.what());
    }
    return d;
}

std::string Einheitbuchstabe(const TMPDataSet &d) { return std::string(1, d.Typ); }

} // namespace

int Mp(const std::vector<std::string> &args, TAusgabe &Aus, TAusgabe &)
{
    const TAufruf a = ParseOptionen(args, 1, {{"json", false}});
    // Exactly one position, the multipoint file.
    Positionen(a, 1);
    const std::string &pfad = a.Positionen[0];
    const TMPDataSets d = LeseMehrpunkt(pfad);
    std::string out;
    if (a.Hat("json")) {
        out += "{\"file\":" + JsonText(pfad) + ",\"datasets\":[";
        for (std::size_t i = 0; i < d.size(); ++i) {
            const TMPDataSet &s = *d[i];
            out += i ? "," : "";
            out += "{\"index\":" + std::to_string(i) + ",\"name\":" + JsonText(s.Name) +
                   ",\"unit_letter\":" + JsonText(Einheitbuchstabe(s)) + ",\"unit\":" + JsonText(Einheit_(s.Typ)) +
                   ",\"points\":" + std::to_string(s.Anzahl) + ",\"values\":[";
            for (int p = 0; p < s.Anzahl; ++p)
                out += (p ? "," : "") + JsonZahl(s.Punkt(p));
            out += "],\"limits\":[";
            // Limits are numbered from 1, and all three are printed for every dataset.
            for (int g = 1; g <= 3; ++g)
                out += (g > 1 ? "," : "") + JsonZahl(s.GetGrenzwert(g));
            out += "]}";
        }
        out += "]}\n";
    } else {
        out += "file: " + ZeilenText(pfad) + "\n";
        out += "datasets: " + std::to_string(d.size()) + "\n";
        for (std::size_t i = 0; i < d.size(); ++i) {
            const TMPDataSet &s = *d[i];
            out += "\ndataset: " + std::to_string(i) + "\n";
            out += "name: " + ZeilenText(s.Name) + "\n";
            out += "unit: " + ZeilenText(Einheitbuchstabe(s)) + "\t" + ZeilenText(Einheit_(s.Typ)) + "\n";
            out += "points: " + std::to_string(s.Anzahl) + "\n";
            out += "values:";
            for (int p = 0; p < s.Anzahl; ++p)
                out += " " + ZahlText(s.Punkt(p));
            out += "\nlimits:";
            for (int g = 1; g <= 3; ++g)
                out += " " + ZahlText(s.GetGrenzwert(g));
            out += "\n";
        }
    }
    Aus += out;
    return ExitOK;
}

void MehrpunktCsv(const std::string &Datei, const std::string &Ziel, char Sep, char Decimal, TAusgabe &Aus)
{
    const TMPDataSets d = LeseMehrpunkt(Datei);
    std::string t;
    // The header row holds the dataset names, with a separator only between fields.
    for (std::size_t i = 0; i < d.size(); ++i) {
        if (i)
            t += Sep;
        CsvFeldAnhaengen(t, d[i]->Name, Sep);
    }
    t += "\r\n";
    // Every dataset of a file has the same number of points.
    const int punkte = d.empty() ? 0 : d.front()->Anzahl;
    for (int p = 0; p < punkte; ++p) {
        for (std::size_t i = 0; i < d.size(); ++i) {
            if (i)
                t += Sep;
            const double v = d[i]->Punkt(p);
            // A value that is not finite leaves its field empty, so the row keeps its column
            // count.
            if (std::isfinite(v))
                CsvFeldAnhaengen(t, FestText(v, Decimal), Sep);
        }
        t += "\r\n";
    }
    // The whole text is written at once and committed; a write failure becomes a file error naming
    // the target.
    try {
        TZiel f(Ziel, Aus);
        f.Write(t);
        f.Commit();
    } catch (const std::exception &e) {
        Dateifehler(Ziel + ": " + e.what());
    }
}

} // namespace dztool
