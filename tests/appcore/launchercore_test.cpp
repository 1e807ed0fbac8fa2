#include "appcore/kommandozeile.h"
#include "appcore/launchercore.h"
#include "appcore/startfileu.h"

#include <gtest/gtest.h>

#include <set>

namespace {

struct TKlick {
    double X, Y, W, H;
    bool See, Set;
};

TEST(LauncherCore, ReleasePointsOnThePicture)
{
    const TKlick faelle[] = {
        // picture at its own size: the bounds belong to the areas
        {830, 110, 1208, 743, true, false},
        {829, 110, 1208, 743, false, false},
        {1052, 330, 1208, 743, true, false},
        {1053, 330, 1208, 743, false, false},
        {1052, 331, 1208, 743, false, false},
        {830, 393, 1208, 743, false, true},
        {1052, 615, 1208, 743, false, true},
        {900, 616, 1208, 743, false, false},
        // between the two buttons and far outside
        {900, 360, 1208, 743, false, false},
        {10, 10, 1208, 743, false, false},
        // shown half as wide: x = 415 is picture column 830, 414 is 828
        {415, 110, 604, 743, true, false},
        {414, 110, 604, 743, false, false},
        // stretched to the launcher's client area (549 x 341): both scale
        {549.0 * 900 / 1208, 341.0 * 500 / 743, 549, 341, false, true},
        {549.0 * 900 / 1208, 341.0 * 200 / 743, 549, 341, true, false},
        // an image control without area hits nothing
        {0, 0, 0, 0, false, false},
    };
    for (const TKlick &k : faelle) {
        const TBildTreffer t = BildTreffer(k.X, k.Y, k.W, k.H);
        EXPECT_EQ(t.See, k.See) << k.X << "," << k.Y << " in " << k.W << "x" << k.H;
        EXPECT_EQ(t.Set, k.Set) << k.X << "," << k.Y << " in " << k.W << "x" << k.H;
    }
}

TEST(LauncherCore, InImageRectUsesNoRounding)
{
    // 829.6 would round to 830; without rounding it lies outside.
    EXPECT_FALSE(InImageRect(829.6, 200, 1208, 743, 1208, 743, VIRERURECT));
    EXPECT_TRUE(InImageRect(830.0, 200, 1208, 743, 1208, 743, VIRERURECT));
}

TEST(LauncherCore, FileDispatchByExtension)
{
    const struct {
        const char *Name;
        TDateiZiel Ziel;
    } faelle[] = {
        {"/data/Raum.4PM", zi_multipoint},
        {"/data/Raum.6PM", zi_multipoint},
        {"/data/raum.4pm", zi_multipoint},
        {"/data/raum.9Pm", zi_multipoint},
        {"/data/raum.xPMx", zi_multipoint}, // only characters 3 and 4 count
        {"/data/log.txt", zi_viewer},
        {"/data/log.TXT", zi_viewer},
        {"/data/log", zi_viewer},
        {"/data/log.PM", zi_viewer},  // too short: ".PM" has no fourth character
        {"/data/log.P", zi_viewer},
        {"/data/log.", zi_viewer},
        {"/data/log.4PX", zi_viewer},
        {"/data/log.VKL", zi_viewer},
        {"/data.4PM/log", zi_viewer}, // a dot in a folder name is no extension
        {"", zi_viewer},
    };
    for (const auto &f : faelle)
        EXPECT_EQ(DateiZiel(f.Name), f.Ziel) << f.Name;
}

TEST(LauncherCore, BundleContentsFolder)
{
    const struct {
        const char *Exe;
        const char *Contents; // nullptr: no bundle
    } faelle[] = {
        {"/Applications/DOZevuz.app/Contents/MacOS/DOZevuz", "/Applications/DOZevuz.app/Contents/"},
        {"/Users/a b/DOZevuz.app/Contents/MacOS/DOZevuzX", "/Users/a b/DOZevuz.app/Contents/"},
        {"/work/main/build/DOZevuz", nullptr},
        {"/opt/macos/dozevuz", nullptr}, // the search is case-sensitive
        {"MacOS/DOZevuz", nullptr},      // nothing in front: no folder to write into
        {"", nullptr},
    };
    for (const auto &f : faelle) {
        const auto c = BundleContentsFolder(f.Exe);
        if (f.Contents) {
            ASSERT_TRUE(c.has_value()) << f.Exe;
            EXPECT_EQ(*c, f.Contents);
        } else {
            EXPECT_FALSE(c.has_value()) << f.Exe;
        }
    }
}

TEST(Kommandozeile, OptionsLanguagePairAndFiles)
{
    const std::set<std::string> vorhanden = {"log.txt", "raum.4PM", "de", "/tmp/CONFIG.VOK"};
    const auto existiert = [&](const std::string &s) { return vorhanden.count(s) > 0; };
    const struct {
        std::vector<std::string> Args;
        bool See, Set, SetTime;
        const char *Pfad, *Datei;
    } faelle[] = {
        {{}, false, false, false, "", ""},
        {{"-e"}, true, false, false, "", ""},
        {{"--see"}, true, false, false, "", ""},
        {{"-t", "-e"}, true, true, false, "", ""},
        {{"--set"}, false, true, false, "", ""},
        {{"-see"}, false, false, false, "", ""}, // one dash with a word is no option
        {{"log.txt"}, false, false, false, "", "log.txt"},
        {{"missing.txt"}, false, false, false, "", ""},
        {{"log.txt", "raum.4PM"}, false, false, false, "", "raum.4PM"}, // the last one wins
        {{"-e", "log.txt"}, true, false, false, "", "log.txt"},
        // the language pair is never a file, even when a file of that name exists
        {{"SL", "de"}, false, false, false, "", ""},
        {{"SL"}, false, false, false, "", ""},
        {{"de"}, false, false, false, "", "de"},
        // the settime value is the file to write, not a file to open
        {{"-s", "/tmp/CONFIG.VOK"}, false, false, true, "/tmp/CONFIG.VOK", ""},
        {{"--settime=/tmp/CONFIG.VOK", "log.txt"}, false, false, true, "/tmp/CONFIG.VOK", "log.txt"},
        {{"--settime", "/tmp/x.VOK", "-t"}, false, true, true, "/tmp/x.VOK", ""},
        {{"-s", "-t"}, false, true, true, "", ""},
        {{"-s"}, false, false, true, "", ""},
    };
    for (const auto &f : faelle) {
        const TKommandozeile k = ParseKommandozeile(f.Args, existiert);
        std::string args;
        for (const auto &a : f.Args)
            args += a + " ";
        EXPECT_EQ(k.See, f.See) << args;
        EXPECT_EQ(k.Set, f.Set) << args;
        EXPECT_EQ(k.SetTime, f.SetTime) << args;
        EXPECT_EQ(k.SetTimePfad, f.Pfad) << args;
        EXPECT_EQ(k.StartDatei, f.Datei) << args;
    }
}

TEST(DateiFehlerText, EveryFileErrorNamesTheFile)
{
    const struct {
        const char *Datei, *Text, *Erwartet;
    } faelle[] = {
        {"/data/Raum.4PM", "Bad Header x", "/data/Raum.4PM\n\nBad Header x"},
        {"/data/log.txt", "Unable to open file \"/data/log.txt\": Permission denied",
         "Unable to open file \"/data/log.txt\": Permission denied"},
        // a message naming another file with the same beginning does not count
        {"/data/log", "Unable to open file \"/data/lo\": x", "/data/log\n\nUnable to open file \"/data/lo\": x"},
        {"", "Channel length mismatch", "Channel length mismatch"},
    };
    for (const auto &f : faelle)
        EXPECT_EQ(DateiFehlerText(f.Datei, f.Text), f.Erwartet) << f.Datei;
}

TEST(StartFile, TakenOnce)
{
    SetStartFile("/data/log.txt");
    EXPECT_EQ(TakeStartFile(), "/data/log.txt");
    EXPECT_EQ(TakeStartFile(), "");
}

} // namespace
