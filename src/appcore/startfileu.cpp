#include "appcore/startfileu.h"

#include <utility>

namespace {
std::string GStartFile;
}

void SetStartFile(const std::string &FileName) { GStartFile = FileName; }

// std::exchange hands out the name and leaves "", so a second call answers "".
std::string TakeStartFile() { return std::exchange(GStartFile, std::string()); }
