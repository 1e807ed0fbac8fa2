/*
 * Launcher window with a start image, a version label, a language choice and a close button.
 * FormCreate reads the command line and opens files or the configurator through hooks in Faces();
 * an unset hook only shows a message. OeffneDatei picks the multipoint or log hook by the file's
 * kind and remembers files that opened. FStartModus, set in FormCreate, decides how
 * ZeigenNachStart shows the launcher and which window gets the focus after the first show.
 * closeEvent closes every other visible top-level window before quitting.
 */
#include "app/dozevuzu.h"

#include "app/ablegenu.h"
#include "app/applicationu.h"
#include "app/atomicfileu.h"
#include "app/bildschirmu.h"
#include "app/faces.h"
#include "app/meldungu.h"
#include "app/translateu.h"
#include "app/userconfigu.h"
#include "app/zuletztu.h"
#include "appcore/kommandozeile.h"
#include "appcore/startfileu.h"
#include "appcore/versionu.h"
#include "rtl/fileutils.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <exception>

TDOZevuzF *DOZevuzF = nullptr;
// Set by clicking the version label and passed to the configurator when it opens.
bool InternerModus = false;

void InitAppResources()
{
    // The flag makes Q_INIT_RESOURCE run once, however many start images are built.
    static bool done = false;
    if (!done) {
        Q_INIT_RESOURCE(dozevuz);
        done = true;
    }
}

void SpracheSpeichern(const std::string &Code)
{
    // Written through TAtomicFile, so an interrupted save leaves the old file whole; its errors
    // reach the caller as exceptions.
    TAtomicFile f(UserConfigFile("sprache.txt", true));
    f.Write(Code + "\n");
    f.Commit();
}

// ---------------------------------------------------------------- TStartBild

TStartBild::TStartBild(QWidget *Parent) : QWidget(Parent)
{
    InitAppResources();
    FBild.load(QStringLiteral(":/DOZevuz/start.jpg"));
    setMinimumSize(60, 40);
    setCursor(Qt::PointingHandCursor);
}

void TStartBild::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // An image that failed to load is painted as a plain dark area.
    if (FBild.isNull())
        p.fillRect(rect(), QColor(0x20, 0x30, 0x40));
    else
        p.drawPixmap(rect(), FBild);
}

void TStartBild::mouseReleaseEvent(QMouseEvent *e)
{
    // any mouse button
    if (OnMouseUp)
        OnMouseUp(e->position().x(), e->position().y());
}

void TKlickLabel::mouseReleaseEvent(QMouseEvent *e)
{
    QLabel::mouseReleaseEvent(e);
    // Fires only when the button is released over the label, so moving off it before releasing
    // does nothing.
    if (OnClick && rect().contains(e->position().toPoint()))
        OnClick();
}

// ----------------------------------------------------------------- TDOZevuzF

TDOZevuzF::TDOZevuzF(QWidget *Parent) : QWidget(Parent)
{
    setWindowTitle(QStringLiteral("DOZevuz"));
    Image1 = new TStartBild(this);
    Image1->OnMouseUp = [this](double X, double Y) { Image1MouseUp(X, Y); };

    Panel1 = new QWidget(this);
    VersionsLabel = new TKlickLabel(QStringLiteral("Version"), Panel1);
    VersionsLabel->OnClick = [this] { VersionsLabelClick(); };
    SprachCombo = new QComboBox(Panel1);
    SprachCombo->addItems({QStringLiteral("de"), QStringLiteral("en"), QStringLiteral("fr"), QStringLiteral("es")});
    SprachCombo->setFixedWidth(50);
    SprachCombo->setVisible(false);
    BitBtn1 = new QPushButton(QStringLiteral("&Schließen"), Panel1);
    auto *pl = new QHBoxLayout(Panel1);
    pl->setContentsMargins(6, 4, 6, 4);
    pl->addWidget(VersionsLabel);
    pl->addStretch(1);
    pl->addWidget(SprachCombo);
    pl->addWidget(BitBtn1);

    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    l->addWidget(Image1, 1);
    l->addWidget(Panel1);
    // 549x367 is the wanted client size, shrunk on a smaller screen.
    PasseInBildschirm(this, 549, 367);

    connect(BitBtn1, &QPushButton::clicked, this, &QWidget::close);
    setAcceptDrops(true); // a log or multipoint file dropped here opens
    // activated: only the user's choice, not the selection made at creation
    connect(SprachCombo, &QComboBox::activated, this, [this] { SprachComboChange(); });

    // Returns false when the user cancels, and StartX then opens nothing.
    OpenDialog = [this](std::string &FileName) {
        const QString f = QFileDialog::getOpenFileName(this, QString(), QString(),
                                                       QStringLiteral("Logdateien (*);;") +
                                                           QString::fromStdString(TR(wAlleDateien)) +
                                                           QStringLiteral(" (*)"));
        if (f.isEmpty())
            return false;
        FileName = f.toStdString();
        return true;
    };
    Meldung = [this](const std::string &Text) {
        ZeigeMeldung(this, QMessageBox::Information, QStringLiteral("DOZevuz"), QString::fromStdString(Text));
    };
    // The destructor clears this hook again, so it never calls a destroyed launcher.
    Faces().LetztesFensterZu = [this] { LetztesFensterZu(); };
}

TDOZevuzF::~TDOZevuzF() { Faces().LetztesFensterZu = nullptr; }

void TDOZevuzF::FormCreate(const std::vector<std::string> &Args)
{
    SprachCombo->setVisible(true);
    // The combo index is the enum value, in the order de, en, fr, es; any later language shows the
    // first entry.
    if (Language <= l_es)
        SprachCombo->setCurrentIndex(static_cast<int>(Language));
    else
        SprachCombo->setCurrentIndex(0);
    // 0 shows the launcher normally, 1 follows a file window or option e, and 2 follows the
    // configurator.
    FStartModus = 0;
    VersionsLabel->setText(QStringLiteral("Version: %1").arg(VERSION));

    TKommandozeile k = ParseKommandozeile(Args, [](const std::string &f) { return rtl::FileExists(f); });
    if (!k.StartDatei.empty())
        k.StartDatei = rtl::ExpandFileName(k.StartDatei); // the viewer keeps the name for saving
    // The option e opens the dialog, a file named on the command line opens
    // instead of it. Then the launcher starts minimised behind the window
    // that shows the file; when no window shows it, the launcher stays in
    // view, except after the option e.
    SetStartFile(k.StartDatei);
    if (k.See || !k.StartDatei.empty()) {
        // Cleared first, so that afterwards it tells whether StartX opened a window. A named file
        // that fails to open leaves the mode at 0 unless option e was given.
        FDateiFenster = nullptr;
        StartX(vok_see);
        if (k.See || FDateiFenster)
            FStartModus = 1;
    }
    if (k.Set) {
        // Option Set runs after the file and overrides the mode with 2.
        StartX(vok_set);
        FStartModus = 2;
    }
    if (k.SetTime && !k.SetTimePfad.empty()) {
        if (Faces().SaveConfigNoDialog)
            Faces().SaveConfigNoDialog(k.SetTimePfad);
        else
            NichtVerfuegbar();
    }
}

bool TDOZevuzF::InImageRect(double X, double Y, const TBildRect &R) const
{
    return ::InImageRect(X, Y, Image1->width(), Image1->height(), StartBildBreite, StartBildHoehe, R);
}

void TDOZevuzF::Image1MouseUp(double X, double Y)
{
    // Both checks always run, so a point inside both rectangles starts both actions.
    if (InImageRect(X, Y, VIRERURECT))
        StartX(vok_see);
    if (InImageRect(X, Y, VUVIRERECT))
        StartX(vok_set);
}

void TDOZevuzF::NichtVerfuegbar()
{
    Meldung("This part of the program is not available in this build.");
}

void TDOZevuzF::StartX(TVOKptyp Kind)
{
    if (Kind == vok_set) {
        if (Faces().OpenConfigurator)
            Faces().OpenConfigurator(InternerModus);
        else
            NichtVerfuegbar();
        return;
    }
    // When no start file is left, the file dialog asks; cancelling it ends here.
    std::string datei = TakeStartFile();
    if (datei.empty() && !OpenDialog(datei))
        return;
    OeffneDatei(datei);
}

QWidget *TDOZevuzF::OeffneDatei(const std::string &FileName)
{
    if (!rtl::FileExists(FileName))
        return nullptr; // a name that names no file is ignored
    // DateiZiel decides between the multipoint hook and the log hook.
    const auto &hook = DateiZiel(FileName) == zi_multipoint ? Faces().OpenMultipoint : Faces().OpenLog;
    if (!hook) {
        NichtVerfuegbar();
        return nullptr;
    }
    // A hook that throws is reported with the file's name, and FDateiFenster stays null. Only a
    // window that was actually returned puts the file into the recent list.
    try {
        FDateiFenster = hook(FileName);
    } catch (const std::exception &e) {
        FDateiFenster = nullptr;
        TDOZevuzApp::ReportError(DateiFehlerText(FileName, e.what()));
    }
    if (FDateiFenster)
        ZuletztMerken(FileName);
    return FDateiFenster;
}

void TDOZevuzF::OeffneAbgelegte(const std::vector<std::string> &Dateien)
{
    const TAbgelegteDateien a = AbgelegteDateien(Dateien);
    // Every multipoint file opens first, then at most the one log file.
    for (const std::string &mp : a.Mehrpunkt)
        OeffneDatei(mp);
    if (!a.Log.empty())
        OeffneDatei(a.Log);
}

void TDOZevuzF::dragEnterEvent(QDragEnterEvent *e) { AblegenPruefen(e); }

void TDOZevuzF::dropEvent(QDropEvent *e)
{
    AblegenOeffnen(e, this, [this](const std::vector<std::string> &namen) { OeffneAbgelegte(namen); });
}

void TDOZevuzF::SprachComboChange()
{
    static const TLanguage sprachen[] = {l_de, l_en, l_fr, l_es};
    static const char *const codes[] = {"de", "en", "fr", "es"};
    const int i = SprachCombo->currentIndex();
    // The index is -1 when nothing is selected; values beyond the four codes are ignored as well.
    if (i < 0 || i > 3)
        return;
    Language = sprachen[i];
    // The language changes at once, before saving; a failed save does not undo it.
    SpracheSpeichern(codes[i]);
}

void TDOZevuzF::VersionsLabelClick() { InternerModus = true; }

void TDOZevuzF::ZeigenNachStart()
{
    if (FStartModus != 0)
        showMinimized();
    else
        show();
}

void TDOZevuzF::LetztesFensterZu()
{
    // Skipped before the first show, and also while closeEvent is closing the other windows, which
    // would otherwise pop the launcher back up.
    if (!FGezeigt || FSchliesst)
        return;
    showNormal();
    raise();
    activateWindow();
}

void TDOZevuzF::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    // The focus hand-over happens on the first show only; later shows, such as restoring from
    // minimised, skip it.
    if (FGezeigt)
        return;
    FGezeigt = true;
    // The launcher takes the focus as it appears; the window of the start
    // option gets it back once that is done.
    QTimer::singleShot(0, this, [this] {
        // The file window must still be visible; it may have been closed before the timer fired.
        if (FStartModus == 1 && FDateiFenster && FDateiFenster->isVisible()) {
            FDateiFenster->raise();
            FDateiFenster->activateWindow();
        } else if (FStartModus == 2 && Faces().FocusConfigurator) {
            Faces().FocusConfigurator();
        }
    });
}

void TDOZevuzF::closeEvent(QCloseEvent *e)
{
    // Closing the launcher ends the program. The other windows are asked to
    // close first, so that a changed log still gets its save question; a
    // window that refuses keeps the program running.
    FSchliesst = true;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w == this || !w->isVisible())
            continue;
        if (!w->close()) {
            // Reset so that the launcher still reappears when the last window is closed later.
            FSchliesst = false;
            e->ignore();
            return;
        }
    }
    e->accept();
    QCoreApplication::quit();
}
