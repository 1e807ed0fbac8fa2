// dozevuz-tool's plot command: the graph of a log as the viewer draws it,
// written as a PNG picture, an SVG or a PDF drawing without a display. It
// draws with the paint layer, so only a build with Qt has it.
#pragma once

#include <string>
#include <vector>

namespace dztool {

// plot LOG OUT [--size WxH] [--range FIRST:LAST] [--channels all|shown|LIST]
int Plot(const std::vector<std::string> &args, std::string &Aus);

} // namespace dztool
