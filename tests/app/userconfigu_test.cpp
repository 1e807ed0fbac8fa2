#include "app/userconfigu.h"

#include "apptestutil.h"
#include "rtl/errors.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using apptest::fs::exists;
using apptest::TEnvGuard;
using apptest::TScratch;

TEST(UserConfigFile, FolderFromEnvironment)
{
    struct TCase {
        const char *Name;
        std::optional<std::string> ConfigDir, Home;
        std::string Expected;
    };
    const TCase cases[] = {
        {"config folder", "/data/dz", "/home/u", "/data/dz/sprache.txt"},
        {"config folder with separator", "/data/dz/", "/home/u", "/data/dz/sprache.txt"},
        {"empty config folder counts as unset", "", "/home/u",
         "/home/u/Library/Application Support/DOZevuz/sprache.txt"},
        {"home", std::nullopt, "/home/u", "/home/u/Library/Application Support/DOZevuz/sprache.txt"},
        {"home with separator", std::nullopt, "/home/u/",
         "/home/u/Library/Application Support/DOZevuz/sprache.txt"},
        {"empty home means the root", std::nullopt, "", "/Library/Application Support/DOZevuz/sprache.txt"},
        {"no home at all", std::nullopt, std::nullopt, "/Library/Application Support/DOZevuz/sprache.txt"},
    };
    for (const auto &c : cases) {
        TEnvGuard env;
        env.Set("DOZEVUZ_CONFIG_DIR", c.ConfigDir);
        env.Set("HOME", c.Home);
        EXPECT_EQ(UserConfigFile("sprache.txt", false), c.Expected) << c.Name;
    }
}

TEST(UserConfigFile, CreatesMissingFoldersOnlyWhenAsked)
{
    TScratch tmp;
    TEnvGuard env;
    const std::string dir = tmp / "a/b/c";
    env.Set("DOZEVUZ_CONFIG_DIR", dir);

    EXPECT_EQ(UserConfigFile("DOZevuz.ini", false), dir + "/DOZevuz.ini");
    EXPECT_FALSE(exists(tmp / "a"));

    EXPECT_EQ(UserConfigFile("DOZevuz.ini", true), dir + "/DOZevuz.ini");
    EXPECT_TRUE(apptest::fs::is_directory(dir));
    // An existing folder is fine.
    EXPECT_EQ(UserConfigFile("DOZevuz.ini", true), dir + "/DOZevuz.ini");
}

TEST(UserConfigFile, HomeFolderIsCreatedBelowHome)
{
    TScratch tmp;
    TEnvGuard env;
    env.Set("DOZEVUZ_CONFIG_DIR", std::nullopt);
    env.Set("HOME", tmp.Path().string());
    UserConfigFile("sprache.txt", true);
    EXPECT_TRUE(apptest::fs::is_directory(tmp / "Library/Application Support/DOZevuz"));
}

// A folder that cannot be made raises the settings message and leaves no
// half-made chain of folders behind.
TEST(UserConfigFile, FolderThatCannotBeCreated)
{
    TScratch tmp;
    apptest::WriteFile(tmp / "file", "x");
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
            EXPECT_EQ(e.Message(), "Cannot create settings directory: " + dir);
        }
    }
    EXPECT_FALSE(exists(tmp / "new1"));
}

} // namespace
