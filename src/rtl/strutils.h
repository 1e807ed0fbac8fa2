// Small string helpers (byte strings, UTF-8 where text is shown).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace rtl {

// Trim removes every character <= ' ' at both ends (as the classic Trim).
std::string Trim(std::string_view s);
// ASCII case mapping only.
std::string UpperCase(std::string_view s);
bool SameText(std::string_view a, std::string_view b); // ASCII case-insensitive equality
// 1-based position of `sub` in `s`, 0 when absent (classic Pos).
std::size_t Pos(std::string_view sub, std::string_view s);
std::vector<std::string> SplitLines(std::string_view text); // LF or CR LF
// A text safe to show in a message or on a terminal: a backslash becomes
// "\\", LF, CR and tab become "\n", "\r", "\t", every other control
// character (below 0x20, and 0x7F) and every byte that is not part of valid
// UTF-8 becomes "\xHH" (upper-case hex). Valid UTF-8 stays as it is.
std::string EscapeText(std::string_view s);

// The length of the well-formed UTF-8 character at s[i] (1 for ASCII; no
// overlong forms, surrogates or code points above U+10FFFF), 0 when the bytes
// there are not one.
std::size_t Utf8Length(std::string_view s, std::size_t i);

} // namespace rtl
