// Presets: named sets of values for the settings of one configurator page,
// kept in one store object for the whole run and written one per line to the
// settings file "DOZevuz.ini".
#pragma once

#include "configurator/einstellungenu.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct TVoreinst {
    TEinstSeite Seite = esNix; // esNix: deleted (shown nowhere, not stored)
    std::array<std::int32_t, EinstCount> Werte {};
    std::string Name;
    std::int32_t ID1 = 0;
    std::int32_t ID2 = 0;
};

// True when setting s belongs to a preset of page p (every setting but eNix
// for esAll).
bool EinstellungAufSeite(TEinstellung s, TEinstSeite p);

// The key=value items of v's line, in the order of the line: NAME (when the
// name is not empty), PAGE, ID1, ID2, then one per setting of v's page with
// the setting's id and the choice id of its value. Two settings share the id
// "eLogMitMax": the later one's item takes the earlier one's place.
std::vector<std::pair<std::string, std::string>> VoreinstEintraege(const TVoreinst &v);
// The line of v (without the line feed): its items as comma text.
std::string VoreinstToString(const TVoreinst &v);
// The preset of a line. Raises rtl::EConvertError when ID1 or ID2 is missing
// or is no whole number, and when a setting's value starts like a number but
// is none.
TVoreinst StringToVoreinst(std::string_view s);
// Same name, page, ID1, ID2 and the same values of the settings on a's page.
bool VoreinstGleich(const TVoreinst &a, const TVoreinst &b);

// The preset store: every preset in order of insertion. Entries are never
// removed; deleting one sets its page to esNix.
class TVoreinstSpeicher {
public:
    const std::vector<TVoreinst> &Voreinst() const { return FVoreinst; }

    // Appends v unless an equal entry (deleted ones included) is there already.
    void VoreinstEinfuegen(const TVoreinst &v);
    // Marks the preset at index i of Voreinst() as deleted.
    void VoreinstLoeschen(std::size_t i);
    // Inserts the two factory presets (nT, then mG), named in the current language.
    void GrundEinst();
    // Inserts the preset of every line of the file when it exists. A line that
    // StringToVoreinst refuses (empty, no ID1/ID2, a bad number) is skipped.
    // Raises rtl::EFOpenError / rtl::EInOutError when the file exists but
    // cannot be read; the lines before the failure stay inserted.
    void VoreinstLaden(const std::string &FileName);
    // The text StoreVoreinst writes: the line of every preset not deleted,
    // each followed by a line feed; lines that differ only in letter case
    // (Unicode case folding, in every script) once.
    std::string VoreinstText() const;
    // Writes VoreinstText to "DOZevuz.ini" in the settings folder (creating
    // the folder) by atomic replacement.
    void StoreVoreinst() const;

    // Start of the program, before any window: empties the store, inserts the
    // factory presets and loads the first store file found: "DOZevuz.ini" in
    // the settings folder, else "DOZevuz.ini" in the current folder, else
    // "VUVire.set" there. Never throws: when the file found cannot be read,
    // the presets read so far stay and the error's text is returned (empty
    // when all went well), for the caller to show or ignore.
    std::string VoreinstStart();

    // Index in Voreinst() of the preset at position pos among the presets of
    // page p (in list order); -1 when there is none.
    int VoreinstIndex(TEinstSeite p, int pos) const;
    // The names of the presets of page p, in list order.
    std::vector<std::string> VoreinstNamen(TEinstSeite p) const;

private:
    std::vector<TVoreinst> FVoreinst;
};
