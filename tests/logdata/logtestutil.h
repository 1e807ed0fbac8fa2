// Helpers of the log tests: a fast base folder for many small files and
// channels with given samples.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "common/testfiles.h"
#include "logdata/kanalu.h"

using dztest::TTempOrdner;

// A folder for many small files: memory-backed where the system has one that
// this user may write into, so that synchronising a written file to the disk
// costs nothing; else the temporary folder.
inline std::filesystem::path SchnellerBasisOrdner()
{
    std::error_code ec;
    const std::filesystem::path shm = "/dev/shm";
    const bool nutzbar = std::filesystem::is_directory(shm, ec) && ::access(shm.c_str(), W_OK | X_OK) == 0;
    return nutzbar ? shm : std::filesystem::temp_directory_path();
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
