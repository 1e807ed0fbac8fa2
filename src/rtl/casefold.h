// Unicode simple case folding of UTF-8 text: two texts that differ only in
// letter case ("äb" and "ÄB", "Ωμέγα" and "ΩΜΈΓΑ") fold to the same bytes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace rtl {

// The simple case folding of one code point (the C and S mappings of the
// Unicode case folding table); a code point without one maps to itself.
char32_t FoldCodePoint(char32_t c);

// Every code point of s folded and written back as UTF-8. Bytes that are not
// part of a well-formed UTF-8 sequence are copied as they are, so the result
// of any byte string is defined and equal texts stay equal.
std::string FoldCase(std::string_view s);

// True when a and b are equal after FoldCase.
bool SameTextFolded(std::string_view a, std::string_view b);

} // namespace rtl
