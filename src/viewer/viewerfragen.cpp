/*
 * Answers the viewer's questions (TViewerFragen) with modal Qt dialogs: save prompts, text input,
 * messages, file choice, colour, time range, comparison alignment, multi-line text, a partly read
 * log's save choice and the KML export. The methods that open a dialog here take their in/out
 * parameters as the preset and overwrite them only when the user accepts, so a cancel leaves the
 * caller's values as they were. TeilgelesenFrage, JaNeinFrage and AusrichtungsFrage build their
 * dialogs without running them; the matching methods run them and read the answer.
 */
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

// fromStdString reads the bytes as UTF-8.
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
        // datei is both the proposed start path and the answer; an empty name means the dialog was
        // cancelled, and datei keeps its old value.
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
        // The default suffix is added only when the typed name has none, so "log" with endung
        // "txt" becomes "log.txt".
        d.setDefaultSuffix(S2Q(endung));
        d.selectFile(S2Q(datei));
        // Checking selectedFiles() first keeps first() from being called on an empty list.
        if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty())
            return false;
        datei = d.selectedFiles().first().toStdString();
        return true;
    }
    bool Dialog(QDialog &d) override { return d.exec() == QDialog::Accepted; }
    bool VergleichsAusrichtung(QWidget *o, TAusrichtung &a) override
    {
        QButtonGroup *wahl = nullptr;
        // Wahl is set by AusrichtungsFrage and belongs to the dialog, so it is valid only while d
        // lives. checkedId() is -1 when no radio button is checked (an A outside the three
        // choices), and then a stays unchanged.
        const std::unique_ptr<QDialog> d = AusrichtungsFrage(o, a, wahl);
        if (d->exec() != QDialog::Accepted || wahl->checkedId() < 0)
            return false;
        // The button ids are the enum values (see AusrichtungsFrage), so the id converts straight
        // back.
        a = TAusrichtung(wahl->checkedId());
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
        const std::unique_ptr<QMessageBox> box = TeilgelesenFrage(o, text);
        box->exec();
        // A box closed without a clicked button counts as a cancel. The Accept role is "save
        // under", the Destructive role is overwriting with a plain save.
        switch (box->clickedButton() ? box->buttonRole(box->clickedButton()) : QMessageBox::RejectRole) {
        case QMessageBox::AcceptRole: return ta_speichernUnter;
        case QMessageBox::DestructiveRole: return ta_ueberschreiben;
        default: return ta_abbrechen;
        }
    }
    bool JaNein(QWidget *o, const std::string &caption, const std::string &text) override
    {
        // For standard buttons exec() returns the button's code. The temporary box is destroyed at
        // the end of the statement.
        return JaNeinFrage(o, caption, text)->exec() == QMessageBox::Yes;
    }
    bool Farbe(QWidget *o, std::uint32_t &farbe) override
    {
        // The current colour is the preset; a cancelled dialog returns an invalid QColor.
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

std::unique_ptr<QMessageBox> TeilgelesenFrage(QWidget *Owner, const std::string &Text)
{
    // NoButton, so only the three buttons added below appear.
    auto box = NeueMeldung(Owner, QMessageBox::Warning, QStringLiteral("VIReru"), S2Q(Text), QMessageBox::NoButton);
    QPushButton *unter = box->addButton(S2Q(TR(wSpeichernUnter) + "..."), QMessageBox::AcceptRole);
    box->addButton(S2Q(TR(wSpeichern)), QMessageBox::DestructiveRole);
    QPushButton *ab = box->addButton(S2Q(TR(wAbbrechen)), QMessageBox::RejectRole);
    // Enter chooses "save under", Escape cancels; neither overwrites the file.
    box->setDefaultButton(unter);
    box->setEscapeButton(ab);
    return box;
}

std::unique_ptr<QMessageBox> JaNeinFrage(QWidget *Owner, const std::string &Caption, const std::string &Text)
{
    return NeueMeldung(Owner, QMessageBox::Question, S2Q(Caption), S2Q(Text), QMessageBox::Yes | QMessageBox::No);
}

std::unique_ptr<QDialog> AusrichtungsFrage(QWidget *Owner, TAusrichtung A, QButtonGroup *&Wahl)
{
    auto d = std::make_unique<QDialog>(Owner);
    d->setWindowTitle(S2Q(TR(wAusrichtung)));
    // The layout, the group and the buttons are children of the dialog and are deleted with it, so
    // the raw Wahl handed back must not outlive the returned dialog.
    auto *lay = new QVBoxLayout(d.get());
    Wahl = new QButtonGroup(d.get());
    const std::pair<TAusrichtung, TWord> wahl[] = {
        {au_uhr, wAusrichtungUhr}, {au_start, wAusrichtungStart}, {au_tageszeit, wAusrichtungTageszeit}};
    for (const auto &[wert, text] : wahl) {
        auto *r = new QRadioButton(S2Q(TR(text)), d.get());
        r->setChecked(wert == A);
        // Each button's id is its enum value; the button matching A starts checked.
        Wahl->addButton(r, int(wert));
        lay->addWidget(r);
    }
    auto *knoepfe = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, d.get());
    // OK and Cancel end exec() with Accepted or Rejected, which the callers test.
    QObject::connect(knoepfe, &QDialogButtonBox::accepted, d.get(), &QDialog::accept);
    QObject::connect(knoepfe, &QDialogButtonBox::rejected, d.get(), &QDialog::reject);
    lay->addWidget(knoepfe);
    PasseInBildschirm(d.get());
    return d;
}
