#include "app/meldungu.h"

#include "app/bildschirmu.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QScreen>
#include <QPlainTextEdit>
#include <QSpacerItem>

#include <algorithm>

namespace {

// A message box that stays inside its screen: a text too long for it (the
// list of many missing files, an error quoting a long line) is shown in a
// read-only text field of the room there is, which scrolls and breaks a
// line that has no blank, so that the OK button stays in view.
class TMeldungsBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    void showEvent(QShowEvent *e) override
    {
        QMessageBox::showEvent(e); // gives the box the size of its whole text
        const QScreen *s = screen();
        if (!s)
            return;
        const QRect flaeche = s->availableGeometry();
        const QSize gross = size();
        const QSize passend = EingepassteGroesse(gross, flaeche.size(), RahmenGroesse(this));
        if (passend == gross || !TextFeld(gross - passend))
            return;
        layout()->activate();
        setFixedSize(passend);
        const QSize aussen = passend + RahmenGroesse(this);
        move(flaeche.left() + (flaeche.width() - aussen.width()) / 2,
             flaeche.top() + (flaeche.height() - aussen.height()) / 2);
    }

private:
    // Puts a text field, Weniger smaller than the box's own text, in that
    // text's place; false when the box is not built as expected.
    bool TextFeld(QSize Weniger)
    {
        if (findChild<QPlainTextEdit *>(MeldungsTextName))
            return true;
        auto *grid = qobject_cast<QGridLayout *>(layout());
        auto *eigen = findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
        const int i = grid && eigen ? grid->indexOf(eigen) : -1;
        if (i < 0)
            return false;
        int zeile = 0, spalte = 0, zeilen = 0, spalten = 0;
        grid->getItemPosition(i, &zeile, &spalte, &zeilen, &spalten);
        auto *feld = new QPlainTextEdit(this);
        feld->setObjectName(MeldungsTextName);
        feld->setReadOnly(true);
        feld->setFrameShape(QFrame::NoFrame);
        feld->setBackgroundRole(QPalette::Window);
        feld->viewport()->setAutoFillBackground(false);
        feld->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        feld->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        feld->setPlainText(text().replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        feld->setFixedSize(std::max(eigen->width() - Weniger.width(), 1), std::max(eigen->height() - Weniger.height(), 1));
        grid->removeWidget(eigen);
        eigen->hide();
        grid->addWidget(feld, zeile, spalte, zeilen, spalten);
        feld->show();
        return true;
    }
};

} // namespace

int TitelBreite(const QString &Titel, const QFont &Font)
{
    QFont fett(Font);
    fett.setBold(true);
    const QFontMetrics fm(fett);
    // The frame's icon and its three buttons take about a line height each,
    // with a margin on both sides of the title.
    return fm.horizontalAdvance(Titel) + 6 * fm.height() + 40;
}

std::unique_ptr<QMessageBox> NeueMeldung(QWidget *Owner, QMessageBox::Icon Symbol, const QString &Titel,
                                         const QString &Text, QMessageBox::StandardButtons Knoepfe)
{
    std::unique_ptr<QMessageBox> box = std::make_unique<TMeldungsBox>(Symbol, Titel, Text, Knoepfe, Owner);
    // A message box sizes itself from its layout; a spacer across all its
    // columns keeps it at least as wide as the title needs.
    if (auto *grid = qobject_cast<QGridLayout *>(box->layout())) {
        grid->addItem(new QSpacerItem(TitelBreite(Titel, box->font()), 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                      grid->rowCount(), 0, 1, grid->columnCount());
    }
    return box;
}

void ZeigeMeldung(QWidget *Owner, QMessageBox::Icon Symbol, const QString &Titel, const QString &Text)
{
    NeueMeldung(Owner, Symbol, Titel, Text)->exec();
}
