// The version number, the change list and the build stamp.
#pragma once

#include <array>
#include <string>
#include <string_view>

inline constexpr int VERSION = 178;

// The change list, oldest first: build number, a blank, what changed.
extern const std::array<std::string_view, 16> LAEND;

// "yyyy/mm/dd hh:nn:ss" from the compiler's __DATE__ ("Mmm dd yyyy") and
// __TIME__ ("hh:mm:ss"); the parts it cannot read stay as "??".
std::string BuildStamp(const char *CompilerDate, const char *CompilerTime);

// The processor architecture and the platform this build runs on, as the
// About window names them: "x86_64 / Linux", "ARM64 / macOS".
std::string BuildPlattform();

// The two lines of the About window's version label.
std::string VersionsText(const std::string &Stamp);
