// dozevuz-tool's plot command: the graph of a log as the viewer draws it,
// written as a PNG picture, an SVG or a PDF drawing without a display. It
// draws with the paint layer, so only a build with Qt has it.
#pragma once

#include "tool/toolausgabe.h"

#include <string>
#include <vector>

namespace dztool {

// plot LOG OUT [--size WxH] [--range FIRST:LAST] [--channels all|shown|LIST]
//      [--format png|svg|pdf]
// OUT "-" is standard output (SVG unless --format asks otherwise; a PNG or
// PDF is refused when standard output is a terminal).
int Plot(const std::vector<std::string> &args, TAusgabe &Aus, TAusgabe &Fehler);

} // namespace dztool
