// Message boxes that show their whole title and fit their screen. A plain
// message box is as wide as its text, so that with a short text the window
// frame cuts the title ("V..."), and as high as its text, so that a long
// list or a quoted line of a damaged file pushes its OK button off the
// screen.
#pragma once

#include <QMessageBox>
#include <QString>

#include <memory>

class QFont;
class QWidget;

// The least width of a window whose frame shows Titel: the title in the bold
// face of Font, and room for the frame's icon and buttons beside it.
int TitelBreite(const QString &Titel, const QFont &Font);

// The object name of the text field that shows a message too long for its
// screen in place of the box's own text.
inline constexpr const char *MeldungsTextName = "dzMeldungsText";

// A modal message box with the buttons Knoepfe (one OK button unless told
// otherwise), at least TitelBreite wide and inside the available area of its
// screen: a text too long for that scrolls inside the box.
std::unique_ptr<QMessageBox> NeueMeldung(QWidget *Owner, QMessageBox::Icon Symbol, const QString &Titel,
                                         const QString &Text,
                                         QMessageBox::StandardButtons Knoepfe = QMessageBox::Ok);

// Shows NeueMeldung and waits until it is closed.
void ZeigeMeldung(QWidget *Owner, QMessageBox::Icon Symbol, const QString &Titel, const QString &Text);
