#include "app/atomicfileu.h"

#include "common/testfiles.h"
#include "rtl/errors.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <csignal>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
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

// ".dozevuz-{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}." + target + ".tmp",
// upper-case hex digits.
bool IsTempFileName(const std::string &name, const std::string &target)
{
    const std::string pattern = ".dozevuz-{hhhhhhhh-hhhh-hhhh-hhhh-hhhhhhhhhhhh}." + target + ".tmp";
    if (name.size() != pattern.size())
        return false;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        if (i < 48 && pattern[i] == 'h' ? !((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F')) : c != pattern[i])
            return false;
    }
    return true;
}

const std::string Guid = "{0123ABCD-4567-89EF-0123-456789ABCDEF}";

mode_t Mode(const std::string &path)
{
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 ? st.st_mode : 0;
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
        EXPECT_TRUE(IsTempFileName(fs::path(f->TempName()).filename().string(), "target.txt")) << f->TempName();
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
        // The buffer grows with the content from a few KiB: pieces across its steps first.
        for (std::size_t n : {std::size_t(4095), std::size_t(2), std::size_t(9000), std::size_t(30000),
                              std::size_t(40), std::size_t(1 << 20) - 40, std::size_t(1), std::size_t(3 << 20),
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

// ------------------------------------------------------- what a save leaves

TEST(AtomicFileNames, TempFileKnownByTargetName)
{
    const std::string longName(240, 'x');
    std::string longTemp;
    {
        TTempOrdner dir;
        TAtomicFile f(dir / longName);
        longTemp = fs::path(f.TempName()).filename().string();
    }
    EXPECT_LE(longTemp.size(), 255u);
    struct TCase {
        std::string File;
        std::string Target;
        bool Own;
    };
    const TCase cases[] = {
        {".dozevuz-" + Guid + ".log.txt.tmp", "log.txt", true},
        {".dozevuz-" + Guid + "..tmp.tmp", ".tmp", true},
        {longTemp, longName, true},
        {longTemp, std::string(241, 'x'), false},
        {".dozevuz-" + Guid + ".log.txt.tmp", "log.tx", false},
        {".dozevuz-" + Guid + ".other.txt.tmp", "log.txt", false},
        {".dozevuz-" + Guid + ".tmp", "log.txt", false}, // no target in the name
        {".dozevuz-" + Guid + ".log.txt.tmp.bak", "log.txt", false},
        {".dozevuz-{0123abcd-4567-89ef-0123-456789abcdef}.log.txt.tmp", "log.txt", false},
        {".dozevuz-{0123ABCD-4567-89EF-0123-456789ABCDE}.log.txt.tmp", "log.txt", false},
        {".dozevuz-{0123ABCD+4567-89EF-0123-456789ABCDEF}.log.txt.tmp", "log.txt", false},
        {".dozevuz-" + Guid + "-log.txt.tmp", "log.txt", false},
        {"dozevuz-" + Guid + ".log.txt.tmp", "log.txt", false},
        {"log.txt.tmp", "log.txt", false},
        {".log.txt.swp", "log.txt", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TAtomicFile::IsTempFileOf(c.File, c.Target), c.Own) << c.File << " / " << c.Target;
}

// Leftovers of killed saves of this target go; live replacements of it, and
// everything that merely looks similar, stay.
TEST_F(AtomicFileTest, AbandonedTempFilesOfTheTargetAreRemoved)
{
    WriteFile(Target(), "old");
    const std::string abandoned1 = FDir / (".dozevuz-" + Guid + ".target.txt.tmp");
    const std::string abandoned2 = FDir / ".dozevuz-{FFFFFFFF-0000-4000-8000-000000000000}.target.txt.tmp";
    WriteFile(abandoned1, "half");
    WriteFile(abandoned2, "");
    const std::vector<std::string> keep = {
        ".dozevuz-" + Guid + ".other.txt.tmp", // another target's
        ".dozevuz-" + Guid + ".tmp",           // unknown target
        ".dozevuz-" + Guid + ".target.txt.tmp.bak",
        "target.txt.tmp",
        ".target.txt.swp",
    };
    for (const auto &k : keep)
        WriteFile(FDir / k, "keep " + k);
    // Things with an own name that are no regular file of ours.
    const std::string linkName = FDir / ".dozevuz-{11111111-1111-4111-8111-111111111111}.target.txt.tmp";
    const std::string folderName = FDir / ".dozevuz-{22222222-2222-4222-8222-222222222222}.target.txt.tmp";
    const std::string fifoName = FDir / ".dozevuz-{33333333-3333-4333-8333-333333333333}.target.txt.tmp";
    WriteFile(FDir / "linked", "linked file");
    fs::create_symlink(FDir / "linked", linkName);
    fs::create_directory(folderName);
    ASSERT_EQ(::mkfifo(fifoName.c_str(), 0600), 0);
    // A temporary file another program holds locked is in use.
    const std::string heldName = FDir / ".dozevuz-{44444444-4444-4444-8444-444444444444}.target.txt.tmp";
    WriteFile(heldName, "held");
    const int held = ::open(heldName.c_str(), O_RDONLY);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);

    TAtomicFile live(Target());
    live.Write("from the first");
    {
        TAtomicFile second(Target());
        EXPECT_FALSE(fs::exists(abandoned1));
        EXPECT_FALSE(fs::exists(abandoned2));
        EXPECT_TRUE(fs::exists(live.TempName())) << "a live replacement lost its file";
        for (const auto &k : keep)
            EXPECT_EQ(ReadFile(FDir / k), "keep " + k);
        EXPECT_TRUE(fs::is_symlink(linkName));
        EXPECT_EQ(ReadFile(FDir / "linked"), "linked file");
        EXPECT_TRUE(fs::is_directory(folderName));
        EXPECT_TRUE(S_ISFIFO(Mode(fifoName)));
        EXPECT_EQ(ReadFile(heldName), "held");
        second.Write("from the second");
        second.Commit();
    }
    live.Commit(); // the last rename wins
    ::close(held);
    EXPECT_EQ(ReadFile(Target()), "from the first");
    EXPECT_TRUE(fs::exists(heldName));

    // Once nobody holds it, the next save of the target takes it for abandoned.
    {
        TAtomicFile f(Target());
        f.Write("x");
        f.Commit();
    }
    EXPECT_FALSE(fs::exists(heldName));
    EXPECT_TRUE(fs::is_symlink(linkName));
}

// A save of another target in the same folder does not touch this target's
// leftovers, and a long target name still finds its own.
TEST_F(AtomicFileTest, LeftoversBelongToOneTarget)
{
    const std::string longName(250, 'L');
    std::string longLeft;
    {
        TAtomicFile f(FDir / longName);
        longLeft = f.TempName();
    }
    // A killed save leaves its file: make one that looks exactly like it.
    WriteFile(longLeft, "left");
    const std::string left = FDir / (".dozevuz-" + Guid + ".target.txt.tmp");
    WriteFile(left, "left");
    {
        TAtomicFile f(FDir / "other.txt");
        f.Commit();
    }
    EXPECT_TRUE(fs::exists(left));
    EXPECT_TRUE(fs::exists(longLeft));
    {
        TAtomicFile f(FDir / longName);
        f.Commit();
    }
    EXPECT_FALSE(fs::exists(longLeft));
    EXPECT_TRUE(fs::exists(left));
}

TEST_F(AtomicFileTest, ReplacementKeepsPermissionBits)
{
    const mode_t oldMask = ::umask(022);
    for (const mode_t mode : {0600, 0640, 0604, 0444, 0755, 0700, 04755, 01644}) {
        ::chmod(Target().c_str(), 0600); // writable again after 0444
        WriteFile(Target(), "old");
        ASSERT_EQ(::chmod(Target().c_str(), mode), 0);
        {
            TAtomicFile f(Target());
            f.Write("new");
            // While it is written, nobody but the owner reads the new content.
            EXPECT_EQ(Mode(f.TempName()) & 077, 0u) << std::oct << mode;
            f.Commit();
        }
        EXPECT_EQ(ReadFile(Target()), "new");
        EXPECT_EQ(Mode(Target()) & 07777, mode & 0777u) << std::oct << mode; // set-id and sticky bits dropped
    }
    ::umask(oldMask);
}

// The group of the replaced file stays when the user may give it: as the
// superuser any group, else a further group the user belongs to.
TEST_F(AtomicFileTest, ReplacementKeepsGroupWhereAllowed)
{
    gid_t other = 0;
    if (::geteuid() == 0) {
        other = ::getegid() == 4242 ? 4243 : 4242;
    } else {
        std::vector<gid_t> groups(std::size_t(::getgroups(0, nullptr)) + 1);
        groups.resize(std::size_t(::getgroups(int(groups.size()), groups.data())));
        for (const gid_t g : groups)
            if (g != ::getegid())
                other = g;
    }
    if (other == 0 && ::geteuid() != 0)
        GTEST_SKIP() << "the user belongs to no further group, so there is no other group to give the "
                        "replaced file; runs as the superuser or as a user in a second group";
    WriteFile(Target(), "old");
    ASSERT_EQ(::chown(Target().c_str(), static_cast<uid_t>(-1), other), 0);
    ::chmod(Target().c_str(), 0640);
    {
        TAtomicFile f(Target());
        f.Write("new");
        f.Commit();
    }
    struct stat st {};
    ASSERT_EQ(::stat(Target().c_str(), &st), 0);
    EXPECT_EQ(st.st_gid, other);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

// A save through a symbolic link replaces the file it finally names and
// leaves every link as it was.
TEST_F(AtomicFileTest, SaveThroughSymbolicLinks)
{
    const mode_t oldMask = ::umask(022);
    fs::create_directory(FDir / "real");
    fs::create_directory(FDir / "links");
    struct TCase {
        const char *Name;
        std::vector<std::pair<std::string, std::string>> Links; // link, its text
        std::string Saved;  // the link saved to
        std::string Real;   // the file that gets the content
        bool RealExisted;
    };
    const std::string real = FDir / "real/data.txt";
    const TCase cases[] = {
        {"relative link", {{"links/a", "../real/data.txt"}}, "links/a", real, true},
        {"absolute link", {{"links/a", real}}, "links/a", real, true},
        {"chain", {{"links/a", "b"}, {"links/b", "../real/c"}, {"real/c", "data.txt"}}, "links/a", real, true},
        {"dangling link", {{"links/a", "../real/new.txt"}}, "links/a", FDir / "real/new.txt", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        WriteFile(real, "old");
        fs::remove(FDir / "real/new.txt");
        for (const auto &[link, text] : c.Links) {
            fs::remove(FDir / link);
            fs::create_symlink(text, FDir / link);
        }
        ::chmod(real.c_str(), 0640);
        {
            TAtomicFile f(FDir / c.Saved);
            EXPECT_EQ(f.TargetName(), FDir / c.Saved);
            EXPECT_TRUE(fs::equivalent(fs::path(f.TempName()).parent_path(), fs::path(c.Real).parent_path()))
                << f.TempName();
            f.Write("new");
            f.Commit();
        }
        EXPECT_EQ(ReadFile(c.Real), "new");
        EXPECT_EQ(Mode(c.Real) & 0777, c.RealExisted ? 0640u : 0644u);
        EXPECT_TRUE(S_ISREG(Mode(c.Real)));
        for (const auto &[link, text] : c.Links) {
            EXPECT_TRUE(fs::is_symlink(FDir / link)) << link;
            EXPECT_EQ(fs::read_symlink(FDir / link).string(), text) << link;
        }
        EXPECT_TRUE(TempFiles(FDir / "real").empty());
        EXPECT_TRUE(TempFiles(FDir / "links").empty());
        for (const auto &[link, text] : c.Links)
            fs::remove(FDir / link);
    }
    ::umask(oldMask);
}

TEST_F(AtomicFileTest, EndlessLinkChainIsRefused)
{
    fs::create_symlink("b", FDir / "a");
    fs::create_symlink("a", FDir / "b");
    try {
        TAtomicFile f(FDir / "a");
        ADD_FAILURE() << "no error";
    } catch (const rtl::EFCreateError &e) {
        EXPECT_EQ(e.Message().rfind("Cannot save \"" + FDir / "a" + "\": ", 0), 0u) << e.Message();
        EXPECT_EQ(e.ErrorCode, ELOOP);
    }
    EXPECT_TRUE(fs::is_symlink(FDir / "a"));
    EXPECT_TRUE(fs::is_symlink(FDir / "b"));
    EXPECT_EQ(FDir.Dateien(), (std::vector<std::string>{"a", "b"}));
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

// Stand-ins for the system calls of the replacement, in place for one scope.
class TSysCalls {
public:
    TSysCalls(atomicfile_sys::TWrite w, atomicfile_sys::TSync s, atomicfile_sys::TRename r)
    {
        if (w)
            atomicfile_sys::Write = w;
        if (s)
            atomicfile_sys::Sync = s;
        if (r)
            atomicfile_sys::Rename = r;
    }
    ~TSysCalls()
    {
        atomicfile_sys::Write = FWrite;
        atomicfile_sys::Sync = FSync;
        atomicfile_sys::Rename = FRename;
    }
    TSysCalls(const TSysCalls &) = delete;
    TSysCalls &operator=(const TSysCalls &) = delete;

private:
    atomicfile_sys::TWrite FWrite = atomicfile_sys::Write;
    atomicfile_sys::TSync FSync = atomicfile_sys::Sync;
    atomicfile_sys::TRename FRename = atomicfile_sys::Rename;
};

// A disk with room for DiskRoom more bytes.
std::size_t DiskRoom = 0;
long LimitedWrite(int fd, const void *data, std::size_t n)
{
    const std::size_t take = std::min(n, DiskRoom);
    if (take == 0) {
        errno = ENOSPC;
        return -1;
    }
    const ssize_t r = ::write(fd, data, take);
    if (r > 0)
        DiskRoom -= std::size_t(r);
    return r;
}
int FailingSync(int)
{
    errno = EIO;
    return -1;
}
int FailingRename(const char *, const char *)
{
    errno = EXDEV;
    return -1;
}

// Another save of the same target that starts between closing the
// temporary file and renaming it takes it for in use, not for abandoned.
std::string RacingTarget;
int RenameAfterRacingSave(const char *from, const char *to)
{
    {
        TAtomicFile other(RacingTarget);
        other.Write("other");
    }
    return ::rename(from, to);
}

TEST_F(AtomicFileTest, SaveStartingJustBeforeTheRenameLeavesItAlone)
{
    WriteFile(Target(), "old");
    RacingTarget = Target();
    {
        const TSysCalls calls(nullptr, nullptr, RenameAfterRacingSave);
        TAtomicFile f(Target());
        f.Write("new");
        f.Commit();
    }
    EXPECT_EQ(ReadFile(Target()), "new");
    EXPECT_TRUE(TempFiles(FDir.Path()).empty());
}

// Each failing step: the save reports one line that names the target and
// the system's reason, the old content stays byte for byte, a retry does
// not pretend success, and the temporary file goes with the object.
TEST_F(AtomicFileTest, FailingSystemCallsKeepOldTarget)
{
    struct TCase {
        const char *Name;
        atomicfile_sys::TWrite Write;
        atomicfile_sys::TSync Sync;
        atomicfile_sys::TRename Rename;
        std::size_t Room;  // for LimitedWrite
        std::size_t Bytes; // the new content's size
        int Code;
    };
    const TCase cases[] = {
        {"disk full at the first byte", LimitedWrite, nullptr, nullptr, 0, 100, ENOSPC},
        {"disk full in the middle", LimitedWrite, nullptr, nullptr, (1 << 20) + 123, 5 << 20, ENOSPC},
        {"synchronising fails", nullptr, FailingSync, nullptr, 0, 3 << 20, EIO},
        {"renaming fails", nullptr, nullptr, FailingRename, 0, 10, EXDEV},
    };
    const std::string old(70000, 'o');
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        WriteFile(Target(), old);
        DiskRoom = c.Room;
        std::string message;
        {
            const TSysCalls calls(c.Write, c.Sync, c.Rename);
            TAtomicFile f(Target());
            try {
                f.Write(std::string(c.Bytes, 'n'));
                f.Commit();
                ADD_FAILURE() << "no error";
            } catch (const rtl::EOSError &e) {
                message = e.Message();
                EXPECT_EQ(e.ErrorCode, c.Code);
            }
            EXPECT_THROW(f.Commit(), rtl::EOSError);
            EXPECT_FALSE(f.Committed());
            EXPECT_EQ(ReadFile(Target()), old);
        }
        EXPECT_EQ(message.rfind("Cannot save \"" + Target() + "\": ", 0), 0u) << message;
        EXPECT_NE(message.find(std::strerror(c.Code)), std::string::npos) << message;
        EXPECT_EQ(message.find_first_of("\r\n"), std::string::npos) << message;
        EXPECT_TRUE(ReadFile(Target()) == old);
        EXPECT_EQ(FDir.Dateien(), std::vector<std::string>{"target.txt"});
    }
}

// In a folder the user may not write to, the save fails before anything is
// written and the existing target stays.
TEST_F(AtomicFileTest, ReadOnlyFolderKeepsExistingTarget)
{
    if (!dztest::FilePermissionsApply())
        GTEST_SKIP() << "file permissions do not stop this process";
    fs::create_directory(FDir / "ro");
    const std::string target = FDir / "ro/target.txt";
    WriteFile(target, "kept");
    ::chmod((FDir / "ro").c_str(), 0555);
    EXPECT_THROW(TAtomicFile f(target), rtl::EFCreateError);
    ::chmod((FDir / "ro").c_str(), 0755);
    EXPECT_EQ(ReadFile(target), "kept");
    EXPECT_TRUE(TempFiles(FDir / "ro").empty());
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

// A target that exists but is no regular file (here a named pipe) is not
// replaced by one.
TEST_F(AtomicFileTest, TargetThatIsNoRegularFileStays)
{
    ASSERT_EQ(::mkfifo(Target().c_str(), 0600), 0);
    {
        TAtomicFile f(Target());
        f.Write("new");
        EXPECT_THROW(f.Commit(), rtl::EOSError);
    }
    EXPECT_TRUE(S_ISFIFO(Mode(Target())));
    EXPECT_EQ(FDir.Dateien(), std::vector<std::string>{"target.txt"});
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
