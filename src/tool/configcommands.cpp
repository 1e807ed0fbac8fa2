/*
 * Runs the config and presets commands on top of the configurator's preset store and configuration
 * model. Each loads the store first, and a store that fails to start is a file error. presets
 * lists every page-specific preset with its stored values. config checks all its options before it
 * loads the store, then builds a configuration as the configurator opens it, applies the named
 * preset, then each --set in command-line order, then the time choices, and saves the result as a
 * CONFIG.VOK file.
 */
#include "tool/configcommands.h"

#include "configurator/configvok.h"
#include "configurator/einstellungenu.h"
#include "configurator/konfiguration.h"
#include "configurator/quarodateu.h"
#include "configurator/voreinstu.h"
#include "rtl/errors.h"
#include "tool/toolargs.h"
#include "tool/toolformat.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>

namespace dztool {

namespace {

void LadeVoreinstellungen(TVoreinstSpeicher &Speicher)
{
    // VoreinstStart reports failure as a non-empty message; an empty one means success.
    const std::string fehler = Speicher.VoreinstStart();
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
    // Entries whose key names no known setting are left out.
    for (auto &[key, wert] : VoreinstEintraege(v))
        if (GetEinstFromID(key) != eNix)
            werte.emplace_back(std::move(key), std::move(wert));
    return werte;
}

// The value of "--set ID=CHOICE" for setting s: a choice id of s (the last
// one when several are equal), else a whole number that is a choice's value
// or lies within a number setting's range.
std::int32_t WahlWert(TEinstellung s, const std::string &wahl, const std::string &text)
{
    std::optional<std::int32_t> w;
    // The whole table is scanned without stopping, so a later entry with an equal id wins.
    for (const TSubEinst &r : SUBEINST)
        if (r.Einst == s && r.ID == wahl)
            w = r.Wert;
    if (w)
        return *w;
    // Otherwise the choice must be a number. A number setting takes any value from 0 to its
    // maximum; a choice setting takes only a value that one of its choices holds. For example,
    // with a maximum of 60, "61" falls through to the error.
    std::int64_t zahl = 0;
    if (LeseGanzzahl(wahl, zahl)) {
        if (EINSTEIG[s].Typ == etGanzzahl && zahl >= 0 && zahl <= EINSTEIG[s].Maximum)
            return static_cast<std::int32_t>(zahl);
        // Checking against INT32_MAX first keeps the cast from wrapping before the choice lookup.
        if (EINSTEIG[s].Typ == etAuswahl && zahl >= 0 && zahl <= INT32_MAX &&
            SubEinstPosition(s, static_cast<std::int32_t>(zahl)) >= 0)
            return static_cast<std::int32_t>(zahl);
    }
    // The error message gives the allowed range for a number setting, or every choice id of the
    // setting, separated by commas.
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
        // The time is unusable if the conversion raises ERangeError or if it gives 0.
        return DateTimeToQuaro(t) != 0;
    } catch (const rtl::ERangeError &) {
        return false;
    }
}

} // namespace

int Presets(const std::vector<std::string> &args, TAusgabe &Aus, TAusgabe &)
{
    const TAufruf a = ParseOptionen(args, 1, {{"json", false}});
    Positionen(a, 0);
    TVoreinstSpeicher speicher;
    LadeVoreinstellungen(speicher);
    const bool json = a.Hat("json");
    if (json)
        Aus += "{\"presets\":[";
    bool erster = true;
    for (const TVoreinst &v : speicher.Voreinst()) {
        // Presets with no page, or for all pages, are not listed. erster changes only for listed
        // presets, so the JSON commas stay correct.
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
            // Text form: the name and the page id, then one tab-separated key=value for each
            // stored value.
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

int Config(const std::vector<std::string> &args, TAusgabe &, TAusgabe &)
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
    // Only one time source may be given.
    if (a.Hat("time") && a.Hat("time-now"))
        Aufruffehler("--time and --time-now exclude each other");
    std::optional<TDateTimeValue> zeit;
    if (const auto t = a.Wert("time")) {
        rtl::TDateTime w = 0;
        if (!LeseZeitText(*t, w))
            Aufruffehler("--time needs \"YYYY-MM-DD HH:MM:SS\", not \"" + *t + "\"");
        zeit = w;
    }
    // Every --set is checked for '=' before the store is loaded.
    for (const auto &[name, wert] : a.Optionen)
        if (name == "set" && wert.find('=') == std::string::npos)
            Aufruffehler("--set needs ID=CHOICE, not \"" + wert + "\"");

    if (zeit && !UhrKannHalten(*zeit))
        Dateifehler("--time " + *a.Wert("time") +
                    ": the meter's clock holds 1980-01-01 00:00:01 to 2116-02-07 06:28:15 only");
    // Without --time, the file takes the computer's current time, so that time must fit the
    // meter's clock as well.
    if (!zeit && !UhrKannHalten(JetztLokal()))
        Dateifehler("the computer's clock lies outside what the meter's clock holds "
                    "(1980-01-01 00:00:01 to 2116-02-07 06:28:15)");

    TVoreinstSpeicher speicher;
    LadeVoreinstellungen(speicher);

    // As the configurator opens: the device settings page, and the internal
    // one when asked for, each with its first preset chosen.
    TKonfiguration k(speicher, intern, JetztLokal());

    if (const auto name = a.Wert("preset")) {
        const auto &liste = speicher.Voreinst();
        // Only presets of the device settings page or the internal page are eligible; the first
        // one with the name is used.
        const auto v = std::find_if(liste.begin(), liste.end(), [&](const TVoreinst &p) {
            return p.Name == *name && (p.Seite == esGereinstellungen || p.Seite == esIntern);
        });
        if (v == liste.end())
            Dateifehler("--preset: no preset named \"" + *name + "\" (see: dozevuz-tool presets)");
        if (v->Seite == esIntern && !intern)
            Dateifehler("--preset: \"" + *name + "\" is a preset of the internal page; add --internal");
        k.VoreinstAnwenden(*v);
    }

    // Settings are applied after the preset, in command-line order.
    for (const auto &[name, wert] : a.Optionen) {
        if (name != "set")
            continue;
        const std::size_t p = wert.find('=');
        // p cannot be npos here, because the check above refused any --set without '='. Only the
        // first '=' splits, so ID=A=B gives the choice "A=B".
        const std::string id = wert.substr(0, p);
        const TEinstellung s = GetEinstFromID(id);
        if (s == eNix)
            Dateifehler("--set " + wert + ": unknown setting \"" + id + "\"");
        if (EinstSeite(s) == esIntern && !intern)
            Dateifehler("--set " + wert + ": \"" + id + "\" is a setting of the internal page; add --internal");
        k.SetzeWert(s, WahlWert(s, wert.substr(p + 1), wert));
    }

    // The time flags are set last: the file takes the PC's time unless --time gave a time.
    k.SetzeZeitSync(a.Hat("sync"));
    k.SetzeZeitVomPC(!zeit);
    if (zeit)
        k.SetzeZeit(*zeit);
    try {
        // Any exception from building or saving the file becomes a file error that names the
        // target.
        k.ConfigVOK(JetztLokal()).SaveToFile(ziel);
    } catch (const std::exception &e) {
        Dateifehler(ziel + ": " + e.what());
    }
    return ExitOK;
}

} // namespace dztool
