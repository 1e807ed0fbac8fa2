#include "tool/toolcmd.h"

#include "app/atomicfileu.h"
#include "app/translateu.h"
#include "appcore/versionu.h"
#include "configurator/configvok.h"
#include "configurator/einstellungenu.h"
#include "configurator/quarodateu.h"
#include "configurator/voreinstu.h"
#include "logdata/hexescape.h"
#include "logdata/kanalu.h"
#include "logdata/logdocument.h"
#include "logdata/voklogreader.h"
#include "rtl/commatext.h"
#include "rtl/errors.h"
#include "rtl/fileutils.h"
#include "rtl/strutils.h"
#include "tool/toolformat.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <charconv>
#include <cstdint>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <new>
#include <optional>
#include <exception>
#include <string_view>
#include <system_error>
#include <thread>
#include <utility>

namespace dztool {

namespace {

constexpr const char *Programm = "dozevuz-tool";

// ---- usage texts ------------------------------------------------------------

constexpr const char *AllgemeineHilfe =
    "usage: dozevuz-tool [SL CODE] COMMAND [OPTIONS]\n"
    "\n"
    "commands:\n"
    "  info LOG        channels, rows, first and last time, value mode, visible range,\n"
    "                  title, comments, audio links and error rows of a log\n"
    "  stats LOG       per channel statistics of the visible range (or --all, --range)\n"
    "  resave LOG OUT  reads LOG and writes it back with the log writer\n"
    "  csv LOG OUT     a CSV table of the log for spreadsheets and data tools\n"
    "  config OUT      writes a CONFIG.VOK for the meter's card from a preset\n"
    "  presets         lists the presets of the preset store\n"
    "\n"
    "Every command takes --help and --version. SL and a language code as the first\n"
    "two arguments choose the language (de, en, fr, es).\n"
    "Exit status: 0 success, 1 a file is bad or cannot be written, 2 wrong usage.\n";

struct TBefehlInfo {
    std::string_view Name;
    const char *Hilfe;
};

constexpr TBefehlInfo Befehle[] = {
    {"info",
     "usage: dozevuz-tool info LOG [--json]\n"
     "Prints the log's channels (index, raw name, display name, unit letter, unit name),\n"
     "the number of rows, the first and last time, the value mode, the stored visible\n"
     "range, the title and the numbers of comments, audio links and error rows.\n"
     "  --json   the same as one JSON object\n"},
    {"stats",
     "usage: dozevuz-tool stats LOG [--all | --range FIRST:LAST] [--columns N] [--json]\n"
     "Prints per channel the statistics of a range of rows: count, minimum, maximum,\n"
     "mean, standard deviation, 95th percentile, edges per hour, peak mean and the\n"
     "edge criterion (kind and threshold).\n"
     "  (default)           the visible range stored in the log, as the viewer opens it\n"
     "  --all               every row\n"
     "  --range FIRST:LAST  rows FIRST to LAST, counted from 0, both included\n"
     "  --columns N         number of edge-mark columns (default 0: no marks)\n"
     "  --json              one JSON object, with the histogram bins\n"},
    {"resave",
     "usage: dozevuz-tool resave LOG OUT\n"
     "Reads LOG and writes it to OUT with the log writer (a normalised copy).\n"
     "OUT is replaced only when the whole copy was written.\n"},
    {"csv",
     "usage: dozevuz-tool csv LOG OUT [--sep CHAR] [--decimal CHAR]\n"
     "Writes a CSV table: a header, then per row the local time (ISO 8601 with\n"
     "milliseconds), one column per channel (an empty cell for an invalid sample) and\n"
     "the row's comment text.\n"
     "  --sep CHAR      field separator (default ','; \"tab\" for a tabulator)\n"
     "  --decimal CHAR  decimal mark of the values (default '.')\n"},
    {"config",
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
    {"presets",
     "usage: dozevuz-tool presets [--json]\n"
     "Lists the presets of the store (factory presets included), one per line: name,\n"
     "page and the values as setting id=choice id, separated by tabulators.\n"
     "  --json   the same as one JSON object\n"},
};

const TBefehlInfo *FindeBefehl(std::string_view name)
{
    for (const TBefehlInfo &b : Befehle)
        if (b.Name == name)
            return &b;
    return nullptr;
}

// ---- errors -------------------------------------------------------------------

// Ends a command with an exit code and a one-line message.
struct TAbbruch {
    int Code;
    std::string Text;
};

[[noreturn]] void Aufruffehler(const std::string &Text) { throw TAbbruch{ExitAufruf, Text}; }
[[noreturn]] void Dateifehler(const std::string &Text) { throw TAbbruch{ExitDatei, Text}; }

// A message on one line: line breaks become " | ", other control characters
// and bytes that are not UTF-8 are escaped, so a damaged file cannot put
// anything else on the terminal; a message that quotes a long line of a file
// is cut.
std::string EineZeile(std::string_view s)
{
    constexpr std::size_t MaxLaenge = 1000;
    std::string flach;
    bool umbruch = false;
    for (const char c : s) {
        if (c == '\r' || c == '\n') {
            umbruch = true;
            continue;
        }
        if (umbruch && !flach.empty())
            flach += " | ";
        umbruch = false;
        flach += c;
    }
    if (flach.size() > MaxLaenge) {
        std::size_t n = MaxLaenge;
        while (n > 0 && (static_cast<unsigned char>(flach[n]) & 0xC0) == 0x80)
            --n; // not inside a UTF-8 sequence
        flach.resize(n);
        flach += "...";
    }
    return MeldungText(flach);
}

// ---- command-line options --------------------------------------------------------

struct TOptionDef {
    std::string_view Name;
    bool MitWert;
};

struct TAufruf {
    std::vector<std::string> Positionen;
    std::vector<std::pair<std::string, std::string>> Optionen; // in order of the command line

    bool Hat(std::string_view name) const
    {
        return std::any_of(Optionen.begin(), Optionen.end(), [&](const auto &o) { return o.first == name; });
    }
    // The last value of an option.
    std::optional<std::string> Wert(std::string_view name) const
    {
        std::optional<std::string> w;
        for (const auto &o : Optionen)
            if (o.first == name)
                w = o.second;
        return w;
    }
};

TAufruf ParseOptionen(const std::vector<std::string> &args, std::size_t from, std::initializer_list<TOptionDef> defs)
{
    TAufruf a;
    bool nurPositionen = false;
    for (std::size_t i = from; i < args.size(); ++i) {
        const std::string &arg = args[i];
        if (nurPositionen || arg.size() < 2 || arg[0] != '-') {
            a.Positionen.push_back(arg);
            continue;
        }
        if (arg == "--") {
            nurPositionen = true;
            continue;
        }
        if (arg.rfind("--", 0) != 0)
            Aufruffehler("unknown option " + arg);
        const std::size_t gleich = arg.find('=');
        const std::string name = arg.substr(2, gleich == std::string::npos ? std::string::npos : gleich - 2);
        const auto def = std::find_if(defs.begin(), defs.end(), [&](const TOptionDef &s) { return s.Name == name; });
        if (def == defs.end())
            Aufruffehler("unknown option --" + name);
        std::string wert;
        if (def->MitWert) {
            if (gleich != std::string::npos)
                wert = arg.substr(gleich + 1);
            else if (i + 1 < args.size())
                wert = args[++i];
            else
                Aufruffehler("option --" + name + " needs a value");
        } else if (gleich != std::string::npos) {
            Aufruffehler("option --" + name + " takes no value");
        }
        a.Optionen.emplace_back(name, std::move(wert));
    }
    return a;
}

void Positionen(const TAufruf &a, std::size_t n)
{
    if (a.Positionen.size() < n)
        Aufruffehler("missing argument");
    if (a.Positionen.size() > n)
        Aufruffehler("unexpected argument " + a.Positionen[n]);
}

bool LeseGanzzahl(std::string_view s, std::int64_t &v)
{
    if (s.empty())
        return false;
    const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return ec == std::errc() && p == s.data() + s.size();
}

// ---- reading a log -------------------------------------------------------------

std::unique_ptr<TLogDocument> LeseLog(const std::string &Pfad)
{
    if (IstMehrpunktDatei(Pfad))
        Dateifehler(Pfad + ": a multipoint file, not a log");
    if (rtl::DirectoryExists(Pfad))
        Dateifehler(Pfad + ": is a directory");
    std::unique_ptr<TLogDocument> d;
    try {
        d = ReadVOKLog(Pfad, nullptr, {});
    } catch (const std::bad_alloc &) {
        Dateifehler(Pfad + ": out of memory");
    } catch (const std::exception &e) {
        Dateifehler(Pfad + ": " + e.what());
    }
    if (!d)
        Dateifehler(Pfad + ": " + TR(wungueltigedatei));
    if (d->Zeilen() == 0)
        Dateifehler(Pfad + ": the log has no rows");
    return d;
}

std::string Modus(const TLogDocument &d) { return d.WertModus == wm_peak ? "peak" : "rms"; }

int AnzahlKommentare(const TLogDocument &d)
{
    return static_cast<int>(std::count_if(d.Kommentare.begin(), d.Kommentare.end(), [&](const TDispKommentar &k) {
        return k.Position >= 0 && k.Position < d.Zeilen() && !k.Text.empty();
    }));
}

int AnzahlAudio(const TLogDocument &d)
{
    return static_cast<int>(std::count_if(d.AudioLinks.begin(), d.AudioLinks.end(),
                                          [](const TAudioLink &a) { return a.Zeile >= 0; }));
}

int AnzahlFehlerzeilen(const TLogDocument &d)
{
    return static_cast<int>(
        std::count_if(d.ZeilenTexte.begin(), d.ZeilenTexte.end(), [](const std::string &t) { return !t.empty(); }));
}

std::string Einheitbuchstabe(const TKanal &k) { return std::string(1, k.Einheit()); }

// ---- info ----------------------------------------------------------------------

int Info(const std::vector<std::string> &args, std::string &Aus)
{
    const TAufruf a = ParseOptionen(args, 1, {{"json", false}});
    Positionen(a, 1);
    const auto d = LeseLog(a.Positionen[0]);
    const std::size_t n = d->Kanaele.size();
    if (a.Hat("json")) {
        Aus += "{\"file\":" + JsonText(a.Positionen[0]) + ",\"channels\":[";
        for (std::size_t i = 0; i < n; ++i) {
            const TKanal &k = *d->Kanaele[i];
            Aus += i ? "," : "";
            Aus += "{\"index\":" + std::to_string(i) + ",\"raw_name\":" + JsonText(k.RawName()) +
                   ",\"name\":" + JsonText(k.Name()) + ",\"unit_letter\":" + JsonText(Einheitbuchstabe(k)) +
                   ",\"unit\":" + JsonText(k.EinheitName()) + "}";
        }
        Aus += "],\"rows\":" + std::to_string(d->Zeilen());
        Aus += ",\"first\":" + JsonText(IsoZeit(d->Zeiten.front()));
        Aus += ",\"last\":" + JsonText(IsoZeit(d->Zeiten.back()));
        Aus += ",\"mode\":" + JsonText(Modus(*d));
        Aus += ",\"range\":{\"first\":" + std::to_string(d->VonIdx) + ",\"last\":" + std::to_string(d->BisIdx) + "}";
        Aus += ",\"title\":" + JsonText(d->Ueberschrift);
        Aus += ",\"comments\":" + std::to_string(AnzahlKommentare(*d));
        Aus += ",\"audio_links\":" + std::to_string(AnzahlAudio(*d));
        Aus += ",\"error_rows\":" + std::to_string(AnzahlFehlerzeilen(*d));
        Aus += "}\n";
        return ExitOK;
    }
    Aus += "file: " + ZeilenText(a.Positionen[0]) + "\n";
    Aus += "channels: " + std::to_string(n) + "\n";
    for (std::size_t i = 0; i < n; ++i) {
        const TKanal &k = *d->Kanaele[i];
        Aus += "channel: " + std::to_string(i) + "\t" + ZeilenText(k.RawName()) + "\t" + ZeilenText(k.Name()) + "\t" +
               ZeilenText(Einheitbuchstabe(k)) + "\t" + ZeilenText(k.EinheitName()) + "\n";
    }
    Aus += "rows: " + std::to_string(d->Zeilen()) + "\n";
    Aus += "first: " + IsoZeit(d->Zeiten.front()) + "\n";
    Aus += "last: " + IsoZeit(d->Zeiten.back()) + "\n";
    Aus += "mode: " + Modus(*d) + "\n";
    Aus += "range: " + std::to_string(d->VonIdx) + ":" + std::to_string(d->BisIdx) + "\n";
    Aus += "title: " + ZeilenText(d->Ueberschrift) + "\n";
    Aus += "comments: " + std::to_string(AnzahlKommentare(*d)) + "\n";
    Aus += "audio_links: " + std::to_string(AnzahlAudio(*d)) + "\n";
    Aus += "error_rows: " + std::to_string(AnzahlFehlerzeilen(*d)) + "\n";
    return ExitOK;
}

// ---- stats ---------------------------------------------------------------------

// The kind's name; a kind the program does not know (a hand-edited "#C"
// line) by its number, as the log stores it.
std::string KriteriumName(TFlankenSchwellenArt a)
{
    switch (a) {
    case fs_absAnst: return "fs_absAnst";
    case fs_relAnst: return "fs_relAnst";
    case fs_steigung: return "fs_steigung";
    case fs_schwelle: return "fs_schwelle";
    }
    return std::to_string(static_cast<int>(a));
}

// The range of rows "FIRST:LAST".
std::pair<std::int32_t, std::int32_t> LeseBereich(const std::string &s)
{
    const std::size_t p = s.find(':');
    std::int64_t von = 0, bis = 0;
    if (p == std::string::npos || !LeseGanzzahl(std::string_view(s).substr(0, p), von) ||
        !LeseGanzzahl(std::string_view(s).substr(p + 1), bis))
        Aufruffehler("--range needs FIRST:LAST (row numbers from 0), not " + s);
    if (von < 0 || bis < von || bis > INT32_MAX)
        Aufruffehler("--range " + s + ": FIRST must be at least 0 and at most LAST");
    return {static_cast<std::int32_t>(von), static_cast<std::int32_t>(bis)};
}

int Stats(const std::vector<std::string> &args, std::string &Aus)
{
    const TAufruf a = ParseOptionen(args, 1, {{"all", false}, {"range", true}, {"columns", true}, {"json", false}});
    Positionen(a, 1);
    if (a.Hat("all") && a.Hat("range"))
        Aufruffehler("--all and --range exclude each other");
    std::int64_t spalten = 0;
    if (const auto c = a.Wert("columns"))
        if (!LeseGanzzahl(*c, spalten) || spalten < 0 || spalten > INT32_MAX)
            Aufruffehler("--columns needs a whole number of at least 0, not " + *c);
    std::optional<std::pair<std::int32_t, std::int32_t>> bereich;
    if (const auto r = a.Wert("range"))
        bereich = LeseBereich(*r);

    const auto d = LeseLog(a.Positionen[0]);
    const std::int32_t letzte = d->Zeilen() - 1;
    std::int32_t von = d->VonIdx, bis = d->BisIdx;
    if (a.Hat("all")) {
        von = 0;
        bis = letzte;
    } else if (bereich) {
        von = bereich->first;
        bis = bereich->second;
        if (bis > letzte)
            Dateifehler(a.Positionen[0] + ": --range " + std::to_string(von) + ":" + std::to_string(bis) +
                        " lies beyond the last row " + std::to_string(letzte));
    }

    // As the viewer asks for them: the mean time per sample of the range, the
    // columns at most the range's length.
    const double intervall = bis > von ? (d->Zeiten[std::size_t(bis)] - d->Zeiten[std::size_t(von)]) / (bis - von) : 0;
    const auto c = static_cast<std::int32_t>(std::min<std::int64_t>(spalten, bis - von));
    for (auto &k : d->Kanaele) {
        k->Intervall = intervall;
        k->Params.Von = von;
        k->Params.Bis = bis;
        k->Params.Spalten = c;
    }
    AlleStatistiken(d->Kanaele);

    const bool json = a.Hat("json");
    if (json) {
        Aus += "{\"file\":" + JsonText(a.Positionen[0]) + ",\"rows\":" + std::to_string(d->Zeilen()) +
               ",\"range\":{\"first\":" + std::to_string(von) + ",\"last\":" + std::to_string(bis) +
               "},\"columns\":" + std::to_string(c) + ",\"channels\":[";
    } else {
        Aus += "file: " + ZeilenText(a.Positionen[0]) + "\n";
        Aus += "rows: " + std::to_string(d->Zeilen()) + "\n";
        Aus += "range: " + std::to_string(von) + ":" + std::to_string(bis) + "\n";
        Aus += "columns: " + std::to_string(c) + "\n";
    }
    for (std::size_t i = 0; i < d->Kanaele.size(); ++i) {
        const TKanal &k = *d->Kanaele[i];
        const TKanalstats &s = k.Stats;
        const bool kriterium = s.StatParams.Schwelle >= 0;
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
                   ",\"peak_mean\":" + (s.FlankenHoehe < 0 ? std::string("null") : JsonZahl(s.FlankenHoehe));
            Aus += ",\"criterion\":";
            if (kriterium)
                Aus += "{\"kind\":" + JsonText(KriteriumName(s.StatParams.SchwellenArt)) +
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
            Aus += "peak_mean: " + (s.FlankenHoehe < 0 ? std::string("none") : ZahlText(s.FlankenHoehe)) + "\n";
            Aus += "criterion: " + (kriterium ? KriteriumName(s.StatParams.SchwellenArt) : std::string("none")) + "\n";
            Aus += "threshold: " + (kriterium ? ZahlText(s.StatParams.Schwelle) : std::string("none")) + "\n";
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
    return ExitOK;
}

// ---- resave --------------------------------------------------------------------

int Resave(const std::vector<std::string> &args)
{
    const TAufruf a = ParseOptionen(args, 1, {});
    Positionen(a, 2);
    const auto d = LeseLog(a.Positionen[0]);
    d->DateiName = a.Positionen[1];
    try {
        LogSpeichern(*d, {});
    } catch (const std::exception &e) {
        Dateifehler(a.Positionen[1] + ": " + e.what());
    }
    return ExitOK;
}

// ---- csv -----------------------------------------------------------------------

char LeseZeichen(const std::string &Option, const std::string &s)
{
    char c;
    if (s == "tab" || s == "\\t" || s == "\t")
        c = '\t';
    else if (s.size() == 1)
        c = s[0];
    else
        Aufruffehler("--" + Option + " needs one character, not \"" + s + "\"");
    if (c == '"' || c == '\r' || c == '\n' || (c >= '0' && c <= '9') || static_cast<unsigned char>(c) >= 0x80)
        Aufruffehler("--" + Option + " cannot be \"" + s + "\"");
    return c;
}

int Csv(const std::vector<std::string> &args)
{
    const TAufruf a = ParseOptionen(args, 1, {{"sep", true}, {"decimal", true}});
    Positionen(a, 2);
    const char sep = a.Wert("sep") ? LeseZeichen("sep", *a.Wert("sep")) : ',';
    const char dec = a.Wert("decimal") ? LeseZeichen("decimal", *a.Wert("decimal")) : '.';
    if (dec == '-' || dec == '+')
        Aufruffehler("--decimal cannot be \"" + std::string(1, dec) + "\"");
    if (sep == dec)
        Aufruffehler("the separator and the decimal mark must differ");

    const auto d = LeseLog(a.Positionen[0]);
    const std::string &ziel = a.Positionen[1];
    const std::size_t zeilen = d->Zeiten.size();

    // The comment text of every row that has one (several joined by line feeds).
    std::map<std::int32_t, std::string> kommentare;
    for (const TDispKommentar &k : d->Kommentare) {
        if (k.Position < 0 || k.Position >= d->Zeilen() || k.Text.empty())
            continue;
        auto [it, neu] = kommentare.try_emplace(k.Position);
        if (!neu)
            it->second += '\n';
        it->second += KommentarText(k.Text);
    }

    try {
        TAtomicFile f(ziel);
        std::string puffer;
        puffer.reserve(1 << 20);
        CsvFeldAnhaengen(puffer, "time", sep);
        for (const auto &k : d->Kanaele) {
            puffer += sep;
            std::string kopf = k->Name();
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
                if (k->GueltigFlags[r] == 0 && std::isfinite(v))
                    CsvFeldAnhaengen(puffer, FestText(v, dec), sep);
            }
            puffer += sep;
            if (naechster != kommentare.end() && naechster->first == static_cast<std::int32_t>(r)) {
                CsvFeldAnhaengen(puffer, naechster->second, sep);
                ++naechster;
            }
            puffer += "\r\n";
            if (puffer.size() >= (1 << 20) - 4096) {
                f.Write(puffer);
                puffer.clear();
            }
        }
        f.Write(puffer);
        f.Commit();
    } catch (const std::exception &e) {
        Dateifehler(ziel + ": " + e.what());
    }
    return ExitOK;
}

// ---- presets and config -----------------------------------------------------------

void LadeVoreinstellungen()
{
    const std::string fehler = VoreinstStart();
    if (!fehler.empty())
        Dateifehler("preset store: " + fehler);
}

std::string SeitenID(TEinstSeite p) { return std::string(EINSTSID[SeiteIdx(p)]); }

// The values of a preset as the store writes them: setting id and choice id,
// in the store's order (on the internal page one "eLogMitMax" item, holding
// the recording rate, as the store keeps it).
std::vector<std::pair<std::string, std::string>> VoreinstWerte(const TVoreinst &v)
{
    std::vector<std::pair<std::string, std::string>> werte;
    for (const std::string &item : rtl::CommaTextToList(VoreinstToString(v))) {
        const std::size_t p = item.find('=');
        const std::string key = item.substr(0, p);
        const std::string wert = p == std::string::npos ? std::string() : item.substr(p + 1);
        if (GetEinstFromID(key) != eNix)
            werte.emplace_back(key, wert);
    }
    return werte;
}

int Presets(const std::vector<std::string> &args, std::string &Aus)
{
    const TAufruf a = ParseOptionen(args, 1, {{"json", false}});
    Positionen(a, 0);
    LadeVoreinstellungen();
    const bool json = a.Hat("json");
    if (json)
        Aus += "{\"presets\":[";
    bool erster = true;
    for (const TVoreinst &v : Voreinst) {
        if (v.Seite == esNix || v.Seite == esAll)
            continue;
        const auto werte = VoreinstWerte(v);
        if (json) {
            Aus += erster ? "" : ",";
            Aus += "{\"name\":" + JsonText(v.Name) + ",\"page\":" + JsonText(SeitenID(v.Seite)) + ",\"values\":{";
            for (std::size_t i = 0; i < werte.size(); ++i)
                Aus += (i ? "," : "") + JsonText(werte[i].first) + ":" + JsonText(werte[i].second);
            Aus += "}}";
        } else {
            Aus += ZeilenText(v.Name) + "\t" + SeitenID(v.Seite);
            for (const auto &[key, wert] : werte)
                Aus += "\t" + ZeilenText(key) + "=" + ZeilenText(wert);
            Aus += "\n";
        }
        erster = false;
    }
    if (json)
        Aus += "]}\n";
    return ExitOK;
}

// The configurator's controls, one per setting: the value a control holds
// (-1 = nothing chosen). A preset's value becomes the choice with that value,
// or no choice when there is none; a number is limited to the field's range.
struct TSteuerwerte {
    std::array<std::int32_t, EinstCount> Wert;

    TSteuerwerte()
    {
        for (std::size_t s = 0; s < EinstCount; ++s)
            Wert[s] = EINSTEIG[s].Typ == etGanzzahl ? 0 : -1; // number fields start at 0
    }

    static bool HatWahl(TEinstellung s, std::int32_t v) { return SubEinstPosition(s, v) >= 0; }

    void Setze(TEinstellung s, std::int32_t v)
    {
        if (EINSTEIG[s].Typ == etGanzzahl)
            Wert[s] = std::clamp<std::int32_t>(v, -1, EINSTEIG[s].Maximum);
        else
            Wert[s] = HatWahl(s, v) ? v : -1;
    }

    void Voreinstellung(const TVoreinst &v)
    {
        for (std::size_t i = eMesMagFlussd; i < EinstCount; ++i) {
            const auto s = static_cast<TEinstellung>(i);
            if (EinstSeite(s) == v.Seite)
                Setze(s, v.Werte[s]);
        }
    }
};

// The value of "--set ID=CHOICE" for setting s: a choice id of s (the last
// one when several are equal), else a whole number that is a choice's value
// or lies within a number setting's range.
std::int32_t WahlWert(TEinstellung s, const std::string &wahl, const std::string &text)
{
    std::optional<std::int32_t> w;
    for (const TSubEinst &r : SUBEINST)
        if (r.Einst == s && r.ID == wahl)
            w = r.Wert;
    if (w)
        return *w;
    std::int64_t zahl = 0;
    if (LeseGanzzahl(wahl, zahl)) {
        if (EINSTEIG[s].Typ == etGanzzahl && zahl >= 0 && zahl <= EINSTEIG[s].Maximum)
            return static_cast<std::int32_t>(zahl);
        if (EINSTEIG[s].Typ == etAuswahl && zahl >= 0 && zahl <= INT32_MAX &&
            TSteuerwerte::HatWahl(s, static_cast<std::int32_t>(zahl)))
            return static_cast<std::int32_t>(zahl);
    }
    std::string erlaubt;
    if (EINSTEIG[s].Typ == etGanzzahl)
        erlaubt = "a whole number from 0 to " + std::to_string(EINSTEIG[s].Maximum);
    else
        for (const TSubEinst &r : SUBEINST)
            if (r.Einst == s)
                erlaubt += (erlaubt.empty() ? "" : ", ") + std::string(r.ID);
    Dateifehler("--set " + text + ": unknown choice \"" + wahl + "\" (choices: " + erlaubt + ")");
}

// The meter's clock holds whole seconds after 1980-01-01 00:00:00 up to
// 2116-02-07 06:28:15; 0 would mean "no time".
bool UhrKannHalten(TDateTimeValue t)
{
    try {
        return DateTimeToQuaro(t) != 0;
    } catch (const rtl::ERangeError &) {
        return false;
    }
}

int Config(const std::vector<std::string> &args)
{
    const TAufruf a = ParseOptionen(args, 1,
                                    {{"preset", true},
                                     {"set", true},
                                     {"internal", false},
                                     {"time", true},
                                     {"time-now", false},
                                     {"sync", false}});
    Positionen(a, 1);
    const std::string &ziel = a.Positionen[0];
    const bool intern = a.Hat("internal");
    if (a.Hat("time") && a.Hat("time-now"))
        Aufruffehler("--time and --time-now exclude each other");
    std::optional<TDateTimeValue> zeit;
    if (const auto t = a.Wert("time")) {
        rtl::TDateTime w = 0;
        if (!LeseZeitText(*t, w))
            Aufruffehler("--time needs \"YYYY-MM-DD HH:MM:SS\", not \"" + *t + "\"");
        zeit = w;
    }
    for (const auto &[name, wert] : a.Optionen)
        if (name == "set" && wert.find('=') == std::string::npos)
            Aufruffehler("--set needs ID=CHOICE, not \"" + wert + "\"");

    if (zeit && !UhrKannHalten(*zeit))
        Dateifehler("--time " + *a.Wert("time") +
                    ": the meter's clock holds 1980-01-01 00:00:01 to 2116-02-07 06:28:15 only");
    if (!zeit && !UhrKannHalten(JetztLokal()))
        Dateifehler("the computer's clock lies outside what the meter's clock holds "
                    "(1980-01-01 00:00:01 to 2116-02-07 06:28:15)");

    LadeVoreinstellungen();

    // The window's pages: the device settings, and the internal ones when
    // asked for; each opens with its first preset chosen.
    TSteuerwerte st;
    std::vector<TEinstSeite> seiten{esGereinstellungen};
    if (intern)
        seiten.push_back(esIntern);
    for (const TEinstSeite p : seiten) {
        const int idx = VoreinstIndex(p, 0);
        if (idx >= 0)
            st.Voreinstellung(Voreinst[std::size_t(idx)]);
    }

    if (const auto name = a.Wert("preset")) {
        const auto v = std::find_if(Voreinst.begin(), Voreinst.end(), [&](const TVoreinst &p) {
            return p.Name == *name && (p.Seite == esGereinstellungen || p.Seite == esIntern);
        });
        if (v == Voreinst.end())
            Dateifehler("--preset: no preset named \"" + *name + "\" (see: dozevuz-tool presets)");
        if (v->Seite == esIntern && !intern)
            Dateifehler("--preset: \"" + *name + "\" is a preset of the internal page; add --internal");
        st.Voreinstellung(*v);
    }

    for (const auto &[name, wert] : a.Optionen) {
        if (name != "set")
            continue;
        const std::size_t p = wert.find('=');
        const std::string id = wert.substr(0, p);
        const TEinstellung s = GetEinstFromID(id);
        if (s == eNix)
            Dateifehler("--set " + wert + ": unknown setting \"" + id + "\"");
        if (EinstSeite(s) == esIntern && !intern)
            Dateifehler("--set " + wert + ": \"" + id + "\" is a setting of the internal page; add --internal");
        st.Setze(s, WahlWert(s, wert.substr(p + 1), wert));
    }

    TConfigVOK c;
    c.Intern = intern;
    for (std::size_t i = eMesMagFlussd; i < EinstCount; ++i)
        if (st.Wert[i] >= 0)
            c.Werte[i] = st.Wert[i];
    c.ZeitSync = a.Hat("sync");
    c.ZeitVomPC = !zeit;
    if (zeit)
        c.Zeit = *zeit;
    try {
        c.SaveToFile(ziel);
    } catch (const std::exception &e) {
        Dateifehler(ziel + ": " + e.what());
    }
    return ExitOK;
}

// True when the arguments from `from` on ask for help or the version
// (before a "--").
bool Frage(const std::vector<std::string> &args, std::size_t from, std::string_view was)
{
    for (std::size_t i = from; i < args.size(); ++i) {
        if (args[i] == "--")
            return false;
        if (args[i] == was || (was == "--help" && args[i] == "-h"))
            return true;
    }
    return false;
}

} // namespace

void AlleStatistiken(std::vector<std::unique_ptr<TKanal>> &Kanaele, unsigned Threads)
{
    const std::size_t n = Kanaele.size();
    const std::size_t kerne = Threads ? Threads : std::max(1u, std::thread::hardware_concurrency());
    const std::size_t arbeiter = std::min(n, kerne);
    if (arbeiter <= 1) {
        for (auto &k : Kanaele)
            k->MakeStats();
        return;
    }
    std::atomic<std::size_t> naechster{0};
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
    threads.reserve(arbeiter - 1);
    try {
        for (std::size_t t = 1; t < arbeiter; ++t)
            threads.emplace_back(arbeit);
    } catch (const std::system_error &) {
        // No further thread: the ones running and this one do the rest.
    }
    arbeit();
    for (std::thread &t : threads)
        t.join();
    for (const std::exception_ptr &e : fehler)
        if (e)
            std::rethrow_exception(e);
}

void SystemSprache(std::string &Full, std::string &Short)
{
    std::string wert;
    for (const char *name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        wert = rtl::GetEnvironmentVariable(name);
        if (!wert.empty())
            break;
    }
    Full = wert.substr(0, wert.find_first_of(".@"));
    Short = Full.substr(0, Full.find_first_of("_-"));
}

int ToolMain(const std::vector<std::string> &Args, std::string &Aus, std::string &Fehler)
{
    std::vector<std::string> args = Args;
    if (!args.empty() && args[0] == "SL")
        args.erase(args.begin(), args.begin() + std::min<std::ptrdiff_t>(2, std::ptrdiff_t(args.size())));

    const TBefehlInfo *befehl = args.empty() ? nullptr : FindeBefehl(args[0]);
    const std::size_t ab = befehl ? 1 : 0;
    if (Frage(args, ab, "--help")) {
        Aus += befehl ? befehl->Hilfe : AllgemeineHilfe;
        return ExitOK;
    }
    if (Frage(args, ab, "--version")) {
        Aus += std::to_string(VERSION) + "\n";
        return ExitOK;
    }
    if (!befehl) {
        Fehler += std::string(Programm) + ": " +
                  (args.empty() ? std::string("missing command") : "unknown command " + EineZeile(args[0])) + "\n";
        Fehler += AllgemeineHilfe;
        return ExitAufruf;
    }

    try {
        try {
            if (befehl->Name == "info")
                return Info(args, Aus);
            if (befehl->Name == "stats")
                return Stats(args, Aus);
            if (befehl->Name == "resave")
                return Resave(args);
            if (befehl->Name == "csv")
                return Csv(args);
            if (befehl->Name == "config")
                return Config(args);
            return Presets(args, Aus);
        } catch (const std::bad_alloc &) {
            throw TAbbruch{ExitDatei, "out of memory"};
        } catch (const std::exception &e) {
            throw TAbbruch{ExitDatei, e.what()};
        }
    } catch (const TAbbruch &a) {
        Aus.clear();
        Fehler += std::string(Programm) + " " + std::string(befehl->Name) + ": " + EineZeile(a.Text) + "\n";
        if (a.Code == ExitAufruf)
            Fehler += befehl->Hilfe;
        return a.Code;
    }
}

} // namespace dztool
