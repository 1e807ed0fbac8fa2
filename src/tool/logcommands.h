// dozevuz-tool's commands on a log: info, stats, resave and csv. Each takes
// the command's arguments (the command's name first), prints to Aus and
// answers the exit code; errors end it through TAbbruch. info and stats take
// several files (a folder for its logs) and go on past one that cannot be
// read.
#pragma once

#include "tool/toolausgabe.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class TKanal;
class TLogDocument;

namespace dztool {

// Reads a log as the viewer opens it. A multipoint file, a folder, a file
// that is not a log or a log without rows ends the command with a file error.
std::unique_ptr<TLogDocument> LeseLog(const std::string &Pfad);

int Info(const std::vector<std::string> &args, TAusgabe &Aus, TAusgabe &Fehler);
int Stats(const std::vector<std::string> &args, TAusgabe &Aus, TAusgabe &Fehler);
int Resave(const std::vector<std::string> &args, TAusgabe &Aus, TAusgabe &Fehler);
// csv LOG OUT, and csv MULTIPOINT OUT for a multipoint file; OUT "-" is
// standard output.
int Csv(const std::vector<std::string> &args, TAusgabe &Aus, TAusgabe &Fehler);

// info's block of one log: "key: value" lines starting with "file: Pfad",
// or one JSON object on one line.
void InfoBlock(const std::string &Pfad, const TLogDocument &d, bool Json, std::string &Aus);

// Runs Block for each file of Pfade in order, a folder standing for its logs
// (the files "*.txt" directly in it, in the order of their names), and
// prints each block whole as soon as it is made, the text blocks separated
// by an empty line. A file whose block ends with a file error (or a folder
// without logs) gets one line on Fehler naming it and the reason and is left
// out; the others are still done. Answers ExitDatei when any file failed.
int JedeDatei(std::string_view Befehl, const std::vector<std::string> &Pfade, bool Json, TAusgabe &Aus,
              TAusgabe &Fehler, const std::function<void(const std::string &Pfad, std::string &Block)> &Block);

// The range of rows "FIRST:LAST" of the --range option (row numbers from 0,
// both included); anything else ends the command with a usage error.
std::pair<std::int32_t, std::int32_t> LeseBereich(const std::string &s);

// The channels of the --channels option: "all", "shown" (those the viewer
// shows when it opens the log) or channel numbers from 0 separated by commas,
// as info prints them. A malformed list ends the command with a usage error,
// a number the log lacks with a file error naming Log.
std::vector<bool> LeseKanalWahl(const std::string &s, const std::string &Log, const TLogDocument &d);

// MakeStats of every channel. The channels share nothing (each computation
// keeps its work array per thread), so they are computed side by side on the
// computer's cores; the figures are the same as one after the other. Threads
// = 0: as many as there are cores.
void AlleStatistiken(std::vector<std::unique_ptr<TKanal>> &Kanaele, unsigned Threads = 0);

} // namespace dztool
