// Keyboard access to the menus: the rule that gives mnemonics, every face's
// menus in the four languages, F10, and Redo's keys.
#include "app/tastaturu.h"

#include "app/translateu.h"
#include "app/zuletztu.h"
#include "common/testfiles.h"
#include "multipoint/kivo_mpu.h"
#include "viewer/kivoform.h"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>

namespace {

// ---- the rule ------------------------------------------------------------------------

TEST(MnemonikenVergeben, FirstLettersThenWordStartsThenAnyLetter)
{
    const struct {
        const char *Fall;
        QStringList Texte;
        QList<QChar> Tasten;
        QStringList Erwartet;
    } faelle[] = {
        {"first letters", {"Open...", "Save", "Quit"}, {}, {"&Open...", "&Save", "&Quit"}},
        {"a letter taken goes to the next word's start, then to any letter",
         {"Save", "Save as...", "Select all"}, {}, {"&Save", "Save &as...", "S&elect all"}},
        {"then any letter, case blind", {"Copy", "copy all", "COPY"}, {}, {"&Copy", "copy &all", "C&OPY"}},
        {"an entry's own mnemonic stays and is not given again",
         {"Edit", "E&xit", "Extra"}, {}, {"&Edit", "E&xit", "Ex&tra"}},
        {"a literal && is no mnemonic and gets none", {"R&&D", "&&"}, {}, {"&R&&D", "&&"}},
        {"no letter in the text: none", {"->", "- / -"}, {}, {"->", "- / -"}},
        {"digits count as letters", {"3D", "2 x"}, {}, {"&3D", "&2 x"}},
        {"letters with accents come last",
         {"Édition", "Ändern", "Über"}, {}, {"É&dition", "Ä&ndern", "Ü&ber"}},
        {"the shortcut's column after a tab is left alone", {"Open\tO", "Other\tCtrl+O"}, {},
         {"&Open\tO", "O&ther\tCtrl+O"}},
        // a letter key of an entry is its own, where the text has it
        {"own letter key, at a word start if it can be",
         {"Comment...", "Ccc delete", "Cut"}, {'K', 'L', QChar()}, {"&Comment...", "Ccc de&lete", "C&ut"}},
        {"a letter key belongs to its entry even where its text lacks it",
         {"Lock", "Remove"}, {QChar(), 'L'}, {"L&ock", "&Remove"}},
        {"all letters taken: the entry stays without", {"ab", "ba", "a"}, {}, {"&ab", "&ba", "a"}},
    };
    for (const auto &f : faelle)
        EXPECT_EQ(MnemonikenVergeben(f.Texte, f.Tasten).join('|').toStdString(), f.Erwartet.join('|').toStdString())
            << f.Fall;
}

TEST(Mnemonik, ReadAsTheToolkitReadsIt)
{
    const struct {
        const char *Text;
        QChar Taste;
        const char *Ohne;
    } faelle[] = {
        {"&Open", 'O', "Open"},   {"Save &as", 'A', "Save as"}, {"R&&D", QChar(), "R&&D"},
        {"R&&&D", 'D', "R&&D"},   {"plain", QChar(), "plain"},  {"end&", QChar(), "end&"},
        {"&&x &y", 'Y', "&&x y"},
    };
    for (const auto &f : faelle) {
        EXPECT_EQ(Mnemonik(QString::fromUtf8(f.Text)), f.Taste) << f.Text;
        EXPECT_EQ(OhneMnemonik(QString::fromUtf8(f.Text)), QString::fromUtf8(f.Ohne)) << f.Text;
    }
    EXPECT_EQ(MenueWoertlich(std::string("/logs/R&D & more.txt")), "/logs/R&&D && more.txt");
}

// ---- every face's menus ----------------------------------------------------------------

// The text a menu shows: without the mnemonic's marker, "&&" as "&".
QString Gezeigt(const QString &t) { return OhneMnemonik(t).replace(QStringLiteral("&&"), QStringLiteral("&")); }

// Opens the menu as the user does (its entries are given their letters as
// it shows) and checks that every visible entry has a mnemonic and no two
// alike. Answers the shown texts of the entries.
QStringList PruefeMenue(const std::string &Wo, QWidget *Menue)
{
    if (auto *m = qobject_cast<QMenu *>(Menue))
        emit m->aboutToShow();
    std::map<QChar, QString> vergeben;
    QStringList gezeigt;
    for (QAction *a : Menue->actions()) {
        if (a->isSeparator() || !a->isVisible())
            continue;
        gezeigt << Gezeigt(a->text());
        const QChar c = Mnemonik(a->text());
        EXPECT_FALSE(c.isNull()) << Wo << ": \"" << a->text().toStdString() << "\" has no mnemonic";
        if (c.isNull())
            continue;
        const auto [wo, neu] = vergeben.emplace(c, a->text());
        EXPECT_TRUE(neu) << Wo << ": \"" << a->text().toStdString() << "\" and \"" << wo->second.toStdString()
                         << "\" share " << QString(c).toStdString();
    }
    return gezeigt;
}

// The menu bar and every menu of the window: the menu bar's, their
// sub-menus and the context menus.
void PruefeAlleMenues(const std::string &Wo, QWidget &Fenster)
{
    const QList<QMenuBar *> leisten = Fenster.findChildren<QMenuBar *>();
    ASSERT_EQ(leisten.size(), 1) << Wo;
    PruefeMenue(Wo + " menu bar", leisten.first());
    for (QMenu *m : Fenster.findChildren<QMenu *>())
        PruefeMenue(Wo + " " + Gezeigt(m->title()).toStdString(), m);
}

class MenueTasten : public ::testing::Test {
protected:
    void TearDown() override
    {
        Language = gemerkt;
        ZuletztLeeren();
    }
    // A log of two channels in a folder with "&" in its name.
    std::string Log()
    {
        const std::string datei = ordner / "R&D log.txt";
        std::ofstream s(datei, std::ios::binary);
        s << "BBr Date;\"K0\";\"K1\";User\r\n";
        for (int i = 0; i < 100; ++i)
            s << "01.02.2024 10:00:" << (i / 10 < 10 ? "0" : "") << i / 10 << "," << i % 10 << "00;" << i % 7
              << ",5;" << 10 + i % 5 << ",5;\r\n";
        return datei;
    }
    // A viewer with the log, a comment at the pointer and a channel chosen,
    // so that every entry that comes and goes is in its menus.
    std::unique_ptr<TKIVOForm> Viewer(const std::string &Kommentar = "A&B")
    {
        auto f = std::make_unique<TKIVOForm>();
        f->Oeffnen(Log());
        EXPECT_EQ(f->Doc.Log().Zeilen(), 100);
        f->Doc.SetzeZeigerPos(50);
        f->Doc.SetzeKommentar(50, Kommentar);
        f->Doc.WaehleKanal(0);
        return f;
    }
    TLanguage gemerkt = Language;
    dztest::TTempOrdner ordner;
};

TEST_F(MenueTasten, EveryMenuOfTheViewerInEachLanguage)
{
    for (const TLanguage l : {l_de, l_en, l_fr, l_es}) {
        Language = l;
        const std::unique_ptr<TKIVOForm> f = Viewer();
        const std::string wo = "viewer, language " + std::to_string(int(l));
        PruefeAlleMenues(wo, *f);
        // a literal "&" shows as it is: the recent file, the comment
        const QStringList zuletzt = PruefeMenue(wo, f->M_Zuletzt);
        ASSERT_FALSE(zuletzt.isEmpty());
        EXPECT_EQ(zuletzt.first().toStdString(), Log());
        const QStringList graph = PruefeMenue(wo, f->PopupMenuP);
        EXPECT_TRUE(graph.contains(QString::fromStdString("A&B " + TR(wloeschen)))) << graph.join('|').toStdString();
        // the graph menu's letter keys stay with their entries
        if (OhneMnemonik(f->K_loesch->text()).contains('l', Qt::CaseInsensitive)) {
            EXPECT_EQ(Mnemonik(f->K_loesch->text()), QChar('L')) << f->K_loesch->text().toStdString();
        }
        for (QAction *a : f->PopupMenuP->actions()) {
            if (a != f->A_Comment && a->isVisible()) {
                EXPECT_NE(Mnemonik(a->text()), QChar('K')) << a->text().toStdString();
            }
        }
    }
}

// A text that changes while the window is open gets its letter from the new
// text the next time its menu shows.
TEST_F(MenueTasten, ChangedTextsGetTheirLettersAnew)
{
    Language = l_en;
    const std::unique_ptr<TKIVOForm> f = Viewer();
    PruefeMenue("edit", f->M_Edit);
    const QString vorher = f->A_Undo->text();
    EXPECT_EQ(Gezeigt(vorher).toStdString(), "Undo Comment");
    f->Doc.SetzeKommentar(50, ""); // another command: the Undo entry names it
    EXPECT_EQ(f->A_Undo->text().toStdString(), f->Doc.UndoText());
    const QStringList gezeigt = PruefeMenue("edit", f->M_Edit);
    EXPECT_EQ(gezeigt.first().toStdString(), f->Doc.UndoText());
    EXPECT_FALSE(Mnemonik(f->A_Undo->text()).isNull());
}

TEST_F(MenueTasten, EveryMenuOfTheMultipointWindowInEachLanguage)
{
    for (const TLanguage l : {l_de, l_en, l_fr, l_es}) {
        Language = l;
        TKivoMPForm f;
        f.OpenFile(DZ_TEST_DATA "/multipoint/bedroom.4PM");
        auto d = std::make_unique<TMPDataSet>();
        d->Name = "R&D [nT]";
        f.AddKanal(std::move(d));
        f.KanaeleGeaendert();
        const std::string wo = "multipoint window, language " + std::to_string(int(l));
        PruefeAlleMenues(wo, f);
        const QStringList kanaele = PruefeMenue(wo, f.einzgrkopieren);
        ASSERT_FALSE(kanaele.isEmpty());
        EXPECT_EQ(kanaele.last().toStdString(), "R&D [nT]");
    }
}

// F10 opens the first menu of the menu bar.
TEST_F(MenueTasten, F10OpensTheMenuBar)
{
    Language = l_en;
    const std::unique_ptr<TKIVOForm> viewer = Viewer();
    TKivoMPForm mp;
    const std::pair<QMainWindow *, QMenu *> faelle[] = {{viewer.get(), viewer->M_Datei}, {&mp, mp.MDatei}};
    for (const auto &[fenster, erstes] : faelle) {
        fenster->show();
        QApplication::setActiveWindow(fenster);
        QApplication::processEvents();
        ASSERT_FALSE(erstes->isVisible());
        QTest::keyClick(fenster, Qt::Key_F10);
        QApplication::processEvents();
        EXPECT_EQ(fenster->menuBar()->activeAction(), erstes->menuAction()) << fenster->windowTitle().toStdString();
        EXPECT_TRUE(erstes->isVisible()) << fenster->windowTitle().toStdString();
        erstes->close();
        fenster->hide(); // the changed log's save question is not this test's
    }
}

// Redo: the platform's keys and Ctrl+Y.
TEST_F(MenueTasten, RedoByThePlatformsKeysAndCtrlY)
{
    Language = l_en;
    const std::unique_ptr<TKIVOForm> f = Viewer("first");
    f->show();
    QApplication::setActiveWindow(f.get());
    QApplication::processEvents();
    QList<QKeySequence> tasten = QKeySequence::keyBindings(QKeySequence::Redo);
    tasten.push_back(QKeySequence(Qt::CTRL | Qt::Key_Y));
    // whatever the desktop's own Redo keys are, Ctrl+Y is one
    for (const QKeySequence &k : tasten)
        EXPECT_TRUE(f->A_Redo->shortcuts().contains(k)) << k.toString().toStdString();
    for (const QKeySequence &k : tasten) {
        f->A_Undo->trigger();
        ASSERT_TRUE(f->Doc.KommentarAn(50).Zeilen.empty());
        QTest::keySequence(f.get(), k);
        EXPECT_EQ(f->Doc.KommentarAn(50).Zeilen, std::vector<std::string>{"first"}) << k.toString().toStdString();
    }
}

} // namespace
