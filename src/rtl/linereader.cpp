/*
 * Buffers a file and cuts it into lines. The constructor opens the file and sizes the buffer.
 * ReadLine searches for the next LF and calls Fill when none is buffered. Fill moves the
 * unfinished tail to the front, grows the buffer only when that tail fills it, and reads once.
 * FStart..FEnd holds the unread bytes, and FChecked marks how far they have already been searched.
 */
#include "rtl/linereader.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "rtl/errors.h"
#include "rtl/fileutils.h"

namespace rtl {

TLineReader::TLineReader(const std::string &FileName, std::size_t MaxLineLength, std::size_t Block)
    : FName(FileName), FMax(MaxLineLength)
{
    FHandle = OpenForReading(FileName);
    struct stat st {};
    if (::fstat(FHandle, &st) == 0)
        FSize = static_cast<std::int64_t>(st.st_size);
    // A smaller file gets a buffer of its size (a line longer than the
    // buffer grows it).
    constexpr std::size_t Min = 4096;
    Block = std::max(Block, Min);
    // One byte more than the file's size lets the first read take the whole file and leaves room
    // for the read that returns 0, so Fill never doubles the buffer just to see the end. A
    // 1000-byte file gets 4096 bytes.
    FBufSize = FSize > 0 && static_cast<std::uint64_t>(FSize) < Block ? std::max<std::size_t>(static_cast<std::size_t>(FSize) + 1, Min)
                                                                       : Block;
    FBuf = GrossPuffer(FBufSize);
}

TLineReader::~TLineReader()
{
    if (FHandle >= 0)
        ::close(FHandle);
}

bool TLineReader::ReadLine(std::string_view &Line)
{
    for (;;) {
        const char *begin = FBuf.get() + FStart;
        const std::size_t avail = FEnd - FStart;
        // Searching from FChecked skips bytes scanned before the last Fill, so a long line is not
        // searched again after each refill.
        const std::size_t from = FChecked > FStart ? FChecked - FStart : 0;
        if (const void *nl = std::memchr(begin + from, '\n', avail - from)) {
            std::size_t len = static_cast<std::size_t>(static_cast<const char *>(nl) - begin);
            FStart += len + 1;
            FChecked = FStart;
            if (len > 0 && begin[len - 1] == '\r')
                --len;
            if (FMax > 0 && len > FMax)
                throw ELineTooLong();
            Line = std::string_view(begin, len);
            return true;
        }
        FChecked = FEnd;
        // FMax + 1 leaves room for a line of exactly FMax characters whose CR is already buffered
        // but whose LF has not yet been read.
        if (FMax > 0 && avail > FMax + 1)
            throw ELineTooLong();
        if (FEof) {
            if (avail == 0)
                return false;
            if (FMax > 0 && avail > FMax)
                throw ELineTooLong();
            // At the end of the file, a last line without an LF is handed out whole, including any
            // trailing CR.
            Line = std::string_view(begin, avail);
            FStart = FEnd;
            return true;
        }
        Fill();
    }
}

bool TLineReader::Eof()
{
    if (FStart < FEnd)
        return false;
    // To learn whether any byte remains, Eof may read from the file once.
    if (!FEof)
        Fill();
    return FStart >= FEnd;
}

void TLineReader::Fill()
{
    // Move the unfinished line to the front; grow only for a line longer
    // than the buffer.
    if (FStart > 0) {
        std::memmove(FBuf.get(), FBuf.get() + FStart, FEnd - FStart);
        FEnd -= FStart;
        FChecked -= FStart;
        FStart = 0;
    }
    if (FEnd == FBufSize) {
        auto groesser = GrossPuffer(FBufSize * 2);
        std::memcpy(groesser.get(), FBuf.get(), FEnd);
        FBuf = std::move(groesser);
        FBufSize *= 2;
    }
    for (;;) {
        const ssize_t got = ::read(FHandle, FBuf.get() + FEnd, FBufSize - FEnd);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            const int err = errno;
            throw EInOutError("Cannot read file \"" + FName + "\": " + std::strerror(err), err);
        }
        if (got == 0)
            FEof = true;
        FEnd += static_cast<std::size_t>(got);
        return;
    }
}

} // namespace rtl
