#include "rtl/commatext.h"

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

// The reading rules of a delimited list. With `strict`, blanks are ordinary
// characters; else they separate items and are dropped around them.
std::vector<std::string> split(std::string_view v, char delim, char quote, bool strict)
{
    std::vector<std::string> out;
    const std::size_t n = v.size();
    std::size_t i = 0;
    bool notFirst = false;
    auto skipBlanks = [&] {
        if (!strict)
            while (i < n && isBlank(v[i]))
                ++i;
    };
    while (i < n) {
        if (notFirst && v[i] == delim)
            ++i;
        skipBlanks();
        if (i < n) {
            if (v[i] == quote) {
                std::string item;
                std::size_t j = i + 1;
                while (j < n) {
                    if (v[j] == quote) {
                        if (j + 1 < n && v[j + 1] == quote) {
                            item += quote;
                            j += 2;
                            continue;
                        }
                        break;
                    }
                    item += v[j++];
                }
                out.push_back(std::move(item));
                i = j + 1; // past the closing quote (or the end)
            } else {
                std::size_t j = i;
                while (j < n && v[j] != delim && (strict || !isBlank(v[j])))
                    ++j;
                out.emplace_back(v.substr(i, j - i));
                i = j;
            }
        } else if (notFirst) {
            out.emplace_back(); // a delimiter at the end: one more empty item
        }
        skipBlanks();
        notFirst = true;
    }
    return out;
}

} // namespace

std::string ListToCommaText(const std::vector<std::string> &items) { return ListToDelimitedText(items, ','); }

std::string ListToDelimitedText(const std::vector<std::string> &items, char delimiter)
{
    std::string r;
    for (std::size_t k = 0; k < items.size(); ++k) {
        const std::string &s = items[k];
        bool needQuotes = false;
        for (char c : s)
            if (isBlank(c) || c == delimiter || c == '"') {
                needQuotes = true;
                break;
            }
        if (needQuotes)
            r += quoted(s, '"');
        else
            r += s;
        if (k + 1 < items.size())
            r += delimiter;
    }
    if (r.empty() && items.size() == 1)
        r = "\"\""; // one empty item must not read back as no item
    return r;
}

std::vector<std::string> CommaTextToList(std::string_view text)
{
    return split(text, ',', '"', false);
}

std::vector<std::string> SplitDelimited(std::string_view text, char delimiter, char quote)
{
    return split(text, delimiter, quote, true);
}

std::string JoinDelimited(const std::vector<std::string> &items, char delimiter, char quote)
{
    std::string r;
    for (std::size_t k = 0; k < items.size(); ++k) {
        const std::string &s = items[k];
        // Blanks stay as they are; an item holding the delimiter or the quote
        // is quoted so that it reads back as one item.
        if (s.find(delimiter) != std::string::npos || s.find(quote) != std::string::npos)
            r += quoted(s, quote);
        else
            r += s;
        if (k + 1 < items.size())
            r += delimiter;
    }
    if (r.empty() && items.size() == 1)
        r = std::string(2, quote);
    return r;
}

} // namespace rtl
