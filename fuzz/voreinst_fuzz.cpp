// Presets: every line that reads as a preset is written and read back to an
// equal preset; a store file, loaded, written and loaded again, gives the
// same text.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "configurator/voreinstu.h"
#include "fuzzordner.h"
#include "rtl/errors.h"

namespace {

[[noreturn]] void Fehler(const char *was, const std::string &text)
{
    std::fprintf(stderr, "presets: %s: %s\n", was, text.c_str());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    std::size_t a = 0;
    // Using <= lets the last line count even without a final LF: for "x\ny" the lines are "x" and
    // "y", and "x\n" also gives a last, empty line.
    while (a <= text.size()) {
        const std::size_t e = std::min(text.find('\n', a), text.size());
        const std::string_view zeile = text.substr(a, e - a);
        a = e + 1;
        TVoreinst v;
        try {
            // A line refused with EConvertError is skipped; only lines that read as a preset are
            // written back.
            v = StringToVoreinst(zeile);
        } catch (const rtl::EConvertError &) {
            continue;
        }
        const std::string geschrieben = VoreinstToString(v);
        TVoreinst w;
        try {
            w = StringToVoreinst(geschrieben);
        } catch (const rtl::EConvertError &) {
            Fehler("a written preset line is refused", geschrieben);
        }
        // The presets are compared, not their texts, because the written line may differ from the
        // input line.
        if (!VoreinstGleich(v, w))
            Fehler("a written preset line reads back as another preset", geschrieben);
    }

    const auto &ordner = dzfuzz::TFuzzOrdner::Get();
    TVoreinstSpeicher eins;
    // The whole input is loaded as a store file. Its text after one load is the reference, which
    // need not equal the input; a second load of that text must give it back exactly.
    eins.VoreinstLaden(ordner.Schreibe("eins.ini", text));
    const std::string text1 = eins.VoreinstText();
    TVoreinstSpeicher zwei;
    zwei.VoreinstLaden(ordner.Schreibe("zwei.ini", text1));
    if (zwei.VoreinstText() != text1)
        Fehler("a written store reads back as another store", text1);
    return 0;
}
