// dozevuz-tool's plot command: the graph of a log as the viewer draws it,
// written as a PNG picture, an SVG or a PDF drawing without a display. It
// draws with the paint layer, so only a build with Qt has it.
#pragma once

#include "tool/toolausgabe.h"

#include <memory>
#include <string>
#include <vector>

class QGuiApplication;

namespace dztool {

// plot LOG OUT [--size WxH] [--range FIRST:LAST] [--channels all|shown|LIST]
//      [--format png|svg|pdf]
// OUT "-" is standard output (SVG unless --format asks otherwise; a PNG or
// PDF is refused when standard output is a terminal).
int Plot(const std::vector<std::string> &args, TAusgabe &Aus, TAusgabe &Fehler);

// Drawing text needs a GUI application: a new one on the offscreen platform
// (whatever the environment names, as the tool shows nothing), with only
// Qt's errors reaching standard error; none when there is one already.
std::unique_ptr<QGuiApplication> GuiOhneBildschirm();

} // namespace dztool
