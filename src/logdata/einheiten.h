// Unit letters, unit names and the exposure limits per unit: the tables
// behind a channel's unit, the hatched limit bands of the graph and the
// colours of the multipoint patterns.
#pragma once

#include <string>

// The unit name of a unit letter ("nT" for 'B', "µT" in UTF-8 for 'm', ...);
// "" for any other letter (the reader's fill letter '_' among them).
std::string Einheit_(char Letter);
// The letter of a unit name (exact, case-sensitive; "V/m" always gives 'E');
// '_' for any other text.
char Einheit_R(const std::string &Name);
// The exposure limit of a unit letter at level 0, 1 or 2; 0 for any other
// letter or level.
double Grenzwert(char Letter, int Level);
