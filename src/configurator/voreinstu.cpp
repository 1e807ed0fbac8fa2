#include "configurator/voreinstu.h"

#include "app/atomicfileu.h"
#include "app/translateu.h"
#include "app/userconfigu.h"
#include "rtl/errors.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <optional>
#include <sys/stat.h>

std::vector<TVoreinst> Voreinst;

namespace {

bool IstTrenner(char c) { return static_cast<unsigned char>(c) <= ' ' || c == ','; }

bool GleichOhneGross(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z')
            x = static_cast<char>(x - 'a' + 'A');
        if (y >= 'a' && y <= 'z')
            y = static_cast<char>(y - 'a' + 'A');
        if (x != y)
            return false;
    }
    return true;
}

// One item of a line: bare, or in double quotes with inner quotes doubled when
// it holds a blank, a control character, a comma or a double quote.
std::string ItemText(std::string_view item)
{
    bool quote = false;
    for (char c : item)
        if (IstTrenner(c) || c == '"')
            quote = true;
    if (!quote)
        return std::string(item);
    std::string out = "\"";
    for (char c : item) {
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
    return out;
}

// The items of a line: split at commas and at blanks outside double quotes.
std::vector<std::string> LineItems(std::string_view s)
{
    std::vector<std::string> items;
    std::size_t i = 0;
    const std::size_t n = s.size();
    auto skipBlanks = [&] {
        while (i < n && static_cast<unsigned char>(s[i]) <= ' ')
            ++i;
    };
    skipBlanks();
    while (i < n) {
        std::string item;
        if (s[i] == '"') {
            ++i;
            while (i < n) {
                if (s[i] == '"') {
                    if (i + 1 < n && s[i + 1] == '"') {
                        item += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                item += s[i++];
            }
        }
        while (i < n && !IstTrenner(s[i]))
            item += s[i++];
        items.push_back(std::move(item));
        skipBlanks();
        if (i < n && s[i] == ',') {
            ++i;
            skipBlanks();
        }
    }
    return items;
}

bool DateiDa(const std::string &name)
{
    struct stat st {};
    return ::stat(name.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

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

std::string VoreinstToString(const TVoreinst &v)
{
    // key, whole item text
    std::vector<std::pair<std::string, std::string>> items;
    if (!v.Name.empty())
        items.emplace_back("NAME", "NAME=" + v.Name);
    items.emplace_back("PAGE", "PAGE=" + std::string(EINSTSID[SeiteIdx(v.Seite)]));
    items.emplace_back("ID1", "ID1=" + std::to_string(v.ID1));
    items.emplace_back("ID2", "ID2=" + std::to_string(v.ID2));
    for (std::size_t i = 0; i < EinstCount; ++i) {
        const auto s = static_cast<TEinstellung>(i);
        if (!EinstellungAufSeite(s, v.Seite))
            continue;
        const std::string key(EINSTEIG[s].ID);
        std::string item = key + "=" + GetSubEinstID(s, v.Werte[s]);
        // Two settings share an id: the later one's item takes the earlier one's place.
        bool replaced = false;
        for (auto &[k, text] : items)
            if (k == key) {
                text = item;
                replaced = true;
                break;
            }
        if (!replaced)
            items.emplace_back(key, std::move(item));
    }
    std::string line;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0)
            line += ',';
        line += ItemText(items[i].second);
    }
    return line;
}

TVoreinst StringToVoreinst(std::string_view s)
{
    TVoreinst v;
    std::optional<std::string> name, page, id1, id2;
    const std::vector<std::string> items = LineItems(s);
    for (const std::string &item : items) {
        const auto eq = item.find('=');
        if (eq == std::string::npos)
            continue;
        const std::string_view key(item.data(), eq);
        const std::string_view value(item.data() + eq + 1, item.size() - eq - 1);
        // The first item of a key counts, as a lookup by name finds it first.
        if (GleichOhneGross(key, "NAME")) {
            if (!name)
                name = std::string(value);
        } else if (GleichOhneGross(key, "PAGE")) {
            if (!page)
                page = std::string(value);
        } else if (GleichOhneGross(key, "ID1")) {
            if (!id1)
                id1 = std::string(value);
        } else if (GleichOhneGross(key, "ID2")) {
            if (!id2)
                id2 = std::string(value);
        }
    }
    v.Seite = page ? GetSeiteFromID(*page) : esNix;
    v.Name = name ? *name : std::string();
    v.ID1 = StrToInt32(id1 ? *id1 : std::string());
    v.ID2 = StrToInt32(id2 ? *id2 : std::string());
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
        if (EinstellungAufSeite(s, a.Seite) && a.Werte[s] != b.Werte[s])
            return false;
    }
    return true;
}

void VoreinstEinfuegen(const TVoreinst &v)
{
    for (const TVoreinst &w : Voreinst)
        if (VoreinstGleich(w, v))
            return;
    Voreinst.push_back(v);
}

void GrundEinst()
{
    VoreinstEinfuegen(Werkseinstellung(0, 0, " nT"));
    VoreinstEinfuegen(Werkseinstellung(1, 1, " mG"));
}

void VoreinstLaden(const std::string &FileName)
{
    if (!DateiDa(FileName))
        return;
    std::ifstream in(FileName, std::ios::binary);
    if (!in) {
        const int err = errno;
        throw rtl::EFOpenError("Unable to open file \"" + FileName + "\": " + std::strerror(err), err);
    }
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        try {
            VoreinstEinfuegen(StringToVoreinst(line));
        } catch (const rtl::EConvertError &) {
            // A hand-edited or damaged line: the rest of the store still loads.
        }
    }
    if (in.bad())
        throw rtl::EInOutError("Cannot read file \"" + FileName + "\"");
}

std::string VoreinstText()
{
    std::vector<std::string> lines;
    for (const TVoreinst &v : Voreinst) {
        if (v.Seite == esNix)
            continue;
        std::string line = VoreinstToString(v);
        bool doppelt = false;
        for (const std::string &l : lines)
            if (GleichOhneGross(l, line)) {
                doppelt = true;
                break;
            }
        if (!doppelt)
            lines.push_back(std::move(line));
    }
    std::string text;
    for (const std::string &l : lines) {
        text += l;
        text += '\n';
    }
    return text;
}

void StoreVoreinst()
{
    const std::string text = VoreinstText();
    TAtomicFile f(UserConfigFile("DOZevuz.ini", true));
    f.Write(text);
    f.Commit();
}

std::string VoreinstStart()
{
    Voreinst.clear();
    try {
        GrundEinst();
        const std::string eigene = UserConfigFile("DOZevuz.ini", false);
        if (DateiDa(eigene))
            VoreinstLaden(eigene);
        else if (DateiDa("DOZevuz.ini"))
            VoreinstLaden("DOZevuz.ini");
        else if (DateiDa("VUVire.set"))
            VoreinstLaden("VUVire.set");
    } catch (const std::exception &e) {
        return e.what();
    }
    return {};
}

int VoreinstIndex(TEinstSeite p, int pos)
{
    if (pos < 0)
        return -1;
    int n = 0;
    for (std::size_t i = 0; i < Voreinst.size(); ++i)
        if (Voreinst[i].Seite == p) {
            if (n == pos)
                return static_cast<int>(i);
            ++n;
        }
    return -1;
}

std::vector<std::string> VoreinstNamen(TEinstSeite p)
{
    std::vector<std::string> names;
    for (const TVoreinst &v : Voreinst)
        if (v.Seite == p)
            names.push_back(v.Name);
    return names;
}
