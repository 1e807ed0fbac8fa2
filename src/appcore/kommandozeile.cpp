/*
 * Turns the argument list into a TKommandozeile in one pass. IstOption matches each option in its
 * short form, its long form and, for settime only, its long form with a value.
 */
#include "appcore/kommandozeile.h"

namespace {

// "-x" or "--word" (also "--word=value"); answers the value part in Value.
bool IstOption(const std::string &a, char Kurz, const std::string &Lang, std::string *Value,
               bool *HatWert)
{
    if (a.size() == 2 && a[0] == '-' && a[1] == Kurz)
        return true;
    const std::string lang = "--" + Lang;
    if (a == lang)
        return true;
    // Only callers that pass Value accept "--word=value". A "--see=x" therefore matches nothing
    // and, as it begins with '-', is ignored.
    if (Value && a.size() > lang.size() && a.compare(0, lang.size(), lang) == 0 && a[lang.size()] == '=') {
        *Value = a.substr(lang.size() + 1);
        *HatWert = true;
        return true;
    }
    return false;
}

} // namespace

TKommandozeile ParseKommandozeile(const std::vector<std::string> &Args,
                                  const std::function<bool(const std::string &)> &FileExists)
{
    TKommandozeile k;
    std::size_t i = 0;
    if (!Args.empty() && Args[0] == "SL")
        i = Args.size() >= 2 ? 2 : 1; // the language pair belongs to the language choice
    for (; i < Args.size(); ++i) {
        const std::string &a = Args[i];
        std::string wert;
        bool hatWert = false;
        if (IstOption(a, 'e', "see", nullptr, nullptr)) {
            k.See = true;
        } else if (IstOption(a, 't', "set", nullptr, nullptr)) {
            k.Set = true;
        } else if (IstOption(a, 's', "settime", &wert, &hatWert)) {
            k.SetTime = true;
            // A value given as "--settime=" counts as given even when empty, so no next argument
            // is taken. Otherwise the next argument is taken only when it is not empty and does
            // not begin with '-', and it is never tested as a file.
            if (!hatWert && i + 1 < Args.size() && !Args[i + 1].empty() && Args[i + 1][0] != '-') {
                wert = Args[++i];
            }
            k.SetTimePfad = wert;
        } else if (!a.empty() && a[0] != '-' && FileExists(a)) {
            // A later existing file replaces an earlier one.
            k.StartDatei = a;
        }
    }
    return k;
}
