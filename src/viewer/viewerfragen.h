// The modal questions of the viewer window, behind one small interface: the
// window asks, the Qt implementation shows the dialogs, tests answer them.
#pragma once

#include "app/safeformu.h"

#include <memory>
#include <string>

class QDialog;
class QWidget;

class TViewerFragen {
public:
    virtual ~TViewerFragen() = default;
    // The three-way save question.
    virtual TSafeAnswer SpeichernFrage(QWidget *Owner) = 0;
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
};

// The dialogs of the desktop.
std::unique_ptr<TViewerFragen> QtViewerFragen();
