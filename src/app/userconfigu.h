// The per-user settings folder.
#pragma once

#include <cstdint>
#include <string>

// Whose conventions say where a user's settings live.
enum TSystemArt : std::uint8_t { sa_macos, sa_linux };
#ifdef __APPLE__
inline constexpr TSystemArt DieseSystemArt = sa_macos;
#else
inline constexpr TSystemArt DieseSystemArt = sa_linux;
#endif

// The settings folder, without a trailing separator: the folder named by
// DOZEVUZ_CONFIG_DIR when that is set and not empty; else on macOS
// "Library/Application Support/DOZevuz" below HOME, and elsewhere "DOZevuz"
// in XDG_CONFIG_HOME (when set to an absolute path) or in ".config" below HOME.
std::string UserConfigDir(TSystemArt Art = DieseSystemArt);

// Full path of the settings file Name in UserConfigDir(). With CreateDir the
// folder and its missing parents are created first; failing that raises
// rtl::EInOutError "Cannot create settings directory: " + folder.
std::string UserConfigFile(const std::string &Name, bool CreateDir);

// Earlier builds kept the settings on Linux in the macOS place
// (HOME/Library/Application Support/DOZevuz). Moves what lies there into
// UserConfigDir(): every entry that the new folder does not have yet; an
// entry that is in both places stays where it is, and the new one is used.
// The old folder is removed once it is empty. Does nothing on macOS, when
// DOZEVUZ_CONFIG_DIR is set, or when there is no old folder. Answers "" or
// the text of what could not be moved; it never raises, so the start goes on.
std::string AlteEinstellungenUmziehen(TSystemArt Art = DieseSystemArt);
