#include "app/userconfigu.h"

#include "rtl/errors.h"

#include <cerrno>
#include <cstdlib>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

std::string EnvValue(const char *name)
{
    const char *v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

std::string WithTrailingSeparator(std::string dir)
{
    if (dir.empty() || dir.back() != '/')
        dir += '/';
    return dir;
}

bool IsDirectory(const std::string &path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Creates dir and its missing parents. When one level cannot be created, the
// levels made so far are removed again, so a failure leaves nothing behind.
bool CreateFolders(const std::string &dir)
{
    std::string path = dir;
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    if (path.empty() || IsDirectory(path))
        return !path.empty();

    // The missing levels, outermost first.
    std::vector<std::string> missing;
    std::string p = path;
    while (!p.empty() && p != "/" && !IsDirectory(p)) {
        missing.push_back(p);
        const auto cut = p.find_last_of('/');
        if (cut == std::string::npos)
            break;
        p.erase(cut == 0 ? 1 : cut);
        while (p.size() > 1 && p.back() == '/')
            p.pop_back();
    }

    std::vector<std::string> made;
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
        if (::mkdir(it->c_str(), 0777) == 0) {
            made.push_back(*it);
        } else if (!(errno == EEXIST && IsDirectory(*it))) {
            for (auto m = made.rbegin(); m != made.rend(); ++m)
                ::rmdir(m->c_str());
            return false;
        }
    }
    return true;
}

} // namespace

std::string UserConfigFile(const std::string &Name, bool CreateDir)
{
    std::string dir = EnvValue("DOZEVUZ_CONFIG_DIR");
    if (dir.empty())
        dir = WithTrailingSeparator(EnvValue("HOME")) + "Library/Application Support/DOZevuz";
    if (CreateDir && !CreateFolders(dir))
        throw rtl::EInOutError("Cannot create settings directory: " + dir);
    return WithTrailingSeparator(dir) + Name;
}
