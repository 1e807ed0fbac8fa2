// Reads a workbook back with an independent reader: Python's openpyxl, run
// on tests/xlsx/xlsxlesen.py (DZ_XLSXLESEN), which prints the sheets, their
// cells, frozen panes, autofilters, column widths and charts.
#pragma once

#include "common/toolrun.h"

#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace dztest {

// A Python with openpyxl: the one on PATH, else the system's (a Python of
// its own on PATH often lacks the system's packages). Empty when there is
// none.
inline std::string PythonMitOpenpyxl(const std::filesystem::path &Dir)
{
    static const std::string gefunden = [&] {
        for (const std::string kandidat : {"python3", "/usr/bin/python3", "/opt/homebrew/bin/python3",
                                           "/usr/local/bin/python3"}) {
            const TLauf r = StarteProgramm("/usr/bin/env", Dir, {kandidat, "-c", "import openpyxl"}, {});
            if (r.Rc == 0)
                return kandidat;
        }
        return std::string();
    }();
    return gefunden;
}

inline constexpr const char *OhneOpenpyxl =
    "no Python with openpyxl to read the workbook back (Debian: python3-openpyxl; elsewhere: pip install openpyxl)";

struct TMappeGelesen {
    int Rc = -1;
    std::string Fehler;
    // "NAME KIND" per sheet, in order
    std::vector<std::string> Blaetter;
    // sheet -> cell -> "TYPE\tVALUE[\tFORMAT]"
    std::map<std::string, std::map<std::string, std::string>> Zellen;
    std::map<std::string, std::string> Fixiert, Filter;
    // sheet -> column -> width
    std::map<std::string, std::map<std::string, double>> Breiten;
    // the "chart" and "series" lines, without their key
    std::vector<std::string> Diagramm;
};

inline TMappeGelesen LiesMappe(const std::string &Python, const std::filesystem::path &Datei,
                               const std::filesystem::path &Dir)
{
    TMappeGelesen m;
    const TLauf r = StarteProgramm("/usr/bin/env", Dir, {Python, DZ_XLSXLESEN, Datei.string()}, {});
    m.Rc = r.Rc;
    m.Fehler = r.Err;
    std::istringstream in(r.Out);
    std::string blatt;
    for (std::string zeile; std::getline(in, zeile);) {
        const std::size_t t = zeile.find('\t');
        const std::string art = zeile.substr(0, t), rest = t == std::string::npos ? "" : zeile.substr(t + 1);
        const std::size_t t2 = rest.find('\t');
        const std::string erstes = rest.substr(0, t2), danach = t2 == std::string::npos ? "" : rest.substr(t2 + 1);
        if (art == "sheet") {
            blatt = erstes;
            m.Blaetter.push_back(erstes + " " + danach);
        } else if (art == "cell") {
            m.Zellen[blatt][erstes] = danach;
        } else if (art == "freeze") {
            m.Fixiert[blatt] = rest;
        } else if (art == "filter") {
            m.Filter[blatt] = rest;
        } else if (art == "width") {
            m.Breiten[blatt][erstes] = std::stod(danach);
        } else if (art == "chart" || art == "series") {
            m.Diagramm.push_back(art + "\t" + rest);
        }
    }
    return m;
}

} // namespace dztest
