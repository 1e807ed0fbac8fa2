#include "audio/riffu.h"

#include "rtl/errors.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::size_t BlockSize = 64 * 1024;

std::uint32_t U32(const unsigned char *p)
{
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) |
           (std::uint32_t(p[3]) << 24);
}

std::uint16_t U16(const unsigned char *p) { return std::uint16_t(p[0] | (p[1] << 8)); }

// An open POSIX file. A regular file tells how much is left, so that the
// reader can size its sample array once and skip chunks by seeking.
class TFdSource final : public TRiffSource {
public:
    explicit TFdSource(int fd) : fd_(fd)
    {
        struct stat st {};
        if (::fstat(fd_, &st) == 0 && S_ISREG(st.st_mode)) {
            const off_t pos = ::lseek(fd_, 0, SEEK_CUR);
            if (pos >= 0 && pos <= st.st_size) {
                regular_ = true;
                remaining_ = std::uint64_t(st.st_size - pos);
            }
        }
    }

    std::size_t Read(void *buf, std::size_t n) override
    {
        auto *p = static_cast<unsigned char *>(buf);
        std::size_t got = 0;
        while (got < n) {
            const ssize_t r = ::read(fd_, p + got, n - got);
            if (r < 0 && errno == EINTR)
                continue;
            if (r <= 0)
                break; // end of the file, or a read error (a folder, a vanished medium)
            got += std::size_t(r);
        }
        if (regular_)
            remaining_ -= std::min<std::uint64_t>(remaining_, got);
        return got;
    }

    std::uint64_t Skip(std::uint64_t n) override
    {
        if (!regular_)
            return TRiffSource::Skip(n);
        const std::uint64_t k = std::min(n, remaining_);
        if (k > 0 && ::lseek(fd_, off_t(k), SEEK_CUR) < 0)
            return TRiffSource::Skip(n);
        remaining_ -= k;
        return k;
    }

    std::uint64_t Remaining() const override { return regular_ ? remaining_ : UnknownRemaining; }

private:
    int fd_;
    bool regular_ = false;
    std::uint64_t remaining_ = 0;
};

class TMemorySource final : public TRiffSource {
public:
    explicit TMemorySource(std::string_view bytes) : bytes_(bytes) {}

    std::size_t Read(void *buf, std::size_t n) override
    {
        const std::size_t k = std::min(n, bytes_.size() - pos_);
        if (k > 0)
            std::memcpy(buf, bytes_.data() + pos_, k);
        pos_ += k;
        return k;
    }

    std::uint64_t Skip(std::uint64_t n) override
    {
        const std::uint64_t k = std::min<std::uint64_t>(n, bytes_.size() - pos_);
        pos_ += std::size_t(k);
        return k;
    }

    std::uint64_t Remaining() const override { return bytes_.size() - pos_; }

private:
    std::string_view bytes_;
    std::size_t pos_ = 0;
};

} // namespace

std::uint64_t TRiffSource::Skip(std::uint64_t n)
{
    unsigned char buf[4096];
    std::uint64_t done = 0;
    while (done < n) {
        const std::size_t want = std::size_t(std::min<std::uint64_t>(sizeof buf, n - done));
        const std::size_t got = Read(buf, want);
        done += got;
        if (got < want)
            break;
    }
    return done;
}

TRIFFchunk::TRIFFchunk(int Handle)
{
    TFdSource source(Handle);
    Load(source);
}

TRIFFchunk::TRIFFchunk(TRiffSource &Source) { Load(Source); }

TRIFFchunk TRIFFchunk::FromBytes(std::string_view Bytes)
{
    TMemorySource source(Bytes);
    return TRIFFchunk(source);
}

void TRIFFchunk::Load(TRiffSource &Source)
{
    unsigned char head[12];
    if (Source.Read(head, sizeof head) < sizeof head || std::memcmp(head, "RIFF", 4) != 0 ||
        std::memcmp(head + 8, "WAVE", 4) != 0)
        throw rtl::EAssertionFailed(RiffInvalidFileMessage);

    std::vector<unsigned char> block;
    for (;;) {
        unsigned char hdr[8];
        if (Source.Read(hdr, sizeof hdr) < sizeof hdr)
            break;
        const std::uint32_t size = U32(hdr + 4);
        if (size >= RiffMaxChunkSize)
            break;

        std::uint64_t got = 0;
        if (std::memcmp(hdr, "fmt ", 4) == 0) {
            // The fields lie in the first 16 bytes; a shorter chunk leaves the
            // fields it does not reach at 0 (which makes the layout unusable).
            unsigned char fmt[16] = {};
            const std::size_t want = std::min<std::size_t>(size, sizeof fmt);
            got = Source.Read(fmt, want);
            if (got == want)
                got += Source.Skip(size - want);
            FormatTag = U16(fmt);
            Channels = U16(fmt + 2);
            SampleRate = std::int32_t(std::min<std::uint32_t>(U32(fmt + 4), 0x7FFFFFFF));
            BitsPerSample = U16(fmt + 14);
        } else if (std::memcmp(hdr, "data", 4) == 0 && FormatUsable()) {
            // A frame holds one sample of every channel; sample i is the first
            // byte of frame i, at chunk offset w * i. Only complete frames
            // count, so a cut-off last frame is dropped below.
            const std::uint64_t w = std::uint64_t(Channels) * (std::uint32_t(BitsPerSample) / 8);
            const std::size_t base = Samples.size();
            const std::uint64_t left = Source.Remaining();
            if (left != TRiffSource::UnknownRemaining)
                Samples.reserve(base + std::size_t(std::min<std::uint64_t>(size, left) / w) + 1);
            block.resize(std::size_t(std::min<std::uint64_t>(BlockSize, size)));
            std::uint64_t next = 0; // chunk offset of the next frame start
            while (got < size) {
                const std::size_t want = std::size_t(std::min<std::uint64_t>(block.size(), size - got));
                const std::size_t n = Source.Read(block.data(), want);
                for (; next < got + n; next += w)
                    Samples.push_back(block[std::size_t(next - got)]);
                got += n;
                if (n < want)
                    break;
            }
            Samples.resize(base + std::size_t(got / w));
        } else {
            got = Source.Skip(size);
        }

        if (got < size)
            break; // the file ends inside this chunk
        // A chunk of odd size is followed by one pad byte.
        if ((size & 1) != 0 && Source.Skip(1) < 1)
            break;
    }

    // A later "fmt " chunk may have made the layout unusable: without a rate
    // the samples have no length in time.
    if (!FormatUsable())
        Samples.clear();
}
