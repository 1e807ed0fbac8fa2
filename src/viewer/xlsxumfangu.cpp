/*
 * Asks whether a spreadsheet export covers the visible range or the whole log: two radio buttons,
 * with the visible range chosen at first, and OK and Cancel buttons that accept or reject the
 * dialog. Ganz reports the choice.
 */
#include "viewer/xlsxumfangu.h"

#include "app/bildschirmu.h"
#include "app/translateu.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

QString S2Q(const std::string &s) { return QString::fromStdString(s); }

} // namespace

TXlsxUmfangF::TXlsxUmfangF(QWidget *Owner) : QDialog(Owner)
{
    setObjectName("XlsxUmfangF");
    setWindowTitle(S2Q(TR(wTabelleUmfang)));
    SichtbarRadio = new QRadioButton(S2Q(TR(wSichtbarerBereich)), this);
    GanzRadio = new QRadioButton(S2Q(TR(wGanzesLog)), this);
    // Radio buttons with the same parent are auto-exclusive, so checking one unchecks the other.
    SichtbarRadio->setChecked(true);
    // the buttons in the platform's order
    auto *knoepfe = new QDialogButtonBox(this);
    OkButton = knoepfe->addButton(S2Q(TR(wOK)), QDialogButtonBox::AcceptRole);
    CancelButton = knoepfe->addButton(S2Q(TR(wAbbrechen)), QDialogButtonBox::RejectRole);
    OkButton->setDefault(true);
    // OK is the default button, so Enter accepts.
    connect(knoepfe, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(knoepfe, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *spalte = new QVBoxLayout(this);
    spalte->addWidget(SichtbarRadio);
    spalte->addWidget(GanzRadio);
    spalte->addWidget(knoepfe);
    // The dialog keeps its content's size and cannot be resized.
    spalte->setSizeConstraint(QLayout::SetFixedSize);
    PasseInBildschirm(this);
}

bool TXlsxUmfangF::Ganz() const { return GanzRadio->isChecked(); }
