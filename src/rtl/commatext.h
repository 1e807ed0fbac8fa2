// Comma text: the text form of a list of strings. Items are separated by
// commas; an item with a blank, a control character, a comma or a double quote
// is enclosed in double quotes with inner quotes doubled. When read, blanks
// outside quotes also separate items (the field syntax of fieldsplit.h with
// the delimiter ",").
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace rtl {

std::string ListToCommaText(const std::vector<std::string> &items);
std::vector<std::string> CommaTextToList(std::string_view text);

} // namespace rtl
