// Message boxes that show their whole title. A plain message box is as wide
// as its text; with a short text the window frame cuts the title ("V...").
#pragma once

#include <QMessageBox>
#include <QString>

#include <memory>

class QFont;
class QWidget;

// The least width of a window whose frame shows Titel: the title in the bold
// face of Font, and room for the frame's icon and buttons beside it.
int TitelBreite(const QString &Titel, const QFont &Font);

// A modal message box with one OK button, at least TitelBreite wide.
std::unique_ptr<QMessageBox> NeueMeldung(QWidget *Owner, QMessageBox::Icon Symbol, const QString &Titel,
                                         const QString &Text);

// Shows NeueMeldung and waits until it is closed.
void ZeigeMeldung(QWidget *Owner, QMessageBox::Icon Symbol, const QString &Titel, const QString &Text);
