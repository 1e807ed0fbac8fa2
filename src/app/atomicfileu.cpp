#include "app/atomicfileu.h"

#include "rtl/errors.h"
#include "rtl/fileutils.h"
#include "rtl/puffer.h"

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr std::size_t BufferSize = 1 << 20;

std::string SystemMessage(int err)
{
    return std::strerror(err);
}

// Every message of a failed replacement begins with the file the user asked
// for; the temporary file's name alone would mean nothing to them.
std::string SaveFailure(const std::string &target)
{
    return "Cannot save \"" + target + "\": ";
}

// The name made absolute against the current folder; "." levels and doubled
// separators are dropped. ".." stays, so a link in the path keeps its meaning.
std::string AbsoluteName(const std::string &name)
{
    std::string full;
    if (!name.empty() && name[0] == '/') {
        full = name;
    } else {
        std::string cwd;
        std::size_t size = 256;
        for (;;) {
            cwd.resize(size);
            if (::getcwd(cwd.data(), cwd.size()) != nullptr) {
                cwd.resize(std::strlen(cwd.c_str()));
                break;
            }
            if (errno != ERANGE)
                throw rtl::EFCreateError("Cannot resolve file name \"" + name + "\": " + SystemMessage(errno), errno);
            size *= 2;
        }
        full = cwd + "/" + name;
    }
    std::string out;
    out.reserve(full.size());
    std::size_t i = 0;
    while (i < full.size()) {
        const std::size_t next = full.find('/', i + 1);
        const std::size_t end = next == std::string::npos ? full.size() : next;
        const std::string_view part(full.data() + i + 1, end - i - 1); // after the '/'
        if (part.empty() && end != full.size()) {
            // doubled separator
        } else if (part == ".") {
            if (end == full.size())
                out += '/';
        } else {
            out += '/';
            out += part;
        }
        i = end;
    }
    return out.empty() ? std::string("/") : out;
}

// Forces the file's data to the storage device: on macOS plain fsync only
// reaches the drive's cache, so the full flush is asked for first.
int FullSync(int fd)
{
#if defined(F_FULLFSYNC)
    if (::fcntl(fd, F_FULLFSYNC) == 0)
        return 0;
#endif
    int r;
    do {
        r = ::fsync(fd);
    } while (r != 0 && errno == EINTR);
    return r;
}

long SystemWrite(int fd, const void *data, std::size_t n)
{
    return static_cast<long>(::write(fd, data, n));
}

// 0 or the error number of the synchronisation.
int SyncHandle(int fd)
{
    return atomicfile_sys::Sync(fd) == 0 ? 0 : errno;
}

// A file-size limit sends SIGXFSZ to a process that writes past it, which
// ends the process unless the signal is ignored; ignored, the write fails
// with EFBIG and the replacement reports it like a full disk. A handler the
// program installed itself is left alone.
void IgnoreFileSizeSignal()
{
    static const bool done = [] {
        struct sigaction old {};
        if (::sigaction(SIGXFSZ, nullptr, &old) == 0 && !(old.sa_flags & SA_SIGINFO) && old.sa_handler == SIG_DFL) {
            struct sigaction ignore {};
            ignore.sa_handler = SIG_IGN;
            sigemptyset(&ignore.sa_mask);
            ::sigaction(SIGXFSZ, &ignore, nullptr);
        }
        return true;
    }();
    (void)done;
}

std::string FolderOf(const std::string &name)
{
    return name.substr(0, name.find_last_of('/') + 1);
}

std::string FileOf(const std::string &name)
{
    return name.substr(name.find_last_of('/') + 1);
}

// The target of a symbolic link, "" with errno set when it cannot be read.
std::string ReadLink(const std::string &name)
{
    std::string buf(256, '\0');
    for (;;) {
        const ssize_t n = ::readlink(name.c_str(), buf.data(), buf.size());
        if (n < 0)
            return {};
        if (static_cast<std::size_t>(n) < buf.size()) {
            buf.resize(static_cast<std::size_t>(n));
            return buf;
        }
        buf.resize(buf.size() * 2);
    }
}

// Follows the symbolic links at the end of an absolute name (a link to a
// link, ...) to the file they finally name, which need not exist. Links in
// the folders on the way are left to the system. Raises when a link cannot
// be read or the chain does not end (ELOOP, as the system counts).
std::string ResolveLinks(const std::string &target)
{
    constexpr int MaxLinks = 40;
    std::string name = target;
    for (int followed = 0;; ++followed) {
        struct stat st {};
        if (::lstat(name.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return name; // missing (created there) or not a link
        if (followed == MaxLinks)
            throw rtl::EFCreateError(SaveFailure(target) + "following its symbolic links: " + SystemMessage(ELOOP),
                                     ELOOP);
        const std::string link = ReadLink(name);
        if (link.empty()) {
            const int err = errno ? errno : ENOENT;
            throw rtl::EFCreateError(SaveFailure(target) + "cannot read the symbolic link \"" + name +
                                         "\": " + SystemMessage(err),
                                     err);
        }
        name = AbsoluteName(link[0] == '/' ? link : FolderOf(name) + link);
    }
}

// ".dozevuz-" + GUID + "." + the target's file name + ".tmp". A file name too
// long for that (most file systems allow 255 bytes) is cut, at a character
// boundary of its UTF-8, and given a hash of the whole name, so that the
// temporary file still belongs to exactly one target.
constexpr std::string_view TempPrefix = ".dozevuz-";
constexpr std::string_view TempSuffix = ".tmp";
constexpr std::size_t GuidLength = 38; // {XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}
constexpr std::size_t NameMax = 255;
constexpr std::size_t TempFrame = TempPrefix.size() + GuidLength + 1 + TempSuffix.size();

std::string TempTag(std::string_view file)
{
    if (file.size() + TempFrame <= NameMax)
        return std::string(file);
    std::uint64_t h = 14695981039346656037ull; // FNV-1a
    for (const char c : file) {
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ull;
    }
    char hash[17];
    std::snprintf(hash, sizeof hash, "%016llX", static_cast<unsigned long long>(h));
    std::size_t keep = NameMax - TempFrame - 1 - 16;
    while (keep > 0 && (static_cast<unsigned char>(file[keep]) & 0xC0) == 0x80)
        --keep; // file[keep] continues a character begun before it
    return std::string(file.substr(0, keep)) + "~" + hash;
}

bool IsGuid(std::string_view s)
{
    constexpr std::string_view pattern = "{hhhhhhhh-hhhh-hhhh-hhhh-hhhhhhhhhhhh}";
    if (s.size() != pattern.size())
        return false;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (pattern[i] == 'h' ? !((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F')) : c != pattern[i])
            return false;
    }
    return true;
}

bool SameFile(const struct stat &a, const struct stat &b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Takes the lock that marks a temporary file as in use, without waiting.
// Answers 0, EWOULDBLOCK when someone else holds it, or the error of a file
// system that has no such locks.
int LockTemp(int fd)
{
    int r;
    do {
        r = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (r != 0 && errno == EINTR);
    if (r == 0)
        return 0;
    return errno == EAGAIN ? EWOULDBLOCK : errno;
}

// Removes the temporary files of the target file `file` in `folder` that no
// live replacement holds: each is opened without following a link, must be
// a regular file, and is removed only while locked here and still under its
// name. Anything that does not fit is left alone; nothing here fails a save.
void RemoveAbandoned(const std::string &folder, const std::string &file, const std::string &own)
{
    const std::unique_ptr<DIR, int (*)(DIR *)> dir(::opendir(folder.c_str()), ::closedir);
    if (!dir)
        return;
    std::vector<std::string> found;
    while (const dirent *e = ::readdir(dir.get()))
        if (TAtomicFile::IsTempFileOf(e->d_name, file) && folder + e->d_name != own)
            found.push_back(folder + e->d_name);
    for (const std::string &path : found) {
        const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat held {}, named {};
        if (::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && LockTemp(fd) == 0 &&
            ::lstat(path.c_str(), &named) == 0 && SameFile(held, named))
            ::unlink(path.c_str());
        ::close(fd);
    }
}

} // namespace

namespace atomicfile_sys {
TWrite Write = SystemWrite;
TSync Sync = FullSync;
TRename Rename = ::rename;
} // namespace atomicfile_sys

bool TAtomicFile::IsTempFileOf(std::string_view FileName, std::string_view TargetFile)
{
    const std::string tag = TempTag(TargetFile);
    const std::size_t at = TempPrefix.size() + GuidLength;
    return FileName.size() == TempFrame + tag.size() && FileName.substr(0, TempPrefix.size()) == TempPrefix &&
           IsGuid(FileName.substr(TempPrefix.size(), GuidLength)) && FileName[at] == '.' &&
           FileName.substr(at + 1, tag.size()) == tag && FileName.substr(at + 1 + tag.size()) == TempSuffix;
}

TAtomicFile::TAtomicFile(const std::string &FileName)
    : FTargetName(AbsoluteName(FileName))
{
    IgnoreFileSizeSignal();
    FReplacedName = ResolveLinks(FTargetName);
    struct stat st {};
    const bool exists = ::stat(FReplacedName.c_str(), &st) == 0;
    const std::string folder = FolderOf(FReplacedName);
    CreateTemp(folder, exists);
    try {
        RemoveAbandoned(folder, FileOf(FReplacedName), FTempName);
    } catch (...) {
        // cleaning up is a courtesy; the replacement itself is ready
    }
}

// Creates and locks the temporary file. A replacement of an existing file
// starts readable by the owner only (Commit gives it the old file's bits);
// a new target gets 0666 less the umask. Between creating and locking, a
// replacement of the same target that cleans up may take the file for
// abandoned and remove it: then a new one is made.
void TAtomicFile::CreateTemp(const std::string &folder, bool exists)
{
    const std::string tag = TempTag(FileOf(FReplacedName));
    for (int attempt = 0;; ++attempt) {
        std::string guid;
        if (!rtl::CreateGUIDString(guid))
            throw rtl::EInOutError("Cannot create temporary file identifier");
        const std::string temp = folder + std::string(TempPrefix) + guid + "." + tag + std::string(TempSuffix);
        int fd;
        do {
            fd = ::open(temp.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, exists ? 0600 : 0666);
        } while (fd < 0 && errno == EINTR);
        if (fd < 0) {
            const int err = errno;
            throw rtl::EFCreateError(SaveFailure(FTargetName) + "unable to create file \"" + temp + "\": " +
                                         SystemMessage(err),
                                     err);
        }
        const int locked = LockTemp(fd);
        struct stat held {}, named {};
        const bool mine =
            locked != EWOULDBLOCK && ::fstat(fd, &held) == 0 && ::lstat(temp.c_str(), &named) == 0 && SameFile(held, named);
        if (mine) { // also when the file system has no such locks
            FHandle = fd;
            FTempName = temp;
            // A second handle keeps the lock after the first is closed,
            // until the file has its final name.
            FLockHandle = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
            return;
        }
        ::close(fd); // the cleaner that holds or held it removes it
        if (attempt == 8)
            throw rtl::EFCreateError(SaveFailure(FTargetName) + "unable to keep file \"" + temp + "\": " +
                                         SystemMessage(EBUSY),
                                     EBUSY);
    }
}

TAtomicFile::~TAtomicFile()
{
    if (!FCommitted && !FTempName.empty())
        ::unlink(FTempName.c_str()); // still locked: nobody takes it meanwhile
    if (FHandle >= 0)
        ::close(FHandle);
    if (FLockHandle >= 0)
        ::close(FLockHandle);
}

// The message: what failed, then the system's reason for err (none for 0,
// which reports EINVAL as the code).
void TAtomicFile::Fail(const std::string &what, int err)
{
    if (FFailure.empty()) {
        FFailure = SaveFailure(FTargetName) + what;
        if (err != 0)
            FFailure += (what.empty() ? "" : ": ") + SystemMessage(err);
        FFailureCode = err != 0 ? err : EINVAL;
    }
    throw rtl::EOSError(FFailure, FFailureCode);
}

void TAtomicFile::CheckWritable() const
{
    if (FCommitted)
        throw rtl::EInOutError("File already committed");
    if (!FFailure.empty())
        throw rtl::EOSError(FFailure, FFailureCode);
}

void TAtomicFile::WriteOut(const char *p, std::size_t n)
{
    while (n > 0) {
        const long r = atomicfile_sys::Write(FHandle, p, n);
        if (r < 0) {
            if (errno == EINTR)
                continue;
            const int err = errno;
            Fail("writing the new content failed", err);
        }
        if (r == 0)
            Fail("writing the new content failed", EIO);
        p += r;
        n -= static_cast<std::size_t>(r);
    }
}
void TAtomicFile::Flush()
{
    if (FFill > 0) {
        const std::size_t n = FFill;
        FFill = 0; // whatever happens, these bytes are not written twice
        WriteOut(FBuffer.get(), n);
    }
}

void TAtomicFile::Write(const void *data, std::size_t n)
{
    CheckWritable();
    const char *p = static_cast<const char *>(data);
    if (n == 0)
        return;
    if (FFill + n <= BufferSize) {
        rtl::PufferWachsen(FBuffer, FCapacity, FFill, FFill + n, 4096, BufferSize);
        std::memcpy(FBuffer.get() + FFill, p, n);
        FFill += n;
        if (FFill == BufferSize)
            Flush();
        return;
    }
    // Top up the buffer, write it, then pass large pieces straight through.
    const std::size_t head = BufferSize - FFill;
    rtl::PufferWachsen(FBuffer, FCapacity, FFill, BufferSize, 4096, BufferSize);
    std::memcpy(FBuffer.get() + FFill, p, head);
    FFill = BufferSize;
    p += head;
    n -= head;
    Flush();
    if (n >= BufferSize) {
        WriteOut(p, n);
    } else {
        std::memcpy(FBuffer.get(), p, n);
        FFill = n;
    }
}

void TAtomicFile::Write(std::string_view s)
{
    Write(s.data(), s.size());
}

// The replaced file's permission bits, and its group where the user may
// give it; set-id and sticky bits are not carried over. A file system that
// keeps no permissions refuses the change, which is no reason to fail.
// An existing target that is no regular file is not replaced.
void TAtomicFile::TakeOverPermissions()
{
    struct stat st {};
    if (::stat(FReplacedName.c_str(), &st) != 0)
        return; // a new file: the mode it was created with
    if (S_ISDIR(st.st_mode))
        Fail("", EISDIR);
    if (!S_ISREG(st.st_mode))
        Fail("it is not a regular file", 0);
    struct stat own {};
    if (::fstat(FHandle, &own) == 0 && own.st_gid != st.st_gid)
        (void)::fchown(FHandle, static_cast<uid_t>(-1), st.st_gid);
    (void)::fchmod(FHandle, st.st_mode & 0777);
}

void TAtomicFile::Commit()
{
    CheckWritable();
    Flush();
    TakeOverPermissions();
    if (const int err = SyncHandle(FHandle))
        Fail("cannot synchronise \"" + FTempName + "\"", err);
    const int fd = FHandle;
    FHandle = -1;
    if (::close(fd) != 0 && errno != EINTR) {
        const int err = errno;
        Fail("cannot close \"" + FTempName + "\"", err);
    }
    if (atomicfile_sys::Rename(FTempName.c_str(), FReplacedName.c_str()) != 0) {
        const int err = errno;
        Fail("cannot rename \"" + FTempName + "\" to it", err);
    }
    FCommitted = true;
    FTempName.clear();
    if (FLockHandle >= 0) {
        ::close(FLockHandle);
        FLockHandle = -1;
    }

    // The rename itself lives in the folder: force that to the disk too, so the
    // new content is still the target's after a power loss. A file system that
    // cannot synchronise folders, or a folder we may not read, is left as it is.
    const std::string folder = FolderOf(FReplacedName);
    const int dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd < 0)
        return;
    const int err = SyncHandle(dfd);
    ::close(dfd);
    if (err != 0 && err != EINVAL && err != ENOTSUP && err != EBADF)
        throw rtl::EOSError(SaveFailure(FTargetName) + "cannot synchronise folder \"" + folder + "\": " +
                                SystemMessage(err),
                            err);
}
