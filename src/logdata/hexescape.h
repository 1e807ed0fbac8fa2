// Comments of a log: the comment list record and the stored text forms.
//
// A comment's stored text is decided by its first character:
//   'c'  "c" + two upper-case hex digits per byte of the UTF-8 text (lines
//        separated by LF); the only form the program writes;
//   'C'  "C" + the lines as comma text; read and shown, never written;
//   any other: one line of plain text, shown unchanged.
// Texts are kept whole: nothing is cut, however long.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// One comment of a log's comment list. (Where the graph drew its label is
// screen data: the painter answers it to the window.)
struct TDispKommentar {
    std::string Text;            // the stored form; empty = deleted
    std::int32_t Position = -1;  // sample index; -1 = cleared
};

// Each byte becomes two upper-case hex digits.
std::string StrEscape(std::string_view s);
// '0'..'9' -> 0..9, 'A'..'F' -> 10..15, anything else -> 0.
int HexNibble(char ch);
// Pairs of hex digits to bytes; an odd last character is ignored.
std::string StrUnescape(std::string_view s);
// The display text of a stored comment: "" -> ""; "C..." -> the rest (raw
// comma text); "c..." -> StrUnescape of the rest; anything else unchanged.
std::string DecodeComment(std::string_view s);
// The stored form the program writes for a (multi-line) text: "c" + StrEscape(text).
std::string EncodeComment(std::string_view text);
// The text a user sees of a stored comment: "C..." gives the lines of its
// comma text joined by line feeds; anything else DecodeComment.
std::string KommentarText(std::string_view s);
