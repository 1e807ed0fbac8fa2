// Hostile files: recordings with lying or missing sizes, audio links that
// try to leave the log's folder, huge and sparse logs, absurd ranges and
// field counts, XML with declarations. Each is refused with a message or
// read within bounds; nothing outside the log's folder is read.
//
// Big files are made in the test's temporary folder, sparse where the
// content may be zeros. tests/hostile/measure.sh runs each case on its own
// and reports its time and peak memory.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "audio/riffu.h"
#include "audio/waveu.h"
#include "audio/wavbytes.h"
#include "common/testfiles.h"
#include "gps/gpsu.h"
#include "logdata/voklogreader.h"
#include "multipoint/mpdatasetu.h"
#include "rtl/errors.h"
#include "rtl/linereader.h"

namespace {

using dztest::TTempOrdner;
using namespace wavbytes;
namespace fs = std::filesystem;

const char *const Kopf = "BBr Date;\"X\";\"Y\";User\r\n";

std::string Zeile(int sekunde, const std::string &rest = "1,0;2,0;")
{
    char buf[48];
    std::snprintf(buf, sizeof buf, "01.02.2024 10:%02d:%02d,000;", sekunde / 60, sekunde % 60);
    return buf + rest + "\r\n";
}

// Makes `pfad` `groesse` bytes long; the bytes beyond what it holds are
// zeros that take no room on the disk.
void Verlaengere(const std::string &pfad, std::uint64_t groesse)
{
    fs::resize_file(pfad, groesse);
}

// ---- recordings ------------------------------------------------------------------

const std::string Daten(100, char(0x80));

TEST(HostileWav, LyingSizesZeroLayoutsAndCutOffFiles)
{
    const std::string fmt8k = Fmt(1, 8000, 8);
    const std::string gut = Wav({fmt8k, Chunk("data", Daten)});
    struct Fall {
        const char *name;
        std::string bytes;
    };
    const Fall faelle[] = {
        {"RIFF size 0xFFFFFFFF", "RIFF" + U32(0xFFFFFFFF) + "WAVE" + fmt8k + Chunk("data", Daten)},
        {"data size 0xFFFFFFFF", Wav({fmt8k, ChunkClaiming("data", 0xFFFFFFFF, Daten)})},
        {"fmt size 0xFFFFFFFF", Wav({ChunkClaiming("fmt ", 0xFFFFFFFF, fmt8k.substr(8))})},
        {"data size just below the chunk bound", Wav({fmt8k, ChunkClaiming("data", RiffMaxChunkSize - 1, Daten)})},
        {"zero rate", Wav({Fmt(1, 0, 8), Chunk("data", Daten)})},
        {"zero channels", Wav({Fmt(0, 8000, 8), Chunk("data", Daten)})},
        {"65535 channels of 16 bits", Wav({Fmt(65535, 8000, 16), Chunk("data", Daten)})},
        {"zero bits", Wav({Fmt(1, 8000, 0), Chunk("data", Daten)})},
        {"rate 0xFFFFFFFF", Wav({Fmt(1, 0xFFFFFFFF, 8), Chunk("data", Daten)})},
        {"rate 1", Wav({Fmt(1, 1, 8), Chunk("data", Daten)})},
        {"cut inside the RIFF header", gut.substr(0, 7)},
        {"cut after WAVE", gut.substr(0, 12)},
        {"cut inside the fmt header", gut.substr(0, 16)},
        {"cut inside the fmt fields", gut.substr(0, 26)},
        {"cut inside the data header", gut.substr(0, 40)},
        {"cut inside the samples", gut.substr(0, gut.size() - 37)},
        {"no data chunk", Wav({fmt8k})},
    };
    TTempOrdner tmp;
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.name);
        const std::string pfad = tmp / "a.wav";
        dztest::WriteFile(pfad, f.bytes);
        try {
            const TWaveFile w(0, pfad);
            // Every sample comes from a byte of the file; the envelope has
            // at most one step per sample.
            EXPECT_LE(w.Chunk.Samples.size(), f.bytes.size());
            EXPECT_LE(w.Summary.size(), w.Chunk.Samples.size());
            EXPECT_GE(w.Ende, w.Anfang);
        } catch (const rtl::EAssertionFailed &e) {
            EXPECT_EQ(e.Message(), RiffInvalidFileMessage);
        }
    }
}

// A recording at one sample per second: its envelope in 10 ms steps would
// have a hundred steps per sample (tens of gigabytes for this file).
TEST(HostileWav, SlowRateOverALongDataChunk)
{
    TTempOrdner tmp;
    const std::string pfad = tmp / "slow.wav";
    const std::uint32_t n = 64u << 20;
    dztest::WriteFile(pfad, "RIFF" + U32(n + 36) + "WAVE" + Fmt(1, 1, 8) + "data" + U32(n));
    Verlaengere(pfad, 44 + std::uint64_t(n));
    const TWaveFile w(0, pfad);
    EXPECT_EQ(w.Chunk.Samples.size(), n);
    EXPECT_DOUBLE_EQ((w.Ende - w.Anfang) * 86400.0, double(n));
    EXPECT_TRUE(w.Summary.empty());
}

// ---- audio links -------------------------------------------------------------------

// Only a plain name of a file inside the log's folder is linked; names that
// lead elsewhere (through separators, "..", a symbolic link or a NUL that
// would cut the name) are kept as the row's text but get no file to play.
TEST(HostileAudioLinks, OnlyFilesInsideTheLogsFolder)
{
    TTempOrdner tmp;
    const fs::path ordner = tmp.Path() / "log";
    fs::create_directory(ordner);
    const std::string wav = Wav({Fmt(1, 8000, 8), Chunk("data", Daten)});
    dztest::WriteFile(tmp.Path() / "x.wav", wav);               // beside the folder
    dztest::WriteFile(ordner / "-n.wav", wav);                  // looks like an option
    dztest::WriteFile(ordner / "in.wav", wav);                  // an ordinary one
    dztest::WriteFile(ordner / "a", wav);                       // what "a\0b.wav" would cut to
    fs::create_symlink(tmp.Path() / "x.wav", ordner / "out.wav"); // leaves the folder
    fs::create_symlink("in.wav", ordner / "alias.wav");          // stays inside
    fs::create_symlink("/etc/passwd", ordner / "passwd.wav");
    fs::create_directory(ordner / "sub");
    dztest::WriteFile(ordner / "sub" / "s.wav", wav);

    const std::vector<std::string> namen = {"../x.wav", "/etc/passwd", "out.wav", std::string("a\0b.wav", 7),
                                            "-n.wav",   "in.wav",      "alias.wav", "passwd.wav",
                                            "sub/s.wav", "sub\\s.wav", "..",        "."};
    std::string log = Kopf;
    for (std::size_t i = 0; i < namen.size(); ++i)
        log += Zeile(static_cast<int>(i), "1,0;2,0;A" + namen[i]);
    dztest::WriteFile(ordner / "log.txt", log);

    const auto doc = ReadVOKLog((ordner / "log.txt").string(), nullptr, nullptr);
    ASSERT_TRUE(doc);
    ASSERT_EQ(doc->Zeilen(), static_cast<std::int32_t>(namen.size()));
    std::vector<std::string> gelinkt;
    for (const TAudioLink &l : doc->AudioLinks) {
        if (l.Pfad.empty())
            continue; // kept as the user's text, never played
        gelinkt.push_back(l.Name);
        EXPECT_EQ(fs::path(l.Pfad).parent_path(), ordner) << l.Name;
    }
    EXPECT_EQ(gelinkt, (std::vector<std::string>{"-n.wav", "in.wav", "alias.wav"}));
}

// ---- big and strange logs ---------------------------------------------------------------

// Two gigabytes of zeros after a few rows: the rows are read, and the zeros
// end the reading without being read into memory.
TEST(HostileLog, TwoGigabyteSparseLog)
{
    TTempOrdner tmp;
    const std::string pfad = tmp / "big.txt";
    dztest::WriteFile(pfad, Kopf + Zeile(0) + Zeile(1) + Zeile(2));
    Verlaengere(pfad, std::uint64_t(2) << 30);
    const auto doc = ReadVOKLog(pfad, nullptr, nullptr);
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->Zeilen(), 3);
    EXPECT_FALSE(doc->TeilweiseGelesen()) << "zeros are no data worth a word";
}

// Lines of 100 MB: such a row or title ends the reading (the rows before it
// stay), such a header is refused; none is read into memory whole.
TEST(HostileLog, HundredMegabyteLines)
{
    TTempOrdner tmp;
    const std::size_t laenge = 100u << 20;
    static_assert((100u << 20) > MaxLogZeile);
    const std::string pfad = tmp / "long.txt";
    struct Fall {
        const char *name;
        std::string vorher;
        char fuellung;
        std::string nachher;
    };
    const Fall faelle[] = {
        {"a row with a long comment", Kopf + Zeile(0) + "01.02.2024 10:00:01,000;1,0;2,0;", 'x', "\r\n" + Zeile(2)},
        {"a title", Kopf + Zeile(0) + "#T", 't', "\r\n" + Zeile(1)},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.name);
        dztest::WriteFile(pfad, f.vorher + std::string(laenge, f.fuellung) + f.nachher);
        const auto doc = ReadVOKLog(pfad, nullptr, nullptr);
        ASSERT_TRUE(doc);
        EXPECT_EQ(doc->Zeilen(), 1);
        EXPECT_TRUE(doc->Kommentare.empty());
        EXPECT_TRUE(doc->Ueberschrift.empty());
        // The long line ends the reading, and the line after it is not lost unsaid.
        ASSERT_TRUE(doc->LeseStopp);
        EXPECT_EQ(doc->LeseStopp->Zeile, 3);
        EXPECT_EQ(doc->LeseStopp->Grund, lsg_zulang);
        EXPECT_EQ(doc->LeseStopp->ZeilenDanach, 1);
    }
    dztest::WriteFile(pfad, "BBr Date;\"X\";\"Y\";User;" + std::string(laenge, 'y') + "\r\n" + Zeile(0));
    EXPECT_THROW(ReadVOKLog(pfad, nullptr, nullptr), rtl::ELineTooLong);
}

// Lines of nothing but empty fields: a line of N ";" is read field by field
// and never turned into a list of N fields. tests/hostile/measure.sh shows
// the peak memory of each case; the goal is at most four times the longest
// line, however many cores read.
const std::size_t FuenfzigMB = std::size_t(50) << 20;

// Writes the parts in order, a part (text, n) as n times text, a megabyte at
// a time: the file is never held in memory, so the peak memory of a case is
// the reader's.
void SchreibeTeile(const std::string &pfad, const std::vector<std::pair<std::string, std::size_t>> &teile)
{
    std::ofstream f(pfad, std::ios::binary);
    for (const auto &[text, n] : teile) {
        if (n == 1) {
            f << text;
            continue;
        }
        std::string block;
        while (block.size() < (std::size_t(1) << 20))
            block += text;
        const std::size_t proBlock = block.size() / text.size();
        for (std::size_t k = 0; k < n; k += proBlock)
            f.write(block.data(), static_cast<std::streamsize>(std::min(proBlock, n - k) * text.size()));
    }
    ASSERT_TRUE(f.good());
}

TEST(HostileLog, HeaderOfEmptyFields)
{
    TTempOrdner tmp;
    SchreibeTeile(tmp / "h.txt", {{"BBr Date", 1}, {";", FuenfzigMB}, {"\r\n" + Zeile(0), 1}});
    try {
        ReadVOKLog(tmp / "h.txt", nullptr, nullptr);
        ADD_FAILURE() << "read";
    } catch (const rtl::ERangeError &e) {
        EXPECT_EQ(e.Message().rfind("The header names more than 128 channels\r\n", 0), 0u);
        EXPECT_LT(e.Message().size(), 5000u) << "the line is quoted cut";
    }
}

// A row whose text is fifty megabytes of empty fields has no text; after it
// the reading goes on.
TEST(HostileLog, RowOfEmptyFields)
{
    TTempOrdner tmp;
    SchreibeTeile(tmp / "r.txt", {{Kopf + Zeile(0) + "01.02.2024 10:00:01,000;1,0;2,0;", 1}, {";", FuenfzigMB}, {"\r\n" + Zeile(2), 1}});
    const auto doc = ReadVOKLog(tmp / "r.txt", nullptr, nullptr);
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->Zeilen(), 3);
    EXPECT_TRUE(doc->Kommentare.empty());
    EXPECT_FALSE(doc->TeilweiseGelesen());
}

// Two such rows fall to two pieces when the file is read side by side: it is
// read in one piece instead, so that no two of them are held at once.
TEST(HostileLog, TwoRowsOfEmptyFields)
{
    TTempOrdner tmp;
    SchreibeTeile(tmp / "zwei.txt", {{std::string(Kopf) + "01.02.2024 10:00:00,000;1,0;2,0;", 1}, {";", FuenfzigMB},
                                     {"\r\n01.02.2024 10:00:01,000;1,0;2,0;", 1}, {";", FuenfzigMB}, {"\r\n" + Zeile(2), 1}});
    for (const unsigned stuecke : {1u, 2u, 4u}) {
        SCOPED_TRACE(stuecke);
        const auto doc = ReadVOKLog(tmp / "zwei.txt", nullptr, nullptr, stuecke);
        ASSERT_TRUE(doc);
        EXPECT_EQ(doc->Zeilen(), 3);
        EXPECT_TRUE(doc->Kommentare.empty());
    }
}

// Ranges and channel numbers beyond every count are ignored; a number
// beyond 64 bits is refused with its line.
TEST(HostileLog, RangeAndChannelNumbersOf2To31)
{
    struct Fall {
        const char *trailer;
        std::int32_t von, bis; // -1: refused
    };
    const Fall faelle[] = {
        {"#R0 2147483648", 0, 3},
        {"#R2147483648 2", 0, 2},
        {"#R2147483647 2147483647", 0, 3},
        {"#R-2147483649 1", 0, 1},
        {"#R1 2", 1, 2},
        {"#C2147483648 X,X,0,1\r\n#R1 2", 1, 2},
        {"#C-2147483649 X,X,0,1\r\n#R1 2", 1, 2},
        {"#R1 99999999999999999999", -1, -1},
    };
    TTempOrdner tmp;
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.trailer);
        const std::string pfad = tmp / "r.txt";
        dztest::WriteFile(pfad, Kopf + Zeile(0) + Zeile(1) + Zeile(2) + Zeile(3) + f.trailer + "\r\n");
        if (f.von < 0) {
            EXPECT_THROW(ReadVOKLog(pfad, nullptr, nullptr), rtl::EConvertError);
            continue;
        }
        const auto doc = ReadVOKLog(pfad, nullptr, nullptr);
        ASSERT_TRUE(doc);
        EXPECT_EQ(doc->VonIdx, f.von);
        EXPECT_EQ(doc->BisIdx, f.bis);
        EXPECT_EQ(doc->Kanaele[0]->Name(), "X");
    }
}

// ---- multipoint files --------------------------------------------------------------------

TEST(HostileMultipoint, AMillionFields)
{
    TTempOrdner tmp;
    std::string viele;
    for (int i = 0; i < 1000000; ++i)
        viele += ";1,5";
    // A header with a million channels is refused; a million values on a
    // value line of a small header are more than it needs.
    TMPDataSets sets;
    dztest::WriteFile(tmp / "a.4PM", "BBBB Date;Time" + viele + "\r\n1;2" + viele + "\r\n");
    EXPECT_THROW(MPLeseDatei(tmp / "a.4PM", sets), rtl::EInOutError);

    std::string datei = "BB Date;X;Y;User\r\n";
    for (int k = 0; k < 4; ++k)
        datei += "1;2" + viele + "\r\n";
    dztest::WriteFile(tmp / "b.4PM", datei);
    MPLeseDatei(tmp / "b.4PM", sets);
    ASSERT_EQ(sets.size(), 2u);
    EXPECT_EQ(sets[0]->Punkt(3), 1.5);
}

TEST(HostileMultipoint, HeaderOfEmptyFields)
{
    TTempOrdner tmp;
    TMPDataSets sets;
    SchreibeTeile(tmp / "h.4PM", {{"BB Date", 1}, {";", std::size_t(15) << 20}, {"\r\n1;2;3;4\r\n", 1}});
    try {
        MPLeseDatei(tmp / "h.4PM", sets);
        ADD_FAILURE() << "read";
    } catch (const rtl::EInOutError &e) {
        EXPECT_EQ(e.Message().rfind("The header names more than 128 channels", 0), 0u);
    }
    EXPECT_TRUE(sets.empty());
}

TEST(HostileMultipoint, ValueLineOfEmptyFields)
{
    TTempOrdner tmp;
    TMPDataSets sets;
    std::vector<std::pair<std::string, std::size_t>> teile = {{"BB Date;X;Y;User\r\n", 1}};
    for (int k = 0; k < 4; ++k) {
        teile.emplace_back("1;2;" + std::to_string(k) + ",5;7", 1);
        teile.emplace_back(";", std::size_t(15) << 20);
        teile.emplace_back("\r\n", 1);
    }
    SchreibeTeile(tmp / "v.4PM", teile);
    MPLeseDatei(tmp / "v.4PM", sets);
    ASSERT_EQ(sets.size(), 2u);
    EXPECT_EQ(sets[0]->Punkt(3), 3.5);
    EXPECT_EQ(sets[1]->Punkt(3), 7);
}

// ---- XML -------------------------------------------------------------------------------

TEST(HostileGpx, DeclarationsAreRefused)
{
    const std::string daten = DZ_TEST_DATA "/gps/";
    for (const char *name : {"billion-laughs.gpx", "external-entity.gpx", "external-dtd.gpx"}) {
        SCOPED_TRACE(name);
        TPosDaten p("x");
        EXPECT_THROW(p.ReadFromGPX(daten + name), rtl::EInOutError);
        EXPECT_TRUE(p.Track.empty());
        EXPECT_TRUE(p.Wegpunkte.empty());
    }
    // The same declarations in a document that is large and otherwise valid.
    std::string gross = "<?xml version=\"1.0\"?>\n<!DOCTYPE gpx [<!ENTITY a \"b\">]>\n<gpx><trk><trkseg>";
    for (int i = 0; i < 100000; ++i)
        gross += "<trkpt lat=\"48.1\" lon=\"11.5\"><time>2024-03-15T09:30:00Z</time></trkpt>";
    gross += "</trkseg></trk></gpx>";
    TPosDaten p("x");
    EXPECT_THROW(p.ReadFromGPXText(gross, "gross.gpx"), rtl::EInOutError);
    EXPECT_TRUE(p.Track.empty());
}

} // namespace
