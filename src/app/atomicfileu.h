// All-or-nothing replacement of a file.
//
// The new content goes to a temporary file beside the target
// (".dozevuz-{GUID}.NAME.tmp", NAME the target's file name); Commit forces it
// to the disk and renames it over the target, so the target holds either its
// complete old or its complete new content. Use: create, write everything,
// Commit, destroy (also when writing raised: destroying an uncommitted file
// deletes the temporary file and leaves the target untouched).
//
// What a replacement keeps and leaves:
// - A target that is a symbolic link (or a chain of them) is resolved when
//   the file is created: the file the link points to is replaced (created
//   when the link dangles) and the link stays as it is.
// - The new file gets the permission bits (rwx for owner, group, others) of
//   the file it replaces, and its group where the user may set it; a new
//   target gets the usual mode (0666 less the umask). While it is written, a
//   replacement of an existing file can be read by its owner only.
// - A temporary file that a killed replacement of the same target left
//   behind is removed when the next replacement of that target is created.
//   A temporary file is known as abandoned when nobody holds its lock (every
//   live replacement holds one on its own temporary file), so a replacement
//   running at the same time, in this or another process, is never disturbed.
//   Nothing else is ever removed.
// - A file-size limit makes writing fail with EFBIG instead of ending the
//   program: creating the first replacement ignores SIGXFSZ unless the
//   program has a handler of its own for it.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

class TAtomicFile {
public:
    // Makes FileName absolute (against the current folder, now), resolves a
    // symbolic link there, creates the temporary file and removes abandoned
    // ones of the same target. Raises rtl::EInOutError when no GUID can be
    // made and rtl::EFCreateError when the link cannot be resolved or the
    // temporary file cannot be created.
    explicit TAtomicFile(const std::string &FileName);
    // Closes and deletes the temporary file unless committed. Never throws.
    ~TAtomicFile();

    TAtomicFile(const TAtomicFile &) = delete;
    TAtomicFile &operator=(const TAtomicFile &) = delete;

    // Appends to the new content (buffered). A failed write raises
    // rtl::EOSError at once, and every later Write or Commit fails too.
    // Raises rtl::EInOutError "File already committed" after Commit.
    void Write(const void *data, std::size_t n);
    void Write(std::string_view s);

    // Writes what is buffered, gives the file the permissions of the one it
    // replaces, forces it to the disk, closes it, renames it over the target
    // and forces the target's folder to the disk.
    // Raises rtl::EInOutError "File already committed" when called again and
    // rtl::EOSError when writing, synchronising or renaming fails or the
    // target exists and is no regular file (a folder, a device).
    void Commit();

    // The absolute name the caller gave (a link stays a link).
    const std::string &TargetName() const { return FTargetName; }
    // The file that is replaced: TargetName with symbolic links resolved.
    const std::string &ReplacedName() const { return FReplacedName; }
    // Empty once committed.
    const std::string &TempName() const { return FTempName; }
    bool Committed() const { return FCommitted; }

    // Whether FileName (without folder) is the name of a temporary file that
    // a replacement of a target called TargetFile (without folder) creates.
    static bool IsTempFileOf(std::string_view FileName, std::string_view TargetFile);

private:
    void CreateTemp(const std::string &folder, bool exists);
    void CheckWritable() const;
    void WriteOut(const char *p, std::size_t n);
    void Flush();
    void TakeOverPermissions();
    [[noreturn]] void Fail(const std::string &what, int err);

    std::string FTargetName;
    std::string FReplacedName;
    std::string FTempName;
    int FHandle = -1;
    int FLockHandle = -1; // holds the lock that marks the temporary file as in use
    bool FCommitted = false;
    std::string FFailure; // the first write, sync or rename error; sticky
    int FFailureCode = 0;
    std::unique_ptr<char[]> FBuffer;
    std::size_t FCapacity = 0; // grows with the content up to the flush size
    std::size_t FFill = 0;
};

// The system calls through which a replacement writes, forces to the disk
// and renames. Each keeps the system's convention (-1 and errno on failure).
// Tests put failing stand-ins here to play a full disk or a failing device;
// the program itself never changes them.
namespace atomicfile_sys {
using TWrite = long (*)(int fd, const void *data, std::size_t n);
using TSync = int (*)(int fd);
using TRename = int (*)(const char *from, const char *to);
extern TWrite Write;
extern TSync Sync;
extern TRename Rename;
} // namespace atomicfile_sys
