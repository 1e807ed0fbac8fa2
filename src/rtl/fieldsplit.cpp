#include "rtl/fieldsplit.h"

namespace rtl {

namespace {

inline bool IsBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }

// The delimiter test is a template argument so that the scan of the log
// reader's lines compares with a constant.
template <class TIsDelim>
void Split(std::string_view s, TIsDelim isDelim, std::vector<std::string_view> &fields, std::string &scratch)
{
    fields.clear();
    scratch.clear();
    if (scratch.capacity() < s.size())
        scratch.reserve(s.size());
    const std::size_t n = s.size();
    std::size_t i = 0;
    bool read = false;
    while (i < n) {
        if (read && isDelim(s[i]))
            ++i;
        while (i < n && IsBlank(s[i]))
            ++i;
        if (i >= n) {
            if (read)
                fields.emplace_back();
            break;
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
                const std::size_t from = scratch.size();
                for (std::size_t k = 0; k < raw.size(); ++k) {
                    scratch.push_back(raw[k]);
                    if (raw[k] == '"' && k + 1 < raw.size() && raw[k + 1] == '"')
                        ++k;
                }
                raw = std::string_view(scratch.data() + from, scratch.size() - from);
            }
            fields.push_back(raw);
        } else {
            const std::size_t start = i;
            while (i < n && !IsBlank(s[i]) && !isDelim(s[i]))
                ++i;
            fields.push_back(s.substr(start, i - start));
        }
        read = true;
        while (i < n && IsBlank(s[i]))
            ++i;
    }
}

void SplitAny(std::string_view s, char delimiter, std::vector<std::string_view> &fields, std::string &scratch)
{
    if (delimiter == ';')
        Split(s, [](char c) { return c == ';'; }, fields, scratch);
    else
        Split(s, [delimiter](char c) { return c == delimiter; }, fields, scratch);
}

} // namespace

void SplitFields(std::string_view line, char delimiter, std::vector<std::string_view> &fields, std::string &scratch)
{
    SplitAny(line, delimiter, fields, scratch);
}

std::vector<std::string> SplitFields(std::string_view line, char delimiter)
{
    std::vector<std::string_view> f;
    std::string scratch;
    SplitAny(line, delimiter, f, scratch);
    return std::vector<std::string>(f.begin(), f.end());
}

} // namespace rtl
