// dozevuz-tool's kml command: the viewer's KML export without a window. The
// log's channels and comments along a GPX track, with the export dialog's
// choices as options; the document is the one the dialog writes.
#pragma once

#include "tool/toolausgabe.h"

#include <string>
#include <vector>

namespace dztool {

// kml LOG GPX OUT [--shift SECONDS|auto] [--step 10s|1s|0.1s]
//     [--value min|max|avg] [--scale METRES] [--channels all|shown]
// Takes the command's arguments (the command's name first), prints the time
// shift it used and answers the exit code; errors end it through TAbbruch.
// OUT "-" puts the document on standard output and the shift on standard
// error.
int Kml(const std::vector<std::string> &args, TAusgabe &Aus, TAusgabe &Fehler);

} // namespace dztool
