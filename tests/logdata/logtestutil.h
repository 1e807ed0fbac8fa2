// Helpers of the log tests: a temporary folder, whole-file reading and
// writing, and channels with given samples.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "logdata/kanalu.h"

class TTempOrdner {
public:
    // A new folder below `basis` (the system's folder for temporary files
    // unless given), removed with everything in it at the end.
    explicit TTempOrdner(const std::filesystem::path &basis = std::filesystem::temp_directory_path())
    {
        std::string muster = (basis / "dzlogXXXXXX").string();
        if (!::mkdtemp(muster.data()))
            throw std::runtime_error("mkdtemp failed");
        Pfad = muster;
    }
    ~TTempOrdner()
    {
        std::error_code ec;
        std::filesystem::remove_all(Pfad, ec);
    }
    std::string operator/(const std::string &name) const { return Pfad + "/" + name; }
    // Names of the files in the folder.
    std::vector<std::string> Dateien() const
    {
        std::vector<std::string> r;
        for (const auto &e : std::filesystem::directory_iterator(Pfad))
            r.push_back(e.path().filename().string());
        std::sort(r.begin(), r.end());
        return r;
    }
    std::string Pfad;
};

// A folder for many small files: memory-backed where the system has one, so
// that synchronising a written file to the disk costs nothing.
inline std::filesystem::path SchnellerBasisOrdner()
{
    std::error_code ec;
    const std::filesystem::path shm = "/dev/shm";
    return std::filesystem::is_directory(shm, ec) ? shm : std::filesystem::temp_directory_path();
}

// A channel with the given samples, all valid.
inline std::unique_ptr<TKanal> KanalMit(const std::vector<double> &werte, char einheit = 'E')
{
    auto k = std::make_unique<TKanal>("K", einheit);
    k->SetAnz(static_cast<std::int64_t>(werte.size()));
    for (std::size_t i = 0; i < werte.size(); ++i)
        k->SetWert(static_cast<std::int64_t>(i), werte[i]);
    return k;
}

// The statistics range: every sample, with the given number of columns.
inline void Bereich(TKanal &k, std::int32_t spalten = 0)
{
    k.Params.Von = 0;
    k.Params.Bis = k.Anz() - 1;
    k.Params.Spalten = spalten;
}

inline void SchreibeDatei(const std::string &pfad, const std::string &inhalt)
{
    std::ofstream f(pfad, std::ios::binary);
    f << inhalt;
}

inline std::string LeseDatei(const std::string &pfad)
{
    std::ifstream f(pfad, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}
