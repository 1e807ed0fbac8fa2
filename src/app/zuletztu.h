// The list of recently opened files (File -> "Open recent") and the files
// dropped onto a window. The list lives in the settings folder as
// "zuletzt.txt": one full path a line, newest first, at most ZuletztMax.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

inline constexpr std::size_t ZuletztMax = 10;

// The list file in the settings folder (created with CreateDir).
std::string ZuletztDatei(bool CreateDir);

// The paths of a list file, in order; blank lines and lines beyond
// ZuletztMax are left out. A file that is missing or cannot be read gives an
// empty list: the list is a comfort and never stops the program.
std::vector<std::string> ZuletztLesen(const std::string &Datei);
// The list with Name in front: an earlier entry of the same name is removed,
// and the list keeps at most ZuletztMax entries. An empty name or one with a
// line break changes nothing.
std::vector<std::string> ZuletztMitNeu(std::vector<std::string> Liste, const std::string &Name);
// Writes the list by atomic replacement; raises the errors of TAtomicFile.
void ZuletztSchreiben(const std::string &Datei, const std::vector<std::string> &Liste);

// Puts Name at the front of the list in the settings folder. Answers false
// (and the old list stays) when it could not be written; never raises.
bool ZuletztMerken(const std::string &Name);
// Empties the list in the settings folder; false when that failed.
bool ZuletztLeeren();

// Files dropped onto a window, sorted for opening: every multipoint file
// (each gets a window of its own) and the first log, both in drop order.
// Names that name no existing file are left out.
struct TAbgelegteDateien {
    std::string Log; // empty: none
    std::vector<std::string> Mehrpunkt;
};
TAbgelegteDateien AbgelegteDateien(const std::vector<std::string> &Dateien);
