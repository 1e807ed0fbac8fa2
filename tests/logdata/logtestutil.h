// Helpers of the log tests: a temporary folder and whole-file reading and writing.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

class TTempOrdner {
public:
    TTempOrdner()
    {
        std::string muster = (std::filesystem::temp_directory_path() / "dzlogXXXXXX").string();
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
