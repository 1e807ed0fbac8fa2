// dozevuz-tool's report command: the survey report of a log as a PDF file,
// the pages the viewer's report dialog saves. It draws with the paint layer,
// so only a build with Qt has it.
#pragma once

#include "tool/toolausgabe.h"

#include <string>
#include <vector>

namespace dztool {

// report LOG OUT.pdf [--range FIRST:LAST] [--channels all|shown|LIST]
//        [--gpx GPX [--shift SECONDS|auto]] [--title TEXT] [--site TEXT]...
//        [--paper a4|letter] [--landscape] [--details MINUTES] [--lang CODE]
int Report(const std::vector<std::string> &args, TAusgabe &Aus, TAusgabe &Fehler);

} // namespace dztool
