/*
 * Runs one command line of dozevuz-tool. ToolMain drops a leading "SL CODE" pair, looks the first
 * argument up in the Befehle table, and answers --help and --version itself. Otherwise it calls
 * the command's function with the two output streams. Every way a command can end, a TAbbruch or
 * another exception, becomes one line on the error stream and an exit code, and output not yet
 * written on is dropped. Plot and report go through function pointers set by SetzePlot and
 * SetzeReport; while these are empty, the two commands fail with exit 1.
 */
#include "tool/toolcmd.h"

#include "appcore/versionu.h"
#include "rtl/fileutils.h"
#include "rtl/strutils.h"
#include "tool/comparecommand.h"
#include "tool/configcommands.h"
#include "tool/kmlcommand.h"
#include "tool/logcommands.h"
#include "tool/mpcommand.h"
#include "tool/toolformat.h"
#include "tool/xlsxcommand.h"

#include <algorithm>
#include <cstddef>
#include <exception>
#include <new>
#include <string_view>

namespace dztool {

namespace {

// The prefix of messages that belong to no command.
constexpr const char *Programm = "dozevuz-tool";

// ---- commands and their usage texts ------------------------------------------------

constexpr const char *AllgemeineHilfe =
    "usage: dozevuz-tool [SL CODE] COMMAND [OPTIONS]\n"
    "\n"
    "commands:\n"
    "  info LOG...     channels, rows, first and last time, value mode, visible range,\n"
    "                  title, comments, audio links and error rows of logs\n"
    "  stats LOG...    per channel statistics of the visible range (or --all, --range)\n"
    "  resave LOG OUT  reads LOG and writes it back with the log writer\n"
    "  csv LOG OUT     a CSV table of the log (or of a multipoint file) for\n"
    "                  spreadsheets and data tools\n"
    "  xlsx LOG OUT    a spreadsheet workbook (.xlsx) of the log: data, statistics\n"
    "                  and a chart\n"
    "  kml LOG GPX OUT a KML map of the log's channels and comments along a GPX track\n"
    "  compare A B     the statistics of two logs side by side over the time both\n"
    "                  cover, per channel that both hold\n"
    "  plot LOG OUT    the graph of a log as the viewer draws it: PNG, SVG or PDF\n"
    "                  (not in a build without Qt)\n"
    "  report LOG OUT  the survey report of a log as a PDF document: cover, graph,\n"
    "                  statistics, before/after beside a second log, limit bands,\n"
    "                  time profile, comments, route\n"
    "                  (not in a build without Qt)\n"
    "  mp FILE         the datasets of a multipoint file (.4PM, .6PM)\n"
    "  config OUT      writes a CONFIG.VOK for the meter's card from a preset\n"
    "  presets         lists the presets of the preset store\n"
    "\n"
    "A folder as LOG of info and stats stands for the logs (*.txt) directly in it.\n"
    "OUT \"-\" of csv, xlsx, kml and plot is standard output.\n"
    "Every command takes --help and --version. SL and a language code as the first\n"
    "two arguments choose the language (de, en, fr, es).\n"
    "Exit status: 0 success, 1 a file is bad or cannot be written, 2 wrong usage.\n";

// Empty until SetzePlot sets it; while it is empty, the wrapper below reports a build without Qt.
TBefehl PlotBefehl = nullptr;
TBefehl ReportBefehl = nullptr;

// Takes plot's place in the table, so the table refers to no drawing code; the call is passed on
// with the same arguments.
int Plot(const std::vector<std::string> &args, TAusgabe &Aus, TAusgabe &Fehler)
{
    if (!PlotBefehl)
        throw TAbbruch{ExitDatei, "this dozevuz-tool was built without Qt and cannot draw; plot needs the full build"};
    return PlotBefehl(args, Aus, Fehler);
}

// The same for report, through ReportBefehl.
int Report(const std::vector<std::string> &args, TAusgabe &Aus, TAusgabe &Fehler)
{
    if (!ReportBefehl)
        throw TAbbruch{ExitDatei, "this dozevuz-tool was built without Qt and cannot draw; report needs the full build"};
    return ReportBefehl(args, Aus, Fehler);
}

// One row of the command table: the name typed on the command line, the function that runs it, and
// the text that --help and a usage error print.
struct TBefehlInfo {
    std::string_view Name;
    TBefehl Ausfuehren;
    const char *Hilfe;
};

// Each name appears once, so FindeBefehl's first match is the only one.
constexpr TBefehlInfo Befehle[] = {
    {"info", Info,
     "usage: dozevuz-tool info LOG... [--json]\n"
     "Prints the log's channels (index, raw name, display name, unit letter, unit name),\n"
     "the number of rows, the first and last time, the value mode, the stored visible\n"
     "range, the title and the numbers of comments, audio links and error rows; for a\n"
     "log whose reading stopped before the end of its file, \"stopped: line N: REASON\".\n"
     "Several logs give one block each, in the order given, separated by an empty\n"
     "line; a folder stands for the logs (*.txt) directly in it, sorted by name. A\n"
     "log that cannot be read gets one line on standard error, the others are still\n"
     "done, and the exit status is 1.\n"
     "  --json   one JSON object per log, one per line (JSON Lines)\n"},
    {"stats", Stats,
     "usage: dozevuz-tool stats LOG... [--all | --range FIRST:LAST] [--columns N] [--json]\n"
     "Prints per channel the statistics of a range of rows: count, minimum, maximum,\n"
     "mean, standard deviation, 95th percentile, edges per hour, peak mean and the\n"
     "edge criterion (kind and threshold). Several logs and folders as for info.\n"
     "  (default)           the visible range stored in the log, as the viewer opens it\n"
     "  --all               every row\n"
     "  --range FIRST:LAST  rows FIRST to LAST, counted from 0, both included\n"
     "  --columns N         number of edge-mark columns (default 0: no marks)\n"
     "  --json              one JSON object per log, one per line (JSON Lines),\n"
     "                      with the histogram bins\n"},
    {"resave", Resave,
     "usage: dozevuz-tool resave LOG OUT [--partial]\n"
     "Reads LOG and writes it to OUT with the log writer (a normalised copy).\n"
     "OUT is replaced only when the whole copy was written. A log whose reading\n"
     "stopped before the end of its file (info shows \"stopped:\") is not written.\n"
     "  --partial  write the rows read all the same\n"},
    {"csv", Csv,
     "usage: dozevuz-tool csv LOG OUT [--sep CHAR] [--decimal CHAR]\n"
     "Writes a CSV table: a header, then per row the local time (ISO 8601 with\n"
     "milliseconds), one column per channel (an empty cell for an invalid sample) and\n"
     "the row's comment text. Of a multipoint file (.4PM, .6PM): a header of the\n"
     "datasets' names, then one row per point with one value per dataset.\n"
     "OUT \"-\" is standard output.\n"
     "  --sep CHAR      field separator (default ','; \"tab\" for a tabulator)\n"
     "  --decimal CHAR  decimal mark of the values (default '.')\n"},
    {"xlsx", Xlsx,
     "usage: dozevuz-tool xlsx LOG OUT.xlsx [--range FIRST:LAST] [--channels all|shown|LIST]\n"
     "Writes a spreadsheet workbook as the viewer's spreadsheet export does: the sheet\n"
     "\"Data\" (the time as a date-time to the millisecond, one column per channel with\n"
     "an empty cell for an invalid sample, the row's comments; \"Data 2\", ... beyond\n"
     "1048575 rows), \"Statistics\" (the figures of stats for the range and the\n"
     "shares of the samples in the unit's limit bands) and \"Chart\" (the channels\n"
     "over time, from the first Data sheet). OUT is replaced only when the whole\n"
     "workbook was written; OUT \"-\" is standard output (not a terminal).\n"
     "  --range FIRST:LAST  rows FIRST to LAST, counted from 0 (default: every row)\n"
     "  --channels WHICH    all (default), shown (the channels the viewer shows when\n"
     "                      it opens the log) or channel numbers from 0 as info\n"
     "                      prints them, separated by commas (0,2); in the log's order\n"},
    {"kml", Kml,
     "usage: dozevuz-tool kml LOG GPX OUT [--shift SECONDS|auto] [--step 10s|1s|0.1s]\n"
     "                  [--value min|max|avg] [--scale METRES] [--channels all|shown]\n"
     "Writes a KML map as the viewer's KML export does: per channel a line along the\n"
     "GPX track, lifted by the channel's values, and a pin per comment. Prints the\n"
     "time shift it used (on standard error when OUT is \"-\", standard output).\n"
     "  --shift SECONDS  log clock minus GPS clock (default auto: proposed as the\n"
     "                   export dialog proposes it)\n"
     "  --step STEP      time step of the line's points: 10s, 1s or 0.1s (default)\n"
     "  --value KIND     value of each step: min, max (default) or avg\n"
     "  --scale METRES   height per unit of the channel: 0.0001 ... 10000 in powers of\n"
     "                   ten (default 1)\n"
     "  --channels WHICH all channels (default), or shown: the channels the viewer\n"
     "                   shows when it opens the log (the first one)\n"},
    {"compare", Compare,
     "usage: dozevuz-tool compare A B [--align clock|start|clock-of-day] [--range FIRST:LAST]\n"
     "                  [--json]\n"
     "Compares log B with log A: the channels of B are paired with those of A by\n"
     "name and unit; per pair it prints count, minimum, maximum, mean and 95th\n"
     "percentile of A and of B (tab-separated, A first) over the time both logs cover,\n"
     "and the ratio of the means (B's mean over A's). Channels without a partner are\n"
     "listed as unmatched (A's) and unmatched_compared (B's).\n"
     "  --align HOW         how B's times lie on A's: clock (default: both on their\n"
     "                      own times), start (B's first row at A's first row) or\n"
     "                      clock-of-day (B's clock times on A's date)\n"
     "  --range FIRST:LAST  rows of A, counted from 0 (default: every row)\n"
     "  --json              the same as one JSON object\n"
     "Logs without overlap, or without a pair of channels, are an error (exit 1).\n"},
    {"plot", Plot,
     "usage: dozevuz-tool plot LOG OUT [--size WxH] [--range FIRST:LAST]\n"
     "                  [--channels all|shown|LIST] [--format png|svg|pdf]\n"
     "                  [--compare B [--align clock|start|clock-of-day]]\n"
     "Draws the graph of the log as the viewer draws it for a copy (2-pixel curves)\n"
     "and writes it to OUT; OUT's extension chooses the format: .png (a picture),\n"
     ".svg or .pdf (drawings: curves as paths, text as text; one pixel is 1/96 inch).\n"
     "OUT \"-\" is standard output, SVG unless --format says otherwise; a PNG or PDF\n"
     "is not written to a terminal.\n"
     "Needs no display. A dozevuz-tool built without Qt has no plot.\n"
     "  --size WxH          width and height in pixels (default 1200x700; width\n"
     "                      and height 16 to 8000)\n"
     "  --range FIRST:LAST  rows FIRST to LAST, counted from 0 (default: the visible\n"
     "                      range stored in the log, as the viewer opens it)\n"
     "  --channels WHICH    all, shown (default: the channels the viewer shows when it\n"
     "                      opens the log) or channel numbers from 0 as info prints\n"
     "                      them, separated by commas (0,2)\n"
     "  --format FORMAT     png, svg or pdf: for OUT \"-\" (default svg); for a file\n"
     "                      it must agree with the extension\n"
     "  --compare B         draws log B over the same axes: the channels of B paired\n"
     "                      with the drawn ones (same name and unit) as dashed curves\n"
     "                      in their colours, as the viewer compares two logs\n"
     "  --align HOW         how B's times lie on the log's (see compare; default clock)\n"},
    {"report", Report,
     "usage: dozevuz-tool report LOG OUT.pdf [--range FIRST:LAST] [--channels all|shown|LIST]\n"
     "                  [--gpx GPX [--shift SECONDS|auto]] [--title TEXT] [--site TEXT]...\n"
     "                  [--paper a4|letter] [--landscape] [--details MINUTES] [--lang CODE]\n"
     "                  [--compare B [--align clock|start|clock-of-day]]\n"
     "Writes the survey report of the log as a PDF document, the pages the viewer's\n"
     "report dialog saves: the cover, the overview graph, the statistics of stats for\n"
     "the range as the viewer's panels write them, with --compare a before/after page,\n"
     "the shares of the samples in the unit's limit bands, the time profile (ranges\n"
     "over 2 hours: by the hour up to 48 hours, else by the day), the comments and\n"
     "audio comments, and with --gpx the route. OUT is replaced only when the whole\n"
     "report was written. With SOURCE_DATE_EPOCH set the report is dated by it and\n"
     "the file is the same on every run.\n"
     "  --range FIRST:LAST  rows FIRST to LAST, counted from 0 (default: the visible\n"
     "                      range stored in the log, as the viewer opens it)\n"
     "  --channels WHICH    all, shown (default) or channel numbers from 0 (0,2)\n"
     "  --gpx GPX           a GPX track of the walk: adds the route page\n"
     "  --shift SECONDS     log clock minus GPS clock (default auto, as kml)\n"
     "  --title TEXT        the title (default: the log's title, else its file name)\n"
     "  --site TEXT         a line of the client and site on the cover (repeatable)\n"
     "  --paper PAPER       a4 (default) or letter\n"
     "  --landscape         pages in landscape\n"
     "  --details MINUTES   a detail graph per comment, MINUTES either side\n"
     "  --lang CODE         the report's language: de, en, fr or es (default: the\n"
     "                      program's language)\n"
     "  --compare B         adds the before/after page: per channel of the report\n"
     "                      paired with one of log B (same name and unit) the\n"
     "                      figures of compare for the range (count, minimum,\n"
     "                      maximum, mean, 95th percentile of both, the ratio of\n"
     "                      the means) and a graph of both, B dashed\n"
     "  --align HOW         how B's times lie on the log's (see compare; default clock)\n"
     "A B that is no log, shares no channel with the report or no time with its\n"
     "range is an error (exit 1).\n"},
    {"config", Config,
     "usage: dozevuz-tool config OUT [--preset NAME] [--set ID=CHOICE]... [--internal]\n"
     "                  [--time \"YYYY-MM-DD HH:MM:SS\" | --time-now] [--sync]\n"
     "Writes the meter's configuration file as the configurator saves it: the first\n"
     "preset of each page, then the named preset, then every --set.\n"
     "  --preset NAME     a preset of the store (see the presets command)\n"
     "  --set ID=CHOICE   a setting by its id and a choice id or number\n"
     "  --internal        write the settings of the internal page too\n"
     "  --time T          the meter's clock, local time (at most 2116-02-07 06:28:15)\n"
     "  --time-now        the computer's clock at the moment of writing (default)\n"
     "  --sync            the meter takes its time from the card\n"},
    {"mp", Mp,
     "usage: dozevuz-tool mp FILE [--json]\n"
     "Prints the datasets of a multipoint file (.4PM, .6PM) as the multipoint window\n"
     "reads them, in its order: per dataset the name, the unit letter and unit name,\n"
     "the number of points, the values at the points and the three colour limits.\n"
     "  --json   the same as one JSON object\n"},
    {"presets", Presets,
     "usage: dozevuz-tool presets [--json]\n"
     "Lists the presets of the store (factory presets included), one per line: name,\n"
     "page and the values as setting id=choice id, separated by tabulators.\n"
     "  --json   the same as one JSON object\n"},
};

const TBefehlInfo *FindeBefehl(std::string_view name)
{
    // A linear search over the twelve entries; a name not in the table gives nullptr.
    for (const TBefehlInfo &b : Befehle)
        if (b.Name == name)
            return &b;
    return nullptr;
}

// True when the arguments from `from` on ask for help or the version
// (before a "--").
bool Frage(const std::vector<std::string> &args, std::size_t from, std::string_view was)
{
    for (std::size_t i = from; i < args.size(); ++i) {
        // After "--" the arguments are positional: in "info -- --help", "--help" is a log name,
        // not a request for help.
        if (args[i] == "--")
            return false;
        // "-h" is a short form of --help only; --version has none.
        if (args[i] == was || (was == "--help" && args[i] == "-h"))
            return true;
    }
    return false;
}

} // namespace

// Setting these replaces the wrappers' error about a build without Qt with the real command.
void SetzePlot(TBefehl Plot) { PlotBefehl = Plot; }
void SetzeReport(TBefehl Report) { ReportBefehl = Report; }

void SystemSprache(std::string &Full, std::string &Short)
{
    std::string wert;
    // The first of these that is set and not empty wins.
    for (const char *name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        wert = rtl::GetEnvironmentVariable(name);
        if (!wert.empty())
            break;
    }
    // The encoding and the modifier are cut off: "de_DE.UTF-8@euro" gives Full "de_DE" and Short
    // "de"; with none of the variables set, both are empty.
    Full = wert.substr(0, wert.find_first_of(".@"));
    Short = Full.substr(0, Full.find_first_of("_-"));
}

int ToolMain(const std::vector<std::string> &Args, TAusgabe &Aus, TAusgabe &Fehler)
{
    std::vector<std::string> args = Args;
    // "SL de info a.txt" becomes "info a.txt"; "SL" alone or "SL de" alone leaves nothing, which
    // is then a missing command.
    if (!args.empty() && args[0] == "SL")
        args.erase(args.begin(), args.begin() + std::min<std::ptrdiff_t>(2, std::ptrdiff_t(args.size())));

    const TBefehlInfo *befehl = args.empty() ? nullptr : FindeBefehl(args[0]);
    // Help and version are looked for after a known command's name, otherwise from the first
    // argument on, so "dozevuz-tool --help" and "dozevuz-tool foo --help" both print the general
    // help.
    const std::size_t ab = befehl ? 1 : 0;
    int rc = ExitOK;
    try {
        try {
            // --help is checked before --version, so with both given the help is printed.
            if (Frage(args, ab, "--help")) {
                Aus += befehl ? befehl->Hilfe : AllgemeineHilfe;
            } else if (Frage(args, ab, "--version")) {
                Aus += std::to_string(VERSION) + "\n";
            } else if (!befehl) {
                // The unknown name goes through EineZeile so it stays on one line with its control
                // characters escaped; the general usage follows and the exit status is 2.
                Fehler += std::string(Programm) + ": " +
                          (args.empty() ? std::string("missing command") : "unknown command " + EineZeile(args[0])) +
                          "\n";
                Fehler += AllgemeineHilfe;
                rc = ExitAufruf;
            } else {
                // The command's own return value becomes the exit status.
                rc = befehl->Ausfuehren(args, Aus, Fehler);
            }
            // The last gathered output is written on inside the try, so a failure to write
            // standard output is reported like any other error, with exit 1.
            Aus.Weiter();
        } catch (const std::bad_alloc &) {
            // Out of memory and any other std::exception become a TAbbruch with exit 1, so the
            // handler below reports them the same way; a TAbbruch is no std::exception and passes
            // through this level unchanged.
            throw TAbbruch{ExitDatei, "out of memory"};
        } catch (const std::exception &e) {
            throw TAbbruch{ExitDatei, e.what()};
        }
    } catch (const TAbbruch &a) {
        // What was not written on yet is not printed: a failed command leaves
        // no half of its output behind.
        Aus.Verwerfen();
        // A known command puts its name before the message through Meldungszeile, e.g.
        // "dozevuz-tool csv: missing argument"; without one only the program's name is used:
        // "dozevuz-tool: unknown command x".
        Fehler += befehl ? Meldungszeile(befehl->Name, a.Text) : std::string(Programm) + ": " + EineZeile(a.Text) + "\n";
        // A usage error of a known command is followed by that command's help text.
        if (a.Code == ExitAufruf && befehl)
            Fehler += befehl->Hilfe;
        rc = a.Code;
    }
    try {
        // The messages are written on only after the output has been written or dropped.
        Fehler.Weiter();
    } catch (const TAbbruch &) {
        // standard error cannot be written: nothing more can be said
    }
    return rc;
}

int ToolMain(const std::vector<std::string> &Args, std::string &Aus, std::string &Fehler)
{
    // Streams without a FILE keep everything in memory, and their Text is appended to the caller's
    // strings; a failed command leaves Aus's part empty, since Verwerfen dropped its whole buffer.
    TAusgabe aus, fehler;
    const int rc = ToolMain(Args, aus, fehler);
    Aus += aus.Text();
    Fehler += fehler.Text();
    return rc;
}

} // namespace dztool
