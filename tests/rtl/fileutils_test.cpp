/*
 * Tests path splitting and normalising, the checks for files and folders, opening for reading,
 * GUID strings and environment lookup. Tests that touch the disk run in a fresh temporary folder
 * held by the fixture. Opening must fail at once with EFOpenError for anything that is not a
 * regular file, and the message names the path and the reason.
 */
#include "common/testfiles.h"
#include "rtl/errors.h"
#include "rtl/fileutils.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

using namespace rtl;

TEST(FileUtils, PathParts)
{
    struct {
        const char *path, *dirNoSlash, *name, *ext;
    } cases[] = {
        {"/a/b/c.txt", "/a/b", "c.txt", ".txt"},
        {"c.tar.gz", "", "c.tar.gz", ".gz"},
        {"/a.b/c", "/a.b", "c", ""},
        {"/top", "/", "top", ""},
        {"/a/b/", "/a/b", "", ""},
        {".hidden", "", ".hidden", ".hidden"},
    };
    // A folder keeps no trailing slash unless it is the root itself. The extension starts at the
    // last dot of the name alone, so /a.b/c has none and .hidden is all extension.
    for (auto &c : cases) {
        EXPECT_EQ(ExtractFileDir(c.path), c.dirNoSlash) << c.path;
        EXPECT_EQ(ExtractFileName(c.path), c.name) << c.path;
        EXPECT_EQ(ExtractFileExt(c.path), c.ext) << c.path;
    }
}

TEST(FileUtils, ExpandFileNameFoldsDots)
{
    struct {
        const char *in, *want;
    } cases[] = {
        {"/a/./b/../c", "/a/c"},
        {"/a//b", "/a/b"},
        {"/../x", "/x"},
        {"/a/b/..", "/a"},
        {"/a/b/", "/a/b/"},
        {"/", "/"},
        {"/a/..", "/"},
    };
    // Dots are resolved on the text alone: .. at the root stays at the root, and a trailing slash
    // survives.
    for (auto &c : cases)
        EXPECT_EQ(ExpandFileName(c.in), c.want) << c.in;
    std::string cwd = GetCurrentDir();
    // A relative path is joined to the current folder, with no second slash when that folder is
    // the root.
    EXPECT_EQ(ExpandFileName("x/../y.txt"), (cwd == "/" ? cwd : cwd + "/") + "y.txt");
}

class FileUtilsDir : public ::testing::Test {
protected:
    dztest::TTempOrdner Tmp;
    // This member must come after Tmp, because members are initialised in declaration order and
    // Tmp has to exist before its path is taken.
    const std::string dir = Tmp.Path().string();
};

TEST_F(FileUtilsDir, FilesAndFolders)
{
    std::string sub = dir + "/x";
    EXPECT_FALSE(DirectoryExists(sub));
    ASSERT_EQ(::mkdir(sub.c_str(), 0700), 0);
    EXPECT_TRUE(DirectoryExists(sub));
    EXPECT_FALSE(FileExists(sub));

    std::string f = sub + "/f.bin";
    // The content holds a NUL byte, so the size check shows that all five bytes count, not only
    // those before it.
    dztest::WriteFile(f, std::string("ab\0cd", 5));
    EXPECT_TRUE(FileExists(f));
    EXPECT_FALSE(DirectoryExists(f));
    EXPECT_EQ(FileSize(f), 5);
    EXPECT_EQ(FileSize(dir + "/missing"), -1);
    EXPECT_FALSE(FileExists(dir + "/missing"));
}

// Only a regular file is opened for reading; a named pipe without a writer,
// a device or a folder is refused at once with a message naming it, where
// opening it the usual way would wait for a writer or read without end.
TEST_F(FileUtilsDir, OpenForReadingTakesRegularFilesOnly)
{
    const std::string f = dir + "/f.txt", fifo = dir + "/fifo", link = dir + "/link";
    dztest::WriteFile(f, "abc");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    ASSERT_EQ(::symlink(f.c_str(), link.c_str()), 0);
    // A symbolic link to a regular file is followed and accepted like the file itself.
    for (const std::string &gut : {f, link}) {
        const int fd = OpenForReading(gut);
        char buf[8];
        EXPECT_EQ(::read(fd, buf, sizeof buf), 3) << gut;
        ::close(fd);
        EXPECT_EQ(ReadFileBytes(gut), "abc");
    }
    struct Fall {
        std::string pfad;
        std::string meldung;
    };
    const Fall faelle[] = {
        {fifo, "Unable to open file \"" + fifo + "\": not a regular file"},
        {"/dev/zero", "Unable to open file \"/dev/zero\": not a regular file"},
        {dir, "Unable to open file \"" + dir + "\": " + std::strerror(EISDIR)},
        {dir + "/missing", "Unable to open file \"" + dir + "/missing\": " + std::strerror(ENOENT)},
    };
    // The folder case takes its reason from the system error EISDIR, while the pipe and the device
    // get a fixed reason.
    for (const Fall &x : faelle) {
        try {
            ::close(OpenForReading(x.pfad));
            ADD_FAILURE() << x.pfad;
        } catch (const EFOpenError &e) {
            EXPECT_EQ(e.Message(), x.meldung);
        }
        EXPECT_THROW(ReadFileBytes(x.pfad), EFOpenError) << x.pfad;
    }
}

TEST(FileUtils, GuidsAreUpperCaseVersion4AndDistinct)
{
    // The pattern requires braces and upper-case hexadecimal. The third group must start with the
    // version digit 4 and the fourth with 8, 9, A or B.
    std::regex form("\\{[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}\\}");
    std::set<std::string> seen;
    for (int i = 0; i < 50; ++i) {
        std::string g;
        ASSERT_TRUE(CreateGUIDString(g));
        EXPECT_TRUE(std::regex_match(g, form)) << g;
        seen.insert(g);
    }
    EXPECT_EQ(seen.size(), 50u);
}

TEST(FileUtils, Environment)
{
    setenv("DZ_RTL_TEST_VAR", "v1", 1);
    EXPECT_EQ(GetEnvironmentVariable("DZ_RTL_TEST_VAR"), "v1");
    unsetenv("DZ_RTL_TEST_VAR");
    // A variable that is not set yields the empty string, not an error.
    EXPECT_EQ(GetEnvironmentVariable("DZ_RTL_TEST_VAR"), "");
}
