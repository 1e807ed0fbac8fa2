/*
 * Tests how the settings folder is found from the environment and the system kind, when it is
 * created, and how settings files move from the old Linux place below Library/Application Support
 * to the XDG place. Each test sets DOZEVUZ_CONFIG_DIR, XDG_CONFIG_HOME and HOME through a
 * TEnvGuard and works in a temporary folder. UserConfigDir is tested for both system kinds, while
 * UserConfigFile uses the running kind. AlteEinstellungenUmziehen answers an empty string when
 * nothing failed, or else the message to show.
 */
#include "app/userconfigu.h"

#include "apptestutil.h"
#include "common/testfiles.h"
#include "rtl/errors.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <optional>

namespace {

using std::filesystem::exists;
using apptest::TEnvGuard;
using dztest::TTempOrdner;

TEST(UserConfigFile, FolderFromEnvironment)
{
    struct TCase {
        const char *Name;
        TSystemArt Art;
        std::optional<std::string> ConfigDir, Xdg, Home;
        std::string Expected;
    };
    const auto none = std::nullopt;
    // The cases give the order: a non-empty DOZEVUZ_CONFIG_DIR wins on both systems. Otherwise
    // macOS uses HOME/Library/Application Support, and Linux uses an absolute XDG_CONFIG_HOME, or
    // else HOME/.config. A trailing separator is dropped, the root stays "/", and an empty or
    // missing HOME makes the path start at the root.
    const TCase cases[] = {
        {"config folder", sa_linux, "/data/dz", "/x", "/home/u", "/data/dz"},
        {"config folder on macOS", sa_macos, "/data/dz", none, "/home/u", "/data/dz"},
        {"config folder with separator", sa_linux, "/data/dz/", none, "/home/u", "/data/dz"},
        {"the root as config folder", sa_linux, "/", none, "/home/u", "/"},
        {"empty config folder counts as unset", sa_macos, "", none, "/home/u",
         "/home/u/Library/Application Support/DOZevuz"},
        {"macOS home", sa_macos, none, "/x", "/home/u", "/home/u/Library/Application Support/DOZevuz"},
        {"macOS home with separator", sa_macos, none, none, "/home/u/",
         "/home/u/Library/Application Support/DOZevuz"},
        {"macOS empty home means the root", sa_macos, none, none, "", "/Library/Application Support/DOZevuz"},
        {"macOS no home at all", sa_macos, none, none, none, "/Library/Application Support/DOZevuz"},
        {"Linux XDG folder", sa_linux, none, "/home/u/cfg", "/home/u", "/home/u/cfg/DOZevuz"},
        {"Linux XDG folder with separator", sa_linux, none, "/home/u/cfg/", "/home/u", "/home/u/cfg/DOZevuz"},
        {"Linux empty XDG folder", sa_linux, none, "", "/home/u", "/home/u/.config/DOZevuz"},
        {"Linux relative XDG folder is ignored", sa_linux, none, "cfg", "/home/u", "/home/u/.config/DOZevuz"},
        {"Linux without XDG folder", sa_linux, none, none, "/home/u", "/home/u/.config/DOZevuz"},
        {"Linux home with separator", sa_linux, none, none, "/home/u/", "/home/u/.config/DOZevuz"},
        {"Linux no home at all", sa_linux, none, none, none, "/.config/DOZevuz"},
    };
    for (const auto &c : cases) {
        TEnvGuard env;
        env.Set("DOZEVUZ_CONFIG_DIR", c.ConfigDir);
        env.Set("XDG_CONFIG_HOME", c.Xdg);
        env.Set("HOME", c.Home);
        EXPECT_EQ(UserConfigDir(c.Art), c.Expected) << c.Name;
        // UserConfigFile takes no system kind and uses the running one, so it is checked only for
        // the matching cases; joined to the root, the name must give "/sprache.txt", not a doubled
        // separator.
        if (c.Art == DieseSystemArt) {
            EXPECT_EQ(UserConfigFile("sprache.txt", false), (c.Expected == "/" ? "" : c.Expected) + "/sprache.txt")
                << c.Name;
        }
    }
}

TEST(UserConfigFile, CreatesMissingFoldersOnlyWhenAsked)
{
    dztest::TTempOrdner tmp;
    TEnvGuard env;
    // Three missing levels below the temporary folder.
    const std::string dir = tmp / "a/b/c";
    env.Set("DOZEVUZ_CONFIG_DIR", dir);

    EXPECT_EQ(UserConfigFile("DOZevuz.ini", false), dir + "/DOZevuz.ini");
    // With false the path is only computed, and not even the first level is made.
    EXPECT_FALSE(exists(tmp / "a"));

    EXPECT_EQ(UserConfigFile("DOZevuz.ini", true), dir + "/DOZevuz.ini");
    EXPECT_TRUE(std::filesystem::is_directory(dir));
    // An existing folder is fine.
    EXPECT_EQ(UserConfigFile("DOZevuz.ini", true), dir + "/DOZevuz.ini");
}

TEST(UserConfigFile, HomeFolderIsCreatedBelowHome)
{
    dztest::TTempOrdner tmp;
    TEnvGuard env;
    env.Set("DOZEVUZ_CONFIG_DIR", std::nullopt);
    env.Set("XDG_CONFIG_HOME", std::nullopt);
    env.Set("HOME", tmp.Path().string());
    UserConfigFile("sprache.txt", true);
    // The expected folder follows the running system, as UserConfigFile does.
    EXPECT_TRUE(std::filesystem::is_directory(tmp / (DieseSystemArt == sa_macos ? "Library/Application Support/DOZevuz"
                                                                            : ".config/DOZevuz")));
}

// A folder that cannot be made raises the settings message and leaves no
// half-made chain of folders behind.
TEST(UserConfigFile, FolderThatCannotBeCreated)
{
    dztest::TTempOrdner tmp;
    dztest::WriteFile(tmp / "file", "x");
    // The first path fails at once below a regular file. The second makes new1 and new2 and then
    // fails on a last name longer than common file systems allow, so the check after the loop
    // shows both were removed again.
    const std::string cases[] = {
        tmp / "file/sub",                                   // below a regular file
        tmp / "new1/new2/" + std::string(300, 'n'),         // last level's name too long
    };
    for (const auto &dir : cases) {
        TEnvGuard env;
        env.Set("DOZEVUZ_CONFIG_DIR", dir);
        try {
            UserConfigFile("sprache.txt", true);
            ADD_FAILURE() << "no error for " << dir;
        } catch (const rtl::EInOutError &e) {
            // The message names the folder exactly as it was set.
            EXPECT_EQ(e.Message(), "Cannot create settings directory: " + dir);
        }
    }
    EXPECT_FALSE(exists(tmp / "new1"));
}

} // namespace

namespace {

// A home folder with files in the old Linux settings place
// (Library/Application Support/DOZevuz) and XDG_CONFIG_HOME unset.
class SettingsMove : public ::testing::Test {
protected:
    void SetUp() override
    {
        Env.Set("DOZEVUZ_CONFIG_DIR", std::nullopt);
        Env.Set("XDG_CONFIG_HOME", std::nullopt);
        Env.Set("HOME", Home.Path().string());
    }
    // Gives the folder itself for an empty Name and a file in it otherwise; New does the same for
    // the new place.
    std::string Old(const std::string &Name = "") const
    {
        return Home / ("Library/Application Support/DOZevuz" + (Name.empty() ? "" : "/" + Name));
    }
    std::string New(const std::string &Name = "") const
    {
        return Home / (".config/DOZevuz" + (Name.empty() ? "" : "/" + Name));
    }
    void PutOld(const std::string &Name, const std::string &Bytes)
    {
        std::filesystem::create_directories(Old());
        dztest::WriteFile(Old(Name), Bytes);
    }

    dztest::TTempOrdner Home;
    TEnvGuard Env;
};

TEST_F(SettingsMove, FilesMoveToTheNewPlaceOnce)
{
    PutOld("sprache.txt", "fr\n");
    PutOld("DOZevuz.ini", "[presets]\n");
    EXPECT_EQ(AlteEinstellungenUmziehen(sa_linux), "");
    EXPECT_EQ(dztest::ReadFile(New("sprache.txt")), "fr\n");
    EXPECT_EQ(dztest::ReadFile(New("DOZevuz.ini")), "[presets]\n");
    EXPECT_FALSE(exists(Old())); // the emptied old folder is gone
    // After the move, UserConfigFile points to the new place.
    EXPECT_EQ(UserConfigFile("sprache.txt", false), New("sprache.txt"));

    // the next start finds nothing to do and changes nothing
    EXPECT_EQ(AlteEinstellungenUmziehen(sa_linux), "");
    // A second run with the file already in the new place leaves its content as it was.
    EXPECT_EQ(dztest::ReadFile(New("sprache.txt")), "fr\n");
}

TEST_F(SettingsMove, AFileInBothPlacesKeepsTheNewOne)
{
    PutOld("sprache.txt", "fr\n");
    PutOld("DOZevuz.ini", "old presets\n");
    std::filesystem::create_directories(New());
    dztest::WriteFile(New("DOZevuz.ini"), "new presets\n");
    EXPECT_EQ(AlteEinstellungenUmziehen(sa_linux), "");
    // A file already in the new place is not overwritten, while a file found only in the old place
    // still moves.
    EXPECT_EQ(dztest::ReadFile(New("DOZevuz.ini")), "new presets\n");
    EXPECT_EQ(dztest::ReadFile(New("sprache.txt")), "fr\n");
    // nothing is lost: the old copy stays where it was
    EXPECT_EQ(dztest::ReadFile(Old("DOZevuz.ini")), "old presets\n");
    EXPECT_FALSE(exists(Old("sprache.txt")));
}

// Nothing moves, and nothing is created, where the old place is not the one
// the program used.
TEST_F(SettingsMove, NothingToMove)
{
    struct TCase {
        const char *Name;
        TSystemArt Art;
        std::optional<std::string> ConfigDir;
        bool OldFiles;
    };
    const TCase cases[] = {
        {"macOS keeps its place", sa_macos, std::nullopt, true},
        {"a chosen settings folder", sa_linux, Home / "chosen", true},
        {"no old folder", sa_linux, std::nullopt, false},
    };
    for (const auto &c : cases) {
        TEnvGuard env;
        env.Set("DOZEVUZ_CONFIG_DIR", c.ConfigDir);
        // Each case starts without the old folder, and PutOld makes it again only where the case
        // wants old files.
        std::filesystem::remove_all(Home / "Library");
        if (c.OldFiles)
            PutOld("sprache.txt", "es\n");
        EXPECT_EQ(AlteEinstellungenUmziehen(c.Art), "") << c.Name;
        EXPECT_FALSE(exists(New())) << c.Name;
        // A folder named by DOZEVUZ_CONFIG_DIR must not be created by the move either.
        EXPECT_FALSE(exists(Home / "chosen")) << c.Name;
        if (c.OldFiles) {
            EXPECT_EQ(dztest::ReadFile(Old("sprache.txt")), "es\n") << c.Name;
        }
    }
}

// The new folder cannot be made: the start is told so, and the files stay
// where they are.
TEST_F(SettingsMove, NewFolderThatCannotBeMade)
{
    PutOld("sprache.txt", "de\n");
    dztest::WriteFile(Home / "blocker", "a file, not a folder");
    // XDG_CONFIG_HOME names a regular file, so the new folder below it cannot be made.
    Env.Set("XDG_CONFIG_HOME", Home / "blocker");
    EXPECT_EQ(AlteEinstellungenUmziehen(sa_linux), "Cannot create settings directory: " + Home / "blocker/DOZevuz");
    EXPECT_EQ(dztest::ReadFile(Old("sprache.txt")), "de\n");
}

// A file that cannot be moved is named in the answer and stays where it
// was; the others move.
TEST_F(SettingsMove, AFileThatCannotBeMovedStays)
{
    // For a process that permissions do not stop, such as the superuser, the read-only folder
    // would still take the file.
    if (!dztest::FilePermissionsApply())
        GTEST_SKIP() << "file permissions do not stop this process";
    PutOld("sprache.txt", "fr\n");
    std::filesystem::create_directories(New());
    ::chmod(New().c_str(), 0555);
    const std::string fehler = AlteEinstellungenUmziehen(sa_linux);
    ::chmod(New().c_str(), 0755);
    EXPECT_EQ(fehler, "Cannot move " + Old("sprache.txt") + " to " + New("sprache.txt") + ": " + std::strerror(EACCES));
    EXPECT_EQ(dztest::ReadFile(Old("sprache.txt")), "fr\n");
    EXPECT_FALSE(exists(New("sprache.txt")));
}

} // namespace
