#include "app/atomicfileu.h"

#include "rtl/errors.h"
#include "rtl/fileutils.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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
int SyncHandle(int fd)
{
#if defined(F_FULLFSYNC)
    if (::fcntl(fd, F_FULLFSYNC) == 0)
        return 0;
#endif
    while (::fsync(fd) != 0) {
        if (errno != EINTR)
            return errno;
    }
    return 0;
}

} // namespace

TAtomicFile::TAtomicFile(const std::string &FileName)
    : FTargetName(AbsoluteName(FileName))
{
    std::string guid;
    if (!rtl::CreateGUIDString(guid))
        throw rtl::EInOutError("Cannot create temporary file identifier");
    const std::string folder = FTargetName.substr(0, FTargetName.find_last_of('/') + 1);
    const std::string temp = folder + ".dozevuz-" + guid + ".tmp";
    FBuffer.reset(new char[BufferSize]);
    int fd;
    do {
        fd = ::open(temp.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        const int err = errno;
        throw rtl::EFCreateError(SaveFailure(FTargetName) + "unable to create file \"" + temp + "\": " +
                                     SystemMessage(err),
                                 err);
    }
    FHandle = fd;
    FTempName = temp;
}

TAtomicFile::~TAtomicFile()
{
    if (FHandle >= 0)
        ::close(FHandle);
    if (!FCommitted && !FTempName.empty())
        ::unlink(FTempName.c_str());
}

void TAtomicFile::Fail(const std::string &what, int err)
{
    if (FFailure.empty()) {
        FFailure = SaveFailure(FTargetName) + what + ": " + SystemMessage(err);
        FFailureCode = err;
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
        const ssize_t r = ::write(FHandle, p, n);
        if (r < 0) {
            if (errno == EINTR)
                continue;
            const int err = errno;
            Fail("cannot write to \"" + FTempName + "\"", err);
        }
        if (r == 0)
            Fail("cannot write to \"" + FTempName + "\"", EIO);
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
        std::memcpy(FBuffer.get() + FFill, p, n);
        FFill += n;
        if (FFill == BufferSize)
            Flush();
        return;
    }
    // Top up the buffer, write it, then pass large pieces straight through.
    const std::size_t head = BufferSize - FFill;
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

void TAtomicFile::Commit()
{
    CheckWritable();
    Flush();
    if (const int err = SyncHandle(FHandle))
        Fail("cannot synchronise \"" + FTempName + "\"", err);
    const int fd = FHandle;
    FHandle = -1;
    if (::close(fd) != 0 && errno != EINTR) {
        const int err = errno;
        Fail("cannot close \"" + FTempName + "\"", err);
    }
    if (::rename(FTempName.c_str(), FTargetName.c_str()) != 0) {
        const int err = errno;
        Fail("cannot rename \"" + FTempName + "\" to it", err);
    }
    FCommitted = true;
    FTempName.clear();

    // The rename itself lives in the folder: force that to the disk too, so the
    // new content is still the target's after a power loss. A file system that
    // cannot synchronise folders, or a folder we may not read, is left as it is.
    const std::string folder = FTargetName.substr(0, FTargetName.find_last_of('/') + 1);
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
