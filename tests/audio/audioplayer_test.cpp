/*
 * Tests how an audio player is picked and how a program is found on a PATH string.
 * ChooseAudioPlayer receives two lambdas, one for reading an environment variable and one for a
 * PATH lookup. Each table case therefore fixes the platform, the variable's value and the programs
 * found, then checks the chosen path. FindProgramOnPath is run against real temporary folders that
 * hold files with different permissions.
 */
#include "audio/audioplayer.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <string>

namespace {

// onPath maps a program name to the path the find lambda returns. A name absent from it yields an
// empty string, as if the program were not found.
struct TChoiceCase {
    const char *name;
    bool mac;
    const char *env; // nullptr = unset
    std::map<std::string, std::string> onPath;
    std::string expected;
};

// Lets gtest print a case by its description instead of a raw byte dump.
void PrintTo(const TChoiceCase &c, std::ostream *os) { *os << c.name; }

class PlayerChoice : public ::testing::TestWithParam<TChoiceCase> {};

TEST_P(PlayerChoice, Chooses)
{
    const TChoiceCase &c = GetParam();
    std::string askedEnv;
    // Records the variable name that was asked for. It is compared only off macOS, where the
    // variable is expected to be read.
    const auto env = [&](const std::string &name) {
        askedEnv = name;
        return c.env ? std::string(c.env) : std::string();
    };
    const auto find = [&](const std::string &program) {
        auto it = c.onPath.find(program);
        return it == c.onPath.end() ? std::string() : it->second;
    };
    EXPECT_EQ(ChooseAudioPlayer(c.mac, env, find), c.expected);
    if (!c.mac) {
        EXPECT_EQ(askedEnv, "DOZEVUZ_AUDIO_PLAYER");
    }
}

const std::map<std::string, std::string> All = {
    {"pw-play", "/usr/bin/pw-play"}, {"paplay", "/usr/bin/paplay"}, {"aplay", "/bin/aplay"}};

// Together the rows fix the order of choice. On macOS the result is always the afplay path.
// Elsewhere an absolute path in the variable comes first, then pw-play, paplay and aplay; an empty
// result means nothing was found.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlayerChoice,
    ::testing::Values(
        TChoiceCase{"mac ignores env and path", true, "/opt/player", All, "/usr/bin/afplay"},
        TChoiceCase{"absolute env wins", false, "/opt/my player", All, "/opt/my player"},
        TChoiceCase{"relative env ignored", false, "bin/player", All, "/usr/bin/pw-play"},
        TChoiceCase{"bare name env ignored", false, "aplay", {{"paplay", "/usr/bin/paplay"}}, "/usr/bin/paplay"},
        TChoiceCase{"empty env ignored", false, "", All, "/usr/bin/pw-play"},
        TChoiceCase{"paplay before aplay", false, nullptr,
                    {{"aplay", "/bin/aplay"}, {"paplay", "/usr/bin/paplay"}}, "/usr/bin/paplay"},
        TChoiceCase{"aplay last", false, nullptr, {{"aplay", "/bin/aplay"}}, "/bin/aplay"},
        TChoiceCase{"nothing found", false, nullptr, {}, ""}),
    [](const auto &info) {
        // Replaces every non-alphanumeric character with an underscore to form a valid test name,
        // so "aplay last" becomes aplay_last.
        std::string n;
        for (const char *p = info.param.name; *p; ++p)
            n += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return n;
    });

TEST(FindProgramOnPath, SearchesAbsoluteFoldersForExecutables)
{
    // The process id in the folder names keeps concurrent test runs from sharing folders.
    const std::string base = ::testing::TempDir() + "audioplayer_test_" + std::to_string(::getpid());
    const std::string a = base + "_a", b = base + "_b", c = base + "_c";
    for (const auto &d : {a, b, c})
        ::mkdir(d.c_str(), 0700);
    const auto make = [](const std::string &path, mode_t mode) {
        std::ofstream(path) << "#!/bin/sh\n";
        ::chmod(path.c_str(), mode);
    };
    // Folder a holds a non-executable file and b holds a folder with the same name. Both must be
    // passed over so that c, the first real executable, is returned.
    make(a + "/paplay", 0600);          // not executable
    ::mkdir((b + "/paplay").c_str(), 0700); // a folder of that name
    make(c + "/paplay", 0700);
    make(c + "/aplay", 0700);

    EXPECT_EQ(FindProgramOnPath("paplay", a + ":" + b + ":" + c), c + "/paplay");
    // Empty PATH entries and a trailing slash on a folder still give the plain joined path.
    EXPECT_EQ(FindProgramOnPath("paplay", "::" + c + "/:"), c + "/paplay");
    EXPECT_EQ(FindProgramOnPath("paplay", a + ":" + b), "");
    EXPECT_EQ(FindProgramOnPath("pw-play", c), "");
    EXPECT_EQ(FindProgramOnPath("", c), "");
    // A name containing a path part is refused, even when it leads to an executable that exists.
    EXPECT_EQ(FindProgramOnPath("../" + c.substr(c.rfind('/') + 1) + "/aplay", c), ""); // no paths as names

    // A relative folder on the PATH never counts, even when it holds the program.
    char buf[4096];
    // Changes into c so that "." and the empty entries of ":" would find aplay if relative folders
    // were searched. The old directory is restored afterwards.
    const std::string cwd = ::getcwd(buf, sizeof buf) ? std::string(buf) : std::string("/");
    ASSERT_EQ(::chdir(c.c_str()), 0);
    EXPECT_EQ(FindProgramOnPath("aplay", "."), "");
    EXPECT_EQ(FindProgramOnPath("aplay", ":"), "");
    ASSERT_EQ(::chdir(cwd.c_str()), 0);

    std::remove((a + "/paplay").c_str());
    ::rmdir((b + "/paplay").c_str());
    std::remove((c + "/paplay").c_str());
    std::remove((c + "/aplay").c_str());
    for (const auto &d : {a, b, c})
        ::rmdir(d.c_str());
}

} // namespace
