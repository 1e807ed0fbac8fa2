// dozevuz-tool's commands on a log: info, stats, resave and csv. Each takes
// the command's arguments (the command's name first), appends what it prints
// to Aus and answers the exit code; errors end it through TAbbruch.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class TKanal;
class TLogDocument;

namespace dztool {

// Reads a log as the viewer opens it. A multipoint file, a folder, a file
// that is not a log or a log without rows ends the command with a file error.
std::unique_ptr<TLogDocument> LeseLog(const std::string &Pfad);

int Info(const std::vector<std::string> &args, std::string &Aus);
int Stats(const std::vector<std::string> &args, std::string &Aus);
int Resave(const std::vector<std::string> &args, std::string &Aus);
int Csv(const std::vector<std::string> &args, std::string &Aus);

// The range of rows "FIRST:LAST" of the --range option (row numbers from 0,
// both included); anything else ends the command with a usage error.
std::pair<std::int32_t, std::int32_t> LeseBereich(const std::string &s);

// MakeStats of every channel. The channels share nothing (each computation
// keeps its work array per thread), so they are computed side by side on the
// computer's cores; the figures are the same as one after the other. Threads
// = 0: as many as there are cores.
void AlleStatistiken(std::vector<std::unique_ptr<TKanal>> &Kanaele, unsigned Threads = 0);

} // namespace dztool
