/*
 * Checks how TConfigVOK turns settings, timed switching and a clock into 16-byte records and
 * writes them to a file. The free helpers DateTimeToQuaro and WriteSettingByID are checked on
 * their own first, then whole record sequences from Befehle, then SaveToFile against the disk.
 * SaveToFile is expected to carry over whole A0 records from an old file before the new records,
 * to leave no temporary file behind, and to leave the old file unchanged whenever it throws.
 * FactoryNT and FactoryNTBytes give a fixed input with its expected bytes.
 */
#include "configurator/configvok.h"

#include "common/testfiles.h"
#include "rtl/errors.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <filesystem>
#include <fstream>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Each int is truncated to one char, so the tables can be written as plain hex numbers.
std::string Bytes(std::initializer_list<int> b)
{
    std::string s;
    for (int x : b)
        s += static_cast<char>(x);
    return s;
}

class ConfigVOKFile : public ::testing::Test {
protected:
    // Names in the folder other than the given target (temporary files left behind).
    std::vector<std::string> Others(const std::string &target)
    {
        std::vector<std::string> names;
        for (const auto &e : fs::directory_iterator(Dir))
            if (e.path().filename() != target)
                names.push_back(e.path().filename().string());
        return names;
    }
    dztest::TTempOrdner Tmp;
    // Dir is initialised from Tmp, so Tmp must stay declared above it to be constructed first.
    const fs::path Dir = Tmp.Path();
};

// The factory preset for nT, no timed switching, clock 2024-01-01 00:00:00.
TConfigVOK FactoryNT()
{
    TConfigVOK c;
    c.Werte[eHochpass] = 3;
    c.Werte[eAPO] = 2;
    c.Werte[eErgHolster] = 1;
    c.Werte[eErgLogwann] = 1;
    c.Werte[egefmesgauslz281] = 2;
    c.Zeit = DatumZeitWert(2024, 1, 1, 0, 0, 0);
    return c;
}

const std::string FactoryNTBytes = Bytes({
    0x01, 0x01, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x40, 0xFF, 0xFF, 0xFF, 0xFF,
    0x06, 0x01, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x40, 0xFF, 0xFF, 0xFF, 0xFF,
    0x00, 0x01, 0x03, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x40, 0xFF, 0xFF, 0xFF, 0xFF,
    0x18, 0x01, 0x02, 0x00, 0x03, 0x00, 0x03, 0x00, 0x00, 0x00, 0x00, 0x40, 0xFF, 0xFF, 0xFF, 0xFF,
    0x02, 0x01, 0x01, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x40, 0xFF, 0xFF, 0xFF, 0xFF,
    0x04, 0x01, 0x01, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x40, 0xFF, 0xFF, 0xFF, 0xFF,
    0x19, 0x01, 0x02, 0x00, 0x03, 0x00, 0x03, 0x00, 0x00, 0x00, 0x00, 0x40, 0xFF, 0xFF, 0xFF, 0xFF,
    0x80, 0x5A, 0xC3, 0x52, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x90, 0xFE, 0xFF, 0xFF, 0xFF,
});

// Whole seconds since 1980-01-01 with ties to even: 1/256 day is 337.5 s and gives 338, 3/256 day
// is 1012.5 s and gives 1012. Times at or before 1980 give 0, and times past 4294967295 seconds
// throw.
TEST(DateTimeToQuaro, SecondsSince1980RoundedHalfEven)
{
    struct Case {
        double d;
        std::uint32_t q;
    } const cases[] = {
        {DatumZeitWert(1980, 1, 2, 0, 0, 0), 86400},
        {DatumZeitWert(1980, 1, 1, 0, 0, 1), 1},
        {DatumZeitWert(1979, 12, 31, 23, 59, 59), 0},
        {DatumZeitWert(1980, 1, 1, 0, 0, 0), 0},
        {DatumZeitWert(2024, 1, 1, 0, 0, 0), 0x52C35A80u},
        {DatumZeitWert(2116, 2, 7, 6, 28, 15), 4294967295u},
        // 1/256 day is exactly 337.5 s: a tie goes to the even number.
        {QuaroNullpunkt + 1.0 / 256, 338},
        {QuaroNullpunkt + 3.0 / 256, 1012},
        {-700000.0, 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(DateTimeToQuaro(c.d), c.q) << c.d;
    EXPECT_THROW(DateTimeToQuaro(DatumZeitWert(2116, 2, 7, 6, 28, 16)), rtl::ERangeError);
    EXPECT_THROW(DateTimeToQuaro(1e9), rtl::ERangeError);
    // Round trip over the ends of the range and the 2024 value used by FactoryNT.
    for (std::uint32_t q : {0u, 1u, 86400u, 0x52C35A80u, 4294967295u})
        EXPECT_EQ(DateTimeToQuaro(QuaroToDateTime(q)), q);
}

// Each record is 16 bytes, with the 32-bit value stored low byte first in the last four.
TEST(WriteSettingByID, LowSixteenBitsAndNothingForNegative)
{
    std::string s;
    WriteSettingByID(s, 19, 0, 0, 2, 0x11223344u);
    EXPECT_EQ(s, Bytes({0x13, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0x40, 0x44, 0x33, 0x22, 0x11}));
    s.clear();
    // 0x10101 keeps only 01 01 and 70000 (0x11170) keeps only 70 11. A negative third argument is
    // written as FF bytes.
    WriteSettingByID(s, 0x10101, 70000, -2, 65535, 0xFFFFFFFFu);
    EXPECT_EQ(s, Bytes({0x01, 0x01, 0x70, 0x11, 0xFE, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0x40, 0xFF, 0xFF, 0xFF, 0xFF}));
    s.clear();
    // A negative second argument writes no record at all.
    WriteSettingByID(s, 257, -1, 1, 1, 0);
    EXPECT_TRUE(s.empty());
}

TEST_F(ConfigVOKFile, FactoryPresetGivesTheMetersEightRecords)
{
    const fs::path f = Dir / "CONFIG.VOK";
    FactoryNT().SaveToFile(f.string());
    EXPECT_EQ(dztest::ReadFile(f), FactoryNTBytes);
    EXPECT_TRUE(Others("CONFIG.VOK").empty());
}

TEST(ConfigVOK, InternalModeWritesAllSettingsInEnumerationOrder)
{
    TConfigVOK c = FactoryNT();
    c.Intern = true;
    c.Werte[eLogMitMax] = 1;
    c.Werte[eXYZsbew] = 0;
    c.Werte[eTemperatur275] = 70000; // written as its low 16 bits
    c.Werte[eRadio282] = -1;         // left out
    const std::string b = c.Befehle();
    ASSERT_EQ(b.size() % 16, 0u);
    std::vector<int> numbers;
    // The condition i + 16 < size leaves out the last record, which is the clock record and has no
    // setting number.
    for (std::size_t i = 0; i + 16 < b.size(); i += 16) {
        numbers.push_back(static_cast<std::uint8_t>(b[i]) | static_cast<std::uint8_t>(b[i + 1]) << 8);
        if (numbers.back() == 275) {
            EXPECT_EQ(b.substr(i + 2, 6), Bytes({0x70, 0x11, 0xFF, 0xFF, 0xFF, 0xFF}));
        }
    }
    // 282 is missing because eRadio282 is -1. 270 appears twice because eLogMitMax and eXYZsbew
    // share that number.
    EXPECT_EQ(numbers, (std::vector<int>{257, 262, 261, 256, 280, 258, 260, 270, 266, 274, 267, 268, 264,
                                         269, 270, 271, 272, 273, 259, 275, 276, 277, 278, 279, 281, 283}));
    // 0x010E is 270, so records 7 and 14 are the two settings that share it, in enumeration order.
    EXPECT_EQ(b.substr(7 * 16, 4), Bytes({0x0E, 0x01, 0x01, 0x00})); // eLogMitMax first, value 1
    EXPECT_EQ(b.substr(14 * 16, 4), Bytes({0x0E, 0x01, 0x00, 0x00})); // then eXYZsbew
}

TEST(ConfigVOK, TimedSwitchingRecordsAndClockKind)
{
    TConfigVOK c = FactoryNT();
    // With every value at -1, no setting records are written, so only the timed switching and
    // clock records are left.
    c.Werte.fill(-1);
    c.StartLog(QuaroToDateTime(0x01020304u));
    c.StopLog(QuaroToDateTime(0x0A0B0C0Du));
    c.ZeitSync = true;
    // Compared with FactoryNTBytes, setting ZeitSync changes byte 11 of the clock record from 0x90
    // to 0x91.
    EXPECT_EQ(c.Befehle(),
              Bytes({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x10, 0x04, 0x03, 0x02, 0x01,
                     0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x20, 0x0D, 0x0C, 0x0B, 0x0A,
                     0x13, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0x40, 0x0D, 0x0C, 0x0B, 0x0A,
                     0x16, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0x40, 0x0D, 0x0C, 0x0B, 0x0A,
                     0x80, 0x5A, 0xC3, 0x52, 0, 0, 0, 0, 0, 0, 0, 0x91, 0xFE, 0xFF, 0xFF, 0xFF}));

    // A switch-off time without a switch-on time is not written; a time at or
    // before 1980 counts as none.
    TConfigVOK d = FactoryNT();
    d.Werte.fill(-1);
    d.StartLog(DatumZeitWert(1979, 6, 1, 0, 0, 0));
    d.StopLog(DatumZeitWert(2030, 1, 1, 0, 0, 0));
    // Skipping the first seven records of FactoryNTBytes leaves only its clock record: no start
    // record, and so no stop record either.
    EXPECT_EQ(d.Befehle(), FactoryNTBytes.substr(7 * 16));
}

TEST(ConfigVOK, ClockFromThePCIsTakenWhenWriting)
{
    TConfigVOK c;
    c.Werte.fill(-1);
    c.Zeit = DatumZeitWert(2000, 1, 1, 0, 0, 0);
    c.ZeitVomPC = true;
    // The clock value is only known to lie between the two readings taken around Befehle.
    const std::uint32_t before = DateTimeToQuaro(JetztLokal());
    const std::string b = c.Befehle();
    const std::uint32_t after = DateTimeToQuaro(JetztLokal());
    ASSERT_EQ(b.size(), 16u);
    const std::uint32_t t = static_cast<std::uint8_t>(b[0]) | static_cast<std::uint8_t>(b[1]) << 8 |
                            static_cast<std::uint8_t>(b[2]) << 16 |
                            static_cast<std::uint32_t>(static_cast<std::uint8_t>(b[3])) << 24;
    EXPECT_GE(t, before);
    EXPECT_LE(t, after);
}

TEST(ConfigVOK, ClockAfter2116RaisesAndNothingIsCommitted)
{
    dztest::TTempOrdner tmp;
    const fs::path dir = tmp.Path();
    const fs::path f = dir / "CONFIG.VOK";
    dztest::WriteFile(f, "old");
    TConfigVOK c = FactoryNT();
    c.Zeit = DatumZeitWert(2200, 1, 1, 0, 0, 0);
    EXPECT_THROW(c.SaveToFile(f.string()), rtl::ERangeError);
    EXPECT_EQ(dztest::ReadFile(f), "old");
    // Exactly one entry in the folder shows that no temporary file was left behind by the failed
    // save.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

TEST_F(ConfigVOKFile, OldFileOnlyWholeA0RecordsAreCarriedOver)
{
    const std::string a0 = Bytes({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 0xA0, 13, 14, 15, 16});
    const std::string a0b = Bytes({0xA1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 0xA0, 0, 0, 0, 0x99});
    const std::string setting = FactoryNTBytes.substr(0, 16);

    // 1 MB of noise with two A0 records at 16-byte boundaries and one that is not.
    std::string noise(1 << 20, '\0');
    std::mt19937 rng(42);
    for (char &ch : noise) {
        ch = static_cast<char>(rng() & 0xFF);
    }
    // Clears every 0xA0 at offset 11 mod 16 in the noise, so the only aligned records are the two
    // placed below.
    for (std::size_t i = 11; i < noise.size(); i += 16)
        if (static_cast<std::uint8_t>(noise[i]) == 0xA0)
            noise[i] = 0x41;
    noise.replace(32, 16, a0);
    // 4096 + 16 is a multiple of 16, so a0b is an aligned record. 16014 is 14 mod 16, so the byte
    // set below is not.
    noise.replace(4096 + 16, 16, a0b);
    noise[1000 * 16 + 3 + 11] = static_cast<char>(0xA0); // misaligned: not a record

    struct Case {
        const char *what;
        std::string old;
        std::string kept;
    } const cases[] = {
        {"empty", "", ""},
        {"15 bytes ending in A0 kind position", std::string(11, 'x') + "\xA0" + "abc", ""},
        {"40 bytes: A0, setting, 8 bytes", a0 + setting + a0.substr(0, 8), a0},
        {"A0 records keep their order", a0b + setting + a0, a0b + a0},
        {"1 MB of noise", noise, a0 + a0b},
    };
    const fs::path f = Dir / "CONFIG.VOK";
    for (const auto &c : cases) {
        dztest::WriteFile(f, c.old);
        FactoryNT().SaveToFile(f.string());
        EXPECT_EQ(dztest::ReadFile(f), c.kept + FactoryNTBytes) << c.what;
    }
}

TEST_F(ConfigVOKFile, UnwritableTargetsRaiseAndKeepTheOldFile)
{
    // A folder that does not exist: nothing is created.
    const fs::path missing = Dir / "no-such-folder" / "CONFIG.VOK";
    EXPECT_THROW(FactoryNT().SaveToFile(missing.string()), rtl::Exception);
    // The failed save must not create the missing parent folder.
    EXPECT_FALSE(fs::exists(missing.parent_path()));

    // The old file is a folder: it cannot be read, nothing is written.
    fs::create_directories(Dir / "CONFIG.VOK");
    EXPECT_THROW(FactoryNT().SaveToFile((Dir / "CONFIG.VOK").string()), rtl::Exception);
    EXPECT_TRUE(fs::is_directory(Dir / "CONFIG.VOK"));
    fs::remove(Dir / "CONFIG.VOK");

    // A named pipe or a device in the target's place: refused before a byte
    // is read (reading them would wait for a writer or never end), nothing
    // written beside them.
    ASSERT_EQ(::mkfifo((Dir / "CONFIG.VOK").c_str(), 0600), 0);
    for (const std::string &ziel : {(Dir / "CONFIG.VOK").string(), std::string("/dev/zero"), std::string("/dev/urandom")}) {
        try {
            FactoryNT().SaveToFile(ziel);
            ADD_FAILURE() << ziel;
        } catch (const rtl::EFOpenError &e) {
            // The whole message is checked, so other causes of an EFOpenError would also make the
            // test fail.
            EXPECT_EQ(e.Message(), "Unable to open file \"" + ziel + "\": not a regular file");
        }
    }
    EXPECT_TRUE(fs::is_fifo(Dir / "CONFIG.VOK"));
    EXPECT_TRUE(Others("CONFIG.VOK").empty());
    fs::remove(Dir / "CONFIG.VOK");

    // FilePermissionsApply is false here when running as superuser, so the read-only folder below
    // could not stop the write.
    if (!dztest::FilePermissionsApply()) {
        // Permissions do not stop the superuser; a kernel folder does.
        const std::string before = dztest::ReadFile("/proc/version");
        EXPECT_THROW(FactoryNT().SaveToFile("/proc/version"), rtl::Exception);
        EXPECT_EQ(dztest::ReadFile("/proc/version"), before);
        GTEST_SKIP() << "read-only folder checked with /proc only (running as superuser)";
    }
    const std::string old = Bytes({1, 2, 3, 0xA0, 0, 0xFF});
    const fs::path f = Dir / "CONFIG.VOK";
    dztest::WriteFile(f, old);
    // With no write permission on the folder, SaveToFile cannot put any file into it.
    fs::permissions(Dir, fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_THROW(FactoryNT().SaveToFile(f.string()), rtl::Exception);
    // Write permission is given back before the checks, so Tmp can still remove the folder even if
    // an expectation fails.
    fs::permissions(Dir, fs::perms::owner_all, fs::perm_options::add);
    EXPECT_EQ(dztest::ReadFile(f), old);
    EXPECT_TRUE(Others("CONFIG.VOK").empty());
}

} // namespace
