/*
 * Checks the preset store TVoreinstSpeicher and the one-line text form of a preset. It covers the
 * factory presets, writing a line and reading it back, which lines are rejected, the equality and
 * insertion rules, and how the store file is found, loaded and written. Each test gets its own
 * settings folder through DOZEVUZ_CONFIG_DIR and its own working directory, because the loader
 * also looks there. Geraet builds the sample device-settings presets, all with ID1 7 and eHochpass
 * 2.
 */
#include "configurator/voreinstu.h"

#include "common/testfiles.h"
#include "rtl/errors.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The exact lines of the two factory presets; they differ only in name, ID2 and the eMesMagFlussd
// unit.
const char *const FactoryNTLine =
    "\"NAME=Factory Setting nT\",PAGE=gereinst,ID1=0,ID2=0,eMesMagFlussd=nT,eErgLEDModus=aktive,"
    "eHochpass=mix,eAPO=6015,eHolster=mit,eErgLogwann=mit,eGefMesgAulz281=mittel";
const char *const FactoryMGLine =
    "\"NAME=Factory Setting mG\",PAGE=gereinst,ID1=0,ID2=1,eMesMagFlussd=mG,eErgLEDModus=aktive,"
    "eHochpass=mix,eAPO=6015,eHolster=mit,eErgLogwann=mit,eGefMesgAulz281=mittel";

// A settings folder and a working folder of their own, English texts, an
// empty preset store.
class Presets : public ::testing::Test {
protected:
    // The working directory is changed because a store found there is loaded too. ConfigDir is
    // only named, not created, so tests can check that loading creates nothing.
    void SetUp() override
    {
        fs::create_directories(Root / "cwd");
        ConfigDir = Root / "config";
        ::setenv("DOZEVUZ_CONFIG_DIR", ConfigDir.c_str(), 1);
        OldCwd = fs::current_path();
        fs::current_path(Root / "cwd");
        Language = l_en;
    }
    // Restores the working directory so later tests do not start inside the temporary folder.
    void TearDown() override
    {
        fs::current_path(OldCwd);
    }
    dztest::TTempOrdner Tmp;
    const fs::path Root = Tmp.Path();
    fs::path ConfigDir, OldCwd;
    TVoreinstSpeicher S;
};

TVoreinst Geraet(const std::string &name, std::int32_t id2)
{
    TVoreinst v;
    v.Seite = esGereinstellungen;
    v.Name = name;
    v.ID1 = 7;
    v.ID2 = id2;
    v.Werte[eHochpass] = 2;
    return v;
}

// Lines are compared whole, so a change in key order or choice names shows up here. VoreinstText
// ends each line, the last one included, with a newline.
TEST_F(Presets, FactoryPresetsAndTheirLines)
{
    S.GrundEinst();
    ASSERT_EQ(S.Voreinst().size(), 2u);
    EXPECT_EQ(VoreinstToString(S.Voreinst()[0]), FactoryNTLine);
    EXPECT_EQ(VoreinstToString(S.Voreinst()[1]), FactoryMGLine);
    EXPECT_EQ(S.VoreinstText(), std::string(FactoryNTLine) + "\n" + FactoryMGLine + "\n");
    // Inserting them again adds nothing.
    S.GrundEinst();
    EXPECT_EQ(S.Voreinst().size(), 2u);
}

// Each case goes to a line and back, and must compare equal and keep its name. The cases cover
// quoting, a UTF-8 name, an empty name, both int32 limits of the ids, and a value that no choice
// names.
TEST_F(Presets, LinesRoundTripWithQuotingAndOddValues)
{
    struct Case {
        const char *what;
        TVoreinst v;
    };
    std::vector<Case> cases;
    cases.push_back({"comma in name", Geraet("a,b", 1)});
    cases.push_back({"quote in name", Geraet("say \"hi\"", 2)});
    cases.push_back({"blank and umlaut", Geraet("M\xC3\xBC" "ller Messung", 3)});
    cases.push_back({"empty name", Geraet("", 4)});
    TVoreinst neg = Geraet("neg", -2147483647 - 1);
    neg.ID1 = 2147483647;
    neg.Werte[eAPO] = 9; // no choice with this value: written as a number
    cases.push_back({"extreme ids", neg});
    TVoreinst intern;
    intern.Seite = esIntern;
    intern.Name = "int";
    intern.Werte[eLogIntervall] = 10;
    intern.Werte[eMesExtIn] = 7;
    intern.Werte[eTemperatur275] = -1;
    intern.Werte[eBatKap279] = 65535;
    intern.Werte[eErgTausend] = 118;
    cases.push_back({"internal page", intern});
    for (const auto &c : cases) {
        const std::string line = VoreinstToString(c.v);
        TVoreinst back;
        ASSERT_NO_THROW(back = StringToVoreinst(line)) << c.what << ": " << line;
        EXPECT_TRUE(VoreinstGleich(back, c.v)) << c.what << ": " << line;
        EXPECT_EQ(back.Name, c.v.Name) << c.what;
    }
    // A name containing a comma is wrapped in quotes together with its NAME= key; a quote inside
    // is doubled.
    EXPECT_EQ(VoreinstToString(Geraet("a,b", 1)).substr(0, 11), "\"NAME=a,b\",");
    EXPECT_EQ(VoreinstToString(Geraet("say \"hi\"", 2)).substr(0, 20), "\"NAME=say \"\"hi\"\"\",PA");
}

// eLogMitMax and eLogIntervall share one key in the line, written once where eLogMitMax stands.
// Reading "1 s" back gives eLogIntervall 10 and leaves eLogMitMax at 0.
TEST_F(Presets, InternalPageSharedIdGoesToTheLogInterval)
{
    TVoreinst v;
    v.Seite = esIntern;
    v.Werte[eLogMitMax] = 1;
    v.Werte[eLogIntervall] = 10;
    const std::string line = VoreinstToString(v);
    // One item for the shared id, at the place of the first of the two settings.
    EXPECT_NE(line.find(",eLog3d=mag,"), std::string::npos) << line;
    EXPECT_NE(line.find("eTestModi259=keiner,etemp275=0,"), std::string::npos) << line;
    const auto first = line.find("eLogMitMax=");
    EXPECT_EQ(line.find("eLogMitMax=", first + 1), std::string::npos) << line;
    EXPECT_LT(line.find("\"eLogMitMax=1 s\""), line.find("eLog3d=")) << line;

    const TVoreinst r = StringToVoreinst("PAGE=intern,ID1=1,ID2=2,\"eLogMitMax=1 s\"");
    EXPECT_EQ(r.Seite, esIntern);
    EXPECT_EQ(r.Werte[eLogIntervall], 10);
    EXPECT_EQ(r.Werte[eLogMitMax], 0);
}

// NAME, PAGE, ID1 and ID2 match in any letter case, and blanks also separate items. Setting names
// must match exactly: ehochpass is skipped, eHochpass=16 yields 1, unknown keys and a bare word
// are skipped, and an empty quoted value reads as 0.
TEST_F(Presets, ReadingKeysIgnoresCaseButSettingIdsDoNot)
{
    const TVoreinst r = StringToVoreinst("name=x  page=gereinst , Id1=5,iD2=-6,ehochpass=mix,eHochpass=16,"
                                         "eAPO=3005,unknown=1,garbage,eHolster=\"\"");
    EXPECT_EQ(r.Name, "x");
    EXPECT_EQ(r.Seite, esGereinstellungen);
    EXPECT_EQ(r.ID1, 5);
    EXPECT_EQ(r.ID2, -6);
    EXPECT_EQ(r.Werte[eHochpass], 1);
    EXPECT_EQ(r.Werte[eAPO], 3);
    EXPECT_EQ(r.Werte[eErgHolster], 0);
    // A page name in another letter case is not recognised; a missing PAGE also leaves esNix.
    EXPECT_EQ(StringToVoreinst("PAGE=Gereinst,ID1=0,ID2=0").Seite, esNix);
    EXPECT_EQ(StringToVoreinst("ID1=0,ID2=0").Seite, esNix);
}

// A missing, empty or non-numeric id, an id beyond int32, or a trailing letter on a value each
// throw rtl::EConvertError.
TEST_F(Presets, LinesTheLoaderSkips)
{
    const char *const bad[] = {
        "",
        "NAME=x,PAGE=gereinst,ID2=0",
        "NAME=x,PAGE=gereinst,ID1=0",
        "NAME=x,PAGE=gereinst,ID1=,ID2=0",
        "NAME=x,PAGE=gereinst,ID1=1x,ID2=0",
        "NAME=x,PAGE=gereinst,ID1=0,ID2=99999999999",
        "NAME=x,PAGE=gereinst,ID1=0,ID2=0,eAPO=12x",
    };
    for (const char *line : bad)
        EXPECT_THROW(StringToVoreinst(line), rtl::EConvertError) << line;
}

// VoreinstGleich compares only settings on the preset's page. Insertion drops a duplicate, but ID2
// and the name's letter case count, so c and d are kept. a is kept again because deleting set the
// stored a's page to esNix, while c inserted again is dropped, leaving 4 entries.
TEST_F(Presets, EqualityAndInsertion)
{
    TVoreinst a = Geraet("n", 1);
    TVoreinst b = a;
    b.Werte[eTemperatur275] = 5; // not on the preset's page: not compared
    EXPECT_TRUE(VoreinstGleich(a, b));
    b.Werte[eHochpass] = 3;
    EXPECT_FALSE(VoreinstGleich(a, b));
    TVoreinst c = a;
    c.ID2 = 2;
    TVoreinst d = a;
    d.Name = "N";

    S.VoreinstEinfuegen(a);
    S.VoreinstEinfuegen(c); // same name and values, other ID2: kept
    S.VoreinstEinfuegen(d); // other case of name: kept
    S.VoreinstLoeschen(0);
    S.VoreinstEinfuegen(a); // equal to the deleted one?  No: the page differs now
    EXPECT_EQ(S.Voreinst().size(), 4u);
    S.VoreinstEinfuegen(c);
    EXPECT_EQ(S.Voreinst().size(), 4u);
    EXPECT_EQ(S.VoreinstNamen(esGereinstellungen), (std::vector<std::string>{"n", "N", "n"}));
    // VoreinstIndex maps the k-th name on a page to its store index, skipping the deleted entry at
    // 0; a k out of range or a page without entries answers -1.
    EXPECT_EQ(S.VoreinstIndex(esGereinstellungen, 0), 1);
    EXPECT_EQ(S.VoreinstIndex(esGereinstellungen, 2), 3);
    EXPECT_EQ(S.VoreinstIndex(esGereinstellungen, 3), -1);
    EXPECT_EQ(S.VoreinstIndex(esGereinstellungen, -1), -1);
    EXPECT_EQ(S.VoreinstIndex(esIntern, 0), -1);

    // Deleted presets are not stored; lines differing only in letter case once.
    const std::string text = S.VoreinstText();
    // Of the three live entries, d and the re-inserted a differ only in the name's letter case, so
    // two lines remain.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2) << text;
}

// The write-once rule folds letter case beyond ASCII, across several scripts. A letter against its
// plain form, and ß against SS, remain separate lines.
TEST_F(Presets, LinesThatDifferOnlyInLetterCaseAreStoredOnce)
{
    const struct {
        const char *A, *B;
        bool Once;
    } cases[] = {
        {"ab", "AB", true},
        {"\xC3\xA4" "b", "\xC3\x84" "B", true},                     // äb, ÄB
        {"\xC5\x82\xC3\xB3" "d\xC5\xBA", "\xC5\x81\xC3\x93" "D\xC5\xB9", true}, // łódź, ŁÓDŹ
        {"\xCF\x89\xCE\xBC\xCE\xAD\xCE\xB3\xCE\xB1", "\xCE\xA9\xCE\x9C\xCE\x88\xCE\x93\xCE\x91", true}, // ωμέγα, ΩΜΈΓΑ
        {"\xD0\xBC\xD0\xB8\xD1\x80", "\xD0\x9C\xD0\x98\xD0\xA0", true}, // мир, МИР
        {"\xC3\xA4" "b", "ab", false},
        {"\xC3\x9F", "SS", false}, // ß has no one-letter capital
    };
    for (const auto &c : cases) {
        // No store file exists, so each start resets to the two factory presets: 4 entries, and 3
        // or 4 lines.
        S.VoreinstStart();
        TVoreinst a = Geraet(c.A, 1), b = Geraet(c.B, 1);
        S.VoreinstEinfuegen(a);
        S.VoreinstEinfuegen(b); // the names differ: both are kept in memory
        ASSERT_EQ(S.Voreinst().size(), 4u) << c.A;
        const std::string text = S.VoreinstText();
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), c.Once ? 3 : 4) << c.A << " / " << c.B << "\n" << text;
        EXPECT_NE(text.find(VoreinstToString(a)), std::string::npos) << "the first one's spelling is kept";
    }
}

TEST_F(Presets, StartWithoutStoreHoldsTheFactoryPresets)
{
    // An empty answer means no problem; a missing store is not one.
    EXPECT_EQ(S.VoreinstStart(), "");
    EXPECT_EQ(S.VoreinstNamen(esGereinstellungen),
              (std::vector<std::string>{"Factory Setting nT", "Factory Setting mG"}));
    EXPECT_FALSE(fs::exists(ConfigDir)); // looking for the store creates nothing
}

TEST_F(Presets, StartLoadsOnlyTheFirstStoreFound)
{
    const std::string line = VoreinstToString(Geraet("from", 9));
    dztest::WriteFile(Root / "cwd" / "VUVire.set", line + "\n");
    S.VoreinstStart();
    EXPECT_EQ(S.VoreinstNamen(esGereinstellungen).back(), "from");

    dztest::WriteFile(Root / "cwd" / "DOZevuz.ini", "\"NAME=cwd ini\",PAGE=gereinst,ID1=1,ID2=1\r\n");
    S.VoreinstStart();
    EXPECT_EQ(S.VoreinstNamen(esGereinstellungen).back(), "cwd ini");
    EXPECT_EQ(S.Voreinst().size(), 3u);

    fs::create_directories(ConfigDir);
    dztest::WriteFile(ConfigDir / "DOZevuz.ini", "NAME=home,PAGE=gereinst,ID1=1,ID2=1\n");
    S.VoreinstStart();
    EXPECT_EQ(S.VoreinstNamen(esGereinstellungen).back(), "home");
    EXPECT_EQ(S.Voreinst().size(), 3u);
}

// Factory presets already in the file are not doubled, but one in another language becomes an
// ordinary further entry.
TEST_F(Presets, FactoryPresetOfAnotherLanguageIsAFurtherEntry)
{
    fs::create_directories(ConfigDir);
    std::string german = FactoryNTLine;
    german.replace(german.find("Factory Setting"), 15, "Werkseinstellung");
    dztest::WriteFile(ConfigDir / "DOZevuz.ini", std::string(FactoryNTLine) + "\n" + FactoryMGLine + "\n" + german + "\n");
    EXPECT_EQ(S.VoreinstStart(), "");
    EXPECT_EQ(S.VoreinstNamen(esGereinstellungen),
              (std::vector<std::string>{"Factory Setting nT", "Factory Setting mG", "Werkseinstellung nT"}));
}

// A damaged store loads line by line: unusable lines are dropped without an error, so
// VoreinstStart still answers empty. A NUL inside a name does not drop its line, and a
// one-megabyte name loads.
TEST_F(Presets, DamagedStoresLoadWhatTheyCan)
{
    fs::create_directories(ConfigDir);
    const std::string good = VoreinstToString(Geraet("good", 1)) + "\n";
    std::string binary;
    for (int i = 0; i < 4096; ++i)
        binary += static_cast<char>((i * 131 + 7) & 0xFF);
    std::string thousands;
    for (int i = 0; i < 3000; ++i)
        thousands += VoreinstToString(Geraet("p" + std::to_string(i), i)) + "\n";

    struct Case {
        const char *what;
        std::string text;
        std::size_t expected; // entries after the two factory presets
    } const cases[] = {
        {"empty file", "", 0},
        {"binary garbage around a good line", binary + "\n" + good + binary, 1},
        {"NUL bytes", std::string("NAME=a\0b,ID1=1,ID2=2,PAGE=gereinst\n", 35) + good, 2},
        {"1 MB line", std::string(1 << 20, 'x') + "\n" + good, 1},
        {"1 MB name", "NAME=" + std::string(1 << 20, 'n') + ",PAGE=gereinst,ID1=0,ID2=3\n", 1},
        {"no final line feed, CR LF", "\r\n" + good.substr(0, good.size() - 1), 1},
        {"thousands of lines", thousands, 3000},
    };
    for (const auto &c : cases) {
        dztest::WriteFile(ConfigDir / "DOZevuz.ini", c.text);
        EXPECT_EQ(S.VoreinstStart(), "") << c.what;
        EXPECT_EQ(S.Voreinst().size(), 2 + c.expected) << c.what;
    }
}

// StoreVoreinst creates the settings folder and writes exactly VoreinstText, and loading the file
// back gives the same text.
TEST_F(Presets, StoreWritesTheSettingsFolderAtomically)
{
    S.GrundEinst();
    S.VoreinstEinfuegen(Geraet("mine", 1));
    S.StoreVoreinst(); // creates the folder
    const std::string expected = S.VoreinstText();
    EXPECT_EQ(dztest::ReadFile(ConfigDir / "DOZevuz.ini"), expected);
    EXPECT_EQ(S.VoreinstStart(), "");
    EXPECT_EQ(S.VoreinstText(), expected);

    // Every preset deleted: an empty store, which loads as the factory presets.
    for (std::size_t i = 0; i < S.Voreinst().size(); ++i)
        S.VoreinstLoeschen(i);
    S.StoreVoreinst();
    // With every entry deleted, the file is empty, and an empty store loads as the two factory
    // presets.
    EXPECT_EQ(dztest::ReadFile(ConfigDir / "DOZevuz.ini"), "");
    EXPECT_EQ(S.VoreinstStart(), "");
    EXPECT_EQ(S.Voreinst().size(), 2u);
}

// With the folder read-only, the write throws. The old file keeps its content, and it stays the
// folder's only file, so no partial or temporary file is left. The test is skipped where
// permissions do not apply, as for the superuser.
TEST_F(Presets, StoreThatCannotBeWrittenRaisesAndKeepsTheOldFile)
{
    if (!dztest::FilePermissionsApply())
        GTEST_SKIP() << "a read-only folder does not stop the superuser";
    fs::create_directories(ConfigDir);
    dztest::WriteFile(ConfigDir / "DOZevuz.ini", "old\n");
    fs::permissions(ConfigDir, fs::perms::owner_read | fs::perms::owner_exec);
    S.GrundEinst();
    EXPECT_THROW(S.StoreVoreinst(), rtl::Exception);
    fs::permissions(ConfigDir, fs::perms::owner_all, fs::perm_options::add);
    EXPECT_EQ(dztest::ReadFile(ConfigDir / "DOZevuz.ini"), "old\n");
    EXPECT_EQ(std::distance(fs::directory_iterator(ConfigDir), fs::directory_iterator()), 1);

    // The settings folder cannot be created (a file stands in its way).
    ::setenv("DOZEVUZ_CONFIG_DIR", (Root / "cwd" / "blocker" / "sub").c_str(), 1);
    dztest::WriteFile(Root / "cwd" / "blocker", "x");
    // A regular file where a parent folder should be makes StoreVoreinst throw rtl::EInOutError.
    EXPECT_THROW(S.StoreVoreinst(), rtl::EInOutError);
}

// An unreadable store makes VoreinstStart answer a non-empty message, while the two factory
// presets are still loaded.
TEST_F(Presets, UnreadableStoreDoesNotStopTheStart)
{
    if (!dztest::FilePermissionsApply())
        GTEST_SKIP() << "file permissions do not stop the superuser";
    fs::create_directories(ConfigDir);
    dztest::WriteFile(ConfigDir / "DOZevuz.ini", VoreinstToString(Geraet("x", 1)) + "\n");
    fs::permissions(ConfigDir / "DOZevuz.ini", fs::perms::none);
    EXPECT_NE(S.VoreinstStart(), "");
    EXPECT_EQ(S.Voreinst().size(), 2u);
}

} // namespace
