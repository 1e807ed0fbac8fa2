// The viewer window under test: a window whose questions are answered by
// the test (TAntworten), and logs written on the fly.
#pragma once

#include "viewer/channeltree.h"
#include "viewer/kivoform.h"

#include <QApplication>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;

struct TAntworten : TViewerFragen {
    TSafeAnswer speichern = sf_cancel;
    int speichernGefragt = 0;
    std::vector<std::string> meldungen;
    std::string datei;
    std::string eingabe;
    TSafeAnswer SpeichernFrage(QWidget *) override
    {
        ++speichernGefragt;
        return speichern;
    }
    bool Eingabe(QWidget *, const std::string &, const std::string &, std::string &v) override
    {
        if (eingabe.empty())
            return false;
        v = eingabe;
        return true;
    }
    void Meldung(QWidget *, const std::string &t) override { meldungen.push_back(t); }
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
    bool JaNein(QWidget *, const std::string &c, const std::string &t) override
    {
        fragen.push_back(c + ": " + t);
        return ja;
    }
    std::optional<std::uint32_t> farbe;
    std::uint32_t farbeGezeigt = 0;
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
    bool Dialog(QDialog &) override { return false; }
};

class Viewer : public ::testing::Test {
protected:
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
        auto a = std::make_unique<TAntworten>();
        fragen = a.get();
        form = std::make_unique<TKIVOForm>(nullptr, std::move(a));
        form->resize(1000, 600);
        form->show();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        form.reset();
        fs::remove_all(dir);
    }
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
    void Zeichnen()
    {
        form->RepaintGraph_();
        QApplication::processEvents();
    }
    QTreeWidgetItem *Knoten(int k)
    {
        for (QTreeWidgetItemIterator i(form->ChannelTree); *i; ++i)
            if ((*i)->text(0) == QString::fromStdString("K" + std::to_string(k)))
                return *i;
        return nullptr;
    }
    fs::path dir;
    TAntworten *fragen = nullptr;
    std::unique_ptr<TKIVOForm> form;
};

