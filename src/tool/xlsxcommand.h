// dozevuz-tool's xlsx command: the viewer's spreadsheet export without a
// window. The workbook is the one the export writes (xlsx/xlsxexport.h).
#pragma once

#include "tool/toolausgabe.h"

#include <string>
#include <vector>

namespace dztool {

// xlsx LOG OUT.xlsx [--range FIRST:LAST] [--channels all|shown|LIST]
// Every row and every channel unless the options narrow them. OUT "-" puts
// the workbook on standard output (never on a terminal). Takes the command's
// arguments (the command's name first) and answers the exit code; errors end
// it through TAbbruch.
int Xlsx(const std::vector<std::string> &args, TAusgabe &Aus, TAusgabe &Fehler);

} // namespace dztool
