// All-or-nothing replacement of a file.
//
// The new content goes to a temporary file beside the target
// (".dozevuz-{GUID}.tmp"); Commit forces it to the disk and renames it over
// the target, so the target holds either its complete old or its complete
// new content. Use: create, write everything, Commit, destroy (also when
// writing raised: destroying an uncommitted file deletes the temporary file
// and leaves the target untouched).
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

class TAtomicFile {
public:
    // Makes FileName absolute (against the current folder, now) and creates the
    // temporary file. Raises rtl::EInOutError when no GUID can be made and
    // rtl::EFCreateError when the temporary file cannot be created.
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

    // Writes what is buffered, forces the file to the disk, closes it, renames
    // it over the target and forces the target's folder to the disk.
    // Raises rtl::EInOutError "File already committed" when called again and
    // rtl::EOSError when writing, synchronising or renaming fails.
    void Commit();

    const std::string &TargetName() const { return FTargetName; }
    // Empty once committed.
    const std::string &TempName() const { return FTempName; }
    bool Committed() const { return FCommitted; }

private:
    void CheckWritable() const;
    void WriteOut(const char *p, std::size_t n);
    void Flush();
    [[noreturn]] void Fail(const std::string &what, int err);

    std::string FTargetName;
    std::string FTempName;
    int FHandle = -1;
    bool FCommitted = false;
    std::string FFailure; // the first write, sync or rename error; sticky
    int FFailureCode = 0;
    std::unique_ptr<char[]> FBuffer;
    std::size_t FFill = 0;
};
