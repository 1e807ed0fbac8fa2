// Shows the configurator window for a look at it by hand:
//   configurator_show <de|en> <intern 0|1> [tab [picture.png [bottom]]]
// With a picture name the window is drawn into that file and the program ends;
// with a name ending in .VOK the window writes that file as with the option
// settime, and the program ends after the first write.
#include "configurator/mainu.h"
#include "configurator/voreinstu.h"

#include <QApplication>
#include <QPixmap>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTimer>

#include <cstdlib>
#include <string>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    Language = argc > 1 && std::string(argv[1]) == "de" ? l_de : l_en;
    const bool intern = argc > 2 && std::string(argv[2]) == "1";
    TVoreinstSpeicher voreinst;
    voreinst.VoreinstStart();
    ShowConfigurator(voreinst, intern);
    TVUVIreF *w = ConfiguratorWindow();
    if (argc > 3)
        w->PageControl->setCurrentIndex(std::atoi(argv[3]));
    if (argc > 5 && std::string(argv[5]) == "bottom")
        QTimer::singleShot(300, [w] {
            for (QScrollArea *sa : w->findChildren<QScrollArea *>())
                sa->verticalScrollBar()->setValue(sa->verticalScrollBar()->maximum());
        });
    if (argc > 4 && QString(argv[4]).endsWith(".VOK")) {
        SetConfiguratorSettime(argv[4]);
        QTimer::singleShot(1500, [] { QApplication::quit(); });
    } else if (argc > 4) {
        const QString file = argv[4];
        QTimer::singleShot(800, [w, file] {
            w->grab().save(file);
            QApplication::quit();
        });
    }
    return app.exec();
}
