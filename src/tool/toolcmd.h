// The commands of dozevuz-tool, the program's batch face: check a log, its
// statistics, a normalised copy, a CSV for spreadsheets, a CONFIG.VOK from a
// preset, the preset list. Every figure and byte comes from the model code
// the windows use; this module only parses the command line and prints.
#pragma once

#include <memory>
#include <string>
#include <vector>

class TKanal;

namespace dztool {

// Exit codes.
inline constexpr int ExitOK = 0;
inline constexpr int ExitDatei = 1;   // a file is bad, missing or cannot be written
inline constexpr int ExitAufruf = 2;  // wrong usage

// The system's language identifiers from the environment: the first set and
// non-empty of LC_ALL, LC_MESSAGES and LANG, without its encoding and
// modifier ("de_DE.UTF-8@euro" gives "de_DE"), and the language alone ("de").
void SystemSprache(std::string &Full, std::string &Short);

// Runs one command. Args are the command-line arguments without the program
// name; a leading "SL" and its code are skipped (the caller chose the
// language with them). Standard output goes to Aus, messages to Fehler;
// answers the exit code.
// MakeStats of every channel. The channels share nothing (each computation
// keeps its work array per thread), so they are computed side by side on the
// computer's cores; the figures are the same as one after the other. Threads
// = 0: as many as there are cores.
void AlleStatistiken(std::vector<std::unique_ptr<TKanal>> &Kanaele, unsigned Threads = 0);

int ToolMain(const std::vector<std::string> &Args, std::string &Aus, std::string &Fehler);

} // namespace dztool
