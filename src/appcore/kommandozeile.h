// The program's command line.
//
//   -e, --see           open the viewer's file dialog at start
//   -t, --set           open the configurator at start
//   -s P, --settime=P   let the configurator write its file to P without a dialog
//   SL code             (as the first two arguments) force the language
//   FILE                an existing file: opened at start instead of showing the dialog
#pragma once

#include <functional>
#include <string>
#include <vector>

struct TKommandozeile {
    bool See = false;         // e / see
    bool Set = false;         // t / set
    bool SetTime = false;     // s / settime given
    std::string SetTimePfad;  // its value (may be empty)
    std::string StartDatei;   // the last argument that names an existing file, or ""
};

// Reads the arguments (without the program name). FileExists tells whether an
// argument names an existing file; the "SL" pair and option values are never
// taken as files. Unknown options are ignored.
TKommandozeile ParseKommandozeile(const std::vector<std::string> &Args,
                                  const std::function<bool(const std::string &)> &FileExists);
