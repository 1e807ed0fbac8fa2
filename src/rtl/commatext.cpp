/*
 * Turns a list of strings into comma text and back. ListToCommaText decides per item whether
 * quoting is needed and lets quoted double the quote character inside it. Reading is left entirely
 * to SplitFields with a comma delimiter, so the writer has to quote everything that splitter
 * treats as a separator.
 */
#include "rtl/commatext.h"

#include "rtl/fieldsplit.h"

namespace rtl {

namespace {

inline bool isBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }

std::string quoted(const std::string &s, char quote)
{
    std::string r;
    r.reserve(s.size() + 2);
    r += quote;
    for (char c : s) {
        r += c;
        if (c == quote)
            r += quote;
    }
    r += quote;
    return r;
}

} // namespace

std::string ListToCommaText(const std::vector<std::string> &items)
{
    std::string r;
    for (std::size_t k = 0; k < items.size(); ++k) {
        const std::string &s = items[k];
        bool needQuotes = false;
        for (char c : s)
            if (isBlank(c) || c == ',' || c == '"') {
                needQuotes = true;
                break;
            }
        if (needQuotes)
            r += quoted(s, '"');
        else
            r += s;
        if (k + 1 < items.size())
            r += ',';
    }
    if (r.empty() && items.size() == 1)
        r = "\"\""; // one empty item must not read back as no item
    return r;
}

std::vector<std::string> CommaTextToList(std::string_view text)
{
    return SplitFields(text, ',');
}

} // namespace rtl
