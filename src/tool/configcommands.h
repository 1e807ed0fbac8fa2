// dozevuz-tool's commands on the meter's configuration: config writes a
// CONFIG.VOK as the configurator saves it, presets lists the preset store.
// Each takes the command's arguments (the command's name first), prints to
// Aus and answers the exit code; errors end it through TAbbruch.
#pragma once

#include "tool/toolausgabe.h"

#include <string>
#include <vector>

namespace dztool {

int Config(const std::vector<std::string> &args, TAusgabe &Aus, TAusgabe &Fehler);
int Presets(const std::vector<std::string> &args, TAusgabe &Aus, TAusgabe &Fehler);

} // namespace dztool
