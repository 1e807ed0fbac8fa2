#include "viewer/viewerfragen.h"

#include "app/bildschirmu.h"
#include "app/meldungu.h"
#include "app/inputu.h"
#include "app/multiinputu.h"
#include "app/translateu.h"
#include "gfx/tcanvas.h"
#include "viewer/vonbisu.h"

#include <QButtonGroup>
#include <QColorDialog>
#include <QDialog>
#include <QDialogButtonBox>
#include <QRadioButton>
#include <QVBoxLayout>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

namespace {

QString S2Q(const std::string &s) { return QString::fromStdString(s); }

class TQtViewerFragen : public TViewerFragen {
public:
    TSafeAnswer SpeichernFrage(QWidget *o) override { return Tsafeform::Ask(o); }
    bool Eingabe(QWidget *, const std::string &c, const std::string &p, std::string &v) override
    {
        return InputDialog(c, p, v);
    }
    void Meldung(QWidget *o, const std::string &t) override
    {
        ZeigeMeldung(o, QMessageBox::Information, QStringLiteral("VIReru"), S2Q(t));
    }
    bool DateiOeffnen(QWidget *o, const std::string &titel, const std::string &filter, std::string &datei) override
    {
        const QString f = QFileDialog::getOpenFileName(o, S2Q(titel), S2Q(datei), S2Q(filter));
        if (f.isEmpty())
            return false;
        datei = f.toStdString();
        return true;
    }
    bool DateiSpeichern(QWidget *o, const std::string &filter, const std::string &endung, std::string &datei) override
    {
        QFileDialog d(o);
        d.setAcceptMode(QFileDialog::AcceptSave);
        d.setNameFilter(S2Q(filter));
        d.setDefaultSuffix(S2Q(endung));
        d.selectFile(S2Q(datei));
        if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty())
            return false;
        datei = d.selectedFiles().first().toStdString();
        return true;
    }
    bool Dialog(QDialog &d) override { return d.exec() == QDialog::Accepted; }
    bool VergleichsAusrichtung(QWidget *o, TAusrichtung &a) override
    {
        QDialog d(o);
        d.setWindowTitle(S2Q(TR(wAusrichtung)));
        auto *lay = new QVBoxLayout(&d);
        auto *gruppe = new QButtonGroup(&d);
        const std::pair<TAusrichtung, TWord> wahl[] = {
            {au_uhr, wAusrichtungUhr}, {au_start, wAusrichtungStart}, {au_tageszeit, wAusrichtungTageszeit}};
        for (const auto &[wert, text] : wahl) {
            auto *r = new QRadioButton(S2Q(TR(text)), &d);
            r->setChecked(wert == a);
            gruppe->addButton(r, int(wert));
            lay->addWidget(r);
        }
        auto *knoepfe = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &d);
        QObject::connect(knoepfe, &QDialogButtonBox::accepted, &d, &QDialog::accept);
        QObject::connect(knoepfe, &QDialogButtonBox::rejected, &d, &QDialog::reject);
        lay->addWidget(knoepfe);
        PasseInBildschirm(&d);
        if (d.exec() != QDialog::Accepted || gruppe->checkedId() < 0)
            return false;
        a = TAusrichtung(gruppe->checkedId());
        return true;
    }
    bool Mehrzeilig(QWidget *o, const std::string &caption, std::vector<std::string> &zeilen) override
    {
        TMultiinputForm f(o);
        f.setWindowTitle(S2Q(caption));
        f.SetLines(zeilen);
        if (f.exec() != QDialog::Accepted)
            return false;
        zeilen = f.Lines();
        return true;
    }
    TTeilAntwort TeilgelesenSpeichern(QWidget *o, const std::string &text) override
    {
        QMessageBox box(QMessageBox::Warning, QStringLiteral("VIReru"), S2Q(text), QMessageBox::NoButton, o);
        QPushButton *unter = box.addButton(S2Q(TR(wSpeichernUnter) + "..."), QMessageBox::AcceptRole);
        QPushButton *ueber = box.addButton(S2Q(TR(wSpeichern)), QMessageBox::DestructiveRole);
        QPushButton *ab = box.addButton(S2Q(TR(wAbbrechen)), QMessageBox::RejectRole);
        box.setDefaultButton(unter);
        box.setEscapeButton(ab);
        box.exec();
        if (box.clickedButton() == unter)
            return ta_speichernUnter;
        if (box.clickedButton() == ueber)
            return ta_ueberschreiben;
        return ta_abbrechen;
    }
    bool JaNein(QWidget *o, const std::string &caption, const std::string &text) override
    {
        QMessageBox box(QMessageBox::Question, S2Q(caption), S2Q(text), QMessageBox::Yes | QMessageBox::No, o);
        return box.exec() == QMessageBox::Yes;
    }
    bool Farbe(QWidget *o, std::uint32_t &farbe) override
    {
        const QColor c = QColorDialog::getColor(gfx::ToQColor(gfx::TColor(farbe)), o);
        if (!c.isValid())
            return false;
        farbe = std::uint32_t(gfx::FromQColor(c));
        return true;
    }
    bool Zeitraum(QWidget *o, std::string &von, std::string &bis) override
    {
        TvonbisF f(o);
        f.vonEdit->setText(S2Q(von));
        f.bisEdit->setText(S2Q(bis));
        if (f.exec() != QDialog::Accepted)
            return false;
        von = f.vonEdit->displayText().toStdString();
        bis = f.bisEdit->displayText().toStdString();
        return true;
    }
    bool KMLExport(QWidget *o, const TKMLExportDaten &daten, TKMLOptionen &optionen, std::string &datei) override
    {
        TGPS_ExportF d(o);
        d.Setze(daten);
        if (d.exec() != QDialog::Accepted)
            return false;
        optionen = d.Optionen();
        datei = d.GetDateiName();
        return true;
    }
};

} // namespace

std::unique_ptr<TViewerFragen> QtViewerFragen() { return std::make_unique<TQtViewerFragen>(); }
