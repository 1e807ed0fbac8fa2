// waveU: one audio comment beside a log: the recording's loudness envelope,
// its time span, its file and where its strip was last drawn.
//
// The strip itself is painted by DrawWave (audio/wavedraw.h, paint layer).
#pragma once

#include "audio/riffu.h"
#include "rtl/datetime.h"
#include "rtl/types.h"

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
    // Loudness envelope in steps of 10 ms, each value between 0 and 1.
    std::vector<double> Summary;
    rtl::TDateTime Anfang = 0;
    rtl::TDateTime Ende = 0;
    // Where the strip with its play button was last drawn on screen;
    // (-1, -1, -1, -1) when it is not on screen.
    rtl::TRect HotRect = NoHotRect;
    std::int32_t Zeile = -1;
    std::string WavName;

    static constexpr rtl::TRect NoHotRect{-1, -1, -1, -1};

    void MakeSummary();

    // True when (X, Y) lies in HotRect, its right and bottom edges included.
    // A strip that is not on screen contains no point.
    bool HotRectContains(int X, int Y) const;

private:
    void Init();
};

using TWaveFileList = std::vector<std::unique_ptr<TWaveFile>>;

// The index of the last audio comment whose strip contains (X, Y), edges
// included; -1 when there is none. (A click on overlapping strips plays the
// one drawn last, which lies on top.)
int HitWaveFile(std::span<const TWaveFile *const> Liste, int X, int Y);
int HitWaveFile(const TWaveFileList &Liste, int X, int Y);

// The index of the audio comment nearest in time to Zeit: one whose span
// Anfang..Ende holds Zeit is at distance 0, any other at the distance to its
// nearer end. On equal distance the first in list order wins; -1 when the
// list is empty. There is no distance limit.
int NearestWaveFile(std::span<const TWaveFile *const> Liste, rtl::TDateTime Zeit);
int NearestWaveFile(const TWaveFileList &Liste, rtl::TDateTime Zeit);
