// Program entry: start-up order, application object, error report.
#include "app/applicationu.h"
#include "app/dozevuzu.h"
#include "app/progressu.h"
#include "app/translateu.h"
#include "app/userconfigu.h"
#include "app/faces.h"
#include "configurator/mainu.h"
#include "configurator/voreinstu.h"
#include "multipoint/kivo_mpu.h"
#include "rtl/numfmt.h"
#include "viewer/kivoform.h"

#include <QHashSeed>
#include <QIcon>
#include <QLocale>

#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

namespace {

// The system's language identifiers: the full one ("de_DE") and the language
// alone ("de").
void SystemSprache(std::string &Full, std::string &Short)
{
    const QString name = QLocale::system().name();
    Full = name.toStdString();
    Short = name.section(QLatin1Char('_'), 0, 0).toStdString();
}

} // namespace

int main(int argc, char *argv[])
{
    // A report saved with SOURCE_DATE_EPOCH set is the same file on every
    // run: Qt's hashes (the PDF writer's fonts among them) in one order.
    if (std::getenv("SOURCE_DATE_EPOCH"))
        QHashSeed::setDeterministicGlobalSeed();
    const std::vector<std::string> args = TDOZevuzApp::Args(argc, argv);
    // Settings that earlier builds kept in the macOS place on Linux move to
    // the Linux place before anything reads them.
    const std::string umzugFehler = AlteEinstellungenUmziehen();

    // 1. Every module initialises: the language first, so that every window
    //    built afterwards takes its texts from it; then the progress window's
    //    unit words. A damaged language file never stops the start.
    try {
        std::string full, kurz;
        SystemSprache(full, kurz);
        SetLanguage(full, kurz, args);
    } catch (const std::exception &) {
        Language = l_en;
    }
    InitProgressU();
    // The preset store, before any window; a damaged store never stops the start.
    TVoreinstSpeicher voreinst;
    const std::string presetFehler = voreinst.VoreinstStart();

    // 2. and 3. The application object with the program icon.
    TDOZevuzApp app(argc, argv);
    InitAppResources();
    // Figures on screen follow the user's locale; file formats never use this.
    {
        const QLocale locale;
        const QString dp = locale.decimalPoint(), gs = locale.groupSeparator();
        if (dp.size() == 1 && dp.at(0).unicode() < 0x80)
            rtl::DefaultFormatSettings().DecimalSeparator = static_cast<char>(dp.at(0).unicode());
        if (gs.size() == 1 && gs.at(0).unicode() < 0x80)
            rtl::DefaultFormatSettings().ThousandSeparator = static_cast<char>(gs.at(0).unicode());
    }
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/DOZevuz/DOZevuz.png")));

    // The faces the launcher starts.
    TFaces &faces = Faces();
    faces.OpenLog = [](const std::string &File) -> QWidget * {
        ShowViewer(File);
        TKIVOForm *v = ViewerForm();
        return v && v->isVisible() ? v : nullptr;
    };
    faces.OpenMultipoint = [](const std::string &File) -> QWidget * { return OpenMultipointFile(File); };
    faces.OpenConfigurator = [&voreinst](bool Intern) { ShowConfigurator(voreinst, Intern); };
    faces.SaveConfigNoDialog = [](const std::string &Path) { SetConfiguratorSettime(Path); };
    faces.FocusConfigurator = [] { FocusConfigurator(); };

    // 4. The launcher, the main window. The command line may open the file
    //    dialog or the configurator before the launcher is shown.
    TDOZevuzF launcher;
    DOZevuzF = &launcher;
    try {
        launcher.FormCreate(args);
    } catch (const std::exception &e) {
        TDOZevuzApp::ReportError(e.what());
    }
    app.SetFileOpenHandler([&launcher](const std::string &File) { launcher.OeffneDatei(File); });
    launcher.ZeigenNachStart();

    if (!presetFehler.empty())
        TDOZevuzApp::ReportError(presetFehler);
    if (!umzugFehler.empty())
        TDOZevuzApp::ReportError(umzugFehler);

    // 5. The event loop runs until the launcher is closed.
    const int rc = app.exec();
    DOZevuzF = nullptr;
    return rc;
}
