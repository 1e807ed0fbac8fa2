// dozevuz-tool on multipoint files (".4PM", ".6PM"): mp prints the datasets
// as the multipoint window reads them, and csv writes their table. Both read
// through the window's reader; its messages end the command.
#pragma once

#include "tool/toolausgabe.h"

#include <string>
#include <vector>

namespace dztool {

// mp FILE [--json]: per dataset, in the window's order, the name, the unit
// letter and unit name, the number of points, the values at the points and
// the three colour limits.
int Mp(const std::vector<std::string> &args, TAusgabe &Aus, TAusgabe &Fehler);

// The table of a multipoint file for csv: a header of the datasets' names,
// then one row per point of the pattern with one value per dataset (fixed
// notation, Decimal as the decimal mark), fields separated by Sep, lines
// ending with CR LF. Written to Ziel ("-": standard output) only when the
// file was read.
void MehrpunktCsv(const std::string &Datei, const std::string &Ziel, char Sep, char Decimal, TAusgabe &Aus);

} // namespace dztool
