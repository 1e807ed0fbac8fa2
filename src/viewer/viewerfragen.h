// The modal questions of the viewer window, behind one small interface: the
// window asks, the Qt implementation shows the dialogs, tests answer them.
#pragma once

#include "app/safeformu.h"
#include "gps/gps_exportu.h"
#include "logdata/vergleich.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class QButtonGroup;
class QDialog;
class QMessageBox;
class QWidget;

// The answers to the question before a save over the file a log was read
// from only partly.
enum TTeilAntwort : std::uint8_t { ta_speichernUnter, ta_ueberschreiben, ta_abbrechen };

class TViewerFragen {
public:
    virtual ~TViewerFragen() = default;
    // The three-way save question.
    virtual TSafeAnswer SpeichernFrage(QWidget *Owner) = 0;
    // Saving over the file the log was read from only partly: Save As (the
    // default answer), Save (over the file) or Cancel, with Text saying what
    // would be lost.
    virtual TTeilAntwort TeilgelesenSpeichern(QWidget *Owner, const std::string &Text) = 0;
    // One-line input; true when confirmed (Value then holds the text).
    virtual bool Eingabe(QWidget *Owner, const std::string &Caption, const std::string &Prompt,
                         std::string &Value) = 0;
    // A message the user confirms.
    virtual void Meldung(QWidget *Owner, const std::string &Text) = 0;
    // Choose an existing file to open / a file to save; false on cancel.
    // Filter in the Qt form ("Name (*.a *.b);;Other (*.c)").
    virtual bool DateiOeffnen(QWidget *Owner, const std::string &Titel, const std::string &Filter,
                              std::string &Datei) = 0;
    virtual bool DateiSpeichern(QWidget *Owner, const std::string &Filter, const std::string &StandardEndung,
                                std::string &Datei) = 0;
    // Shows a dialog the window has prepared, modally; true when it was
    // confirmed (OK). The dialog's own events run while it is shown.
    virtual bool Dialog(QDialog &Dialog) = 0;
    // Multi-line input (TMultiinputForm) showing Zeilen; true on OK (Zeilen
    // then holds the edited lines).
    virtual bool Mehrzeilig(QWidget *Owner, const std::string &Caption, std::vector<std::string> &Zeilen) = 0;
    // A question with the buttons Yes and No; true for Yes.
    virtual bool JaNein(QWidget *Owner, const std::string &Caption, const std::string &Text) = 0;
    // The colour dialog with Farbe ($BBGGRR) chosen; true on OK (Farbe then
    // holds the choice).
    virtual bool Farbe(QWidget *Owner, std::uint32_t &Farbe) = 0;
    // The time range dialog (TvonbisF) showing the texts Von and Bis
    // (yyyy-mm-dd hh:nn:ss); true on OK, with the texts as displayed.
    virtual bool Zeitraum(QWidget *Owner, std::string &Von, std::string &Bis) = 0;
    // The KML export dialog (TGPS_ExportF) with the command's data; true on
    // OK (Optionen and Datei then hold the choices).
    virtual bool KMLExport(QWidget *Owner, const TKMLExportDaten &Daten, TKMLOptionen &Optionen,
                           std::string &Datei) = 0;
    // The alignment of a compared log, A chosen at first; true on OK (A then
    // holds the choice).
    virtual bool VergleichsAusrichtung(QWidget *Owner, TAusrichtung &A) = 0;
};

// The dialogs of the desktop.
std::unique_ptr<TViewerFragen> QtViewerFragen();

// The dialogs behind the questions that have no class of their own, made
// ready to be shown: the question before saving over a partly read file
// (Save As, the default, in the accept role, Save in the destructive role), the yes/no question and the
// choice of a compared log's alignment (the checked button's id is the
// TAusrichtung).
std::unique_ptr<QMessageBox> TeilgelesenFrage(QWidget *Owner, const std::string &Text);
std::unique_ptr<QMessageBox> JaNeinFrage(QWidget *Owner, const std::string &Caption, const std::string &Text);
std::unique_ptr<QDialog> AusrichtungsFrage(QWidget *Owner, TAusrichtung A, QButtonGroup *&Wahl);
