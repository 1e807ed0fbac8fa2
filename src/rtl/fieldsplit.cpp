/*
 * Splits a text line into fields through a cursor that hands out one field per Next call. The
 * cursor keeps only its position, whether a field was handed out, and whether the line is used up.
 * Each SplitFields form drives one cursor to the end: one collects the views, one keeps a limited
 * number while counting them all, and one copies them into strings.
 */
#include "rtl/fieldsplit.h"

namespace rtl {

namespace {

inline bool IsBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }

} // namespace

TFieldCursor::TFieldCursor(std::string_view line, char delimiter, std::string &scratch)
    : FLine(line), FScratch(&scratch), FDelimiter(delimiter)
{
    // Reserving the line's length up front means unfolding never reallocates the scratch, because
    // an unfolded field is shorter than its raw text; views handed out earlier stay where they
    // are.
    scratch.clear();
    if (scratch.capacity() < line.size())
        scratch.reserve(line.size());
}

bool TFieldCursor::Next(std::string_view &field)
{
    const std::string_view s = FLine;
    const std::size_t n = s.size();
    std::size_t i = FPos;
    if (FDone || i >= n) {
        FDone = true;
        return false;
    }
    // The delimiter is skipped only after a field. For ",b" the first call finds the comma, the
    // unquoted scan stops at once and hands out an empty field; the next call skips the comma and
    // gives "b".
    if (FRead && s[i] == FDelimiter)
        ++i;
    while (i < n && IsBlank(s[i]))
        ++i;
    if (i >= n) {
        // A delimiter (or blanks) at the end after a field: one empty field.
        FPos = i;
        FDone = true;
        if (!FRead)
            return false;
        field = {};
        return true;
    }
    if (s[i] == '"') {
        ++i;
        const std::size_t start = i;
        bool doubled = false;
        std::size_t end = n; // no closing quote: the field runs to the end of the line
        while (i < n) {
            if (s[i] == '"') {
                if (i + 1 < n && s[i + 1] == '"') {
                    doubled = true;
                    i += 2;
                    continue;
                }
                end = i;
                ++i;
                break;
            }
            ++i;
        }
        std::string_view raw = s.substr(start, end - start);
        if (doubled) {
            std::string &scratch = *FScratch;
            const std::size_t from = scratch.size();
            for (std::size_t k = 0; k < raw.size(); ++k) {
                scratch.push_back(raw[k]);
                // A doubled quote copies one quote and skips its twin, so raw x""y unfolds to x"y.
                if (raw[k] == '"' && k + 1 < raw.size() && raw[k + 1] == '"')
                    ++k;
            }
            raw = std::string_view(scratch.data() + from, scratch.size() - from);
        }
        field = raw;
    } else {
        const std::size_t start = i;
        const char d = FDelimiter;
        while (i < n && !IsBlank(s[i]) && s[i] != d)
            ++i;
        field = s.substr(start, i - start);
    }
    FRead = true;
    // Blanks after a field are used up here, so "a b" splits into "a" and "b" with no delimiter
    // between them.
    while (i < n && IsBlank(s[i]))
        ++i;
    FPos = i;
    return true;
}

void SplitFields(std::string_view line, char delimiter, std::vector<std::string_view> &fields, std::string &scratch)
{
    fields.clear();
    TFieldCursor c(line, delimiter, scratch);
    std::string_view f;
    while (c.Next(f))
        fields.push_back(f);
}

std::size_t SplitFields(std::string_view line, char delimiter, std::vector<std::string_view> &fields,
                        std::string &scratch, std::size_t MaxFields)
{
    fields.clear();
    TFieldCursor c(line, delimiter, scratch);
    std::string_view f;
    std::size_t count = 0;
    while (c.Next(f)) {
        if (count < MaxFields)
            fields.push_back(f);
        ++count;
    }
    return count;
}

std::vector<std::string> SplitFields(std::string_view line, char delimiter)
{
    std::vector<std::string_view> f;
    std::string scratch;
    SplitFields(line, delimiter, f, scratch);
    return std::vector<std::string>(f.begin(), f.end());
}

} // namespace rtl
