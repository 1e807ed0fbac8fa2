/*
 * Provides a modal multi-line editor. SetLines joins the caller's lines with line feeds into the
 * memo, exec lets the user edit them, and Lines splits the text back into lines. Ctrl+Return
 * reaches OK through the button's own click, so it follows the same accept path as pressing the
 * button.
 */
#include "app/multiinputu.h"

#include "app/bildschirmu.h"
#include "app/translateu.h"

#include <QAction>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringList>
#include <QVBoxLayout>

TMultiinputForm::TMultiinputForm(QWidget *Owner) : QDialog(Owner)
{
    Memo = new QPlainTextEdit(this);
    Memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    BitBtn1 = new QPushButton(QStringLiteral("Abbrechen"), this);
    BitBtn2 = new QPushButton(QStringLiteral("OK"), this);
    BitBtn2->setDefault(true);
    BitBtn2->setAutoDefault(false);
    BitBtn3 = new QPushButton(QStringLiteral("leeren"), this);

    auto *knoepfe = new QHBoxLayout;
    knoepfe->addStretch(1);
    knoepfe->addWidget(BitBtn3);
    knoepfe->addWidget(BitBtn2);
    knoepfe->addWidget(BitBtn1);
    auto *l = new QVBoxLayout(this);
    l->addWidget(Memo, 1);
    l->addLayout(knoepfe);
    PasseInBildschirm(this, 460, 260);

    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::reject);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::accept);
    connect(BitBtn3, &QPushButton::clicked, Memo, &QPlainTextEdit::clear);

    // Tab leaves the text for the buttons; Ctrl+Return (or the keypad's
    // Enter) confirms, as the plain Return makes a new line
    Memo->setTabChangesFocus(true);
    auto *bestaetigen = new QAction(this);
    bestaetigen->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)});
    addAction(bestaetigen);
    // Triggering the button's click rather than accept directly keeps a single path for
    // confirming.
    connect(bestaetigen, &QAction::triggered, BitBtn2, &QPushButton::click);
}

void TMultiinputForm::SetLines(const std::vector<std::string> &Lines)
{
    QStringList l;
    for (const std::string &s : Lines)
        l << QString::fromStdString(s);
    Memo->setPlainText(l.join(QLatin1Char('\n')));
}

std::vector<std::string> TMultiinputForm::Lines() const
{
    std::vector<std::string> r;
    const QString text = Memo->toPlainText();
    // An empty memo gives no lines rather than one empty line, since splitting an empty text
    // yields one empty string.
    if (text.isEmpty())
        return r;
    // The text is split on line feeds only, so "a\nb\n" gives three lines, "a", "b" and an empty
    // last one.
    for (const QString &s : text.split(QLatin1Char('\n')))
        r.push_back(s.toStdString());
    return r;
}

void TMultiinputForm::showEvent(QShowEvent *e)
{
    // The captions are set on every showing rather than in the constructor, so each use takes the
    // current language.
    BitBtn1->setText(QString::fromStdString(TR(wAbbrechen)));
    BitBtn2->setText(QString::fromStdString(TR(wOK)));
    BitBtn3->setText(QString::fromStdString(TR(wleeren)));
    ZentriereImBildschirm(this);
    QDialog::showEvent(e);
}
