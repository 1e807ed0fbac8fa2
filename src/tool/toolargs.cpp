/*
 * Parses a command's arguments into a TAufruf and makes the one-line messages that commands end
 * with. ParseOptionen splits the arguments into options, kept with their values in command-line
 * order, and positional arguments. Hat and Wert query the options, while Positionen and
 * MindestensEinePosition check the count. Aufruffehler and Dateifehler throw TAbbruch with exit 2
 * or 1, which ToolMain catches.
 */
#include "tool/toolargs.h"

#include "rtl/strutils.h"

#include <algorithm>
#include <charconv>
#include <system_error>

namespace dztool {

void Aufruffehler(const std::string &Text) { throw TAbbruch{ExitAufruf, Text}; }
void Dateifehler(const std::string &Text) { throw TAbbruch{ExitDatei, Text}; }

std::string EineZeile(std::string_view s)
{
    constexpr std::size_t MaxLaenge = 1000;
    std::string flach;
    bool umbruch = false;
    for (const char c : s) {
        // A run of CR and LF becomes one " | ", and only when text came before it and more
        // follows: "\na\r\n\nb\n" gives "a | b".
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
        // The cut steps back over UTF-8 continuation bytes (10xxxxxx) so it falls before a lead
        // byte; the limit counts bytes before escaping, so the result can grow longer.
        while (n > 0 && (static_cast<unsigned char>(flach[n]) & 0xC0) == 0x80)
            --n; // not inside a UTF-8 sequence
        flach.resize(n);
        flach += "...";
    }
    // Control characters and bytes that are no UTF-8 are escaped; a backslash
    // stays, so that a message the model has escaped already (a quoted line
    // of a damaged log) is not escaped twice.
    std::string sicher;
    std::size_t ab = 0;
    // The text is escaped piece by piece between backslashes, and each backslash is added as it
    // is.
    for (std::size_t i = flach.find('\\'); i != std::string::npos; i = flach.find('\\', ab)) {
        sicher += rtl::EscapeText(std::string_view(flach).substr(ab, i - ab));
        sicher += '\\';
        ab = i + 1;
    }
    sicher += rtl::EscapeText(std::string_view(flach).substr(ab));
    return sicher;
}

std::string Meldungszeile(std::string_view Befehl, std::string_view Text)
{
    return "dozevuz-tool " + std::string(Befehl) + ": " + EineZeile(Text) + "\n";
}

bool TAufruf::Hat(std::string_view name) const
{
    return std::any_of(Optionen.begin(), Optionen.end(), [&](const auto &o) { return o.first == name; });
}

std::optional<std::string> TAufruf::Wert(std::string_view name) const
{
    std::optional<std::string> w;
    // The last occurrence wins: "--size 10x10 --size 20x20" gives "20x20"; an option without a
    // value gives an empty string.
    for (const auto &o : Optionen)
        if (o.first == name)
            w = o.second;
    return w;
}

TAufruf ParseOptionen(const std::vector<std::string> &args, std::size_t from, std::initializer_list<TOptionDef> defs)
{
    TAufruf a;
    bool nurPositionen = false;
    for (std::size_t i = from; i < args.size(); ++i) {
        const std::string &arg = args[i];
        // A lone "-" is positional, so it can stand for standard output.
        if (nurPositionen || arg.size() < 2 || arg[0] != '-') {
            a.Positionen.push_back(arg);
            continue;
        }
        if (arg == "--") {
            nurPositionen = true;
            continue;
        }
        // A single dash makes no option: "-x" or "-5" is an unknown option.
        if (arg.rfind("--", 0) != 0)
            Aufruffehler("unknown option " + arg);
        const std::size_t gleich = arg.find('=');
        // The name runs up to '=' if there is one: "--size=20x20" gives "size" and "20x20", and
        // "--size=" gives an empty value.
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

void MindestensEinePosition(const TAufruf &a)
{
    if (a.Positionen.empty())
        Aufruffehler("missing argument");
}

bool LeseGanzzahl(std::string_view s, std::int64_t &v)
{
    if (s.empty())
        return false;
    // from_chars takes an optional '-' but no '+' and no blanks; a number beyond 64 bits sets an
    // error code and gives false, as does trailing text such as "12a".
    const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return ec == std::errc() && p == s.data() + s.size();
}

} // namespace dztool
