// waveU: one audio comment beside a log: the recording's loudness envelope,
// its time span and its file.
//
// The strip itself is painted by DrawWave (audio/wavedraw.h, paint layer),
// which answers where it drew it; the window keeps that for its clicks.
#pragma once

#include "audio/riffu.h"
#include "rtl/datetime.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

class TWaveFile {
public:
    // Opens FileName, reads it (TRIFFchunk), sets Ende, computes Summary,
    // WavName := FileName, Zeile := -1. Raises rtl::EAssertionFailed
    // "TRiffChunk.Create: Invalid File" when the file is not RIFF/WAVE, is not
    // a regular file or cannot be opened.
    TWaveFile(rtl::TDateTime Anfang, const std::string &FileName);
    // The same from samples already read (no file access).
    TWaveFile(rtl::TDateTime Anfang, const std::string &FileName, TRIFFchunk Chunk);

    TRIFFchunk Chunk;
    // Loudness envelope in steps of 10 ms, each value between 0 and 1; empty
    // below 100 samples per second.
    std::vector<double> Summary;
    rtl::TDateTime Anfang = 0;
    rtl::TDateTime Ende = 0;
    std::int32_t Zeile = -1;
    std::string WavName;

    void MakeSummary();

private:
    void Init();
};

using TWaveFileList = std::vector<std::unique_ptr<TWaveFile>>;

// The index of the audio comment nearest in time to Zeit: one whose span
// Anfang..Ende holds Zeit is at distance 0, any other at the distance to its
// nearer end. On equal distance the first in list order wins; -1 when the
// list is empty. There is no distance limit.
int NearestWaveFile(std::span<const TWaveFile *const> Liste, rtl::TDateTime Zeit);
int NearestWaveFile(const TWaveFileList &Liste, rtl::TDateTime Zeit);
