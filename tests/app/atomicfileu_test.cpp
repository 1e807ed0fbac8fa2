#include "app/atomicfileu.h"

#include "common/testfiles.h"
#include "rtl/errors.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using dztest::ReadFile;
using dztest::TTempOrdner;
using dztest::WriteFile;

// Names of the temporary files left in a folder.
std::vector<std::string> TempFiles(const fs::path &dir)
{
    std::vector<std::string> names;
    std::error_code ec;
    for (auto &e : fs::directory_iterator(dir, ec))
        if (e.path().filename().string().rfind(".dozevuz-", 0) == 0)
            names.push_back(e.path().filename().string());
    return names;
}

// ".dozevuz-{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}.tmp", upper-case hex digits.
bool IsTempFileName(const std::string &name)
{
    const std::string pattern = ".dozevuz-{hhhhhhhh-hhhh-hhhh-hhhh-hhhhhhhhhhhh}.tmp";
    if (name.size() != pattern.size())
        return false;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        if (pattern[i] == 'h' ? !((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F')) : c != pattern[i])
            return false;
    }
    return true;
}

class AtomicFileTest : public ::testing::Test {
protected:
    dztest::TTempOrdner FDir;
    std::string Target() const { return FDir / "target.txt"; }
};

TEST_F(AtomicFileTest, CommitReplacesTargetAndLeavesNoTempFile)
{
    for (const bool existed : {false, true}) {
        if (existed)
            WriteFile(Target(), "the old, longer content");
        {
            TAtomicFile f(Target());
            f.Write("abc", 3);
            f.Commit();
            EXPECT_TRUE(f.Committed());
            EXPECT_EQ(f.TempName(), "");
        }
        EXPECT_EQ(ReadFile(Target()), "abc") << "target existed: " << existed;
        EXPECT_TRUE(TempFiles(FDir.Path()).empty());
    }
}

TEST_F(AtomicFileTest, TempFileBesideTargetWithGuidName)
{
    TAtomicFile a(Target());
    TAtomicFile b(Target());
    EXPECT_EQ(a.TargetName(), Target());
    for (const TAtomicFile *f : {&a, &b}) {
        EXPECT_EQ(fs::path(f->TempName()).parent_path(), FDir.Path());
        EXPECT_TRUE(IsTempFileName(fs::path(f->TempName()).filename().string())) << f->TempName();
        EXPECT_TRUE(fs::exists(f->TempName()));
        EXPECT_FALSE(f->Committed());
    }
    EXPECT_NE(a.TempName(), b.TempName());
    EXPECT_FALSE(fs::exists(Target()));
}

// Content that crosses the internal buffer in every way arrives byte for byte.
TEST_F(AtomicFileTest, LargeContentInMixedPiecesArrivesExactly)
{
    std::string expected;
    std::uint32_t seed = 12345;
    auto piece = [&](std::size_t n) {
        std::string s(n, '\0');
        for (auto &ch : s) {
            seed = seed * 1103515245u + 12345u;
            ch = static_cast<char>(seed >> 24);
        }
        return s;
    };
    {
        TAtomicFile f(Target());
        for (std::size_t n : {std::size_t(40), std::size_t(1 << 20) - 40, std::size_t(1), std::size_t(3 << 20),
                              std::size_t(0), std::size_t(1 << 20), std::size_t(700000), std::size_t(2 << 20)}) {
            const std::string s = piece(n);
            f.Write(s);
            expected += s;
        }
        for (int i = 0; i < 30000; ++i) {
            const std::string s = piece(40);
            f.Write(s.data(), s.size());
            expected += s;
        }
        f.Commit();
    }
    EXPECT_TRUE(ReadFile(Target()) == expected);
    EXPECT_EQ(fs::file_size(Target()), expected.size());
}

TEST_F(AtomicFileTest, DestroyWithoutCommitKeepsOldTarget)
{
    WriteFile(Target(), "old");
    {
        TAtomicFile f(Target());
        f.Write(std::string(3 << 20, 'n')); // some of it already on disk
    }
    EXPECT_EQ(ReadFile(Target()), "old");
    EXPECT_TRUE(TempFiles(FDir.Path()).empty());
}

TEST_F(AtomicFileTest, SecondCommitAndLateWriteRaise)
{
    TAtomicFile f(Target());
    f.Write("first");
    f.Commit();
    try {
        f.Commit();
        ADD_FAILURE() << "second commit accepted";
    } catch (const rtl::EInOutError &e) {
        EXPECT_EQ(e.Message(), "File already committed");
    }
    EXPECT_THROW(f.Write("more"), rtl::EInOutError);
    EXPECT_EQ(ReadFile(Target()), "first");
    EXPECT_TRUE(f.Committed());
}

TEST_F(AtomicFileTest, RelativeTargetResolvedAtCreation)
{
    const fs::path old = fs::current_path();
    fs::create_directory(FDir / "a");
    fs::create_directory(FDir / "b");
    fs::current_path(FDir / "a");
    {
        TAtomicFile f("./rel.txt");
        EXPECT_EQ(f.TargetName(), FDir / "a/rel.txt");
    }
    std::optional<TAtomicFile> f;
    f.emplace("rel.txt");
    fs::current_path(FDir / "b");
    f->Write("x");
    f->Commit();
    f.reset();
    fs::current_path(old);
    EXPECT_EQ(ReadFile(FDir / "a/rel.txt"), "x");
    EXPECT_FALSE(fs::exists(FDir / "b/rel.txt"));
    EXPECT_TRUE(TempFiles(FDir / "a").empty());
    EXPECT_TRUE(TempFiles(FDir / "b").empty());
}

TEST_F(AtomicFileTest, NewFileGetsModeAllowedByUmask)
{
    const mode_t old = ::umask(027);
    {
        TAtomicFile f(Target());
        f.Write("x");
        f.Commit();
    }
    ::umask(old);
    struct stat st {};
    ASSERT_EQ(::stat(Target().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

// ------------------------------------------------------------------ failures

// The temporary file cannot be created: the creation error, nothing left.
TEST_F(AtomicFileTest, TempFileCannotBeCreated)
{
    WriteFile(FDir / "plain", "x");
    fs::create_directory(FDir / "ro");
    ::chmod((FDir / "ro").c_str(), 0555);
    struct TCase {
        const char *Name;
        std::string Target;
        fs::path Folder; // checked for left-over files
    };
    std::vector<TCase> cases = {
        {"folder is a regular file", FDir / "plain/target.txt", FDir.Path()},
        {"folder is missing", FDir / "missing/target.txt", FDir.Path()},
    };
    // A superuser that keeps its permission override writes into any folder;
    // /proc refuses new files even then and stands in for the read-only one.
    const bool rechte = dztest::FilePermissionsApply();
    if (rechte)
        cases.push_back({"read-only folder", FDir / "ro/target.txt", FDir / "ro"});
    else if (fs::is_directory("/proc"))
        cases.push_back({"read-only folder (/proc)", "/proc/dozevuz-target.txt", "/proc"});
    for (const auto &c : cases) {
        try {
            TAtomicFile f(c.Target);
            ADD_FAILURE() << c.Name << ": no error";
        } catch (const rtl::EFCreateError &e) {
            // the message names the file the caller asked for, not only the temporary one
            EXPECT_EQ(e.Message().rfind("Cannot save \"" + c.Target + "\": ", 0), 0u) << e.Message();
        }
        EXPECT_FALSE(fs::exists(c.Target)) << c.Name;
        EXPECT_TRUE(TempFiles(c.Folder).empty()) << c.Name;
    }
    EXPECT_EQ(ReadFile(FDir / "plain"), "x");
    if (!rechte)
        GTEST_SKIP() << "file permissions do not stop this process: the read-only folder case did not run";
}

// The rename fails (the target is a folder): the OS error, the target as it
// was, the temporary file gone once the object is destroyed.
TEST_F(AtomicFileTest, RenameOntoFolderFails)
{
    fs::create_directory(Target());
    WriteFile(Target() + "/inside.txt", "kept");
    {
        TAtomicFile f(Target());
        f.Write("new");
        try {
            f.Commit();
            ADD_FAILURE() << "no error";
        } catch (const rtl::EOSError &e) {
            EXPECT_EQ(e.Message().rfind("Cannot save \"" + Target() + "\": ", 0), 0u) << e.Message();
        }
        EXPECT_FALSE(f.Committed());
        // A retry does not pretend success.
        EXPECT_THROW(f.Commit(), rtl::EOSError);
    }
    EXPECT_TRUE(fs::is_directory(Target()));
    EXPECT_EQ(ReadFile(Target() + "/inside.txt"), "kept");
    EXPECT_TRUE(TempFiles(FDir.Path()).empty());
}

// The disk refuses more bytes (simulated with the file size limit): the
// failure surfaces at once, or at the commit that flushes the buffer, every
// later call fails too, and the old target stays byte for byte.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &FOld);
        FOldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lim = FOld;
        lim.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &lim);
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &FOld);
        std::signal(SIGXFSZ, FOldHandler);
    }

private:
    rlimit FOld {};
    void (*FOldHandler)(int) = nullptr;
};

TEST_F(AtomicFileTest, WriteFailureKeepsOldTarget)
{
    struct TCase {
        const char *Name;
        std::size_t Bytes;      // written in one piece
        bool FailsInWrite;      // else only at the commit
    };
    const TCase cases[] = {
        {"buffer flush fails while writing", 5 << 20, true},
        {"last flush fails at commit", 200 << 10, false},
    };
    for (const auto &c : cases) {
        WriteFile(Target(), "old content");
        {
            TAtomicFile f(Target());
            {
                FileSizeLimit limit(100 << 10);
                if (c.FailsInWrite)
                    EXPECT_THROW(f.Write(std::string(c.Bytes, 'n')), rtl::EOSError) << c.Name;
                else
                    f.Write(std::string(c.Bytes, 'n'));
                EXPECT_THROW(f.Commit(), rtl::EOSError) << c.Name;
            }
            // Once failed, the file stays failed even with room again.
            EXPECT_THROW(f.Write("x"), rtl::EOSError) << c.Name;
            EXPECT_THROW(f.Commit(), rtl::EOSError) << c.Name;
            EXPECT_FALSE(f.Committed()) << c.Name;
        }
        EXPECT_EQ(ReadFile(Target()), "old content") << c.Name;
        EXPECT_TRUE(TempFiles(FDir.Path()).empty()) << c.Name;
    }
}

} // namespace
