// Comment texts: the hex form reads back exactly; decoding any stored text
// (hex, comma text, plain) does not fail and gives lines without a line
// feed; the file form the log writer chooses for a comment's lines decodes
// to the same lines, and so does the file form of those.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "logdata/hexescape.h"
#include "logdata/voklogwriteru.h"

namespace {

[[noreturn]] void Fehler(const char *was)
{
    std::fprintf(stderr, "comments: %s\n", was);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    if (StrUnescape(StrEscape(text)) != text)
        Fehler("StrUnescape(StrEscape(s)) differs from s");
    if (KommentarText(KommentarZeilen(EncodeComment(text))) != text)
        Fehler("an encoded comment decodes to another text");
    (void)StrUnescape(text);
    const std::vector<std::string> zeilen = KommentarZeilen(text);
    for (const std::string &z : zeilen)
        if (z.find('\n') != std::string::npos)
            Fehler("a decoded line holds a line feed");
    const std::string form = KommentarDateiform(zeilen);
    if (KommentarZeilen(form) != zeilen)
        Fehler("the file form of a comment decodes to other lines");
    if (KommentarDateiform(KommentarZeilen(form)) != form)
        Fehler("the file form of a comment's file form differs");
    return 0;
}
