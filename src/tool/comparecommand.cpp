/*
 * Runs the compare command: it reads the open log, optionally limits it to a row range, pairs it
 * with the second log under the chosen alignment and prints each paired channel's figures from
 * both logs over their common time. The output is either one JSON object or tab-separated key
 * lines. LeseAusrichtung and LeseVergleich are shared entry points that turn bad input into usage
 * or file errors, which end the command. A channel with no valid sample in the overlap prints null
 * or none instead of figures.
 */
#include "tool/comparecommand.h"

#include "logdata/kanalu.h"
#include "logdata/logdocument.h"
#include "tool/logcommands.h"
#include "tool/toolargs.h"
#include "tool/toolformat.h"

#include <cmath>
#include <string_view>

namespace dztool {

TAusrichtung LeseAusrichtung(const std::optional<std::string> &Wert)
{
    // An absent option means clock alignment. An unknown name is a usage error, so the return
    // below only ever sees a valid value.
    if (!Wert)
        return au_uhr;
    const std::optional<TAusrichtung> a = AusrichtungAusName(*Wert);
    if (!a)
        Aufruffehler("--align needs clock, start or clock-of-day, not " + *Wert);
    return *a;
}

std::unique_ptr<TVergleich> LeseVergleich(const std::string &Pfad, TAusrichtung A, const TLogDocument &O,
                                          const std::string &OName)
{
    // A log with no pairable channel is reported here as a file error, instead of giving an empty
    // comparison later.
    auto v = std::make_unique<TVergleich>(LeseLog(Pfad), A, O);
    if (v->Zuordnung().Leer())
        Dateifehler(Pfad + ": no channel matches a channel of " + OName + " by name and unit");
    return v;
}

namespace {

// Minimum, maximum and percentile are samples: written as the 32-bit values
// they are (as stats writes them).
float AlsFloat(double v) { return static_cast<float>(v); }

// A channel without a valid sample in the overlap has no figures: null / "none".
std::string JsonStats(const TKanalstats &s)
{
    const bool f = s.Anzahl > 0;
    // Each figure becomes the JSON literal null when the channel has no samples; count is printed
    // either way.
    const auto z = [&](std::string w) { return f ? w : std::string("null"); };
    return "{\"count\":" + std::to_string(s.Anzahl) + ",\"min\":" + z(JsonZahl(AlsFloat(s.MinWert))) +
           ",\"max\":" + z(JsonZahl(AlsFloat(s.MaxWert))) + ",\"mean\":" + z(JsonZahl(s.Mittelwert)) +
           ",\"p95\":" + z(JsonZahl(AlsFloat(s.Perzentil95))) + "}";
}

std::string Figur(const TKanalstats &s, double v, bool AlsMesswert)
{
    if (s.Anzahl == 0)
        return "none";
    // The mean is printed as the double it was computed as. Min, max and p95 are narrowed so they
    // print as the sample values they came from.
    return AlsMesswert ? ZahlText(AlsFloat(v)) : ZahlText(v);
}

// A figure of both logs on one line: the open log's, a tab, the compared one's.
std::string Paar(const std::string &a, const std::string &b) { return a + "\t" + b; }

// A NaN ratio prints as none.
std::string Verhaeltnis(double v) { return std::isnan(v) ? std::string("none") : ZahlText(v); }

} // namespace

int Compare(const std::vector<std::string> &args, TAusgabe &Aus, TAusgabe &)
{
    // Options are parsed from index 1, past the command name. align and range take values, json is
    // a flag, and the two positionals are the open log and the compared log.
    const TAufruf a = ParseOptionen(args, 1, {{"align", true}, {"range", true}, {"json", false}});
    Positionen(a, 2);
    const TAusrichtung ausrichtung = LeseAusrichtung(a.Wert("align"));
    std::optional<std::pair<std::int32_t, std::int32_t>> bereich;
    if (const auto r = a.Wert("range"))
        bereich = LeseBereich(*r);
    const std::string &pa = a.Positionen[0], &pb = a.Positionen[1];

    const auto O = LeseLog(pa);
    // Only the upper end is checked against the log here. For example, with 100 rows (last row
    // 99), --range 10:120 is refused.
    const std::int32_t letzte = O->Zeilen() - 1;
    std::int32_t von = 0, bis = letzte;
    if (bereich) {
        if (bereich->second > letzte)
            Dateifehler(pa + ": --range " + std::to_string(bereich->first) + ":" + std::to_string(bereich->second) +
                        " lies beyond the last row " + std::to_string(letzte));
        von = bereich->first;
        bis = bereich->second;
    }
    const auto V = LeseVergleich(pb, ausrichtung, *O, pa);
    // The comparison runs over rows von..bis of the open log. Without overlap in time there is
    // nothing to print, so that case is an error.
    const TVergleichsErgebnis e = Vergleiche(*O, von, bis, *V);
    if (!e.Ueberlappt())
        Dateifehler(pb + ": no overlap with " + (bereich ? "the rows asked for of " : std::string()) + pa +
                    " under the alignment " + std::string(AusrichtungName(ausrichtung)));

    const TLogDocument &L = V->Log();
    const TKanalZuordnung &z = V->Zuordnung();
    // The open log's channels without a partner have a negative Partner entry; the compared log's
    // unpaired channels come ready in OhnePartner.
    std::vector<std::int32_t> ohneO;
    for (std::size_t k = 0; k < z.Partner.size(); ++k)
        if (z.Partner[k] < 0)
            ohneO.push_back(std::int32_t(k));

    // The JSON is built whole and then written in one piece. Channels keep the order of e.Kanaele.
    if (a.Hat("json")) {
        std::string j = "{\"file\":" + JsonText(pa) + ",\"compared\":" + JsonText(pb) + ",\"align\":" +
                        JsonText(AusrichtungName(ausrichtung)) + ",\"shift_days\":" + JsonZahl(V->Versatz()) +
                        ",\"overlap\":{\"first\":" + JsonText(IsoZeit(e.ZeitVon)) + ",\"last\":" +
                        JsonText(IsoZeit(e.ZeitBis)) + "},\"rows\":{\"first\":" + std::to_string(e.OffenZeilen.Von) +
                        ",\"last\":" + std::to_string(e.OffenZeilen.Bis) +
                        "},\"compared_rows\":{\"first\":" + std::to_string(e.VerglichenZeilen.Von) +
                        ",\"last\":" + std::to_string(e.VerglichenZeilen.Bis) + "},\"channels\":[";
        for (std::size_t i = 0; i < e.Kanaele.size(); ++i) {
            const TKanalVergleich &c = e.Kanaele[i];
            const TKanal &k = *O->Kanaele[std::size_t(c.Offen)];
            // Writes a comma before every element except the first.
            j += i ? "," : "";
            j += "{\"index\":" + std::to_string(c.Offen) + ",\"compared_index\":" + std::to_string(c.Verglichen) +
                 ",\"name\":" + JsonText(k.Name()) + ",\"unit\":" + JsonText(k.EinheitName()) +
                 ",\"open\":" + JsonStats(c.OffenStats) + ",\"compared_stats\":" + JsonStats(c.VerglichenStats) +
                 ",\"ratio\":" + JsonZahl(c.Verhaeltnis) + "}";
        }
        // Lists a log's unpaired channels by index and name.
        const auto liste = [&](const TLogDocument &d, const std::vector<std::int32_t> &ks) {
            std::string s = "[";
            for (std::size_t i = 0; i < ks.size(); ++i)
                s += std::string(i ? "," : "") + "{\"index\":" + std::to_string(ks[i]) +
                     ",\"name\":" + JsonText(d.Kanaele[std::size_t(ks[i])]->Name()) + "}";
            return s + "]";
        };
        j += "],\"unmatched\":" + liste(*O, ohneO) + ",\"unmatched_compared\":" + liste(L, z.OhnePartner) + "}\n";
        Aus += j;
        return ExitOK;
    }
    // Text mode writes header lines, then the unmatched channels, then one block per paired
    // channel, each block opened by a blank line. Every figure line holds the open log's value, a
    // tab, and the compared log's value.
    std::string t;
    t += "file: " + ZeilenText(pa) + "\n";
    t += "compared: " + ZeilenText(pb) + "\n";
    t += "align: " + std::string(AusrichtungName(ausrichtung)) + "\n";
    t += "shift_days: " + ZahlText(V->Versatz()) + "\n";
    t += "overlap: " + IsoZeit(e.ZeitVon) + "\t" + IsoZeit(e.ZeitBis) + "\n";
    t += "rows: " + std::to_string(e.OffenZeilen.Von) + ":" + std::to_string(e.OffenZeilen.Bis) + "\n";
    t += "compared_rows: " + std::to_string(e.VerglichenZeilen.Von) + ":" + std::to_string(e.VerglichenZeilen.Bis) +
         "\n";
    for (const std::int32_t k : ohneO)
        t += "unmatched: " + std::to_string(k) + "\t" + ZeilenText(O->Kanaele[std::size_t(k)]->Name()) + "\n";
    for (const std::int32_t k : z.OhnePartner)
        t += "unmatched_compared: " + std::to_string(k) + "\t" + ZeilenText(L.Kanaele[std::size_t(k)]->Name()) +
             "\n";
    for (const TKanalVergleich &c : e.Kanaele) {
        const TKanal &k = *O->Kanaele[std::size_t(c.Offen)];
        const TKanalstats &s = c.OffenStats, &v = c.VerglichenStats;
        t += "\nchannel: " + std::to_string(c.Offen) + "\t" + std::to_string(c.Verglichen) + "\n";
        t += "name: " + ZeilenText(k.Name()) + "\n";
        // The unit is printed both as its one-character code and as its name.
        t += "unit: " + ZeilenText(std::string(1, k.Einheit())) + "\t" + ZeilenText(k.EinheitName()) + "\n";
        t += "count: " + Paar(std::to_string(s.Anzahl), std::to_string(v.Anzahl)) + "\n";
        t += "min: " + Paar(Figur(s, s.MinWert, true), Figur(v, v.MinWert, true)) + "\n";
        t += "max: " + Paar(Figur(s, s.MaxWert, true), Figur(v, v.MaxWert, true)) + "\n";
        t += "mean: " + Paar(Figur(s, s.Mittelwert, false), Figur(v, v.Mittelwert, false)) + "\n";
        t += "p95: " + Paar(Figur(s, s.Perzentil95, true), Figur(v, v.Perzentil95, true)) + "\n";
        t += "ratio: " + Verhaeltnis(c.Verhaeltnis) + "\n";
    }
    Aus += t;
    return ExitOK;
}

} // namespace dztool
