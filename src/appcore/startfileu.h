// The file named on the command line (or handed over by the system at start):
// taken once by the first open; every later open shows the dialog.
#pragma once

#include <string>

void SetStartFile(const std::string &FileName);
// The pending start file, or "" when there is none; empties it.
std::string TakeStartFile();
