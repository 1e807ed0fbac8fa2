#include "app/meldungu.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QSpacerItem>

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
                                         const QString &Text)
{
    auto box = std::make_unique<QMessageBox>(Symbol, Titel, Text, QMessageBox::Ok, Owner);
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
