/*
 * Turns the local files a drag or drop carries into path strings, and uses that list both to
 * accept a drag-enter and to open dropped files. Opening waits for the event loop through a
 * zero-delay timer bound to a context object.
 */
#include "app/ablegenu.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QTimer>
#include <QUrl>

std::vector<std::string> AbgelegteNamen(const QMimeData *Daten)
{
    std::vector<std::string> namen;
    if (!Daten || !Daten->hasUrls())
        return namen;
    for (const QUrl &u : Daten->urls())
        if (u.isLocalFile() && !u.toLocalFile().isEmpty())
            namen.push_back(u.toLocalFile().toStdString());
    return namen;
}

void AblegenPruefen(QDragEnterEvent *e)
{
    if (!AbgelegteNamen(e->mimeData()).empty())
        e->acceptProposedAction();
}

void AblegenOeffnen(QDropEvent *e, QObject *Kontext, std::function<void(const std::vector<std::string> &)> Oeffnen)
{
    std::vector<std::string> namen = AbgelegteNamen(e->mimeData());
    if (namen.empty())
        return;
    e->acceptProposedAction();
    // The names and the callback are moved into the lambda so that they outlive the drop event.
    // The context object ties the timer to Kontext.
    QTimer::singleShot(0, Kontext, [namen = std::move(namen), Oeffnen = std::move(Oeffnen)] { Oeffnen(namen); });
}
