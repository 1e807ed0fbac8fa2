// dozevuz-tool's compare command: the figures of two logs side by side, per
// channel that both hold, over the time they both cover; and the reading of
// the second log that plot --compare shares with it.
#pragma once

#include "logdata/vergleich.h"
#include "tool/toolausgabe.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace dztool {

// compare A B [--align clock|start|clock-of-day] [--range FIRST:LAST] [--json]
int Compare(const std::vector<std::string> &args, TAusgabe &Aus, TAusgabe &Fehler);

// The alignment of an --align option's value (clock when not given); anything
// else ends the command with a usage error.
TAusrichtung LeseAusrichtung(const std::optional<std::string> &Wert);

// Reads the log at Pfad (as LeseLog) as the second log of a comparison with
// the open log O (named OName in messages). A file that is no log, and a log
// of which no channel pairs with one of O's (by name and unit), end the
// command with a file error.
std::unique_ptr<TVergleich> LeseVergleich(const std::string &Pfad, TAusrichtung A, const TLogDocument &O,
                                          const std::string &OName);

} // namespace dztool
