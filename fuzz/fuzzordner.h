// Files for the fuzz targets: the parsers read files by name, so every input
// is written to a folder of this process (below /dev/shm when there is one,
// so that no disk is involved; else below TMPDIR), removed at exit.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <system_error>

namespace dzfuzz {

class TFuzzOrdner {
public:
    static TFuzzOrdner &Get()
    {
        static TFuzzOrdner ordner;
        return ordner;
    }

    std::string operator/(const std::string &name) const { return (FPfad / name).string(); }

    // Writes bytes to a file of the folder (replacing it) and answers its path.
    std::string Schreibe(const std::string &name, std::string_view bytes) const
    {
        const std::string pfad = *this / name;
        std::FILE *f = std::fopen(pfad.c_str(), "wb");
        if (!f || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size() || std::fclose(f) != 0)
            std::abort();
        return pfad;
    }

    std::string Lies(const std::string &pfad) const
    {
        std::ifstream in(pfad, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // Removes a file of the folder if it is there.
    void Entferne(const std::string &name) const
    {
        std::error_code ec;
        std::filesystem::remove(FPfad / name, ec);
    }

    ~TFuzzOrdner()
    {
        std::error_code ec;
        std::filesystem::remove_all(FPfad, ec);
    }

private:
    TFuzzOrdner()
    {
        std::error_code ec;
        std::filesystem::path basis = std::filesystem::is_directory("/dev/shm", ec)
                                          ? std::filesystem::path("/dev/shm")
                                          : std::filesystem::temp_directory_path();
        std::string muster = (basis / "dz-fuzz-XXXXXX").string();
        if (::mkdtemp(muster.data()) == nullptr)
            std::abort();
        FPfad = muster;
    }

    std::filesystem::path FPfad;
};

} // namespace dzfuzz
