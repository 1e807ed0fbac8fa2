/*
 * Builds a modal one-line input dialog with a prompt label, an edit field and OK and cancel
 * buttons. InputDialog fills it from its arguments, runs it and copies the edited text back only
 * when the user accepts.
 */
#include "app/inputu.h"

#include "app/bildschirmu.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TInputForm::TInputForm(QWidget *Owner)
    : QDialog(Owner, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                         Qt::WindowMinimizeButtonHint)
{
    Label1 = new QLabel(this);
    Label1->setWordWrap(true);
    Edit1 = new QLineEdit(this);
    Edit1->setMinimumWidth(320);
    OkButton = new QPushButton(QStringLiteral("&Ok"), this);
    OkButton->setDefault(true);
    CancelButton = new QPushButton(QStringLiteral("Abbrechen"), this);

    auto *knoepfe = new QHBoxLayout;
    knoepfe->addStretch(1);
    knoepfe->addWidget(OkButton);
    knoepfe->addWidget(CancelButton);
    auto *l = new QVBoxLayout(this);
    l->addWidget(Label1);
    l->addWidget(Edit1);
    l->addLayout(knoepfe);

    // Escape rejects a QDialog: that is the cancel key.
    connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    PasseInBildschirm(this);
}

void TInputForm::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // The selection happens after the base show, so the first keystroke replaces a preset value
    // instead of appending to it.
    Edit1->selectAll();
    Edit1->setFocus();
}

bool InputDialog(const std::string &Caption, const std::string &Prompt, std::string &Value)
{
    // QApplication::activeWindow is null when no window of the program is active, and the dialog
    // then has no owner.
    TInputForm f(QApplication::activeWindow());
    f.setWindowTitle(QString::fromStdString(Caption));
    f.Label1->setText(QString::fromStdString(Prompt));
    f.Edit1->setText(QString::fromStdString(Value));
    // Every way out other than OK, including the close button and Escape, returns here with Value
    // untouched.
    if (f.exec() != QDialog::Accepted)
        return false;
    Value = f.Edit1->text().toStdString();
    return true;
}
