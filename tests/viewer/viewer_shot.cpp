// Shows the viewer window with a log for looking at it (not a test):
//   viewer_shot LOG OUT.png [step ...]
// Steps: expand (all channels shown), zoom, zoomout, scroll, edges (edge
// display on), drag (a threshold drag in the edge strip), select=K,
// wait (keeps the window open 3 s for a screen grab), de (German texts),
// comment (opens the comment editor on the first comment and stays there),
// range (opens the time range dialog and stays there), table=OUT.png (the
// value table window), kml=GPX,OUT.png[,SECONDS] (the KML export dialog
// with its preview, the shift proposed or given), copyall and copyhisto
// (the clipboard copies; follow with wait to read the clipboard from
// outside), flkrit=PNG (the edge criterion dialog of the selected channel
// previewing an absolute rise of 5 for all channels, the screen saved to PNG,
// then cancelled), formel=PNG (the unit conversion dialog as it opens),
// rows=A:B (the visible rows), fit (the value axis fitted to the values),
// compare=LOG[,clock|start|clock-of-day] (LOG compared with the open log),
// report=PNG[,GPX] (File -> Report…: the dialog as it opens, or with the GPX
// track entered, the screen saved to PNG, then cancelled),
// tree=W (the channel tree W pixels wide), clip=OUT.png (the picture on the
// clipboard, after copyall or copyhisto), audiotip (the graph's tooltip over
// the first missing audio file's mark), closemessage (a message shown on
// opening the log is confirmed after a second, so that the steps go on).
#include "app/translateu.h"
#include "gps/gps_exportu.h"
#include "viewer/berichtu.h"
#include "viewer/channeltree.h"
#include "viewer/kivoform.h"
#include "viewer/neupaintboxu.h"
#include "viewer/werttabu.h"

#include "viewer/flkritu.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCheckBox>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPixmap>
#include <QRadioButton>
#include <QScreen>
#include <QSplitter>
#include <QThread>
#include <QTimer>
#include <QToolTip>
#include <QTreeWidget>

#include <algorithm>
#include <cstdio>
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
    bool schliessen = false;
    for (int i = 3; i < argc; ++i) {
        if (std::strcmp(argv[i], "de") == 0)
            Language = l_de;
        schliessen = schliessen || std::strcmp(argv[i], "closemessage") == 0;
    }
    TKIVOForm f;
    f.show();
    QApplication::processEvents();
    if (schliessen)
        QTimer::singleShot(1000, [] {
            if (auto *m = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()))
                m->accept();
        });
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
        if (s.rfind("compare=", 0) == 0) {
            const std::string arg = s.substr(8);
            const std::size_t komma = arg.find(',');
            const auto a = komma == std::string::npos ? std::optional<TAusrichtung>(au_uhr)
                                                      : AusrichtungAusName(arg.substr(komma + 1));
            f.Vergleichen(arg.substr(0, komma), a.value_or(au_uhr));
        } else if (s == "expand") {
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
        } else if (s.rfind("rows=", 0) == 0) {
            int von = 0, bis = 0;
            if (std::sscanf(s.c_str() + 5, "%d:%d", &von, &bis) == 2)
                f.Doc.SetzeBereich(von, bis);
        } else if (s == "fit") {
            f.A_SK_Fit->trigger();
        } else if (s.rfind("flkrit=", 0) == 0 || s.rfind("formel=", 0) == 0) {
            const QString datei = QString::fromStdString(s.substr(7));
            const bool krit = s[0] == 'f' && s[1] == 'l';
            QTimer::singleShot(600, [&f, datei, krit] {
                for (QWidget *w : QApplication::topLevelWidgets()) {
                    auto *d = qobject_cast<QDialog *>(w);
                    if (!d || !d->isVisible())
                        continue;
                    if (auto *k = qobject_cast<TFlKritForm *>(d); k && krit) {
                        k->KritKnoepfe[fs_absAnst]->click();
                        k->Wert->setValue(5);
                        k->AlleBox->setChecked(true);
                    }
                    f.RepaintGraph_();
                    for (int t = 0; t < 10; ++t) {
                        QApplication::processEvents();
                        QThread::msleep(50);
                    }
                    QGuiApplication::primaryScreen()->grabWindow(0).save(datei);
                    d->reject();
                }
            });
            if (krit)
                f.A_FlankenkritExecute();
            else
                f.A_KEinheitExecute();
        } else if (s.rfind("report=", 0) == 0) {
            const QStringList teile = QString::fromStdString(s.substr(7)).split(',');
            QTimer::singleShot(600, [&f, teile] {
                for (QWidget *w : QApplication::topLevelWidgets()) {
                    auto *d = qobject_cast<TBerichtF *>(w);
                    if (!d || !d->isVisible())
                        continue;
                    if (teile.size() > 1)
                        d->GpxEdit->setText(teile[1]);
                    f.RepaintGraph_();
                    for (int t = 0; t < 10; ++t) {
                        QApplication::processEvents();
                        QThread::msleep(50);
                    }
                    QGuiApplication::primaryScreen()->grabWindow(0).save(teile[0]);
                    d->reject();
                }
            });
            f.A_Report->trigger();
        } else if (s.rfind("tree=", 0) == 0) {
            const int w = std::atoi(s.c_str() + 5);
            f.Splitter->setSizes({w, std::max(f.Splitter->width() - w, 1)});
        } else if (s.rfind("clip=", 0) == 0) {
            QApplication::clipboard()->image().save(QString::fromStdString(s.substr(5)));
        } else if (s == "audiotip") {
            malen();
            for (const rtl::TRect &r : f.LetztesBild.FehlendeAudioRechtecke)
                if (r.Right > r.Left) {
                    const QPoint p((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
                    QToolTip::showText(f.GraphPaintbox->mapToGlobal(p), QString::fromStdString(f.GraphTooltip(p)),
                                       f.GraphPaintbox);
                    break;
                }
        } else if (s == "copyall") {
            f.A_CopyAllExecute();
        } else if (s == "copyhisto") {
            f.A_CopyHistoExecute();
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
