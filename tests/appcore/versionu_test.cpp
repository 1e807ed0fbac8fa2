/*
 * Checks the version module against fixed expectations. The change list LAEND must hold one
 * single-line, described entry per build number, counting up from 163 and ending at VERSION.
 * BuildStamp must turn compiler date and time strings into a "year/month/day time" stamp.
 * BuildPlattform must name the processor and system that uname reports.
 */
#include "appcore/versionu.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <sys/utsname.h>

namespace {

TEST(VersionU, ChangeListRunsFromBuild163To178)
{
    // Each entry must open with the next number and a space. After the loop erwartet is one past
    // the last entry, so 16 entries starting at 163 end the check at 178.
    int erwartet = 163;
    for (std::string_view e : LAEND) {
        const std::string prefix = std::to_string(erwartet) + " ";
        EXPECT_EQ(e.substr(0, prefix.size()), prefix) << e;
        EXPECT_GT(e.size(), prefix.size()) << "entry without description: " << e;
        EXPECT_EQ(e.find('\n'), std::string_view::npos) << e;
        ++erwartet;
    }
    EXPECT_EQ(erwartet - 1, VERSION);
}

TEST(VersionU, BuildStampFromTheCompiler)
{
    const struct {
        const char *Date, *Time, *Stamp;
    } faelle[] = {
        {"Dec 15 2026", "02:03:49", "2026/12/15 02:03:49"},
        {"Jan  1 2027", "23:59:59", "2027/01/01 23:59:59"},
        {"Sep  9 2025", "00:00:00", "2025/09/09 00:00:00"},
        {"??", "x", "????" "/" "??" "/" "?? ??:??:??"},
    };
    // An unreadable date still yields a stamp of the same shape, with question marks in place of
    // every digit.
    for (const auto &f : faelle)
        EXPECT_EQ(BuildStamp(f.Date, f.Time), f.Stamp) << f.Date;
    EXPECT_EQ(VersionsText("2026/12/15 02:03:49"),
              "Version: 178 - " + BuildPlattform() + "\nDevelopment build: 2026/12/15 02:03:49");
}

// The About window names the machine the program runs on: the compiler's
// view of the build agrees with what the running system says of itself.
TEST(VersionU, PlatformOfTheRunningBuild)
{
    struct utsname u {};
    ASSERT_EQ(::uname(&u), 0);
    const std::map<std::string, std::string> prozessoren = {
        {"x86_64", "x86_64"}, {"amd64", "x86_64"}, {"aarch64", "ARM64"}, {"arm64", "ARM64"}};
    const std::map<std::string, std::string> systeme = {{"Linux", "Linux"}, {"Darwin", "macOS"}};
    // A machine or system missing from these maps skips the test, so only the listed spellings are
    // ever compared.
    const auto p = prozessoren.find(u.machine);
    const auto s = systeme.find(u.sysname);
    if (p == prozessoren.end() || s == systeme.end())
        GTEST_SKIP() << "no expectation for " << u.machine << " / " << u.sysname;
    EXPECT_EQ(BuildPlattform(), p->second + " / " + s->second);
}

} // namespace
