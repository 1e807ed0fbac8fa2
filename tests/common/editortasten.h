// The keys of a multi-line text field in a dialog, as every such field here
// takes them: Return makes a new line, Tab goes on to the next widget (no tab
// character in the text), Ctrl+Return and Ctrl with the keypad's Enter
// accept the dialog, Escape rejects it.
#pragma once

#include <QApplication>
#include <QDialog>
#include <QPlainTextEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace dztest {

// Mach makes the dialog, with the text "ab" in its field Feld(dialog);
// Danach (if given) checks the dialog after each key.
template <class TDialog>
void PruefeEditorTasten(const std::function<std::unique_ptr<TDialog>()> &Mach,
                        const std::function<QPlainTextEdit *(TDialog &)> &Feld,
                        const std::function<void(TDialog &, const char *Fall)> &Danach = {})
{
    const struct {
        const char *Fall;
        Qt::Key Taste;
        Qt::KeyboardModifiers Mit;
        int Ergebnis; // the dialog's answer, -1 while it is still open
        const char *Text;
    } faelle[] = {
        {"Return", Qt::Key_Return, Qt::NoModifier, -1, "ab\n"},
        {"Tab", Qt::Key_Tab, Qt::NoModifier, -1, "ab"},
        {"Ctrl+Return", Qt::Key_Return, Qt::ControlModifier, QDialog::Accepted, "ab"},
        {"Ctrl+Enter", Qt::Key_Enter, Qt::ControlModifier | Qt::KeypadModifier, QDialog::Accepted, "ab"},
        {"Escape", Qt::Key_Escape, Qt::NoModifier, QDialog::Rejected, "ab"},
    };
    for (const auto &f : faelle) {
        int ergebnis = -1;
        const std::unique_ptr<TDialog> d = Mach();
        QPlainTextEdit *feld = Feld(*d);
        QObject::connect(d.get(), &QDialog::finished, [&](int r) { ergebnis = r; });
        d->open();
        QApplication::setActiveWindow(d.get());
        feld->setFocus();
        feld->moveCursor(QTextCursor::End);
        QApplication::processEvents();
        QTest::keyClick(feld, f.Taste, f.Mit);
        QApplication::processEvents();
        EXPECT_EQ(ergebnis, f.Ergebnis) << f.Fall;
        EXPECT_EQ(feld->toPlainText().toStdString(), f.Text) << f.Fall;
        if (f.Taste == Qt::Key_Tab) {
            EXPECT_NE(QApplication::focusWidget(), feld) << f.Fall;
        }
        if (Danach)
            Danach(*d, f.Fall);
    }
}

} // namespace dztest
