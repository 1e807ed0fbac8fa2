// dozevuz-tool's commands on the meter's configuration: config writes a
// CONFIG.VOK as the configurator saves it, presets lists the preset store.
// Each takes the command's arguments (the command's name first), appends what
// it prints to Aus and answers the exit code; errors end it through TAbbruch.
#pragma once

#include <string>
#include <vector>

namespace dztool {

int Config(const std::vector<std::string> &args, std::string &Aus);
int Presets(const std::vector<std::string> &args, std::string &Aus);

} // namespace dztool
