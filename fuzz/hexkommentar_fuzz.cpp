// Comment texts: the hex form reads back exactly; decoding any stored text
// (hex, comma text, plain) does not fail; the file form the log writer
// chooses for a comment decodes to the same text as the comment itself.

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
    if (DecodeComment(EncodeComment(text)) != text)
        Fehler("an encoded comment decodes to another text");
    (void)KommentarText(text);
    (void)StrUnescape(text);
    if (DecodeComment(KommentarDateiform(text)) != DecodeComment(text))
        Fehler("the file form of a comment decodes to another text");
    return 0;
}
