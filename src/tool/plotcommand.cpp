/*
 * Draws a log's graph for the plot command without a display. Plot first checks the options: the
 * format against OUT, the size, the range and --align. It then reads the log into a viewer
 * document, narrows it to the range and channels, and lays a comparison log over it. Only then
 * does it start an offscreen GUI application through GuiOhneBildschirm, because drawing text needs
 * one. The picture goes to a file through the viewer's export, or for "-" as bytes through TZiel
 * to standard output; every failure ends the command through Aufruffehler or Dateifehler.
 */
#include "tool/plotcommand.h"

#include "logdata/logdocument.h"
#include "tool/comparecommand.h"
#include "tool/logcommands.h"
#include "tool/toolargs.h"
#include "viewer/graphexport.h"
#include "viewer/viewerdoc.h"

#include <QGuiApplication>
#include <QHashSeed>

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <cstdio>
#include <cstdint>
#include <memory>
#include <string_view>

namespace dztool {

namespace {

// "WxH" within the export's limits.
std::pair<int, int> LeseGroesse(const std::string &s)
{
    // The first 'x' or 'X' splits the text: "1200x700" gives 1200 and 700, while "x700", "1200x"
    // or "1200" fail in the search or in LeseGanzzahl and are a usage error.
    const std::size_t p = s.find_first_of("xX");
    std::int64_t w = 0, h = 0;
    if (p == std::string::npos || !LeseGanzzahl(std::string_view(s).substr(0, p), w) ||
        !LeseGanzzahl(std::string_view(s).substr(p + 1), h))
        Aufruffehler("--size needs WIDTHxHEIGHT in pixels, not " + s);
    // The 64-bit values are clamped into int range before the check, so 5000000000 is not cut down
    // to some other int but stays out of range; any negative value becomes -1 and fails as well.
    if (!viewer::BildGroesseGueltig(int(std::clamp<std::int64_t>(w, -1, INT32_MAX)),
                                    int(std::clamp<std::int64_t>(h, -1, INT32_MAX))))
        Aufruffehler("--size " + s + ": the width must be " + std::to_string(viewer::MinBildSeite) + " to " +
                     std::to_string(viewer::MaxBildBreite) + ", the height " + std::to_string(viewer::MinBildSeite) +
                     " to " + std::to_string(viewer::MaxBildHoehe) + " pixels");
    return {int(w), int(h)};
}

// The format: OUT's extension, which --format must agree with; for standard
// output ("-") --format, SVG when it is not given.
viewer::TBildFormat LeseFormat(const std::optional<std::string> &Option, const std::string &Ziel)
{
    // The format --format names, found by extension as if the file were "graph.png" and so on; any
    // other word is a usage error before BildFormatFuer is asked.
    std::optional<viewer::TBildFormat> gewaehlt;
    if (Option) {
        if (*Option == "png" || *Option == "svg" || *Option == "pdf")
            gewaehlt = viewer::BildFormatFuer("graph." + *Option);
        if (!gewaehlt)
            Aufruffehler("--format needs png, svg or pdf, not " + *Option);
    }
    // Standard output has no extension to agree with: "-" with --format png gives PNG, and "-"
    // without --format gives SVG.
    if (IstStandardausgabe(Ziel))
        return gewaehlt.value_or(viewer::bf_svg);
    const std::optional<viewer::TBildFormat> endung = viewer::BildFormatFuer(Ziel);
    if (!endung)
        Aufruffehler(Ziel + ": OUT must end in .png, .svg or .pdf (or be - for standard output)");
    // For a file both must agree: "out.png --format svg" is a usage error, while "out.png" alone
    // or with --format png gives PNG.
    if (gewaehlt && *gewaehlt != *endung)
        Aufruffehler(Ziel + ": --format " + *Option + " differs from OUT's extension");
    return *endung;
}

// Qt's notes about its surroundings (no runtime folder, a missing font
// cache) are no message of the command; only its errors reach stderr.
void QtMeldung(QtMsgType Art, const QMessageLogContext &, const QString &Text)
{
    // Warnings, info and debug messages are dropped; critical and fatal ones go to stderr with the
    // tool's prefix.
    if (Art == QtCriticalMsg || Art == QtFatalMsg)
        std::fprintf(stderr, "dozevuz-tool: %s\n", Text.toLocal8Bit().constData());
}

} // namespace

std::unique_ptr<QGuiApplication> GuiOhneBildschirm()
{
    // An application that exists already is used as it is: the caller gets nullptr, owns nothing,
    // and the existing application keeps its setup.
    if (QCoreApplication::instance())
        return nullptr;
    qInstallMessageHandler(QtMeldung);
    // With SOURCE_DATE_EPOCH a document is made the same on every run: Qt's
    // hashes then iterate in one order (the PDF writer embeds its fonts in
    // the order of one), instead of a new random one per process.
    if (std::getenv("SOURCE_DATE_EPOCH"))
        QHashSeed::setDeterministicGlobalSeed();
    // argc and argv are static because the application refers to them for as long as it lives; the
    // arguments select the offscreen platform.
    static int argc = 3;
    static char name[] = "dozevuz-tool", opt[] = "-platform", plattform[] = "offscreen";
    static char *argv[] = {name, opt, plattform, nullptr};
    // Constructing the application can set the process's locale from the environment, which is why
    // LC_NUMERIC is reset only afterwards.
    auto app = std::make_unique<QGuiApplication>(argc, argv);
    // numbers are formatted by the program's own rules, never the C locale's
    std::setlocale(LC_NUMERIC, "C");
    return app;
}

int Plot(const std::vector<std::string> &args, TAusgabe &Aus, TAusgabe &)
{
    // Every option of plot takes a value; the positional arguments are LOG and OUT.
    const TAufruf a =
        ParseOptionen(args, 1,
                      {{"size", true}, {"range", true}, {"channels", true}, {"format", true}, {"compare", true},
                       {"align", true}});
    Positionen(a, 2);
    const std::string &log = a.Positionen[0], &ziel = a.Positionen[1];
    // The format and the terminal refusal come before the log is read, so "plot big.txt - --format
    // png" on a terminal fails at once.
    const viewer::TBildFormat format = LeseFormat(a.Wert("format"), ziel);
    if (format != viewer::bf_svg)
        KeinBinaerZumTerminal(ziel, format == viewer::bf_png ? "a PNG picture" : "a PDF document", Aus);
    const auto [w, h] = LeseGroesse(a.Wert("size").value_or("1200x700"));
    if (a.Hat("align") && !a.Hat("compare"))
        Aufruffehler("--align needs --compare");
    const TAusrichtung ausrichtung = LeseAusrichtung(a.Wert("align"));
    std::optional<std::pair<std::int32_t, std::int32_t>> bereich;
    if (const auto r = a.Wert("range")) {
        bereich = LeseBereich(*r);
        // FIRST equal to LAST, e.g. "--range 5:5", would leave a single row, which the graph
        // refuses.
        if (bereich->first == bereich->second)
            Aufruffehler("--range " + *r + ": the graph needs at least two rows (FIRST below LAST)");
    }

    viewer::TViewerDoc doc(LeseLog(log));
    // The last row is known only after reading: with 100 rows letzte is 99, and "--range 0:100" is
    // a file error, not a usage error.
    const std::int32_t letzte = doc.Log().Zeilen() - 1;
    if (bereich) {
        if (bereich->second > letzte)
            Dateifehler(log + ": --range " + std::to_string(bereich->first) + ":" + std::to_string(bereich->second) +
                        " lies beyond the last row " + std::to_string(letzte));
        doc.SetzeBereich(bereich->first, bereich->second);
    }
    // --channels defaults to "shown"; the first loop refuses a selected channel the viewer cannot
    // show, and the second passes the choice for the first MaxKanaele channels to the document.
    const std::vector<bool> zeigen = LeseKanalWahl(a.Wert("channels").value_or("shown"), log, doc.Log());
    // the viewer shows the first MaxKanaele channels only
    for (std::size_t k = MaxKanaele; k < zeigen.size(); ++k)
        if (zeigen[k])
            Dateifehler(log + ": channel " + std::to_string(k) + " cannot be shown (at most " +
                        std::to_string(MaxKanaele) + " channels)");
    for (std::size_t k = 0; k < zeigen.size() && k < MaxKanaele; ++k)
        doc.ZeigeKanal(int(k), zeigen[k]);
    // Each case but ve_ok ends the command, since Dateifehler never returns.
    if (const auto b = a.Wert("compare")) {
        switch (doc.Vergleiche(LeseLog(*b), ausrichtung)) {
        case viewer::TViewerDoc::ve_ok: break;
        case viewer::TViewerDoc::ve_keinKanal:
            Dateifehler(*b + ": no channel matches a channel of " + log + " by name and unit");
        case viewer::TViewerDoc::ve_keineUeberlappung:
            Dateifehler(*b + ": no overlap with " + log + " under the alignment " +
                        std::string(AusrichtungName(ausrichtung)));
        }
    }

    // The application is made after all reading and checking, so a bad option or file costs no Qt
    // start; app lives until Plot returns, past the drawing.
    const auto app = GuiOhneBildschirm();
    try {
        if (IstStandardausgabe(ziel)) {
            // For "-" the whole picture is drawn into memory and written in one piece; Commit then
            // writes the gathered bytes on to standard output.
            const QByteArray daten = viewer::GraphDaten(doc, format, w, h);
            TZiel z(ziel, Aus);
            z.Write(std::string_view(daten.constData(), std::size_t(daten.size())));
            z.Commit();
        } else {
            viewer::ExportiereGraph(doc, ziel, format, w, h);
        }
    } catch (const std::exception &e) {
        // An exception from drawing or writing becomes a file error that names OUT.
        Dateifehler(ziel + ": " + e.what());
    }
    return ExitOK;
}

} // namespace dztool
