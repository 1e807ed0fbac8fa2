// Files for the tests: a temporary folder removed at the end, and whole-file
// reading and writing.
#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dztest {

// A new folder below `basis`, removed with everything in it at the end. The
// default base is the system's folder for temporary files, which honours
// TMPDIR: the test runner gives each test program a folder of its own there.
class TTempOrdner {
public:
    explicit TTempOrdner(const std::filesystem::path &basis = std::filesystem::temp_directory_path())
    {
        std::string muster = (basis / "dz-test-XXXXXX").string();
        if (::mkdtemp(muster.data()) == nullptr)
            throw std::runtime_error("mkdtemp failed below " + basis.string());
        FPfad = muster;
    }
    // Tests take permissions away from files and folders; they are given back
    // first so that everything can be removed.
    ~TTempOrdner()
    {
        namespace fs = std::filesystem;
        std::error_code ec;
        fs::permissions(FPfad, fs::perms::owner_all, fs::perm_options::add, ec);
        for (auto it = fs::recursive_directory_iterator(FPfad, ec); !ec && it != fs::recursive_directory_iterator();
             it.increment(ec))
            if (it->is_directory(ec))
                fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(FPfad, ec);
    }
    TTempOrdner(const TTempOrdner &) = delete;
    TTempOrdner &operator=(const TTempOrdner &) = delete;

    const std::filesystem::path &Path() const { return FPfad; }
    std::string operator/(const std::string &name) const { return (FPfad / name).string(); }

    // Names of the files in the folder, sorted.
    std::vector<std::string> Dateien() const
    {
        std::vector<std::string> r;
        for (const auto &e : std::filesystem::directory_iterator(FPfad))
            r.push_back(e.path().filename().string());
        std::sort(r.begin(), r.end());
        return r;
    }

private:
    std::filesystem::path FPfad;
};

// Writes `bytes` as the whole file; a file that cannot be written stops the
// test, which would otherwise check something else than it means to.
inline void WriteFile(const std::filesystem::path &path, const std::string &bytes)
{
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f << bytes;
    f.close();
    if (!f)
        throw std::runtime_error("cannot write " + path.string());
}

// The whole file; empty when it cannot be read.
inline std::string ReadFile(const std::filesystem::path &path)
{
    std::ifstream f(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// True when file permissions stop this process, as they stop an ordinary
// user: a file without read permission cannot be opened. False for the
// superuser with its permission override (the test runner drops it).
inline bool FilePermissionsApply()
{
    TTempOrdner tmp;
    const std::string probe = tmp / "probe";
    WriteFile(probe, "x");
    ::chmod(probe.c_str(), 0);
    const int fd = ::open(probe.c_str(), O_RDONLY);
    if (fd < 0)
        return true;
    ::close(fd);
    return false;
}

} // namespace dztest
