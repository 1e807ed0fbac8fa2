/*
 * Runs PlayWaveWith and PlayWave against a small shell script. The script writes its argument
 * count and each argument to the file named by PLAYWAVE_TEST_OUT, sleeps, appends "done" and exits
 * with 3. Seeing "done" right after a call shows that the call waited for the player to end, and
 * the exit code 3 must not raise. The fixture works inside a temporary folder so relative names
 * resolve there. TearDown returns to the old directory and removes the files and the player
 * variable.
 */
#include "audio/playwaveu.h"

#include "rtl/errors.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

std::string Base() { return ::testing::TempDir() + "playwaveu_test_" + std::to_string(::getpid()); }

std::string ReadAll(const std::string &path)
{
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// A stand-in player: writes its argument count and arguments, waits a little,
// writes "done" and ends with a failure code (which must be ignored).
class PlayWaveTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = Base();
        ::mkdir(dir.c_str(), 0700);
        player = dir + "/player";
        out = dir + "/args.txt";
        std::ofstream(player) << "#!/bin/sh\n"
                                 "{ echo \"$#\"; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } > \"$PLAYWAVE_TEST_OUT\"\n"
                                 "sleep 0.2\n"
                                 "echo done >> \"$PLAYWAVE_TEST_OUT\"\n"
                                 "exit 3\n";
        ::chmod(player.c_str(), 0700);
        ::setenv("PLAYWAVE_TEST_OUT", out.c_str(), 1);
        char buf[4096];
        // Saves the current directory for TearDown, falling back to the root when getcwd fails.
        cwd = ::getcwd(buf, sizeof buf) ? buf : "/";
        ASSERT_EQ(::chdir(dir.c_str()), 0);
    }
    void TearDown() override
    {
        ASSERT_EQ(::chdir(cwd.c_str()), 0);
        std::remove(player.c_str());
        std::remove(out.c_str());
        ::rmdir(dir.c_str());
        ::unsetenv("DOZEVUZ_AUDIO_PLAYER");
    }
    std::string dir, player, out, cwd;
};

TEST_F(PlayWaveTest, OneAbsolutePathArgumentNoShellWaitsForTheEnd)
{
    const struct {
        std::string given;
        std::string passed;
    } cases[] = {
        {"rec.wav", dir + "/rec.wav"},
        {"-n.wav", dir + "/-n.wav"}, // never an option
        {"a b $(touch x) ;`id`*.wav", dir + "/a b $(touch x) ;`id`*.wav"},
        {"/tmp/../tmp/x.wav", "/tmp/x.wav"},
    };
    // Each name must arrive as exactly one argument, made absolute against the working folder. A
    // leading dash therefore ends up inside a path, and "/tmp/../tmp" collapses to "/tmp".
    for (const auto &c : cases) {
        SCOPED_TRACE(c.given);
        std::remove(out.c_str());
        PlayWaveWith(player, c.given); // exit code 3 raises nothing
        EXPECT_EQ(ReadAll(out), "1\n" + c.passed + "\ndone\n");
    }
    // Had a shell read the third name, its command substitution would have created the file x in
    // the folder.
    EXPECT_NE(::access((dir + "/x").c_str(), F_OK), 0); // nothing was run by a shell
}

TEST_F(PlayWaveTest, PlayerThatCannotStartRaisesNamingIt)
{
    const std::string plain = dir + "/plain";
    std::ofstream(plain) << "not a program\n";
    ::chmod(plain.c_str(), 0600);
    // A missing file, a non-executable file and a folder must each raise EOSError, with the player
    // path in quotes in the message.
    for (const std::string &p : {dir + "/missing", plain, dir}) {
        SCOPED_TRACE(p);
        try {
            PlayWaveWith(p, "rec.wav");
            ADD_FAILURE() << "no error";
        } catch (const rtl::EOSError &e) {
            EXPECT_NE(e.Message().find("\"" + p + "\""), std::string::npos) << e.Message();
        }
    }
    std::remove(plain.c_str());
}

#ifndef __APPLE__
TEST_F(PlayWaveTest, PlayerFromTheEnvironment)
{
    ::setenv("DOZEVUZ_AUDIO_PLAYER", player.c_str(), 1);
    PlayWave("r.wav");
    EXPECT_EQ(ReadAll(out), "1\n" + dir + "/r.wav\ndone\n");
}

TEST_F(PlayWaveTest, NoPlayerAnywhereRaises)
{
    // PATH is saved and put back inside the test, since TearDown does not restore it.
    const char *oldPath = std::getenv("PATH");
    const std::string saved = oldPath ? oldPath : "";
    ::setenv("PATH", dir.c_str(), 1); // holds no player
    ::setenv("DOZEVUZ_AUDIO_PLAYER", "player", 1); // relative: ignored
    EXPECT_THROW(PlayWave("rec.wav"), rtl::EOSError);
    ::setenv("PATH", saved.c_str(), 1);
}
#endif

} // namespace

// Creates the Qt core application object before any test runs, so the playback code runs with one
// in place.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
