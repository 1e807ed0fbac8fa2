#include "logdata/einheiten.h"

#include <gtest/gtest.h>

TEST(Einheiten, LettersAndNamesBothWays)
{
    struct Fall {
        char letter;
        const char *name;
        char back; // Einheit_R(name)
    };
    const Fall faelle[] = {
        {'B', "nT", 'B'}, {'D', "mV/m", 'D'}, {'E', "V/m", 'E'}, {'e', "V/m", 'E'},
        {'P', "uW/m^2", 'P'}, {'U', "mV", 'U'}, {'b', "mG", 'b'}, {'f', "Hz", 'f'},
        {'m', "\xC2\xB5T", 'm'}, {'u', "V", 'u'}, {'_', "", '_'}, {'x', "", '_'},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.letter);
        EXPECT_EQ(Einheit_(f.letter), f.name);
        EXPECT_EQ(Einheit_R(f.name), f.back);
    }
    EXPECT_EQ(Einheit_R("km"), '_');
    EXPECT_EQ(Einheit_R("v/m"), '_'); // case-sensitive
}

TEST(Einheiten, Grenzwerte)
{
    struct Fall {
        char letter;
        int level;
        double wert;
    };
    const Fall faelle[] = {
        {'B', 0, 20}, {'B', 1, 100}, {'B', 2, 500}, {'b', 0, 0.2}, {'b', 2, 5}, {'E', 1, 1.5},
        {'e', 2, 50}, {'U', 2, 1000}, {'P', 0, 0.1}, {'u', 1, 500}, {'m', 2, 20},
        {'D', 0, 0}, {'m', 3, 0}, {'B', -1, 0}, {'f', 1, 0},
    };
    for (const Fall &f : faelle)
        EXPECT_EQ(Grenzwert(f.letter, f.level), f.wert) << f.letter << f.level;
}
