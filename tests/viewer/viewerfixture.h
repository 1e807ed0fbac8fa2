// The viewer window under test: a window whose questions are answered by
// the test (TAntworten), and logs written on the fly.
#pragma once

#include "viewer/channeltree.h"
#include "viewer/kivoform.h"

#include <QApplication>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;

// Answers every question of the viewer from a field the test presets and records what was asked;
// fields left unset cancel or refuse (sf_cancel, ta_abbrechen, empty strings, empty optionals,
// false).
struct TAntworten : TViewerFragen {
    TSafeAnswer speichern = sf_cancel;
    int speichernGefragt = 0;
    std::vector<std::string> meldungen;
    std::string datei;
    std::string eingabe;
    // Counts the asks, so a test can tell whether the save question came up at all, and gives the
    // preset answer each time.
    TSafeAnswer SpeichernFrage(QWidget *) override
    {
        ++speichernGefragt;
        return speichern;
    }
    // An empty eingabe stands for a cancelled input: the call returns false and leaves v
    // untouched, so an empty text can never be entered through this double.
    bool Eingabe(QWidget *, const std::string &, const std::string &, std::string &v) override
    {
        if (eingabe.empty())
            return false;
        v = eingabe;
        return true;
    }
    void Meldung(QWidget *, const std::string &t) override { meldungen.push_back(t); }
    // the question before a save over a file read only partly
    TTeilAntwort teilAntwort = ta_abbrechen;
    std::vector<std::string> teilFragen;
    TTeilAntwort TeilgelesenSpeichern(QWidget *, const std::string &t) override
    {
        teilFragen.push_back(t);
        return teilAntwort;
    }
    // The single field datei answers both the open and the save dialog; empty means the user
    // cancelled.
    bool DateiOeffnen(QWidget *, const std::string &, const std::string &, std::string &d) override
    {
        if (datei.empty())
            return false;
        d = datei;
        return true;
    }
    bool DateiSpeichern(QWidget *, const std::string &, const std::string &, std::string &d) override
    {
        if (datei.empty())
            return false;
        d = datei;
        return true;
    }
    // the multi-line editor: records what it showed, answers mehrzeilig (or cancels)
    std::optional<std::vector<std::string>> mehrzeilig;
    std::vector<std::string> gezeigt;
    std::string mehrzeiligTitel;
    // The caption and lines are recorded before z is replaced, so gezeigt keeps what the editor
    // was given even when the answer is a cancel.
    bool Mehrzeilig(QWidget *, const std::string &c, std::vector<std::string> &z) override
    {
        mehrzeiligTitel = c;
        gezeigt = z;
        if (!mehrzeilig)
            return false;
        z = *mehrzeilig;
        return true;
    }
    bool ja = false;
    std::vector<std::string> fragen;
    // Every question is kept as "caption: text", and all of them get the same answer ja.
    bool JaNein(QWidget *, const std::string &c, const std::string &t) override
    {
        fragen.push_back(c + ": " + t);
        return ja;
    }
    std::optional<std::uint32_t> farbe;
    std::uint32_t farbeGezeigt = 0;
    // farbeGezeigt keeps the colour handed in; f is overwritten only when farbe is set.
    bool Farbe(QWidget *, std::uint32_t &f) override
    {
        farbeGezeigt = f;
        if (!farbe)
            return false;
        f = *farbe;
        return true;
    }
    // the time range dialog: records the texts it showed, answers von/bis (or cancels)
    std::optional<std::pair<std::string, std::string>> zeitraum;
    std::pair<std::string, std::string> zeitraumGezeigt;
    bool Zeitraum(QWidget *, std::string &von, std::string &bis) override
    {
        zeitraumGezeigt = {von, bis};
        if (!zeitraum)
            return false;
        von = zeitraum->first;
        bis = zeitraum->second;
        return true;
    }
    // The export dialog: what it was given, and the answer.
    int kmlGefragt = 0;
    TKMLExportDaten kmlDaten;
    std::size_t kmlFixe = 0;
    bool kmlOk = false;
    TKMLOptionen kmlOptionen;
    std::string kmlDatei;
    // The dialog data are copied, but only the size of Pos->Track survives (0 when Pos is null):
    // Pos is cleared in the copy, so kmlDaten holds no pointer into the form's data after the
    // call.
    bool KMLExport(QWidget *, const TKMLExportDaten &d, TKMLOptionen &o, std::string &datei) override
    {
        ++kmlGefragt;
        kmlDaten = d;
        kmlFixe = d.Pos ? d.Pos->Track.size() : 0;
        kmlDaten.Pos = nullptr;
        if (!kmlOk)
            return false;
        o = kmlOptionen;
        datei = kmlDatei;
        return true;
    }
    bool Dialog(QDialog &) override { return false; }
    // the alignment of a compared log: records what it showed, answers
    // ausrichtung (or cancels)
    std::optional<TAusrichtung> ausrichtung;
    std::vector<TAusrichtung> ausrichtungGezeigt;
    // Every alignment shown is appended, so a test sees how often the question came and with what
    // proposal.
    bool VergleichsAusrichtung(QWidget *, TAusrichtung &a) override
    {
        ausrichtungGezeigt.push_back(a);
        if (!ausrichtung)
            return false;
        a = *ausrichtung;
        return true;
    }
};

class Viewer : public ::testing::Test {
protected:
    // Creates one QApplication for the whole run and never deletes it; argc and argv are static
    // because Qt needs them to stay valid as long as the application exists.
    static void SetUpTestSuite()
    {
        if (!QApplication::instance()) {
            static int argc = 1;
            static char name[] = "kivoform_test";
            static char *argv[] = {name, nullptr};
            new QApplication(argc, argv);
        }
    }
    void SetUp() override
    {
        dir = fs::temp_directory_path() / ("kivoform_test_" + std::to_string(::getpid()));
        fs::create_directories(dir);
        // the recent files go to a settings folder of the test's own
        ::setenv("DOZEVUZ_CONFIG_DIR", (dir / "einstellungen").c_str(), 1);
        auto a = std::make_unique<TAntworten>();
        // fragen is a borrowed pointer into the answers the form now owns; it is valid only until
        // the form is reset in TearDown.
        fragen = a.get();
        form = std::make_unique<TKIVOForm>(nullptr, std::move(a));
        // Showing the window and running the event loop once gives the widgets their size before a
        // test acts on them.
        form->resize(1000, 600);
        form->show();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        // The form goes first, so whatever it does on destruction still finds the settings
        // variable and the folder in place.
        form.reset();
        ::unsetenv("DOZEVUZ_CONFIG_DIR");
        fs::remove_all(dir);
    }
    // Writes a log of kanaele channels named K0, K1 ... and zeilen rows a tenth of a second apart
    // from 10:00:00,000, with CRLF line ends kept by the binary stream; extra follows the last
    // row. Row 605 starts "01.02.2024 10:01:00,500;", and channel 2 in it holds 2*10 + 605%7 = 23,
    // written "23,5". The path is returned.
    std::string Log(const std::string &name, int kanaele, int zeilen, const std::string &extra = "")
    {
        std::string s = std::string(std::size_t(kanaele), 'B') + "r Date;";
        for (int k = 0; k < kanaele; ++k)
            s += "\"K" + std::to_string(k) + "\";";
        s += "User\r\n";
        for (int i = 0; i < zeilen; ++i) {
            char buf[64];
            std::snprintf(buf, sizeof buf, "01.02.2024 %02d:%02d:%02d,%d00;", 10 + i / 36000, i / 600 % 60,
                          i / 10 % 60, i % 10);
            s += buf;
            for (int k = 0; k < kanaele; ++k)
                s += std::to_string(k * 10 + i % 7) + ",5;";
            s += "\r\n";
        }
        s += extra;
        const fs::path p = dir / name;
        std::ofstream(p, std::ios::binary) << s;
        return p.string();
    }
    // The caption as the window system shows it: "[*]" becomes "*" for a
    // changed log and disappears otherwise.
    std::string Titel() const
    {
        QString t = form->windowTitle();
        t.replace(QStringLiteral("[*]"), form->isWindowModified() ? QStringLiteral("*") : QString());
        return t.toStdString();
    }
    // Forces a repaint and lets Qt process it, so checks after it see the graph as drawn.
    void Zeichnen()
    {
        form->RepaintGraph_();
        QApplication::processEvents();
    }
    // Walks every item of the channel tree and returns the first whose first column reads "K<k>",
    // or null when none does.
    QTreeWidgetItem *Knoten(int k)
    {
        for (QTreeWidgetItemIterator i(form->ChannelTree); *i; ++i)
            if ((*i)->text(0) == QString::fromStdString("K" + std::to_string(k)))
                return *i;
        return nullptr;
    }
    // One row per second from 10:00:00; X is the row number, Y ten times it;
    // a comment on each of the rows given.
    std::string KommentarLog(const std::string &name, const std::vector<int> &kommentare)
    {
        // Row 12 reads "01.02.2024 10:00:12,000;12,000;120,0;" followed by "point 12" when 12 is
        // in kommentare; other rows end after the last semicolon.
        std::string s = "EEr Date;\"X\";\"Y\";User\r\n";
        for (int i = 0; i < 40; ++i) {
            char buf[80];
            std::snprintf(buf, sizeof buf, "01.02.2024 10:00:%02d,000;%d,000;%d,0;", i, i, 10 * i);
            s += buf;
            if (std::find(kommentare.begin(), kommentare.end(), i) != kommentare.end())
                s += "point " + std::to_string(i);
            s += "\r\n";
        }
        const fs::path p = dir / name;
        std::ofstream(p, std::ios::binary) << s;
        return p.string();
    }
    fs::path dir;
    TAntworten *fragen = nullptr;
    std::unique_ptr<TKIVOForm> form;
};

