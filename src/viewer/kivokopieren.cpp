// The viewer window's clipboard commands: the graph as shown, the composite
// of panels and graph, the panels alone (images) and the histogram data (text).
#include "viewer/kivoform.h"

#include "app/busycursor.h"
#include "viewer/histotext.h"
#include "viewer/kopierbilder.h"
#include "viewer/neupaintboxu.h"

#include <QClipboard>
#include <QGuiApplication>

using namespace viewer;

void TKIVOForm::A_CopyImageExecute()
{
    if (!GraphPaintbox->Bitmap.isNull())
        QGuiApplication::clipboard()->setImage(GraphPaintbox->Bitmap);
}

void TKIVOForm::A_CopyAllExecute()
{
    TBusyCursor warten;
    const QImage bild = AllesBild(Doc, Panel1->width(), RightPanel->width());
    if (!bild.isNull())
        QGuiApplication::clipboard()->setImage(bild);
}

void TKIVOForm::A_CopyHistoExecute()
{
    const QImage bild = HistogrammBild(Doc, Panel1->width(), std::max(GraphPaintbox->width(), 1));
    if (!bild.isNull())
        QGuiApplication::clipboard()->setImage(bild);
}

void TKIVOForm::A_CopyHistoDateExecute()
{
    QGuiApplication::clipboard()->setText(QString::fromStdString(HistogrammText(Doc.Log())));
}
