/*
 * Holds the change list and builds the version label's text. The text is made from the build
 * number, the platform chosen at compile time, and a build stamp made from the compiler's date and
 * time strings.
 */
#include "appcore/versionu.h"

#include <cstring>

const std::array<std::string_view, 16> LAEND = {
    "163 Log viewer: channels can be summed into a new channel",
    "164 Configurator: presets per page, stored in DOZevuz.ini",
    "165 Edge criteria: relative rise and slope as well as absolute rise",
    "166 Comments can be moved with the mouse and edited in place",
    "167 Unit conversion for the external input (HF analyser, probes)",
    "168 Value table with selectable column separator and decimal sign",
    "169 KML export of the values along a GPX track",
    "170 Audio comments recorded beside the log are shown and played",
    "171 Multipoint measurements (4, 6 and 9 points) as colour patterns",
    "172 Program texts in German, English, French and Spanish",
    "173 Statistics panel: 95th percentile and edges per hour",
    "174 Clock correction and time range for the visible stretch",
    "175 Files are saved by atomic replacement: no half-written logs",
    "176 Faster reading of long logs with progress and time estimate",
    "177 Configurator: internal settings page and CONFIG.VOK by command line",
    "178 Native build for ARM64 / Cocoa",
};

std::string BuildStamp(const char *CompilerDate, const char *CompilerTime)
{
    static const char *const Monate[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                           "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::string jahr = "????", monat = "??", tag = "??";
    // Only the length of 11 is checked; the day and the year are then copied without testing their
    // characters.
    if (CompilerDate && std::strlen(CompilerDate) == 11) {
        const std::string d(CompilerDate);
        for (int m = 0; m < 12; ++m)
            if (d.compare(0, 3, Monate[m]) == 0) {
                // Gives the month's number as two digits: October, with m = 9, gives "1" and "0".
                monat = {char('0' + (m + 1) / 10), char('0' + (m + 1) % 10)};
            }
        tag = d.substr(4, 2);
        // __DATE__ pads a day below ten with a blank, which becomes '0' here.
        if (tag[0] == ' ')
            tag[0] = '0';
        jahr = d.substr(7, 4);
    }
    std::string zeit = "??:??:??";
    if (CompilerTime && std::strlen(CompilerTime) == 8)
        zeit = CompilerTime;
    return jahr + "/" + monat + "/" + tag + " " + zeit;
}

std::string BuildPlattform()
{
#if defined(__x86_64__) || defined(_M_X64)
    const char *arch = "x86_64";
#elif defined(__aarch64__) || defined(_M_ARM64)
    const char *arch = "ARM64";
#elif defined(__i386__) || defined(_M_IX86)
    const char *arch = "x86";
#elif defined(__arm__)
    const char *arch = "ARM";
#elif defined(__riscv) && __riscv_xlen == 64
    const char *arch = "RISC-V 64";
#elif defined(__powerpc64__)
    const char *arch = "PowerPC 64";
#elif defined(__s390x__)
    const char *arch = "s390x";
#else
    const char *arch = "unknown processor";
#endif
#if defined(__APPLE__)
    const char *system = "macOS";
#elif defined(__linux__)
    const char *system = "Linux";
#elif defined(__FreeBSD__)
    const char *system = "FreeBSD";
#elif defined(_WIN32)
    const char *system = "Windows";
#else
    const char *system = "Unix";
#endif
    return std::string(arch) + " / " + system;
}

std::string VersionsText(const std::string &Stamp)
{
    // The result holds a line break, so the label shows the version and platform above the build
    // stamp.
    return "Version: " + std::to_string(VERSION) + " - " + BuildPlattform() + "\nDevelopment build: " + Stamp;
}
