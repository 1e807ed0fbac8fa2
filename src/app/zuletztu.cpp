/*
 * Keeps the recent-files list as a text file of one path a line, and sorts dropped files for
 * opening. ZuletztMerken reads, changes and writes the list in that order. Reading swallows its
 * errors, while write errors reach ZuletztMerken and ZuletztLeeren, which answer false.
 */
#include "app/zuletztu.h"

#include "app/atomicfileu.h"
#include "app/userconfigu.h"
#include "appcore/launchercore.h"
#include "rtl/fileutils.h"
#include "rtl/strutils.h"

#include <algorithm>
#include <exception>

std::string ZuletztDatei(bool CreateDir) { return UserConfigFile("zuletzt.txt", CreateDir); }

std::vector<std::string> ZuletztLesen(const std::string &Datei)
{
    std::vector<std::string> liste;
    std::string text;
    try {
        if (!rtl::FileExists(Datei))
            return liste;
        text = rtl::ReadFileBytes(Datei);
    } catch (const std::exception &) {
        return liste;
    }
    for (std::string &zeile : rtl::SplitLines(text)) {
        // Strips the carriage return of a line ended with CR LF.
        if (!zeile.empty() && zeile.back() == '\r')
            zeile.pop_back();
        if (zeile.empty())
            continue;
        liste.push_back(std::move(zeile));
        if (liste.size() == ZuletztMax)
            break;
    }
    return liste;
}

std::vector<std::string> ZuletztMitNeu(std::vector<std::string> Liste, const std::string &Name)
{
    if (Name.empty() || Name.find_first_of("\r\n") != std::string::npos)
        return Liste;
    // Removes every earlier copy of Name. With ten entries, a new name makes eleven, and the
    // resize drops the oldest.
    Liste.erase(std::remove(Liste.begin(), Liste.end(), Name), Liste.end());
    Liste.insert(Liste.begin(), Name);
    if (Liste.size() > ZuletztMax)
        Liste.resize(ZuletztMax);
    return Liste;
}

void ZuletztSchreiben(const std::string &Datei, const std::vector<std::string> &Liste)
{
    TAtomicFile f(Datei);
    for (const std::string &name : Liste)
        f.Write(name + "\n");
    f.Commit();
}

bool ZuletztMerken(const std::string &Name)
{
    try {
        const std::string datei = ZuletztDatei(true);
        // The name is expanded with rtl::ExpandFileName before it is compared with the list and
        // stored in it.
        ZuletztSchreiben(datei, ZuletztMitNeu(ZuletztLesen(datei), rtl::ExpandFileName(Name)));
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

bool ZuletztLeeren()
{
    try {
        ZuletztSchreiben(ZuletztDatei(true), {});
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

TAbgelegteDateien AbgelegteDateien(const std::vector<std::string> &Dateien)
{
    TAbgelegteDateien a;
    for (const std::string &d : Dateien) {
        if (d.empty() || !rtl::FileExists(d))
            continue;
        // Every multipoint file is kept; of the other files, only the first becomes the log.
        if (DateiZiel(d) == zi_multipoint)
            a.Mehrpunkt.push_back(d);
        else if (a.Log.empty())
            a.Log = d;
    }
    return a;
}
