// The whole log reader on any bytes, and the save round trip: a log that
// reads is saved, read again and saved again. The second reading must mean
// the same as the first (every channel's samples and validity, every row
// text and comment as its lines, audio links, criteria, range, title), and
// both saved files must be byte-identical.

#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <string>
#include <string_view>

#include "../tests/common/logvergleich.h"
#include "fuzzordner.h"
#include "logdata/logdocument.h"
#include "logdata/voklogreader.h"
#include "rtl/errors.h"

namespace {

[[noreturn]] void Fehler(const char *was, const std::string &text = {})
{
    std::fprintf(stderr, "logreader round trip: %s %s\n", was, text.c_str());
    std::abort();
}

void Speichere(TLogDocument &doc, const std::string &pfad)
{
    doc.DateiName = pfad;
    try {
        LogSpeichern(doc, {});
    } catch (const rtl::Exception &e) {
        Fehler("a log that was read cannot be saved:", e.Message());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const auto &ordner = dzfuzz::TFuzzOrdner::Get();
    // Audio links name files of the log's folder: the saved files of the
    // previous input must not be found by this one.
    ordner.Entferne("a.txt");
    ordner.Entferne("b.txt");
    const std::string log = ordner.Schreibe("log.txt", std::string_view(reinterpret_cast<const char *>(data), size));

    std::unique_ptr<TLogDocument> doc;
    try {
        doc = ReadVOKLog(log, nullptr, {});
    } catch (const rtl::Exception &) {
        return 0; // refused with a message: fine
    }
    if (!doc || doc->Zeilen() == 0)
        return 0; // nothing to save
    const std::string a = ordner / "a.txt", b = ordner / "b.txt";
    Speichere(*doc, a);

    std::unique_ptr<TLogDocument> wieder;
    try {
        wieder = ReadVOKLog(a, nullptr, {});
    } catch (const rtl::Exception &e) {
        Fehler("a saved log does not read back:", e.Message());
    }
    if (!wieder)
        Fehler("a saved log is not taken for a log");
    const std::string unterschied = dztest::LogUnterschied(*doc, *wieder);
    if (!unterschied.empty())
        Fehler("a saved log reads back with another meaning:", unterschied);
    Speichere(*wieder, b);
    if (ordner.Lies(a) != ordner.Lies(b))
        Fehler("the second save differs from the first");
    return 0;
}
