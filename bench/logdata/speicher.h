// The process's memory, for the programs in bench/ that report it beside
// their time.
#pragma once

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

// A "Vm...:" figure of /proc/self/status in MB; -1 where there is none.
inline double StatusMB(const char *Name)
{
    std::FILE *f = std::fopen("/proc/self/status", "r");
    if (!f)
        return -1;
    char zeile[256];
    double mb = -1;
    const std::size_t n = std::strlen(Name);
    while (std::fgets(zeile, sizeof zeile, f))
        if (std::strncmp(zeile, Name, n) == 0 && zeile[n] == ':')
            mb = std::atof(zeile + n + 1) / 1024.0;
    std::fclose(f);
    return mb;
}

// Resets the peak (VmHWM) to the current resident size; false where it cannot.
inline bool SpitzeZuruecksetzen()
{
    std::FILE *f = std::fopen("/proc/self/clear_refs", "w");
    if (!f)
        return false;
    const bool ok = std::fputs("5", f) >= 0;
    return std::fclose(f) == 0 && ok;
}

// The process's peak resident size in MB.
inline double PeakMB()
{
    struct rusage ru {};
    getrusage(RUSAGE_SELF, &ru);
#if defined(__APPLE__)
    return static_cast<double>(ru.ru_maxrss) / (1024.0 * 1024.0); // bytes
#else
    return static_cast<double>(ru.ru_maxrss) / 1024.0; // kilobytes
#endif
}
