#include "configurator/einstellungenu.h"

#include "rtl/errors.h"

#include <gtest/gtest.h>

#include <set>

namespace {

struct SubIdCase {
    TEinstellung s;
    std::int32_t v;
    const char *id;
};

TEST(GetSubEinstID, ChoiceIdOrDecimalNumber)
{
    const SubIdCase cases[] = {
        {eAPO, 2, "6015"},
        {eAPO, 7, "7"},
        {eTemperatur275, 300, "300"},
        {eTemperatur275, -1, "-1"},
        {eMKDat, 0, "hfsel"}, // the later of the two rows with value 0
        {eErgTausend, 118, "H"},
        {eLogIntervall, 100, "10 s"},
        {eHochpass, 16, "016"}, // "16" is the id of choice 1
        {eAPO, 6015, "06015"},  // "6015" is the id of choice 2
        {eLaden, -205, "-205"}, // a negative value never matches a choice
    };
    for (const auto &c : cases) {
        EXPECT_EQ(GetSubEinstID(c.s, c.v), c.id) << int(c.s) << " " << c.v;
        // What is written reads back as the same value.
        EXPECT_EQ(GetSubEinstFromID(c.s, GetSubEinstID(c.s, c.v)), c.v) << int(c.s) << " " << c.v;
    }
}

struct FromIdCase {
    TEinstellung s;
    const char *id;
    std::int32_t v;
};

TEST(GetSubEinstFromID, ChoiceIdWinsThenNumberThenZero)
{
    const FromIdCase cases[] = {
        {eLogIntervall, "1 s", 10},
        {eLogIntervall, "25", 25},
        {eHochpass, "16", 1}, // the choice id wins over the number
        {eHochpass, "x", 0},
        {eHochpass, "", 0},
        {eMKDat, "eyoas", 0},
        {eMKDat, "hfsel", 0},
        {eMKDat, "msond", 4},
        {eHochpass, "MIX", 0}, // ids are case-sensitive
        {eTemperatur275, "-17", -17},
        {eErgTausend, "-", 64},
    };
    for (const auto &c : cases)
        EXPECT_EQ(GetSubEinstFromID(c.s, c.id), c.v) << int(c.s) << " '" << c.id << "'";
}

TEST(GetSubEinstFromID, NumberLikeTextThatIsNoNumberRaises)
{
    for (const char *id : {"12x", "-", "1 s2", "5.5", "99999999999"})
        EXPECT_THROW(GetSubEinstFromID(eTemperatur275, id), rtl::EConvertError) << id;
    // An unknown id that does not start like a number is no error.
    EXPECT_EQ(GetSubEinstFromID(eTemperatur275, "x12"), 0);
}

TEST(GetEinstFromID, ExactIdLastRowWins)
{
    EXPECT_EQ(GetEinstFromID("eLogMitMax"), eLogIntervall);
    EXPECT_EQ(GetEinstFromID("eHolster"), eErgHolster);
    EXPECT_EQ(GetEinstFromID("eholster"), eNix);
    EXPECT_EQ(GetEinstFromID("eErgHolster"), eNix);
    EXPECT_EQ(GetEinstFromID("eGefMesgAulz281"), egefmesgauslz281);
    EXPECT_EQ(GetEinstFromID("eSelbsttest283"), eSelbsttest283);
    EXPECT_EQ(GetEinstFromID(""), eNix);
}

TEST(GetSeiteFromID, ExactPageIds)
{
    EXPECT_EQ(GetSeiteFromID("gereinst"), esGereinstellungen);
    EXPECT_EQ(GetSeiteFromID("ALL"), esAll);
    EXPECT_EQ(GetSeiteFromID("intern"), esIntern);
    EXPECT_EQ(GetSeiteFromID("NIX"), esNix);
    EXPECT_EQ(GetSeiteFromID("Gereinst"), esNix);
    EXPECT_EQ(GetSeiteFromID(""), esNix);
}

TEST(Catalogue, PagesAndNumbersTheFileAndPresetsRelyOn)
{
    std::vector<TEinstellung> device;
    int internal = 0;
    std::multiset<int> numbers;
    for (std::size_t i = 0; i < EinstCount; ++i) {
        const auto s = static_cast<TEinstellung>(i);
        if (EinstSeite(s) == esGereinstellungen)
            device.push_back(s);
        else if (EinstSeite(s) == esIntern)
            ++internal;
        if (s != eNix)
            numbers.insert(EINSTEIG[s].Nummer);
        EXPECT_EQ(EINSTEIG[s].Aktiv, s != eNix);
    }
    EXPECT_EQ(device, (std::vector<TEinstellung>{eMesMagFlussd, eErgLEDModus, eHochpass, eAPO, eErgHolster,
                                                  eErgLogwann, egefmesgauslz281}));
    EXPECT_EQ(internal, 20);
    for (int n = 256; n <= 283; ++n)
        EXPECT_EQ(numbers.count(n), n == 270 ? 2u : (n == 263 || n == 265) ? 0u : 1u) << n;
    EXPECT_EQ(EINSTEIG[eLogMitMax].Nummer, EINSTEIG[eXYZsbew].Nummer);
    EXPECT_EQ(EINSTEIG[eNix].Maximum, 0);
}

TEST(Catalogue, ChoicesAreConsecutiveAndNumberSettingsHaveNone)
{
    // The position among a setting's rows is the item index on screen, so the
    // rows of one setting must not be interleaved with another's.
    std::set<int> finished;
    int current = -1;
    for (const TSubEinst &r : SUBEINST) {
        if (r.Einst != current) {
            EXPECT_EQ(finished.count(r.Einst), 0u) << "rows of setting " << int(r.Einst) << " split";
            if (current >= 0)
                finished.insert(current);
            current = r.Einst;
        }
        EXPECT_EQ(EINSTEIG[r.Einst].Typ, etAuswahl);
    }
    EXPECT_EQ(GetSubEinstID(eErgTausend, 64), "-");
    EXPECT_EQ(SubEinstText(SUBEINST[16]), "W/m\xC2\xB2");
    EXPECT_EQ(SubEinstText(SUBEINST[55]), "Keiner");
}

// The window places a value on its choice by position; every choice row must
// be found again at a position that holds its value, and a value that is no
// choice must give no position.
TEST(SubEinstPosition, EveryChoiceIsFoundAndOthersAreNot)
{
    for (const TSubEinst &r : SUBEINST) {
        const int pos = SubEinstPosition(r.Einst, std::int32_t(r.Wert));
        ASSERT_GE(pos, 0);
        ASSERT_LT(pos, SubEinstAnzahl(r.Einst));
        const TSubEinst *z = SubEinstAn(r.Einst, pos);
        ASSERT_NE(z, nullptr);
        EXPECT_EQ(z->Wert, r.Wert);
    }
    EXPECT_EQ(SubEinstPosition(eHochpass, 9999), -1);
    EXPECT_EQ(SubEinstAn(eHochpass, SubEinstAnzahl(eHochpass)), nullptr);
}

} // namespace
