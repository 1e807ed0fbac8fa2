/*
 * Presets are turned into comma-text lines of key=value items and back, compared page by page, and
 * kept in TVoreinstSpeicher. VoreinstStart fills the store at program start from the factory
 * presets and the first store file found. The windows read it by page through VoreinstNamen and
 * VoreinstIndex, and change it with VoreinstEinfuegen and VoreinstLoeschen. StoreVoreinst writes
 * every preset that is not deleted back to the user's settings folder.
 */
#include "configurator/voreinstu.h"

#include "app/atomicfileu.h"
#include "app/translateu.h"
#include "app/userconfigu.h"
#include "rtl/casefold.h"
#include "rtl/commatext.h"
#include "rtl/errors.h"
#include "rtl/fileutils.h"
#include "rtl/strutils.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <optional>
#include <unordered_set>

namespace {

// A general-settings preset with ID1 0: the unit setting gets einheit, the listed settings fixed
// values, and every other value stays 0.
TVoreinst Werkseinstellung(std::int32_t id2, std::int32_t einheit, const char *suffix)
{
    TVoreinst v;
    v.Seite = esGereinstellungen;
    v.Name = TR(wWerkseinstellung) + suffix;
    v.ID1 = 0;
    v.ID2 = id2;
    v.Werte[eMesMagFlussd] = einheit;
    v.Werte[eErgLEDModus] = 0;
    v.Werte[eHochpass] = 3;
    v.Werte[eAPO] = 2;
    v.Werte[eErgHolster] = 1;
    v.Werte[eErgLogwann] = 1;
    v.Werte[egefmesgauslz281] = 2;
    return v;
}

} // namespace

bool EinstellungAufSeite(TEinstellung s, TEinstSeite p)
{
    if (p == esAll)
        return s != eNix;
    return EinstSeite(s) == p;
}

std::vector<std::pair<std::string, std::string>> VoreinstEintraege(const TVoreinst &v)
{
    std::vector<std::pair<std::string, std::string>> items;
    if (!v.Name.empty())
        items.emplace_back("NAME", v.Name);
    items.emplace_back("PAGE", std::string(EINSTSID[SeiteIdx(v.Seite)]));
    items.emplace_back("ID1", std::to_string(v.ID1));
    items.emplace_back("ID2", std::to_string(v.ID2));
    for (std::size_t i = 0; i < EinstCount; ++i) {
        const auto s = static_cast<TEinstellung>(i);
        if (!EinstellungAufSeite(s, v.Seite))
            continue;
        std::string key(EINSTEIG[s].ID);
        std::string wert = GetSubEinstID(s, v.Werte[s]);
        // A key already in the list keeps its position, and its value is replaced by the later
        // setting's value.
        const auto gleich = std::find_if(items.begin(), items.end(), [&](const auto &it) { return it.first == key; });
        if (gleich != items.end())
            gleich->second = std::move(wert);
        else
            items.emplace_back(std::move(key), std::move(wert));
    }
    return items;
}

std::string VoreinstToString(const TVoreinst &v)
{
    std::vector<std::string> items;
    for (const auto &[key, wert] : VoreinstEintraege(v))
        items.push_back(key + "=" + wert);
    return rtl::ListToCommaText(items);
}

TVoreinst StringToVoreinst(std::string_view s)
{
    TVoreinst v;
    std::optional<std::string> name, page, id1, id2;
    const std::vector<std::string> items = rtl::CommaTextToList(s);
    for (const std::string &item : items) {
        const auto eq = item.find('=');
        if (eq == std::string::npos)
            continue;
        const std::string_view key(item.data(), eq);
        const std::string_view value(item.data() + eq + 1, item.size() - eq - 1);
        // The first item of a key counts, as a lookup by name finds it first.
        for (auto &[k, ziel] : {std::pair{"NAME", &name}, {"PAGE", &page}, {"ID1", &id1}, {"ID2", &id2}})
            if (rtl::SameText(key, k)) {
                if (!*ziel)
                    *ziel = std::string(value);
                break;
            }
    }
    // A line without PAGE loads as esNix, which is a deleted entry: it is inserted but never shown
    // or stored.
    v.Seite = page ? GetSeiteFromID(*page) : esNix;
    v.Name = name ? *name : std::string();
    // A missing ID becomes an empty string, which StrToInt32 refuses with rtl::EConvertError.
    v.ID1 = StrToInt32(id1 ? *id1 : std::string());
    v.ID2 = StrToInt32(id2 ? *id2 : std::string());
    // A second pass sets every item whose key names a setting, on any page. Unlike NAME, PAGE and
    // the IDs, a later duplicate overwrites an earlier one.
    for (const std::string &item : items) {
        const auto eq = item.find('=');
        if (eq == std::string::npos)
            continue;
        const TEinstellung e = GetEinstFromID(std::string_view(item.data(), eq));
        if (e != eNix)
            v.Werte[e] = GetSubEinstFromID(e, std::string_view(item).substr(eq + 1));
    }
    return v;
}

bool VoreinstGleich(const TVoreinst &a, const TVoreinst &b)
{
    if (a.Name != b.Name || a.Seite != b.Seite || a.ID1 != b.ID1 || a.ID2 != b.ID2)
        return false;
    for (std::size_t i = 0; i < EinstCount; ++i) {
        const auto s = static_cast<TEinstellung>(i);
        // Values of settings off a's page are ignored, so presets differing only there count as
        // equal.
        if (EinstellungAufSeite(s, a.Seite) && a.Werte[s] != b.Werte[s])
            return false;
    }
    return true;
}

void TVoreinstSpeicher::VoreinstEinfuegen(const TVoreinst &v)
{
    for (const TVoreinst &w : FVoreinst)
        if (VoreinstGleich(w, v))
            return;
    FVoreinst.push_back(v);
}

// at() throws for a bad index. Indexes stay valid for the whole run because entries are never
// erased.
void TVoreinstSpeicher::VoreinstLoeschen(std::size_t i) { FVoreinst.at(i).Seite = esNix; }

void TVoreinstSpeicher::GrundEinst()
{
    // The factory presets go in first, so they head the general page's list and an equal line in a
    // loaded file adds nothing.
    VoreinstEinfuegen(Werkseinstellung(0, 0, " nT"));
    VoreinstEinfuegen(Werkseinstellung(1, 1, " mG"));
}

void TVoreinstSpeicher::VoreinstLaden(const std::string &FileName)
{
    if (!rtl::FileExists(FileName))
        return;
    std::ifstream in(FileName, std::ios::binary);
    if (!in) {
        // errno is saved before building the message, as later calls may change it.
        const int err = errno;
        throw rtl::EFOpenError("Unable to open file \"" + FileName + "\": " + std::strerror(err), err);
    }
    std::string line;
    while (std::getline(in, line)) {
        // The carriage return is stripped so that files with CRLF line ends parse like LF ones.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        try {
            VoreinstEinfuegen(StringToVoreinst(line));
        } catch (const rtl::EConvertError &) {
            // A hand-edited or damaged line: the rest of the store still loads.
        }
    }
    // Reaching the end of the file only sets eof/fail; bad() reports a real read error.
    if (in.bad())
        throw rtl::EInOutError("Cannot read file \"" + FileName + "\"");
}

std::string TVoreinstSpeicher::VoreinstText() const
{
    std::string text;
    std::unordered_set<std::string> gefaltet;
    for (const TVoreinst &v : FVoreinst) {
        if (v.Seite == esNix)
            continue;
        const std::string line = VoreinstToString(v);
        // The folded line is the key, so the first spelling met is the one kept.
        if (!gefaltet.insert(rtl::FoldCase(line)).second)
            continue; // equal to a line before it but for letter case
        text += line;
        text += '\n';
    }
    return text;
}

void TVoreinstSpeicher::StoreVoreinst() const
{
    const std::string text = VoreinstText();
    TAtomicFile f(UserConfigFile("DOZevuz.ini", true));
    f.Write(text);
    f.Commit();
}

std::string TVoreinstSpeicher::VoreinstStart()
{
    // Clearing first lets a repeated call start afresh, not on top of older entries.
    FVoreinst.clear();
    try {
        GrundEinst();
        const std::string eigene = UserConfigFile("DOZevuz.ini", false);
        if (rtl::FileExists(eigene))
            VoreinstLaden(eigene);
        else if (rtl::FileExists("DOZevuz.ini"))
            VoreinstLaden("DOZevuz.ini");
        else if (rtl::FileExists("VUVire.set"))
            VoreinstLaden("VUVire.set");
    } catch (const std::exception &e) {
        // The entries inserted before the failure stay in the store.
        return e.what();
    }
    return {};
}

int TVoreinstSpeicher::VoreinstIndex(TEinstSeite p, int pos) const
{
    if (pos < 0)
        return -1;
    int n = 0;
    // Only entries of page p are counted: with pages [A, B, A], position 1 of A gives index 2.
    for (std::size_t i = 0; i < FVoreinst.size(); ++i)
        if (FVoreinst[i].Seite == p) {
            if (n == pos)
                return static_cast<int>(i);
            ++n;
        }
    return -1;
}

std::vector<std::string> TVoreinstSpeicher::VoreinstNamen(TEinstSeite p) const
{
    std::vector<std::string> names;
    // This is the same order that VoreinstIndex counts in, so a name's position maps to its store
    // index.
    for (const TVoreinst &v : FVoreinst)
        if (v.Seite == p)
            names.push_back(v.Name);
    return names;
}
