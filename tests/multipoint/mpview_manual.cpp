// A manual viewer for looking at multipoint windows (not a test, not
// installed): opens every file given in a window of its own. With
// "--shot DIR" each window is saved as DIR/<n>.png after start and the
// program ends.
#include "multipoint/hfeinheitf.h"
#include "multipoint/kivo_mpu.h"

#include <QApplication>
#include <QTimer>

#include <cstdio>
#include <string>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    std::string shotDir;
    int n = 0;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--shot" && i + 1 < argc) {
            shotDir = argv[++i];
            continue;
        }
        try {
            OpenMultipointFile(a);
        } catch (const std::exception &e) {
            std::fprintf(stderr, "%s: %s\n", a.c_str(), e.what());
            continue;
        }
        ++n;
    }
    int k = 0;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *f = qobject_cast<TKivoMPForm *>(w))
            f->move(40 * k, 30 * k), ++k;
    if (!shotDir.empty()) {
        QTimer::singleShot(500, [&] {
            int i = 0;
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *f = qobject_cast<TKivoMPForm *>(w)) {
                    f->PaintBoxMouseMove(360, 40); // the second tile is hot: its frame shows
                    f->grab().save(QString::fromStdString(shotDir + "/" + std::to_string(i++) + ".png"));
                }
            THFEinheitF dlg;
            dlg.show();
            QApplication::processEvents();
            dlg.grab().save(QString::fromStdString(shotDir + "/hf.png"));
            app.quit();
        });
    }
    return n > 0 ? app.exec() : 1;
}
