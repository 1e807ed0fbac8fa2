#include "app/userconfigu.h"

#include "app/atomicfileu.h"
#include "rtl/errors.h"
#include "rtl/fileutils.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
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

// Every entry of a folder but "." and "..". Empty when it cannot be read.
std::vector<std::string> FolderEntries(const std::string &dir)
{
    std::vector<std::string> r;
    if (DIR *d = ::opendir(dir.c_str())) {
        while (const dirent *e = ::readdir(d)) {
            const std::string_view n(e->d_name);
            if (n != "." && n != "..")
                r.emplace_back(n);
        }
        ::closedir(d);
    }
    return r;
}

bool EntryExists(const std::string &path)
{
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

// Moves one entry to a name that does not exist yet. Between two file
// systems a regular file is copied (all or nothing) and then removed.
// Answers 0 or the error number.
int MoveEntry(const std::string &from, const std::string &to)
{
    if (::rename(from.c_str(), to.c_str()) == 0)
        return 0;
    const int err = errno;
    struct stat st {};
    if (err != EXDEV || ::lstat(from.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return err;
    try {
        const std::string bytes = rtl::ReadFileBytes(from);
        TAtomicFile f(to);
        f.Write(bytes);
        f.Commit();
    } catch (const rtl::EInOutError &e) {
        return e.ErrorCode ? e.ErrorCode : EIO;
    } catch (const rtl::EOSError &e) {
        return e.ErrorCode ? e.ErrorCode : EIO;
    } catch (const std::exception &) {
        return EIO;
    }
    return ::unlink(from.c_str()) == 0 ? 0 : errno;
}

} // namespace

std::string UserConfigDir(TSystemArt Art)
{
    std::string dir = EnvValue("DOZEVUZ_CONFIG_DIR");
    if (!dir.empty())
        return dir.size() > 1 && dir.back() == '/' ? dir.substr(0, dir.size() - 1) : dir;
    if (Art == sa_macos)
        return WithTrailingSeparator(EnvValue("HOME")) + "Library/Application Support/DOZevuz";
    // A relative XDG_CONFIG_HOME is not valid and is ignored.
    const std::string xdg = EnvValue("XDG_CONFIG_HOME");
    if (!xdg.empty() && xdg.front() == '/')
        return WithTrailingSeparator(xdg) + "DOZevuz";
    return WithTrailingSeparator(EnvValue("HOME")) + ".config/DOZevuz";
}

std::string UserConfigFile(const std::string &Name, bool CreateDir)
{
    const std::string dir = UserConfigDir();
    if (CreateDir && !CreateFolders(dir))
        throw rtl::EInOutError("Cannot create settings directory: " + dir);
    return WithTrailingSeparator(dir) + Name;
}

std::string AlteEinstellungenUmziehen(TSystemArt Art)
{
    if (Art == sa_macos || !EnvValue("DOZEVUZ_CONFIG_DIR").empty())
        return {};
    const std::string alt = UserConfigDir(sa_macos);
    if (!IsDirectory(alt))
        return {};
    const std::string neu = UserConfigDir(Art);
    const std::vector<std::string> eintraege = FolderEntries(alt);
    if (!eintraege.empty() && !CreateFolders(neu))
        return "Cannot create settings directory: " + neu;
    std::string fehler;
    for (const std::string &e : eintraege) {
        const std::string von = WithTrailingSeparator(alt) + e, nach = WithTrailingSeparator(neu) + e;
        if (EntryExists(nach))
            continue; // the new place has its own: that one is used
        if (const int err = MoveEntry(von, nach))
            fehler += (fehler.empty() ? "" : "\n") + std::string("Cannot move ") + von + " to " + nach + ": " +
                      std::strerror(err);
    }
    ::rmdir(alt.c_str()); // only when it is empty now
    return fehler;
}
