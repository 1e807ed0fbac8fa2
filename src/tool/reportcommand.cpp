/*
 * Writes the report command's PDF. Report checks the options and fills the page options (paper,
 * orientation, date) and the report options (title, site lines, detail minutes, range, channels,
 * sections). It reads the log into a viewer document, checks the options against it, and lays an
 * optional comparison log over it. It then builds the report model with MachBericht and adds the
 * before/after page and the route. Only after that is an offscreen GUI application started and the
 * pages exported to OUT. A --lang choice stays in force through TSpracheFuer until Report returns
 * or throws.
 */
#include "tool/reportcommand.h"

#include "app/translateu.h"
#include "gps/kmlexport.h"
#include "logdata/logdocument.h"
#include "report/berichtmodell.h"
#include "report/berichtpaint.h"
#include "rtl/errors.h"
#include "rtl/fileutils.h"
#include "rtl/numread.h"
#include "tool/comparecommand.h"
#include "tool/logcommands.h"
#include "tool/plotcommand.h"
#include "tool/toolargs.h"
#include "viewer/viewerdoc.h"

#include <QGuiApplication>

#include <cmath>
#include <new>

namespace dztool {

namespace {

// Aufruffehler never returns, so an unknown code such as "it" ends the command here.
TLanguage LeseSprache(const std::string &s)
{
    if (s == "de")
        return l_de;
    if (s == "en")
        return l_en;
    if (s == "fr")
        return l_fr;
    if (s == "es")
        return l_es;
    Aufruffehler("--lang needs de, en, fr or es, not " + s);
}

// The language of the command's texts for as long as it runs.
class TSpracheFuer {
public:
    // Keeps the global Language so the destructor can restore it, also when the command ends by an
    // exception.
    explicit TSpracheFuer(TLanguage l) : FAlt(Language) { Language = l; }
    ~TSpracheFuer() { Language = FAlt; }
    // Copies are refused: a copy would restore the old language a second time.
    TSpracheFuer(const TSpracheFuer &) = delete;
    TSpracheFuer &operator=(const TSpracheFuer &) = delete;

private:
    TLanguage FAlt;
};

} // namespace

int Report(const std::vector<std::string> &args, TAusgabe &, TAusgabe &)
{
    const TAufruf a = ParseOptionen(args, 1,
                                    {{"range", true},
                                     {"channels", true},
                                     {"gpx", true},
                                     {"shift", true},
                                     {"title", true},
                                     {"site", true},
                                     {"paper", true},
                                     {"landscape", false},
                                     {"details", true},
                                     {"lang", true},
                                     {"compare", true},
                                     {"align", true}});
    Positionen(a, 2);
    const std::string &log = a.Positionen[0], &ziel = a.Positionen[1];
    // A report to "-" is refused before anything is read.
    if (IstStandardausgabe(ziel))
        Aufruffehler("OUT must be a file: the report is not written to standard output");

    report::TSeitenOptionen seiten;
    if (const auto p = a.Wert("paper")) {
        if (*p == "a4")
            seiten.Papier = report::pa_a4;
        else if (*p == "letter")
            seiten.Papier = report::pa_letter;
        else
            Aufruffehler("--paper needs a4 or letter, not " + *p);
    }
    seiten.Quer = a.Hat("landscape");
    // The date the report carries comes from report::QuellDatumEpoche.
    seiten.Zeitpunkt = report::QuellDatumEpoche();

    report::TBerichtOptionen opt;
    if (const auto t = a.Wert("title"))
        opt.Titel = *t;
    // Every --site is kept, in command-line order, whereas Wert would give only the last: "--site
    // A --site B" gives two cover lines.
    for (const auto &[name, wert] : a.Optionen)
        if (name == "site")
            opt.Ort.push_back(wert);
    if (const auto d = a.Wert("details")) {
        double m = 0;
        // The minutes are read with '.' as decimal mark; NaN, infinity, negatives and more than
        // 1440 (24 hours) are refused, so "2.5" passes and "1441" does not.
        if (!rtl::TryStrToFloat(*d, m, '.') || !std::isfinite(m) || m < 0 || m > 24 * 60)
            Aufruffehler("--details needs the minutes either side of a comment, 0 to 1440, not " + *d);
        opt.DetailMinuten = m;
    }
    TKMLAuftrag verschiebung;
    const std::optional<std::string> gpx = a.Wert("gpx");
    // --shift is read as the kml command reads it, and a conversion error becomes a usage error
    // with the reader's text.
    if (const auto s = a.Wert("shift")) {
        if (!gpx)
            Aufruffehler("--shift needs --gpx");
        try {
            KMLOptionLesen(verschiebung, "shift", *s);
        } catch (const rtl::EConvertError &e) {
            Aufruffehler(e.what());
        }
    }
    const std::optional<std::string> vergleich = a.Wert("compare");
    if (a.Hat("align") && !vergleich)
        Aufruffehler("--align needs --compare");
    const TAusrichtung ausrichtung = LeseAusrichtung(a.Wert("align"));
    // Held in an optional so that without --lang the language is left alone; it is made before
    // doc, so it is destroyed after the export.
    std::optional<TSpracheFuer> sprache;
    if (const auto l = a.Wert("lang"))
        sprache.emplace(LeseSprache(*l));

    viewer::TViewerDoc doc(LeseLog(log));
    const TLogDocument &d = doc.Log();
    // Without --range the report covers the range stored in the log.
    opt.Von = d.VonIdx;
    opt.Bis = d.BisIdx;
    if (const auto r = a.Wert("range")) {
        const auto [von, bis] = LeseBereich(*r);
        // This is checked only after reading: with 100 rows, "--range 0:100" is a file error.
        if (bis > d.Zeilen() - 1)
            Dateifehler(log + ": --range " + *r + " lies beyond the last row " + std::to_string(d.Zeilen() - 1));
        opt.Von = von;
        opt.Bis = bis;
    }
    opt.Kanaele = LeseKanalWahl(a.Wert("channels").value_or("shown"), log, d);
    for (std::size_t k = MaxKanaele; k < opt.Kanaele.size(); ++k)
        if (opt.Kanaele[k])
            Dateifehler(log + ": channel " + std::to_string(k) + " cannot be shown (at most " +
                        std::to_string(MaxKanaele) + " channels)");
    // The options are checked against the log before the comparison log or the GPX track is read.
    if (const report::TBerichtFehler f = report::PruefeBericht(d, opt); f != report::bf_keiner)
        Dateifehler(log + ": " + report::FehlerText(f));
    // The route and before/after sections are switched on exactly when --gpx and --compare were
    // given.
    opt.Abschnitte[report::ab_route] = gpx.has_value();
    opt.Abschnitte[report::ab_vorherNachher] = vergleich.has_value();
    // Built once, for both overlap messages below.
    const std::string alsAusrichtung = " under the alignment " + std::string(AusrichtungName(ausrichtung));
    if (vergleich) {
        // the second log as plot --compare reads it, laid on the log's times
        switch (doc.Vergleiche(LeseLog(*vergleich), ausrichtung)) {
        case viewer::TViewerDoc::ve_ok: break;
        // Dateifehler never returns, so no case runs into the next.
        case viewer::TViewerDoc::ve_keinKanal:
            Dateifehler(*vergleich + ": no channel matches a channel of " + log + " by name and unit");
        case viewer::TViewerDoc::ve_keineUeberlappung:
            Dateifehler(*vergleich + ": no overlap with " + log + alsAusrichtung);
        }
    }

    report::TBericht bericht = report::MachBericht(d, &doc.Audio(), opt);
    if (vergleich) {
        report::TBerichtFehler f = report::bf_keiner;
        // The comparison laid on by Vergleiche is measured here over the report's range, with the
        // outcome returned through f. Overlap with the whole log need not mean overlap with that
        // range, so that case gets its own message.
        bericht.VorherNachher = report::MachVorherNachher(d, *doc.Vergleich(), bericht, f);
        if (f == report::bf_keineUeberlappung)
            Dateifehler(*vergleich + ": no overlap with the report's range of " + log + alsAusrichtung);
        if (f != report::bf_keiner)
            Dateifehler(*vergleich + ": " + report::FehlerText(f));
    }
    if (gpx) {
        // the shift as the KML export takes it: given, or proposed from the
        // first audio comment and waypoint or the first fixes
        std::vector<rtl::TDateTime> audio;
        // Only the start of the first audio comment is passed, for proposing the shift; a log
        // without audio passes an empty list.
        if (!doc.Audio().empty())
            audio.push_back(doc.Audio().front()->Anfang);
        try {
            bericht.Route = report::RouteAusGpx(*gpx, d, audio, bericht, verschiebung);
        } catch (const rtl::Exception &e) {
            Dateifehler(e.Message()); // it names the file
        } catch (const std::bad_alloc &) {
            // Out of memory is passed on for ToolMain to report, instead of becoming a message
            // about the GPX file through the std::exception handler below.
            throw;
        } catch (const std::exception &e) {
            Dateifehler(*gpx + ": " + e.what());
        }
    }

    // Made after everything is read and checked, and held until Report returns, past the export.
    const auto app = GuiOhneBildschirm();
    try {
        report::ExportiereBericht(doc, bericht, seiten, ziel);
    } catch (const std::bad_alloc &) {
        throw;
    } catch (const std::exception &e) {
        // Any other failure of the export becomes a file error that names OUT.
        Dateifehler(ziel + ": " + e.what());
    }
    return ExitOK;
}

} // namespace dztool
