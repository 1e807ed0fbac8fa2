/*
 * Builds a dialog with three combo boxes, filled from the translated names of HF_SEL and HFMBN and
 * from the ASMB voltages, and wires OK and Cancel to accept and reject. Faktor passes the three
 * current indices unchanged to HFFaktor, which reads its entry from each table at that index.
 */
#include "multipoint/hfeinheitf.h"

#include "app/bildschirmu.h"
#include "multipoint/hfeinheitu.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstdio>

namespace {
// Converts using the string's explicit length, so the whole UTF-8 content is kept.
QString q(const std::string &s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }
} // namespace

THFEinheitF::THFEinheitF(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(q(TR(wHFUmrechnen)));
    auto *form = new QFormLayout;
    HFSLabel = new QLabel(q(TR(hfselection)), this);
    HFSCombo = new QComboBox(this);
    for (TWord w : HF_SEL)
        HFSCombo->addItem(q(TR(w)));
    HFLabel = new QLabel(q(TR(wmkhfanalysermessbereich)), this);
    HFCombo = new QComboBox(this);
    for (TWord w : HFMBN)
        HFCombo->addItem(q(TR(w)));
    ASLabel = new QLabel(q(TR(wAusgangsspannungHF)), this);
    ASCombo = new QComboBox(this);
    for (double v : ASMB) {
        char buf[32];
        // %g gives the shortest form: 0.5 becomes "0.5 V" and 2 becomes "2 V".
        std::snprintf(buf, sizeof buf, "%g V", v);
        ASCombo->addItem(QString::fromLatin1(buf));
    }
    HFSCombo->setCurrentIndex(0);
    // The dialog starts on the second measuring range and on the first set-up and output voltage.
    HFCombo->setCurrentIndex(1);
    ASCombo->setCurrentIndex(0);
    form->addRow(HFSLabel, HFSCombo);
    form->addRow(HFLabel, HFCombo);
    form->addRow(ASLabel, ASCombo);

    auto *knoepfe = new QDialogButtonBox(this);
    OKButton = knoepfe->addButton(q(TR(wOK)), QDialogButtonBox::AcceptRole);
    CancelButton = knoepfe->addButton(q(TR(wAbbrechen)), QDialogButtonBox::RejectRole);
    connect(knoepfe, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(knoepfe, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *lay = new QVBoxLayout(this);
    lay->addLayout(form);
    lay->addWidget(knoepfe);
    PasseInBildschirm(this);
}

double THFEinheitF::Faktor() const
{
    // An empty combo box reports index -1, which makes HFFaktor raise rtl::ERangeError.
    return HFFaktor(HFSCombo->currentIndex(), HFCombo->currentIndex(), ASCombo->currentIndex());
}
