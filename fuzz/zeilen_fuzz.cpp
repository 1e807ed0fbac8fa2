// Line splitting and the field syntax:
//  - the line reader hands out the lines of a file as a plain split at LF
//    (one CR before the LF removed) does, and refuses a line longer than its
//    bound exactly when there is one, after handing out the lines before it;
//  - a list of fields written as comma text (or with ';') splits back into
//    the same list.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "fuzzordner.h"
#include "rtl/commatext.h"
#include "rtl/errors.h"
#include "rtl/fieldsplit.h"
#include "rtl/linereader.h"

namespace {

[[noreturn]] void Fehler(const char *was)
{
    std::fprintf(stderr, "lines and fields: %s\n", was);
    std::abort();
}

std::vector<std::string_view> Referenzzeilen(std::string_view s)
{
    std::vector<std::string_view> r;
    while (!s.empty()) {
        const std::size_t nl = s.find('\n');
        if (nl == std::string_view::npos) {
            r.push_back(s); // the last line keeps a CR: there is no CR LF
            break;
        }
        std::string_view z = s.substr(0, nl);
        if (!z.empty() && z.back() == '\r')
            z.remove_suffix(1);
        r.push_back(z);
        s.remove_prefix(nl + 1);
    }
    return r;
}

void PruefeZeilenleser(const std::string &pfad, std::string_view text, std::size_t grenze)
{
    const std::vector<std::string_view> soll = Referenzzeilen(text);
    std::size_t zuLang = soll.size();
    if (grenze > 0)
        for (std::size_t i = 0; i < soll.size(); ++i)
            if (soll[i].size() > grenze) {
                zuLang = i;
                break;
            }
    rtl::TLineReader leser(pfad, grenze);
    std::size_t i = 0;
    try {
        std::string_view z;
        while (leser.ReadLine(z)) {
            if (i >= soll.size() || z != soll[i])
                Fehler("the line reader hands out another line");
            ++i;
        }
    } catch (const rtl::EInOutError &) {
        if (i != zuLang || zuLang == soll.size())
            Fehler("the line reader refuses a line that is not too long");
        return;
    }
    if (zuLang != soll.size())
        Fehler("the line reader hands out a line longer than its bound");
    if (i != soll.size())
        Fehler("the line reader ends early");
}

void PruefeFelder(std::string_view text, char trenner)
{
    const std::vector<std::string> liste = rtl::SplitFields(text, trenner);
    const std::string geschrieben = rtl::ListToDelimitedText(liste, trenner);
    if (rtl::SplitFields(geschrieben, trenner) != liste)
        Fehler("a list written as delimited text reads back as another list");
    if (trenner == ',' && rtl::CommaTextToList(rtl::ListToCommaText(liste)) != liste)
        Fehler("a list written as comma text reads back as another list");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    const std::string pfad = dzfuzz::TFuzzOrdner::Get().Schreibe("zeilen.txt", text);
    PruefeZeilenleser(pfad, text, 0);
    PruefeZeilenleser(pfad, text, 16);
    // The field syntax line by line, as the readers use it.
    for (std::string_view z : Referenzzeilen(text)) {
        PruefeFelder(z, ';');
        PruefeFelder(z, ',');
    }
    return 0;
}
