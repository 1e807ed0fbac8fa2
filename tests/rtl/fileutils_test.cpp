#include "rtl/errors.h"
#include "rtl/fileutils.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <set>
#include <unistd.h>

using namespace rtl;

TEST(FileUtils, PathParts)
{
    struct {
        const char *path, *dir, *dirNoSlash, *name, *ext;
    } cases[] = {
        {"/a/b/c.txt", "/a/b/", "/a/b", "c.txt", ".txt"},
        {"c.tar.gz", "", "", "c.tar.gz", ".gz"},
        {"/a.b/c", "/a.b/", "/a.b", "c", ""},
        {"/top", "/", "/", "top", ""},
        {"/a/b/", "/a/b/", "/a/b", "", ""},
        {".hidden", "", "", ".hidden", ".hidden"},
    };
    for (auto &c : cases) {
        EXPECT_EQ(ExtractFilePath(c.path), c.dir) << c.path;
        EXPECT_EQ(ExtractFileDir(c.path), c.dirNoSlash) << c.path;
        EXPECT_EQ(ExtractFileName(c.path), c.name) << c.path;
        EXPECT_EQ(ExtractFileExt(c.path), c.ext) << c.path;
    }
    EXPECT_EQ(ChangeFileExt("/a.b/log.txt", ".wav"), "/a.b/log.wav");
    EXPECT_EQ(ChangeFileExt("/a.b/log", ".wav"), "/a.b/log.wav");
    EXPECT_EQ(ChangeFileExt("log.txt", ""), "log");
    EXPECT_EQ(IncludeTrailingPathDelimiter("/a"), "/a/");
    EXPECT_EQ(IncludeTrailingPathDelimiter("/a/"), "/a/");
    EXPECT_EQ(ExcludeTrailingPathDelimiter("/a/"), "/a");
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
    for (auto &c : cases)
        EXPECT_EQ(ExpandFileName(c.in), c.want) << c.in;
    std::string cwd = GetCurrentDir();
    EXPECT_EQ(ExpandFileName("x/../y.txt"), IncludeTrailingPathDelimiter(cwd) + "y.txt");
}

class FileUtilsDir : public ::testing::Test {
protected:
    void SetUp() override
    {
        char tmpl[] = "/tmp/dz_rtl_test_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
    }
    void TearDown() override { std::system(("rm -rf '" + dir + "'").c_str()); }
    std::string dir;
};

TEST_F(FileUtilsDir, FilesAndFolders)
{
    std::string sub = dir + "/x/y/z";
    EXPECT_FALSE(DirectoryExists(sub));
    EXPECT_TRUE(ForceDirectories(sub));
    EXPECT_TRUE(DirectoryExists(sub));
    EXPECT_TRUE(ForceDirectories(sub + "/")); // exists already
    EXPECT_FALSE(FileExists(sub));

    std::string f = sub + "/f.bin";
    {
        std::ofstream o(f, std::ios::binary);
        o.write("ab\0cd", 5);
    }
    EXPECT_TRUE(FileExists(f));
    EXPECT_EQ(FileSize(f), 5);
    EXPECT_EQ(ReadFileBytes(f), std::string("ab\0cd", 5));
    EXPECT_FALSE(ForceDirectories(f + "/below")) << "a file is in the way";

    std::string g = dir + "/g.bin";
    EXPECT_TRUE(RenameFile(f, g));
    EXPECT_FALSE(FileExists(f));
    EXPECT_TRUE(DeleteFile(g));
    EXPECT_FALSE(DeleteFile(g));
    EXPECT_EQ(FileSize(g), -1);

    EXPECT_THROW(ReadFileBytes(g), EFOpenError);
    EXPECT_THROW(ReadFileBytes(dir), EFOpenError) << "a folder is no file";
    std::string empty = dir + "/empty";
    std::ofstream{empty};
    EXPECT_EQ(ReadFileBytes(empty), "");
}

TEST(FileUtils, ReadFileBytesOfFilesWithoutAKnownSize)
{
    // /proc files report size 0 but have content: the real bytes count.
    std::string s = ReadFileBytes("/proc/self/status");
    EXPECT_NE(s.find("Name:"), std::string::npos);
}

TEST(FileUtils, GuidsAreUpperCaseVersion4AndDistinct)
{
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

TEST(FileUtils, EnvironmentAndErrors)
{
    setenv("DZ_RTL_TEST_VAR", "v1", 1);
    EXPECT_EQ(GetEnvironmentVariable("DZ_RTL_TEST_VAR"), "v1");
    unsetenv("DZ_RTL_TEST_VAR");
    EXPECT_EQ(GetEnvironmentVariable("DZ_RTL_TEST_VAR"), "");
    try {
        RaiseLastOSError(2, "open x");
        FAIL();
    } catch (const EOSError &e) {
        EXPECT_EQ(e.ErrorCode, 2);
        EXPECT_EQ(e.Message().rfind("open x: ", 0), 0u) << e.Message();
    }
}
