// Entry of the tests of every face's windows on a small screen: the
// offscreen platform with one screen of 1024 x 600 pixels, the size of a
// small netbook's, and a settings folder of the run's own.
#include "app/applicationu.h"
#include "common/testfiles.h"

#include <QScreen>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" DZ_TEST_DATA "/bildschirm-1024x600.json");
    const dztest::TTempOrdner einstellungen;
    ::setenv("DOZEVUZ_CONFIG_DIR", (einstellungen.Path() / "config").c_str(), 1);
    TDOZevuzApp app(argc, argv);
    const QRect flaeche = QGuiApplication::primaryScreen()->availableGeometry();
    if (flaeche != QRect(0, 0, 1024, 600)) {
        std::fprintf(stderr, "the test screen is %dx%d, not 1024x600\n", flaeche.width(), flaeche.height());
        return 1;
    }
    return RUN_ALL_TESTS();
}
