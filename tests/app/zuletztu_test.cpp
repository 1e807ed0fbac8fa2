/*
 * Tests the list of recent files. ZuletztMitNeu computes a new list, and ZuletztLesen and
 * ZuletztSchreiben store it one path per line. ZuletztMerken and ZuletztLeeren use the file in the
 * settings folder and answer false instead of raising, while AbgelegteDateien sorts dropped paths
 * into multipoint files and one log.
 */
#include "app/zuletztu.h"

#include "apptestutil.h"
#include "common/testfiles.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

using Liste = std::vector<std::string>;

TEST(Zuletzt, NewestFirstWithoutRepeatsAtMostTen)
{
    struct Fall {
        const char *name;
        Liste vorher;
        std::string neu;
        Liste danach;
    };
    Liste zehn;
    for (int i = 0; i < 10; ++i)
        zehn.push_back("/f" + std::to_string(i));
    Liste zehnMitNeu = {"/neu"};
    // Ten entries: "/neu" followed by the first nine, so "/f9" drops out.
    zehnMitNeu.insert(zehnMitNeu.end(), zehn.begin(), zehn.end() - 1);
    // An empty name or one with a line break leaves the list unchanged; the file stores one name
    // per line.
    const Fall faelle[] = {
        {"into an empty list", {}, "/a", {"/a"}},
        {"in front", {"/a", "/b"}, "/c", {"/c", "/a", "/b"}},
        {"an earlier entry moves to the front", {"/a", "/b", "/c"}, "/c", {"/c", "/a", "/b"}},
        {"the oldest of ten drops out", zehn, "/neu", zehnMitNeu},
        {"no empty name", {"/a"}, "", {"/a"}},
        {"no line break in a name", {"/a"}, "/x\ny", {"/a"}},
    };
    for (const Fall &f : faelle)
        EXPECT_EQ(ZuletztMitNeu(f.vorher, f.neu), f.danach) << f.name;
}

TEST(Zuletzt, ReadsWhatItWroteAndForgivesDamagedFiles)
{
    dztest::TTempOrdner ordner;
    const std::string datei = (ordner.Path() / "zuletzt.txt").string();
    EXPECT_TRUE(ZuletztLesen(datei).empty()); // no file yet
    ZuletztSchreiben(datei, {"/ä b/c.txt", "/d.6PM"});
    EXPECT_EQ(dztest::ReadFile(datei), "/ä b/c.txt\n/d.6PM\n");
    EXPECT_EQ(ZuletztLesen(datei), (Liste{"/ä b/c.txt", "/d.6PM"}));
    // blank lines and CR LF are read over, lines beyond ten are left out
    std::string lang = "\r\n/a\r\n\n";
    for (int i = 0; i < 12; ++i)
        lang += "/f" + std::to_string(i) + "\n";
    dztest::WriteFile(datei, lang);
    const Liste l = ZuletztLesen(datei);
    ASSERT_EQ(l.size(), ZuletztMax);
    EXPECT_EQ(l.front(), "/a");
    EXPECT_EQ(l.back(), "/f8");
    // a folder in place of the file reads as an empty list
    fs::create_directory(ordner.Path() / "ordner");
    EXPECT_TRUE(ZuletztLesen((ordner.Path() / "ordner").string()).empty());
}

TEST(Zuletzt, KeptInTheSettingsFolderAndNeverStopsOpening)
{
    dztest::TTempOrdner ordner;
    apptest::TEnvGuard env;
    env.Set("DOZEVUZ_CONFIG_DIR", (ordner.Path() / "einstellungen").string());
    EXPECT_TRUE(ZuletztMerken("/x/a.txt"));
    EXPECT_TRUE(ZuletztMerken("/x/b.txt"));
    // Remembering a.txt again moves it to the front without a second entry.
    EXPECT_TRUE(ZuletztMerken("/x/a.txt"));
    EXPECT_EQ(ZuletztLesen((ordner.Path() / "einstellungen" / "zuletzt.txt").string()),
              (Liste{"/x/a.txt", "/x/b.txt"}));
    EXPECT_TRUE(ZuletztLeeren());
    EXPECT_TRUE(ZuletztLesen(ZuletztDatei(false)).empty());
    // a settings folder that cannot be made: false, nothing raised
    dztest::WriteFile(ordner.Path() / "datei", "x");
    // Below a regular file the settings folder cannot be made.
    env.Set("DOZEVUZ_CONFIG_DIR", (ordner.Path() / "datei" / "unter").string());
    EXPECT_FALSE(ZuletztMerken("/x/a.txt"));
    EXPECT_FALSE(ZuletztLeeren());
}

TEST(AbgelegteDateien, MultipointFilesEachAndTheFirstLog)
{
    dztest::TTempOrdner ordner;
    auto datei = [&](const char *name) {
        const fs::path p = ordner.Path() / name;
        dztest::WriteFile(p, "x");
        return p.string();
    };
    const std::string a = datei("a.txt"), b = datei("b.log"), m4 = datei("m.4pm"), m6 = datei("n.6PM");
    fs::create_directory(ordner.Path() / "ordner.txt");
    // The missing file, the folder named ordner.txt and the empty name are skipped. m.4pm and
    // n.6PM count as multipoint files whatever the case of their extension. a.txt, the first other
    // file, becomes the log, so b.log is not taken.
    const TAbgelegteDateien d =
        AbgelegteDateien({(ordner.Path() / "fehlt.txt").string(), (ordner.Path() / "ordner.txt").string(), m4, a,
                          b, m6, ""});
    EXPECT_EQ(d.Log, a);
    EXPECT_EQ(d.Mehrpunkt, (Liste{m4, m6}));
    EXPECT_TRUE(AbgelegteDateien({}).Log.empty());
}

} // namespace
