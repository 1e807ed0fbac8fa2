/*
 * Wraps POSIX calls for path tests, path text, whole-file reading and GUID creation. The path
 * functions only split or fold text, except ExpandFileName, which puts the current directory
 * before a relative path. OpenForReading opens without blocking, confirms a regular file on the
 * descriptor itself and then restores blocking reads; ReadFileBytes builds on it. CreateGUIDString
 * draws 16 bytes from the system random source through RandomBytes.
 */
#include "rtl/fileutils.h"

#include "rtl/errors.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#if defined(__linux__)
#include <sys/random.h>
#endif
#include <vector>

namespace rtl {

namespace {

// The path with one '/' at its end.
std::string IncludeTrailingPathDelimiter(std::string_view path)
{
    std::string r(path);
    if (r.empty() || r.back() != PathDelim)
        r += PathDelim;
    return r;
}

} // namespace

bool FileExists(const std::string &path)
{
    struct stat st;
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool DirectoryExists(const std::string &path)
{
    struct stat st;
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::int64_t FileSize(const std::string &path)
{
    struct stat st;
    if (path.empty() || ::stat(path.c_str(), &st) != 0)
        return -1;
    return static_cast<std::int64_t>(st.st_size);
}

std::string ExtractFileDir(std::string_view path)
{
    // "a/b" gives "a", and a name without any delimiter gives the empty string.
    std::size_t p = path.rfind(PathDelim);
    if (p == std::string_view::npos)
        return {};
    if (p == 0)
        return "/"; // the root keeps its delimiter
    return std::string(path.substr(0, p));
}

std::string ExtractFileName(std::string_view path)
{
    std::size_t p = path.rfind(PathDelim);
    return std::string(p == std::string_view::npos ? path : path.substr(p + 1));
}

std::string ExtractFileExt(std::string_view path)
{
    // Searching for the last dot or delimiter stops a dot in a folder name from counting: "/a.b/c"
    // has no extension, while "/a/f.txt" gives ".txt".
    std::size_t p = path.find_last_of("./");
    if (p == std::string_view::npos || path[p] != '.')
        return {};
    return std::string(path.substr(p));
}

std::string GetCurrentDir()
{
    std::vector<char> buf(4096);
    while (::getcwd(buf.data(), buf.size()) == nullptr) {
        // Only ERANGE (buffer too small) grows the buffer, by doubling. Any other failure, or
        // growing past about a megabyte, gives the empty string.
        if (errno != ERANGE || buf.size() > (1u << 20))
            return {};
        buf.resize(buf.size() * 2);
    }
    return std::string(buf.data());
}

std::string ExpandFileName(std::string_view path)
{
    std::string full;
    if (!path.empty() && path[0] == PathDelim)
        full = std::string(path);
    else
        full = IncludeTrailingPathDelimiter(GetCurrentDir()) + std::string(path);
    // Fold "." and ".." and repeated delimiters; ".." at the root stays at the root.
    std::vector<std::string_view> parts;
    std::string_view v(full);
    std::size_t i = 0;
    // Running until i == size also handles the last segment; a trailing delimiter makes that
    // segment empty, so it is dropped. Example: "/a/./b/../c/" keeps a and c and gives "/a/c/".
    while (i <= v.size()) {
        std::size_t j = v.find(PathDelim, i);
        if (j == std::string_view::npos)
            j = v.size();
        std::string_view part = v.substr(i, j - i);
        if (part.empty() || part == ".") {
        } else if (part == "..") {
            if (!parts.empty())
                parts.pop_back();
        } else {
            parts.push_back(part);
        }
        i = j + 1;
    }
    std::string r;
    for (std::string_view p : parts) {
        r += PathDelim;
        r.append(p);
    }
    // A trailing delimiter of a folder name is kept.
    if (!full.empty() && full.back() == PathDelim && !parts.empty())
        r += PathDelim;
    // When everything folds away, as in "/a/..", the result is the root "/".
    if (r.empty())
        r = "/";
    return r;
}

std::string GetEnvironmentVariable(const std::string &name)
{
    const char *v = std::getenv(name.c_str());
    return v ? std::string(v) : std::string();
}

int OpenForReading(const std::string &path)
{
    // Opened without blocking, so that a named pipe without a writer does
    // not stop the caller; what the descriptor is, is checked on it (no
    // other file can take its name in between).
    int fd;
    do {
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        const int err = errno;
        throw EFOpenError("Unable to open file \"" + path + "\": " + std::strerror(err), err);
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        // If fstat itself fails, st stays zeroed, so this reports EINVAL with "not a regular
        // file".
        const int err = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        ::close(fd);
        throw EFOpenError("Unable to open file \"" + path + "\": " +
                              (err == EISDIR ? std::string(std::strerror(EISDIR)) : std::string("not a regular file")),
                          err);
    }
    // A regular file never blocks; reads after this behave as usual.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return fd;
}

std::string ReadFileBytes(const std::string &path)
{
    const int fd = OpenForReading(path);
    // When fstat fails, st stays zeroed, so the size hint is 0 and the buffer grows from 65536
    // bytes.
    struct stat st {};
    ::fstat(fd, &st);
    std::string data;
    // The size is a hint only: the file may shrink or grow while it is read,
    // and only the bytes really read are returned.
    data.resize(static_cast<std::size_t>(st.st_size));
    std::size_t got = 0;
    while (true) {
        // Growing when the buffer is full also covers a file read exactly to its hinted size. A
        // 100-byte file fills 100 bytes and grows to 65536; the next read returns 0, which ends
        // the loop, and the data is trimmed back to 100.
        if (got == data.size())
            data.resize(data.size() < 65536 ? 65536 : data.size() * 2);
        ssize_t n = ::read(fd, data.data() + got, data.size() - got);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            int err = errno;
            ::close(fd);
            throw EInOutError("Read error on \"" + path + "\": " + std::strerror(err), err);
        }
        if (n == 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    data.resize(got);
    return data;
}

namespace {

// n bytes from the system's random source.
bool RandomBytes(unsigned char *p, std::size_t n)
{
#if defined(__linux__)
    std::size_t got = 0;
    while (got < n) {
        const ssize_t r = ::getrandom(p + got, n - got, 0);
        if (r < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        got += static_cast<std::size_t>(r);
    }
    // A partial or failed getrandom falls through to reading /dev/urandom. On systems that are
    // neither Linux nor Apple, that device is the only source.
    if (got == n)
        return true;
#elif defined(__APPLE__)
    ::arc4random_buf(p, n);
    return true;
#endif
    const int fd = ::open("/dev/urandom", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    std::size_t got2 = 0;
    while (got2 < n) {
        const ssize_t r = ::read(fd, p + got2, n - got2);
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0)
            break;
        got2 += static_cast<std::size_t>(r);
    }
    ::close(fd);
    // A short read or a read error gives false, so the caller never uses partly filled bytes.
    return got2 == n;
}

} // namespace

bool CreateGUIDString(std::string &guid)
{
    unsigned char b[16];
    if (!RandomBytes(b, sizeof b))
        return false;
    b[6] = static_cast<unsigned char>((b[6] & 0x0F) | 0x40); // version 4: random
    b[8] = static_cast<unsigned char>((b[8] & 0x3F) | 0x80); // variant 1
    static const char hex[] = "0123456789ABCDEF";
    std::string r = "{";
    for (int i = 0; i < 16; ++i) {
        // Dashes before bytes 4, 6, 8 and 10 give the 8-4-4-4-12 digit groups; with the braces the
        // text is 38 characters long.
        if (i == 4 || i == 6 || i == 8 || i == 10)
            r += '-';
        r += hex[b[i] >> 4];
        r += hex[b[i] & 15];
    }
    r += '}';
    guid = std::move(r);
    return true;
}

} // namespace rtl
