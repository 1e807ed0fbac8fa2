// The command line of dozevuz-tool's commands: options and positional
// arguments, whole numbers, and the exit codes and errors that end a command.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace dztool {

// Exit codes.
inline constexpr int ExitOK = 0;
inline constexpr int ExitDatei = 1;   // a file is bad, missing or cannot be written
inline constexpr int ExitAufruf = 2;  // wrong usage

// Ends a command with an exit code and a one-line message.
struct TAbbruch {
    int Code;
    std::string Text;
};

[[noreturn]] void Aufruffehler(const std::string &Text);
[[noreturn]] void Dateifehler(const std::string &Text);

// A message on one line: line breaks become " | ", other control characters
// and bytes that are not UTF-8 are escaped, so a damaged file cannot put
// anything else on the terminal; a message that quotes a long line of a file
// is cut.
std::string EineZeile(std::string_view s);
// The line a command prints on standard error: "dozevuz-tool COMMAND: TEXT".
std::string Meldungszeile(std::string_view Befehl, std::string_view Text);

// An option a command knows: "--Name", with a value (the next argument or
// "--Name=value") or without.
struct TOptionDef {
    std::string_view Name;
    bool MitWert;
};

// The arguments of one command.
struct TAufruf {
    std::vector<std::string> Positionen;
    std::vector<std::pair<std::string, std::string>> Optionen; // in order of the command line

    bool Hat(std::string_view name) const;
    // The last value of an option.
    std::optional<std::string> Wert(std::string_view name) const;
};

// Reads args from index from on. After "--" every argument is positional; an
// argument of at least two characters that starts with '-' is an option,
// which must be one of defs (a usage error otherwise).
TAufruf ParseOptionen(const std::vector<std::string> &args, std::size_t from, std::initializer_list<TOptionDef> defs);
// A usage error unless there are exactly n positional arguments.
void Positionen(const TAufruf &a, std::size_t n);
// A usage error unless there is at least one.
void MindestensEinePosition(const TAufruf &a);
// A whole decimal number, the whole text (an optional '-', no blanks).
bool LeseGanzzahl(std::string_view s, std::int64_t &v);

} // namespace dztool
