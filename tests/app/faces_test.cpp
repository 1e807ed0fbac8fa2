// The launcher comes back when the last window of a face is closed: started
// with a file, it waits minimised behind the viewer, and without a task bar
// the program would otherwise run on with no window in view.
#include "app/dozevuzu.h"
#include "app/faces.h"
#include "app/translateu.h"
#include "common/testfiles.h"
#include "configurator/mainu.h"
#include "configurator/voreinstu.h"
#include "multipoint/kivo_mpu.h"
#include "viewer/kivoform.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

void Warten()
{
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

class Wiederkehr : public ::testing::Test {
protected:
    void SetUp() override
    {
        Language = l_en;
        gemerkt = Faces();
        datei = ordner / "messung.txt";
        std::ofstream s(datei, std::ios::binary);
        s << "Br Date;\"K0\";User\r\n";
        for (int i = 0; i < 10; ++i)
            s << "01.02.2024 10:00:0" << i << ",000;" << i << ",5;\r\n";
    }
    void TearDown() override
    {
        Faces() = gemerkt;
        Language = l_en;
    }
    TFaces gemerkt;
    dztest::TTempOrdner ordner;
    std::string datei;
};

// The start with a file (the viewer in front, the launcher minimised), then
// other face windows opened; they close one after the other, and only the
// last one brings the launcher back.
TEST_F(Wiederkehr, ClosingTheLastFaceWindowRestoresTheLauncher)
{
    static TVoreinstSpeicher voreinst;
    ASSERT_EQ(voreinst.VoreinstStart(), "");
    enum TFenster { f_viewer, f_multipoint, f_configurator };
    const std::vector<std::vector<TFenster>> faelle = {
        {f_viewer},
        {f_viewer, f_multipoint},
        {f_multipoint, f_configurator, f_viewer},
    };
    for (const auto &reihenfolge : faelle) {
        std::unique_ptr<TKIVOForm> viewer;
        Faces().OpenLog = [&](const std::string &f) -> QWidget * {
            viewer = std::make_unique<TKIVOForm>();
            viewer->Oeffnen(f);
            viewer->show();
            return viewer.get();
        };
        TDOZevuzF launcher;
        launcher.FormCreate({datei});
        launcher.ZeigenNachStart();
        Warten();
        ASSERT_TRUE(viewer && viewer->isVisible());
        ASSERT_TRUE(launcher.isMinimized());

        TKivoMPForm mp;
        mp.setAttribute(Qt::WA_DeleteOnClose, false);
        mp.show();
        TVUVIreF konfigurator(voreinst, false);
        konfigurator.show();
        Warten();
        QWidget *fenster[] = {viewer.get(), &mp, &konfigurator};
        std::vector<QWidget *> folge;
        for (const TFenster f : reihenfolge)
            folge.push_back(fenster[f]);
        for (QWidget *w : fenster) // the rest in the end
            if (std::find(folge.begin(), folge.end(), w) == folge.end())
                folge.push_back(w);
        for (std::size_t i = 0; i < folge.size(); ++i) {
            ASSERT_TRUE(folge[i]->close());
            Warten();
            if (i + 1 < folge.size()) { // other face windows in view: the launcher waits
                EXPECT_TRUE(launcher.isMinimized()) << folge[i]->windowTitle().toStdString();
            }
        }
        EXPECT_FALSE(launcher.isMinimized());
        EXPECT_TRUE(launcher.isVisible());
        EXPECT_EQ(QApplication::activeWindow(), &launcher);
        launcher.hide();
    }
}

// Before it has been shown, and while it closes the others as it closes
// itself, the launcher does not come up.
TEST_F(Wiederkehr, NotBeforeTheLauncherWasShownNorWhileItCloses)
{
    TDOZevuzF launcher;
    {
        TKivoMPForm mp;
        mp.setAttribute(Qt::WA_DeleteOnClose, false);
        mp.show();
        Warten();
        mp.close();
        Warten();
        EXPECT_FALSE(launcher.isVisible());
    }
    launcher.show();
    TKivoMPForm mp;
    mp.setAttribute(Qt::WA_DeleteOnClose, false);
    mp.show();
    Warten();
    launcher.close();
    Warten();
    EXPECT_FALSE(mp.isVisible());
    EXPECT_FALSE(launcher.isVisible());
}

} // namespace
