// Files and folders (POSIX paths; '/' separator).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace rtl {

constexpr char PathDelim = '/';

bool FileExists(const std::string &path);      // a regular file (links followed)
bool DirectoryExists(const std::string &path); // a folder (links followed)
std::int64_t FileSize(const std::string &path); // -1 when missing

std::string ExtractFileDir(std::string_view path);   // the folder, without the trailing '/'
std::string ExtractFileName(std::string_view path);
std::string ExtractFileExt(std::string_view path);   // with the dot, "" when none
std::string ExpandFileName(std::string_view path); // absolute, against the current folder; . and .. folded
std::string GetCurrentDir();
std::string GetEnvironmentVariable(const std::string &name); // "" when unset

// Opens a file for reading and answers its descriptor (the caller closes
// it). Only a regular file (links followed) is opened: a folder, a named
// pipe, a device or a socket raises EFOpenError "Unable to open file
// \"<path>\": not a regular file" at once, without waiting for a writer
// or reading a byte. A file that cannot be opened raises EFOpenError with
// the system's message.
int OpenForReading(const std::string &path);

// Whole file as bytes (OpenForReading); raises EFOpenError / EInOutError.
std::string ReadFileBytes(const std::string &path);

// A new GUID in its standard text form {XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}
// (upper case). Returns false when no random source could be read.
bool CreateGUIDString(std::string &guid);

} // namespace rtl
