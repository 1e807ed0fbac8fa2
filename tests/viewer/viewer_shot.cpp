// Shows the viewer window with a log for looking at it (not a test):
//   viewer_shot LOG OUT.png [step ...]
// Steps: expand (all channels shown), zoom, zoomout, scroll, edges (edge
// display on), drag (a threshold drag in the edge strip), select=K,
// wait (keeps the window open 3 s for a screen grab), de (German texts),
// comment (opens the comment editor on the first comment and stays there),
// range (opens the time range dialog and stays there), table=OUT.png (the
// value table window), kml=GPX,OUT.png[,SECONDS] (the KML export dialog
// with its preview, the shift proposed or given).
#include "app/translateu.h"
#include "gps/gps_exportu.h"
#include "viewer/channeltree.h"
#include "viewer/kivoform.h"
#include "viewer/neupaintboxu.h"
#include "viewer/werttabu.h"

#include <QAction>
#include <QDoubleSpinBox>
#include <QApplication>
#include <QThread>
#include <QTreeWidget>

#include <cstring>
#include <iostream>

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::cerr << "usage: viewer_shot LOG OUT.png [steps]\n";
        return 2;
    }
    QApplication app(argc, argv);
    Language = l_en;
    for (int i = 3; i < argc; ++i)
        if (std::strcmp(argv[i], "de") == 0)
            Language = l_de;
    TKIVOForm f;
    f.show();
    QApplication::processEvents();
    try {
        f.Oeffnen(argv[1]);
    } catch (const std::exception &e) {
        std::cerr << "open: " << e.what() << "\n";
        return 1;
    }
    auto malen = [&] {
        QApplication::processEvents();
        f.RepaintGraph_();
        QApplication::processEvents();
    };
    malen();
    for (int i = 3; i < argc; ++i) {
        const std::string s = argv[i];
        if (s == "expand") {
            for (QTreeWidgetItemIterator it(f.ChannelTree); *it; ++it)
                if (!(*it)->text(0).startsWith("STAT"))
                    (*it)->setExpanded(true);
        } else if (s == "zoom") {
            f.A_Zoom_p->trigger();
        } else if (s == "zoomout") {
            f.A_Zoom_m->trigger();
        } else if (s == "scroll") {
            f.A_Right->trigger();
        } else if (s == "edges") {
            f.A_Edge->setChecked(true);
        } else if (s.rfind("select=", 0) == 0) {
            const int k = std::atoi(s.c_str() + 7);
            for (QTreeWidgetItemIterator it(f.ChannelTree); *it; ++it)
                if ((*it)->text(0) == QString::fromStdString(f.Doc.Kanal(k).Name()))
                    f.ChannelTree->setCurrentItem(*it);
        } else if (s == "drag") {
            malen();
            const int y0 = 3 + 7 * f.Doc.Log().AktKanal;
            f.GraphPaintBoxMouseDown(Qt::LeftButton, 400, y0);
            f.GraphPaintBoxMouseMove(400, f.GraphPaintbox->height() / 2);
            f.GraphPaintBoxMouseUp(Qt::LeftButton, 400, f.GraphPaintbox->height() / 2);
        } else if (s == "pointer") {
            f.GraphPaintBoxMouseMove(f.GraphPaintbox->width() / 3, 200);
        } else if (s == "comment") {
            malen();
            if (!f.Doc.Log().Kommentare.empty())
                f.Doc.SetzeZeigerPos(f.Doc.Log().Kommentare[0].Position);
            f.A_Comment->trigger();
        } else if (s == "range") {
            malen();
            f.A_vonbis->trigger();
        } else if (s.rfind("table=", 0) == 0) {
            f.A_Wertetabelle->trigger();
            QApplication::processEvents();
            f.WerttabF->grab().save(QString::fromStdString(s.substr(6)));
        } else if (s.rfind("kml=", 0) == 0) {
            QStringList teile = QString::fromStdString(s.substr(4)).split(',');
            if (teile.size() < 2) {
                std::cerr << "kml=GPX,OUT.png[,SECONDS]\n";
                return 2;
            }
            TPosDaten pos("shot");
            pos.ReadFromGPX(teile[0].toStdString());
            const TLogDocument &log = f.Doc.Log();
            TGPS_ExportF d;
            d.Setze({&pos, {}, "export.kml", log.Zeiten.front(), log.Zeiten.back()});
            d.show();
            QApplication::processEvents();
            if (teile.size() > 2)
                d.Zeitverschiebungedit->setValue(teile[2].toDouble());
            QApplication::processEvents();
            d.grab().save(teile[1]);
        } else if (s == "wait") {
            malen();
            for (int t = 0; t < 30; ++t) {
                QApplication::processEvents();
                QThread::msleep(100);
            }
        }
        malen();
    }
    malen();
    f.grab().save(argv[2]);
    return 0;
}
