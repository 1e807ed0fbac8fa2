// Presets: named sets of values for the settings of one configurator page,
// kept in one list for the whole run and stored one per line in the settings
// file "DOZevuz.ini".
#pragma once

#include "configurator/einstellungenu.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct TVoreinst {
    TEinstSeite Seite = esNix; // esNix: deleted (shown nowhere, not stored)
    std::array<std::int32_t, EinstCount> Werte {};
    std::string Name;
    std::int32_t ID1 = 0;
    std::int32_t ID2 = 0;
};

// All presets in order of insertion; entries are never removed.
extern std::vector<TVoreinst> Voreinst;

// True when setting s belongs to a preset of page p (every setting but eNix
// for esAll).
bool EinstellungAufSeite(TEinstellung s, TEinstSeite p);

// The line of v (without the line feed).
std::string VoreinstToString(const TVoreinst &v);
// The preset of a line. Raises rtl::EConvertError when ID1 or ID2 is missing
// or is no whole number, and when a setting's value starts like a number but
// is none.
TVoreinst StringToVoreinst(std::string_view s);
// Same name, page, ID1, ID2 and the same values of the settings on a's page.
bool VoreinstGleich(const TVoreinst &a, const TVoreinst &b);
// Appends v unless an equal entry (deleted ones included) is there already.
void VoreinstEinfuegen(const TVoreinst &v);
// Inserts the two factory presets (nT, then mG), named in the current language.
void GrundEinst();
// Inserts the preset of every line of the file when it exists. A line that
// StringToVoreinst refuses (empty, no ID1/ID2, a bad number) is skipped.
// Raises rtl::EFOpenError / rtl::EInOutError when the file exists but cannot
// be read; the lines before the failure stay inserted.
void VoreinstLaden(const std::string &FileName);
// Writes the store "DOZevuz.ini" in the settings folder (creating the folder)
// by atomic replacement: every preset not deleted, identical lines (ignoring
// letter case) once.
void StoreVoreinst();
// The text StoreVoreinst writes.
std::string VoreinstText();

// Start of the program, before any window: empties the list, inserts the
// factory presets and loads the first store found: "DOZevuz.ini" in the
// settings folder, else "DOZevuz.ini" in the current folder, else
// "VUVire.set" there. Never throws: when the store found cannot be read, the
// presets read so far stay and the error's text is returned (empty when all
// went well), for the caller to show or ignore.
std::string VoreinstStart();

// Index in Voreinst of the preset at position pos among the presets of page p
// (in list order); -1 when there is none.
int VoreinstIndex(TEinstSeite p, int pos);
// The names of the presets of page p, in list order.
std::vector<std::string> VoreinstNamen(TEinstSeite p);
