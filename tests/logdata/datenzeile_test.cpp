#include "logdata/datenzeile.h"
#include "logdata/voklogreader.h"
#include "rtl/fieldsplit.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

// What the general reading makes of a line: whether it is a data row, its
// first two fields, its values and whether it has a row text.
struct TAllgemein {
    bool zeile = false;
    std::string datum, zeit;
    std::vector<float> werte;
    bool text = false;
};

TAllgemein Allgemein(const std::string &line, std::size_t n)
{
    TAllgemein a;
    if (line.empty() || line[0] < '0' || line[0] > '9' || line.find(',') == std::string::npos)
        return a;
    std::vector<std::string_view> f;
    std::string scratch;
    rtl::SplitFields(line, ';', f, scratch);
    if (f.size() < n + 2)
        return a;
    a.zeile = true;
    a.datum = std::string(f[0]);
    a.zeit = std::string(f[1]);
    for (std::size_t i = 0; i < n; ++i)
        a.werte.push_back(static_cast<float>(QuaroToFloat(f[i + 2])));
    a.text = f.size() > n + 3 || (f.size() == n + 3 && !f[n + 2].empty());
    return a;
}

// Checks the one-pass reading of line against the general one; returns
// whether the line was taken as plain.
bool Vergleichen(const std::string &line, std::size_t n)
{
    std::string_view datum, zeit;
    std::vector<float> werte(n, -1.0f);
    std::vector<std::uint8_t> codes(n, 9);
    const bool schlicht = SchlichteZeile(line, n, datum, zeit, werte.data(), codes.data());
    if (!schlicht)
        return false;
    const TAllgemein a = Allgemein(line, n);
    EXPECT_TRUE(a.zeile) << line;
    EXPECT_FALSE(a.text) << line;
    EXPECT_EQ(datum, a.datum) << line;
    EXPECT_EQ(zeit, a.zeit) << line;
    for (std::size_t i = 0; i < n && i < a.werte.size(); ++i) {
        EXPECT_EQ(std::memcmp(&werte[i], &a.werte[i], sizeof(float)), 0) << line << " value " << i;
        EXPECT_EQ(codes[i], 0) << line;
    }
    return true;
}

std::string Zahl(std::mt19937 &rnd)
{
    std::string s;
    if (rnd() % 4 == 0)
        s += '-';
    const int ziffern = 1 + static_cast<int>(rnd() % 15);
    const int komma = static_cast<int>(rnd() % (ziffern + 1));
    for (int k = 0; k < ziffern; ++k) {
        if (k == komma && k > 0)
            s += rnd() % 2 ? ',' : '.';
        s += static_cast<char>('0' + rnd() % 10);
    }
    return s;
}

std::string Zeile(std::mt19937 &rnd, std::size_t n)
{
    // The time with one to a dozen decimals, so that its ';' falls on
    // every place of an eight-byte word.
    std::string s = "01.03.2024 08:00:00,";
    for (int k = 1 + static_cast<int>(rnd() % 12); k > 0; --k)
        s += static_cast<char>('0' + rnd() % 10);
    for (std::size_t i = 0; i < n; ++i)
        s += ";" + Zahl(rnd);
    if (rnd() % 2)
        s += ';';
    return s;
}

} // namespace

TEST(SchlichteZeile, ReadsWhatTheGeneralReadingReads)
{
    struct Fall {
        const char *line;
        std::size_t n;
        bool schlicht;
    };
    const Fall faelle[] = {
        {"01.03.2024 08:00:00,000;5,367;4,845;", 2, true},
        {"01.03.2024 08:00:00,000;5,367;4,845", 2, true},
        {"01.03.2024 08:00:00,000;-0;123456789012345;", 2, true},
        {"01.03.2024 08:00:00.000;5.3;", 1, false},            // no comma: no data row
        {"01.03.2024 08:00:00.1,;5.3;", 1, true},              // the only comma ends the time
        {"01,03.2024 08:00:00.1;5.3;", 1, true},               // or is in the date
        {"01.03.2024 08:00:00,000;5:3;", 1, false},
        {"01.03.2024 08:00:00,000;5/3;", 1, false},
        {"01.03.2024 08:00:00,000;5,367;", 2, false},          // a value short
        {"01.03.2024 08:00:00,000;5,367;4,8;9", 2, false},      // one more field: a row text
        {"01.03.2024 08:00:00,000;5,367;Comment;", 1, false},   // a row text
        {"01.03.2024 08:00:00,000; 5,367;", 1, false},         // blank before a value
        {"01.03.2024 08:00:00,000;5,367 ;", 1, false},         // blank after it
        {"01.03.2024 08:00:00,000;\"5,3\";", 1, false},        // quoted
        {"01.03.2024 08:00:00,000;;5,3;", 2, false},           // an empty field
        {"01.03.2024 08:00:00,000;1234567890123456;", 1, false}, // 16 digits
        {"01.03.2024 08:00:00,000;1e5;", 1, false},
        {"01.03.2024 08:00:00,000;5,3,1;", 1, false},
        {"01.03.2024 08:00:00,000;5-3;", 1, false},
        {"01.03.2024 08:00:00,000;-;", 1, false},
        {"01.03.2024  08:00:00,000;5,3;", 1, false},           // two blanks
        {"01.03.2024;08:00:00,000;5,3;", 1, false},
        {"01.03.20248 08:00:00,000;5,3;", 1, false},           // the date is longer
        {"01.03.2024 08:00:00,000", 1, false},
        {"01.03.2024 08:00:00,000;5,3;", 0, false},
    };
    for (const Fall &f : faelle)
        EXPECT_EQ(Vergleichen(f.line, f.n), f.schlicht) << f.line;

    // Plain rows of every length of value, and the same rows with a byte
    // changed, inserted or removed: whatever is taken as plain must read as
    // the general reading reads it.
    std::mt19937 rnd(7);
    const char zeichen[] = "0123456789,.-; \t\"e#A:/";
    int schlicht = 0, geaendert = 0;
    for (int k = 0; k < 20000; ++k) {
        const std::size_t n = 1 + rnd() % 6;
        std::string line = Zeile(rnd, n);
        EXPECT_TRUE(Vergleichen(line, n)) << line;
        const std::size_t pos = rnd() % line.size();
        const char c = zeichen[rnd() % (sizeof zeichen - 1)];
        switch (rnd() % 3) {
        case 0: line[pos] = c; break;
        case 1: line.insert(pos, 1, c); break;
        default: line.erase(pos, 1); break;
        }
        schlicht += Vergleichen(line, n);
        ++geaendert;
    }
    // Many changed rows are still plain (a digit for a digit), many are not.
    EXPECT_GT(schlicht, geaendert / 10);
    EXPECT_LT(schlicht, geaendert * 9 / 10);
}
