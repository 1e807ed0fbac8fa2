#include "app/ablegenu.h"

#include <QMimeData>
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
