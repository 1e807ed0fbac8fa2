#include "viewer/viewerfragen.h"

#include "app/inputu.h"

#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>

namespace {

QString S2Q(const std::string &s) { return QString::fromStdString(s); }

class TQtViewerFragen : public TViewerFragen {
public:
    TSafeAnswer SpeichernFrage(QWidget *o) override { return Tsafeform::Ask(o); }
    bool Eingabe(QWidget *, const std::string &c, const std::string &p, std::string &v) override
    {
        return InputDialog(c, p, v);
    }
    void Meldung(QWidget *o, const std::string &t) override { QMessageBox::information(o, "VIReru", S2Q(t)); }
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
};

} // namespace

std::unique_ptr<TViewerFragen> QtViewerFragen() { return std::make_unique<TQtViewerFragen>(); }
