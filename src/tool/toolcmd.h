// dozevuz-tool, the program's batch face: check a log, its statistics, a
// normalised copy, a CSV for spreadsheets, a CONFIG.VOK from a preset, the
// preset list. Every figure and byte comes from the model code the windows
// use. This module knows the commands and their usage texts and runs one;
// the commands live in logcommands (logs) and configcommands (the meter's
// configuration), their command-line parsing in toolargs.
#pragma once

#include "tool/toolargs.h"
#include "tool/toolausgabe.h"

#include <string>
#include <vector>

namespace dztool {

// The system's language identifiers from the environment: the first set and
// non-empty of LC_ALL, LC_MESSAGES and LANG, without its encoding and
// modifier ("de_DE.UTF-8@euro" gives "de_DE"), and the language alone ("de").
void SystemSprache(std::string &Full, std::string &Short);

// The plot command draws with the paint layer, which a build without Qt
// lacks: the program hands it over before running a command when it has it;
// without it, plot ends with an error that says so.
// A command takes its arguments (its name first), prints to Aus (and, for
// one file among many that cannot be read, to Fehler) and answers the exit
// code; errors that end it go through TAbbruch.
using TBefehl = int (*)(const std::vector<std::string> &args, TAusgabe &Aus, TAusgabe &Fehler);
void SetzePlot(TBefehl Plot);
// The report command likewise.
void SetzeReport(TBefehl Report);

// Runs one command. Args are the command-line arguments without the program
// name; a leading "SL" and its code are skipped (the caller chose the
// language with them). Standard output goes to Aus, messages to Fehler;
// answers the exit code.
int ToolMain(const std::vector<std::string> &Args, TAusgabe &Aus, TAusgabe &Fehler);
// The same with everything kept in memory.
int ToolMain(const std::vector<std::string> &Args, std::string &Aus, std::string &Fehler);

} // namespace dztool
