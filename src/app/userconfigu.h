// The per-user settings folder.
#pragma once

#include <string>

// Full path of the settings file Name: the folder named by DOZEVUZ_CONFIG_DIR
// when that is set and not empty, else "Library/Application Support/DOZevuz"
// below HOME. With CreateDir the folder and its missing parents are created
// first; failing that raises rtl::EInOutError
// "Cannot create settings directory: " + folder.
std::string UserConfigFile(const std::string &Name, bool CreateDir);
