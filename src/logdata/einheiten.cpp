/*
 * Translates between one-letter unit codes and unit names, and holds three exposure limits per
 * letter. Einheit_ and Einheit_R are not exact inverses: both 'E' and 'e' name "V/m", but that
 * name maps back only to 'E'.
 */
#include "logdata/einheiten.h"

#include <utility>

std::string Einheit_(char Letter)
{
    switch (Letter) {
    case 'B': return "nT";
    case 'D': return "mV/m";
    case 'E': return "V/m";
    case 'e': return "V/m";
    case 'P': return "uW/m^2";
    case 'U': return "mV";
    case 'b': return "mG";
    case 'f': return "Hz";
    case 'm': return "\xC2\xB5T";
    case 'u': return "V";
    default: return {};
    }
}

char Einheit_R(const std::string &Name)
{
    // The order matters only for the lookup itself; "V/m" maps to 'E', never 'e'.
    static const std::pair<const char *, char> order[] = {
        {"mV", 'U'}, {"V/m", 'E'}, {"mG", 'b'}, {"nT", 'B'}, {"Hz", 'f'},
        {"uW/m^2", 'P'}, {"mV/m", 'D'}, {"V", 'u'}, {"\xC2\xB5T", 'm'},
    };
    for (const auto &[text, letter] : order)
        if (Name == text)
            return letter;
    return '_';
}

double Grenzwert(char Letter, int Level)
{
    // Checked before any table is indexed, so the three-entry arrays are never read out of bounds.
    if (Level < 0 || Level > 2)
        return 0;
    static const double B[3] = {20, 100, 500}, b[3] = {0.2, 1, 5}, E[3] = {0.3, 1.5, 10},
                        e[3] = {1, 5, 50}, U[3] = {10, 100, 1000}, P[3] = {0.1, 10, 1000},
                        u[3] = {100, 500, 2000}, m[3] = {1, 5, 20};
    switch (Letter) {
    case 'B': return B[Level];
    case 'b': return b[Level];
    case 'E': return E[Level];
    case 'e': return e[Level];
    case 'U': return U[Level];
    case 'P': return P[Level];
    case 'u': return u[Level];
    case 'm': return m[Level];
    // 'D' and 'f' have unit names but no limits, so they land here with 0, as do unknown letters.
    default: return 0;
    }
}

