#include "app/dozevuzu.h"

#include "app/applicationu.h"
#include "app/faces.h"
#include "app/translateu.h"
#include "app/zuletztu.h"
#include "appcore/startfileu.h"
#include "apptestutil.h"
#include "common/testfiles.h"
#include "rtl/errors.h"

#include <QApplication>
#include <QComboBox>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using apptest::TEnvGuard;
using dztest::TTempOrdner;

// The launcher with recording hooks: every face call, dialog and error report
// lands in Log. The viewer and the multipoint faces show a window of their
// own, unless the file is one of Kaputt: then reading it fails.
class Launcher : public ::testing::Test {
protected:
    void SetUp() override
    {
        // the recent files go to a settings folder of the test's own
        FEnv.Set("DOZEVUZ_CONFIG_DIR", Tmp / "einstellungen");
        FAltFaces = Faces();
        FAltSprache = Language;
        FAltBericht = TDOZevuzApp::ErrorReporter();
        TDOZevuzApp::ErrorReporter() = [this](const std::string &t) { Log.push_back("error " + t); };
        InternerModus = false;
        TakeStartFile();
        Faces() = TFaces{};
        Faces().OpenLog = [this](const std::string &f) { return Oeffne("log ", f, Viewer); };
        Faces().OpenMultipoint = [this](const std::string &f) { return Oeffne("mp ", f, Mehrpunkt); };
        Faces().OpenConfigurator = [this](bool intern) { Log.push_back(intern ? "set intern" : "set"); };
        Faces().SaveConfigNoDialog = [this](const std::string &p) { Log.push_back("settime " + p); };
        L.OpenDialog = [this](std::string &f) {
            Log.push_back("dialog");
            if (Auswahl.empty())
                return false;
            f = Auswahl.front();
            Auswahl.erase(Auswahl.begin());
            return true;
        };
        L.Meldung = [this](const std::string &t) { Log.push_back("message " + t); };
    }
    void TearDown() override
    {
        Faces() = FAltFaces;
        Language = FAltSprache;
        TDOZevuzApp::ErrorReporter() = FAltBericht;
        InternerModus = false;
    }

    QWidget *Oeffne(const std::string &Wie, const std::string &Datei, QWidget &Fenster)
    {
        Log.push_back(Wie + Datei);
        if (Kaputt.count(Datei))
            throw rtl::EConvertError("\"x\" is an invalid integer");
        Fenster.show();
        return &Fenster;
    }

    std::string Datei(const std::string &Name)
    {
        const std::string p = Tmp / Name;
        dztest::WriteFile(p, "x");
        return p;
    }

    dztest::TTempOrdner Tmp;
    QWidget Viewer, Mehrpunkt; // the windows of the two faces
    TDOZevuzF L;
    std::vector<std::string> Log;
    std::vector<std::string> Auswahl; // the dialog's answers, in order; empty: cancel
    std::set<std::string> Kaputt;     // files whose reading fails

private:
    TEnvGuard FEnv;
    TFaces FAltFaces;
    TLanguage FAltSprache = l_en;
    std::function<void(const std::string &)> FAltBericht;
};

TEST_F(Launcher, ReleaseOnThePictureStartsTheFaceUnderIt)
{
    L.resize(604, 400);
    L.show();
    QCoreApplication::processEvents();
    const double w = L.Image1->width(), h = L.Image1->height();
    ASSERT_GT(w, 0);
    ASSERT_GT(h, 0);
    const std::string log = Datei("a.txt");
    const struct {
        double PicX, PicY; // picture coordinates of the release
        Qt::MouseButton Knopf;
        std::vector<std::string> Erwartet;
    } faelle[] = {
        {900, 200, Qt::LeftButton, {"dialog", "log " + log}},
        {900, 500, Qt::RightButton, {"set"}}, // any button
        {900, 360, Qt::LeftButton, {}},       // between the two buttons
        {200, 200, Qt::LeftButton, {}},
    };
    for (const auto &f : faelle) {
        Log.clear();
        Auswahl = {log};
        const QPointF p(f.PicX / 1208 * w, f.PicY / 743 * h);
        QMouseEvent ev(QEvent::MouseButtonRelease, p, L.Image1->mapToGlobal(p), f.Knopf, Qt::NoButton,
                       Qt::NoModifier);
        QCoreApplication::sendEvent(L.Image1, &ev);
        EXPECT_EQ(Log, f.Erwartet) << f.PicX << "," << f.PicY;
    }
}

TEST_F(Launcher, ChosenFilesGoToTheirFace)
{
    const std::string mp1 = Datei("Raum.6PM"), mp2 = Datei("Flur.6PM"), lower = Datei("raum.4pm");
    const std::string txt = Datei("log.txt"), ohne = Datei("log"), zweit = Datei("zweit.TXT");
    const struct {
        std::vector<std::string> Auswahl;
        int Mal;
        std::vector<std::string> Erwartet;
    } faelle[] = {
        {{lower}, 1, {"dialog", "mp " + lower}},
        {{txt}, 1, {"dialog", "log " + txt}},
        {{ohne}, 1, {"dialog", "log " + ohne}},
        // two multipoint files: two windows; two logs: the viewer gets both in turn
        {{mp1, mp2}, 2, {"dialog", "mp " + mp1, "dialog", "mp " + mp2}},
        {{txt, zweit}, 2, {"dialog", "log " + txt, "dialog", "log " + zweit}},
        // cancelled, or a name that names no file: nothing happens, no message
        {{}, 1, {"dialog"}},
        {{Tmp / "missing.txt"}, 1, {"dialog"}},
        {{Tmp.Path().string()}, 1, {"dialog"}}, // a folder is no file
    };
    for (const auto &f : faelle) {
        Log.clear();
        Auswahl = f.Auswahl;
        for (int i = 0; i < f.Mal; ++i)
            L.StartX(vok_see);
        EXPECT_EQ(Log, f.Erwartet);
    }
}

TEST_F(Launcher, MissingFacesAreReportedNotPretended)
{
    const std::string txt = Datei("log.txt"), mp = Datei("r.4PM");
    Faces() = TFaces{};
    Auswahl = {txt, mp};
    L.StartX(vok_see);
    L.StartX(vok_see);
    L.StartX(vok_set);
    ASSERT_EQ(Log.size(), 5u);
    const std::string m = "message This part of the program is not available in this build.";
    EXPECT_EQ(Log, (std::vector<std::string>{"dialog", m, "dialog", m, m}));
}

TEST_F(Launcher, CommandLine)
{
    const std::string txt = Datei("log.txt"), mp = Datei("Raum.4PM"), bad = Datei("kaputt.txt");
    Kaputt = {bad};
    const std::string badError = "error " + bad + "\n\n\"x\" is an invalid integer";
    const struct {
        std::vector<std::string> Args;
        std::vector<std::string> Auswahl;
        int StartModus;
        std::vector<std::string> Erwartet;
    } faelle[] = {
        {{}, {}, 0, {}},
        {{"-e"}, {}, 1, {"dialog"}}, // cancelled: no other window
        {{"--see"}, {txt}, 1, {"dialog", "log " + txt}},
        {{"-t"}, {}, 2, {"set"}},
        {{"-t", "-e"}, {txt}, 2, {"dialog", "log " + txt, "set"}},
        // a file on the command line opens as if chosen with the option e,
        // without the dialog
        {{txt}, {}, 1, {"log " + txt}},
        {{mp}, {}, 1, {"mp " + mp}},
        {{"-e", txt}, {}, 1, {"log " + txt}},
        {{"-t", txt}, {}, 2, {"log " + txt, "set"}},
        // a file that cannot be read: the error names it, the launcher comes
        // up as usual (minimised only after the option e), and the rest of
        // the command line still runs
        {{bad}, {}, 0, {"log " + bad, badError}},
        {{"-e", bad}, {}, 1, {"log " + bad, badError}},
        {{bad, "-t"}, {}, 2, {"log " + bad, badError, "set"}},
        {{Tmp / "missing.txt"}, {}, 0, {}},
        {{"SL", "fr"}, {}, 0, {}},
        {{"-s", Tmp / "CONFIG.VOK"}, {}, 0, {"settime " + Tmp / "CONFIG.VOK"}},
    };
    for (const auto &f : faelle) {
        TDOZevuzF l;
        l.OpenDialog = L.OpenDialog;
        l.Meldung = L.Meldung;
        Log.clear();
        Auswahl = f.Auswahl;
        l.FormCreate(f.Args);
        std::string args;
        for (const auto &a : f.Args)
            args += a + " ";
        EXPECT_EQ(l.StartModus(), f.StartModus) << args;
        EXPECT_EQ(Log, f.Erwartet) << args;
        EXPECT_EQ(l.VersionsLabel->text().toStdString(), "Version: 178");
        // whatever the start did, a later open shows the dialog
        EXPECT_EQ(TakeStartFile(), "") << args;
    }
}

TEST_F(Launcher, RelativeStartFileBecomesAbsolute)
{
    Datei("rel.txt");
    const auto alt = std::filesystem::current_path();
    std::filesystem::current_path(Tmp.Path());
    L.FormCreate({"rel.txt"});
    std::filesystem::current_path(alt);
    EXPECT_EQ(Log, (std::vector<std::string>{"log " + Tmp / "rel.txt"}));
}

// After a start option the launcher comes up minimised, and the window that
// shows the start file, or the configurator, is in front with the focus.
TEST_F(Launcher, FirstShowFocusesTheFaceOfTheStartOption)
{
    const std::string txt = Datei("log.txt"), mp = Datei("Raum.6PM"), bad = Datei("kaputt.txt");
    Kaputt = {bad};
    const struct {
        std::vector<std::string> Args;
        std::vector<std::string> Auswahl;
        bool Minimiert;
        QWidget *Vorn; // the active window afterwards
        std::vector<std::string> Erwartet;
    } faelle[] = {
        {{"-e"}, {txt}, true, &Viewer, {"dialog", "log " + txt}},
        {{"-e"}, {mp}, true, &Mehrpunkt, {"dialog", "mp " + mp}},
        {{txt}, {}, true, &Viewer, {"log " + txt}},
        {{mp}, {}, true, &Mehrpunkt, {"mp " + mp}},
        {{"-t"}, {}, true, nullptr, {"set", "focus configurator"}},
        {{"-e", "-t"}, {}, true, nullptr, {"dialog", "set", "focus configurator"}},
        {{bad}, {}, false, nullptr, {"log " + bad, "error " + bad + "\n\n\"x\" is an invalid integer"}},
        {{}, {}, false, nullptr, {}},
    };
    Faces().FocusConfigurator = [this] { Log.push_back("focus configurator"); };
    for (const auto &f : faelle) {
        std::string args = f.Args.empty() ? "" : f.Args[0];
        Viewer.hide();
        Mehrpunkt.hide();
        TDOZevuzF l;
        l.OpenDialog = L.OpenDialog;
        Log.clear();
        Auswahl = f.Auswahl;
        l.FormCreate(f.Args);
        // another window comes to the front meanwhile
        QWidget dazwischen;
        dazwischen.show();
        dazwischen.activateWindow();
        QCoreApplication::processEvents();
        l.ZeigenNachStart();
        QCoreApplication::processEvents();
        EXPECT_EQ(l.isMinimized(), f.Minimiert) << args;
        if (f.Vorn) {
            EXPECT_EQ(QApplication::activeWindow(), f.Vorn) << args;
        }
        l.hide();
        l.show(); // only the first show focuses
        QCoreApplication::processEvents();
        EXPECT_EQ(Log, f.Erwartet) << args;
    }
}

TEST_F(Launcher, StartFileIsUsedByTheFirstOpenOnly)
{
    const std::string txt = Datei("log.txt"), other = Datei("other.txt");
    L.FormCreate({txt});
    Log.clear();
    Auswahl = {other};
    L.StartX(vok_see);
    EXPECT_EQ(Log, (std::vector<std::string>{"dialog", "log " + other}));
}

TEST_F(Launcher, VersionLabelSwitchesToInternalMode)
{
    L.StartX(vok_set);
    QMouseEvent ev(QEvent::MouseButtonRelease, QPointF(2, 2), L.VersionsLabel->mapToGlobal(QPointF(2, 2)),
                   Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(L.VersionsLabel, &ev);
    EXPECT_TRUE(InternerModus);
    L.StartX(vok_set);
    EXPECT_EQ(Log, (std::vector<std::string>{"set", "set intern"}));
}

TEST_F(Launcher, LanguageBoxShowsTheCurrentLanguage)
{
    const struct {
        TLanguage Sprache;
        int Index;
    } faelle[] = {{l_de, 0}, {l_en, 1}, {l_fr, 2}, {l_es, 3}, {l_anderes, 0}};
    for (const auto &f : faelle) {
        Language = f.Sprache;
        TDOZevuzF l;
        l.FormCreate({});
        EXPECT_TRUE(l.SprachCombo->isVisibleTo(&l));
        EXPECT_EQ(l.SprachCombo->currentIndex(), f.Index) << int(f.Sprache);
    }
}

TEST_F(Launcher, LanguageBoxWritesTheLanguageFile)
{
    TEnvGuard env;
    const std::string dir = Tmp / "neu/settings";
    env.Set("DOZEVUZ_CONFIG_DIR", dir);
    L.FormCreate({});
    const struct {
        int Index;
        TLanguage Sprache;
        const char *Inhalt;
    } faelle[] = {{2, l_fr, "fr\n"}, {3, l_es, "es\n"}, {0, l_de, "de\n"}, {1, l_en, "en\n"}};
    for (const auto &f : faelle) {
        L.SprachCombo->setCurrentIndex(f.Index);
        L.SprachComboChange();
        EXPECT_EQ(Language, f.Sprache);
        EXPECT_EQ(dztest::ReadFile(dir + "/sprache.txt"), f.Inhalt);
    }
    int dateien = 0;
    for (const auto &e : std::filesystem::directory_iterator(dir)) {
        EXPECT_EQ(e.path().filename(), "sprache.txt");
        ++dateien;
    }
    EXPECT_EQ(dateien, 1); // no temporary file stays behind

    // the user's choice in the box reaches the same handler
    L.SprachCombo->setCurrentIndex(2);
    emit L.SprachCombo->activated(2);
    EXPECT_EQ(dztest::ReadFile(dir + "/sprache.txt"), "fr\n");
}

TEST_F(Launcher, SettingsFolderThatCannotBeCreated)
{
    TEnvGuard env;
    dztest::WriteFile(Tmp / "blocker", "a file, not a folder");
    const std::string dir = Tmp / "blocker/settings";
    env.Set("DOZEVUZ_CONFIG_DIR", dir);
    Language = l_de;
    L.FormCreate({});
    L.SprachCombo->setCurrentIndex(2);
    try {
        L.SprachComboChange();
        FAIL() << "no error";
    } catch (const rtl::EInOutError &e) {
        EXPECT_EQ(e.Message(), "Cannot create settings directory: " + dir);
    }
    EXPECT_EQ(Language, l_fr); // the running program has switched already
    EXPECT_EQ(dztest::ReadFile(Tmp / "blocker"), "a file, not a folder");
    EXPECT_FALSE(std::filesystem::exists(dir));
}

// A window that refuses to close, as the viewer does when its save question
// is cancelled.
class TStur : public QWidget {
public:
    bool Zulassen = false;

protected:
    void closeEvent(QCloseEvent *e) override
    {
        if (Zulassen)
            e->accept();
        else
            e->ignore();
    }
};

TEST_F(Launcher, ClosingAsksTheOtherWindowsFirst)
{
    TStur viewer;
    L.show();
    viewer.show();
    EXPECT_FALSE(L.close());
    EXPECT_TRUE(L.isVisible());
    EXPECT_TRUE(viewer.isVisible());
    viewer.Zulassen = true;
    EXPECT_TRUE(L.close());
    EXPECT_FALSE(viewer.isVisible());
}

// Files dropped onto the launcher: each multipoint file to its face, the first
// log to the viewer; what was shown goes to the front of the recent files.
TEST_F(Launcher, DroppedFilesGoToTheirFacesAndIntoTheRecentFiles)
{
    const std::string a = Datei("a.txt"), b = Datei("b.txt"), m = Datei("m.4PM"), n = Datei("n.6pm");
    Kaputt.insert(n);
    auto ablegen = [&](QMimeData &daten) {
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &daten, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&L, &enter);
        if (!enter.isAccepted())
            return false;
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &daten, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&L, &drop);
        QApplication::processEvents();
        return true;
    };
    QMimeData text;
    text.setText(QString::fromStdString(a));
    EXPECT_FALSE(ablegen(text)); // text is no file
    QMimeData dateien;
    QList<QUrl> urls;
    for (const std::string &d : {a, m, b, n, Tmp / "fehlt.txt"})
        urls.push_back(QUrl::fromLocalFile(QString::fromStdString(d)));
    dateien.setUrls(urls);
    ASSERT_TRUE(ablegen(dateien));
    ASSERT_EQ(Log.size(), 4u);
    EXPECT_EQ(Log[0], "mp " + m);
    EXPECT_EQ(Log[1], "mp " + n);
    EXPECT_EQ(Log[2].rfind("error " + n, 0), 0u) << Log[2];
    EXPECT_EQ(Log[3], "log " + a);
    EXPECT_EQ(ZuletztLesen(ZuletztDatei(false)), (std::vector<std::string>{a, m}));
}

} // namespace
