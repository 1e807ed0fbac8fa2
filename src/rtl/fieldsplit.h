// The field syntax of the program's text lines: the log file's header and
// data lines, the multipoint files and comma text all split the same way.
//
//   - A field ends at the delimiter or, outside double quotes, at a blank
//     (any character with a code up to 32).
//   - Blanks around fields are skipped; a run of them counts once, and blanks
//     beside a delimiter add no field.
//   - Two delimiters in a row enclose an empty field; a delimiter at the end
//     of the line gives one empty field at the end; a line that starts with
//     the delimiter starts with an empty field.
//   - A field that begins with a double quote runs to the next double quote
//     that is not doubled; inside it blanks and delimiters are ordinary
//     characters and a doubled quote stands for one. Without a closing quote
//     it runs to the end of the line.
//   - An empty line, or one of blanks only, has no fields.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace rtl {

// The fields of a line one after the other, without a list of them: a line
// of millions of empty fields costs no more memory than one of a few.
// Unfolded quoted fields go to `scratch` (cleared and reserved to the line's
// length, so that every view handed out stays valid while the line and the
// scratch do). Copies of a cursor share its scratch.
class TFieldCursor {
public:
    TFieldCursor(std::string_view line, char delimiter, std::string &scratch);
    // The next field; false when the line holds no more.
    bool Next(std::string_view &field);

private:
    std::string_view FLine;
    std::string *FScratch;
    std::size_t FPos = 0;
    char FDelimiter;
    bool FRead = false; // a field was handed out
    bool FDone = false;
};

// Splits without allocating per field: the fields are views into `line`,
// except quoted fields with doubled quotes, which are unfolded into `scratch`
// (cleared first and reserved to the line's length, so that views into it
// stay valid). Both stay valid until the next call with the same scratch.
void SplitFields(std::string_view line, char delimiter, std::vector<std::string_view> &fields,
                 std::string &scratch);

// The same, keeping only the first MaxFields fields; answers the number of
// fields the whole line holds (counted on without keeping them).
std::size_t SplitFields(std::string_view line, char delimiter, std::vector<std::string_view> &fields,
                        std::string &scratch, std::size_t MaxFields);

// The same, as strings of their own.
std::vector<std::string> SplitFields(std::string_view line, char delimiter);

} // namespace rtl
