// Small helpers shared by the app tests: a scratch folder and environment
// variables that are put back after each test.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace apptest {

namespace fs = std::filesystem;

// A fresh folder below the system's temporary folder, removed afterwards.
class TScratch {
public:
    TScratch()
    {
        std::string templ = (fs::temp_directory_path() / "dz-app-XXXXXX").string();
        if (::mkdtemp(templ.data()) == nullptr)
            throw std::runtime_error("mkdtemp failed");
        FPath = templ;
    }
    ~TScratch()
    {
        std::error_code ec;
        fs::permissions(FPath, fs::perms::owner_all, fs::perm_options::add, ec);
        for (auto &e : fs::recursive_directory_iterator(FPath, ec))
            if (e.is_directory(ec))
                fs::permissions(e.path(), fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(FPath, ec);
    }
    TScratch(const TScratch &) = delete;
    TScratch &operator=(const TScratch &) = delete;

    const fs::path &Path() const { return FPath; }
    std::string operator/(const std::string &name) const { return (FPath / name).string(); }

private:
    fs::path FPath;
};

// Sets or unsets environment variables for the lifetime of the object.
class TEnvGuard {
public:
    ~TEnvGuard()
    {
        for (auto &[name, old] : FSaved) {
            if (old)
                ::setenv(name.c_str(), old->c_str(), 1);
            else
                ::unsetenv(name.c_str());
        }
    }
    void Set(const std::string &name, const std::optional<std::string> &value)
    {
        if (!FSaved.count(name)) {
            const char *v = std::getenv(name.c_str());
            FSaved[name] = v ? std::optional<std::string>(v) : std::nullopt;
        }
        if (value)
            ::setenv(name.c_str(), value->c_str(), 1);
        else
            ::unsetenv(name.c_str());
    }

private:
    std::map<std::string, std::optional<std::string>> FSaved;
};

inline void WriteFile(const std::string &path, const std::string &bytes)
{
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f << bytes;
    if (!f)
        throw std::runtime_error("cannot write " + path);
}

inline std::string ReadFile(const std::string &path)
{
    std::ifstream f(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// True when file permissions stop this process, as they stop an ordinary
// user: a file without read permission cannot be opened. False for the
// superuser with its permission override (the test runner drops it).
inline bool FilePermissionsApply()
{
    TScratch tmp;
    const std::string probe = tmp / "probe";
    WriteFile(probe, "x");
    ::chmod(probe.c_str(), 0);
    const int fd = ::open(probe.c_str(), O_RDONLY);
    if (fd < 0)
        return true;
    ::close(fd);
    return false;
}

} // namespace apptest
