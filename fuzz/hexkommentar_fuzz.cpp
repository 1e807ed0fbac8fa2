// Comment texts: the hex form reads back exactly; decoding any stored text
// (hex, comma text, plain) does not fail and gives lines without a line
// feed; the file form the log writer chooses for a record reads back (as a
// log row's text is read: its fields joined by single blanks) as the same
// lines, a comment in the hex form and a plain text that a row can hold as a
// plain text again; and the file form of what it reads back is the same.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "logdata/hexescape.h"
#include "logdata/voklogwriteru.h"
#include "rtl/fieldsplit.h"

namespace {

[[noreturn]] void Fehler(const char *was)
{
    std::fprintf(stderr, "comments: %s\n", was);
    std::abort();
}

bool Blank(char c) { return static_cast<unsigned char>(c) <= ' '; }

// The stored text a log row gives back for a file form that stands alone in
// the row: its fields joined by single blanks, trimmed. A field after the
// first that begins with "#+" would start a further annotation.
std::string WieGelesen(const std::string &form)
{
    const std::vector<std::string> felder = rtl::SplitFields(form, ';');
    std::string t;
    for (std::size_t i = 0; i < felder.size(); ++i) {
        if (i > 0 && felder[i].rfind("#+", 0) == 0)
            Fehler("a file form holds a further annotation");
        t += felder[i];
        t += ' ';
    }
    std::size_t a = 0, b = t.size();
    while (a < b && Blank(t[a]))
        ++a;
    while (b > a && Blank(t[b - 1]))
        --b;
    return t.substr(a, b - a);
}

// One line that a log row can hold as a plain text.
bool ZeileFuerKlartext(const std::vector<std::string> &zeilen)
{
    if (zeilen.size() != 1 || zeilen[0].empty())
        return false;
    const std::string &z = zeilen[0];
    return !Blank(z.front()) && !Blank(z.back()) && z.find('\n') == std::string::npos &&
           std::string_view("EA#cC").find(z.front()) == std::string_view::npos;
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
    const TDispKommentar k = KommentarAus(text, 7);
    if (k.Zeilen != zeilen)
        Fehler("a record holds other lines than the decoder gives");
    const std::string form = KommentarDateiform(k);
    if (k.Geloescht()) {
        if (!form.empty())
            Fehler("a deleted record has a file form");
        return 0;
    }
    if (!k.Klartext && form[0] != 'c')
        Fehler("a comment is written in another form than the hex form");
    const TDispKommentar g = KommentarAus(WieGelesen(form), 7);
    if (g.Zeilen != k.Zeilen)
        Fehler("the file form of a record reads back as other lines");
    if (g.Klartext != (k.Klartext && ZeileFuerKlartext(k.Zeilen)))
        Fehler("the file form of a record reads back as another kind");
    if (KommentarDateiform(g) != form)
        Fehler("the file form of a record's file form differs");
    return 0;
}
