// Reading a text file line by line, fast: the file is read in large blocks
// and each line is handed out as a view into the block, without its line end
// (LF or CR LF; a lone CR stays part of the line).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <memory>
#include <string_view>

#include "rtl/errors.h"
#include "rtl/grossspeicher.h"

namespace rtl {

// The error of a line longer than a line reader's bound.
class ELineTooLong : public EInOutError {
public:
    ELineTooLong() : EInOutError("Line too long") {}
};

class TLineReader {
public:
    // Opens the file; raises EFOpenError (naming the file) when it cannot be
    // opened or is no regular file (rtl::OpenForReading: a named pipe or a
    // device is refused at once). MaxLineLength > 0 bounds a line: a longer one
    // raises ELineTooLong, "Line too long" (so a damaged file cannot take all
    // memory); 0 means no bound. The file is read in blocks of Block bytes
    // (a smaller file in one).
    explicit TLineReader(const std::string &FileName, std::size_t MaxLineLength = 0, std::size_t Block = 1 << 20);
    ~TLineReader();
    TLineReader(const TLineReader &) = delete;
    TLineReader &operator=(const TLineReader &) = delete;

    // The file's size when it was opened.
    std::int64_t Size() const { return FSize; }

    // The next line; false at the end of the file. The view stays valid until
    // the next call. A read error raises EInOutError naming the file.
    bool ReadLine(std::string_view &Line);

    // True when no byte is left to read.
    bool Eof();

private:
    void Fill();

    std::string FName;
    std::size_t FMax;
    int FHandle = -1;
    std::int64_t FSize = 0;
    TGrossPuffer FBuf; // not zero-filled: only the bytes read are touched
    std::size_t FBufSize = 0;
    std::size_t FStart = 0, FEnd = 0, FChecked = 0;
    bool FEof = false;
};

} // namespace rtl
