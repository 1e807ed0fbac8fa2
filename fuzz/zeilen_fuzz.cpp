// Line splitting and the field syntax:
//  - the line reader hands out the lines of a file as a plain split at LF
//    (one CR before the LF removed) does, and refuses a line longer than its
//    bound exactly when there is one, after handing out the lines before it;
//  - a list of fields written as comma text (or with ';') splits back into
//    the same list;
//  - a line the log reader takes as a plain data row reads as the field
//    splitting and the value reading read it.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "fuzzordner.h"
#include "logdata/datenzeile.h"
#include "logdata/voklogreader.h"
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
    // Keeping only the first fields keeps exactly those and counts them all.
    std::vector<std::string_view> erste;
    std::string scratch;
    const std::size_t max = text.size() % 5;
    if (rtl::SplitFields(text, trenner, erste, scratch, max) != liste.size())
        Fehler("the bounded split counts another number of fields");
    if (erste.size() != std::min(max, liste.size()) || !std::equal(erste.begin(), erste.end(), liste.begin()))
        Fehler("the bounded split keeps other fields");
}

// With as many values as the line has ';' and one fewer (a last ';' or not).
void PruefeDatenzeile(std::string_view z)
{
    const auto semis = static_cast<std::size_t>(std::count(z.begin(), z.end(), ';'));
    for (const std::size_t n : {semis, semis - 1}) {
        if (n == 0 || n > 64 || semis == 0)
            continue;
        std::string_view datum, zeit;
        float werte[64];
        std::uint8_t codes[64];
        if (!SchlichteZeile(z, n, datum, zeit, werte, codes))
            continue;
        if (z[0] < '0' || z[0] > '9' || z.find(',') == std::string_view::npos)
            Fehler("a line that is no data row is taken as a plain one");
        const std::vector<std::string> f = rtl::SplitFields(z, ';');
        if (f.size() < n + 2 || f.size() > n + 3 || (f.size() == n + 3 && !f[n + 2].empty()))
            Fehler("a plain data row has other fields");
        if (f[0] != datum || f[1] != zeit)
            Fehler("a plain data row has another date or time");
        for (std::size_t i = 0; i < n; ++i) {
            const float soll = static_cast<float>(QuaroToFloat(f[i + 2]));
            if (std::memcmp(&soll, &werte[i], sizeof soll) != 0 || codes[i] != 0)
                Fehler("a plain data row has another value");
        }
    }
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
        PruefeDatenzeile(z);
    }
    return 0;
}
