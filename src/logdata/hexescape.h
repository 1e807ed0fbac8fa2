// Comments of a log: the comment list record, the stored text forms and the
// one decoder that turns a stored text into the comment's lines.
//
// A comment's stored text (in a log row) is decided by its first character:
//   'c'  "c" + two hex digits per byte of the UTF-8 text (lines separated by
//        LF): the one form the program writes for a comment;
//   'C'  "C" + the lines as comma text; read, never written;
//   any other: one line of plain text. It is a record of its own kind (a
//        note the meter or another program left in the log): shown in the
//        value table, the map and the menus, but given no label on the graph,
//        and written back as it was read.
// The reader decodes every comment once, into its lines (KommentarZeilen),
// and notes its kind; everything after it (the writer, the graph's labels,
// the editor, the value table, the KML pins, the CSV) works with those lines.
// Texts are kept whole: nothing is cut, however long.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// One comment of a log's comment list. (Where the graph drew its label is
// screen data: the painter answers it to the window.)
struct TDispKommentar {
    // The comment's lines; none = deleted. A comment without content (an
    // empty editor, or "c" in a file) is one empty line.
    std::vector<std::string> Zeilen;
    std::int32_t Position = -1;  // sample index; -1 = cleared
    // A plain text read from a log (no "c" or "C" form) rather than a
    // comment: it has no graph label and is written back in its plain form.
    // Every comment the program makes is a comment (false).
    bool Klartext = false;

    bool Geloescht() const { return Zeilen.empty(); }
};

// Each byte becomes two upper-case hex digits.
std::string StrEscape(std::string_view s);
// '0'..'9' -> 0..9, 'A'..'F' -> 10..15, anything else -> 0.
int HexNibble(char ch);
// Pairs of hex digits to bytes; an odd last character is ignored.
std::string StrUnescape(std::string_view s);
// "c" + StrEscape(text): the hex form of a text whose lines are separated by LF.
std::string EncodeComment(std::string_view text);

// The lines of a text: every LF ends a line, nothing else does (so "" is one
// empty line and "a\n" the lines "a" and "").
std::vector<std::string> TextZeilen(std::string_view text);
// The lines joined by LF (the inverse of TextZeilen).
std::string KommentarText(const std::vector<std::string> &Zeilen);
// The lines on one line: joined by single blanks, leading and trailing
// blanks removed (a menu caption, a map pin).
std::string KommentarEinzeilig(const std::vector<std::string> &Zeilen);

// The one comment decoder: the lines of a stored comment text. "" gives none
// (no comment); "C" + comma text its items (none: one empty line); "c" + hex
// digits the decoded text's lines; any other text its lines. Every line ends
// at a line feed (TextZeilen), so no line holds one.
std::vector<std::string> KommentarZeilen(std::string_view Gespeichert);
// The record of a stored comment text at Position: its lines
// (KommentarZeilen), and Klartext when the text is neither "" nor in the "c"
// or "C" form.
TDispKommentar KommentarAus(std::string_view Gespeichert, std::int32_t Position);
