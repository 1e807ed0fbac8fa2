// The launcher: the start picture whose two buttons open a log or the
// configurator, the language box, the version and the close button. Closing
// it ends the program.
#pragma once

#include "appcore/launchercore.h"

#include <QLabel>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

class QComboBox;
class QPushButton;

// The start picture, stretched to the control.
class TStartBild : public QWidget {
    Q_OBJECT
public:
    explicit TStartBild(QWidget *Parent = nullptr);
    const QPixmap &Bild() const { return FBild; }
    std::function<void(double X, double Y)> OnMouseUp;

protected:
    void paintEvent(QPaintEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;

private:
    QPixmap FBild;
};

// A label that reports clicks.
class TKlickLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;
    std::function<void()> OnClick;

protected:
    void mouseReleaseEvent(QMouseEvent *e) override;
};

class TDOZevuzF : public QWidget {
    Q_OBJECT
public:
    explicit TDOZevuzF(QWidget *Parent = nullptr);
    ~TDOZevuzF() override;

    // Selects the current language in the language box, then evaluates the
    // command line (arguments without the program name): e/see, t/set,
    // s/settime and a file to open. A file named on the command line starts
    // like the option e; only when it cannot be shown does the launcher come
    // up as usual.
    void FormCreate(const std::vector<std::string> &Args);

    void Image1MouseUp(double X, double Y);
    bool InImageRect(double X, double Y, const TBildRect &R) const;
    void StartX(TVOKptyp Kind);
    // Sends an existing file to the multipoint window or the viewer
    // (also used for the system's open-document requests). An error while
    // reading goes to the error report, naming the file. A file that is
    // shown goes to the front of the recent files. Answers the window that
    // shows the file, or nullptr.
    QWidget *OeffneDatei(const std::string &FileName);
    // Files dropped onto the launcher: every multipoint file in a window of
    // its own, the first log in the viewer (OeffneDatei each).
    void OeffneAbgelegte(const std::vector<std::string> &Dateien);
    void SprachComboChange();
    void VersionsLabelClick();

    int StartModus() const { return FStartModus; }
    // Shows the launcher once the command line is done: minimised after a
    // start option, so that the window it opened stays in front.
    void ZeigenNachStart();
    // The last window of a face has been closed: the launcher, perhaps
    // minimised behind it, is shown normal and raised, so that the program
    // never runs on without a window in view. Not while the launcher itself
    // is closing or before it has been shown.
    void LetztesFensterZu();

    TStartBild *Image1;
    QWidget *Panel1;
    TKlickLabel *VersionsLabel;
    QComboBox *SprachCombo;
    QPushButton *BitBtn1;

    // The file dialog: true and the chosen name, or false when cancelled.
    // Tests replace it.
    std::function<bool(std::string &FileName)> OpenDialog;
    // Plain messages to the user (a face missing in this build).
    std::function<void(const std::string &Text)> Meldung;

protected:
    void showEvent(QShowEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    void dragEnterEvent(QDragEnterEvent *e) override;
    void dropEvent(QDropEvent *e) override;

private:
    void NichtVerfuegbar();
    int FStartModus = 0;
    bool FGezeigt = false;
    bool FSchliesst = false; // closing: the other windows are being closed
    QPointer<QWidget> FDateiFenster; // the window that got the last file
};

extern TDOZevuzF *DOZevuzF;
// Internal mode: set by a click on the launcher's version label, never reset;
// the configurator shows its internal settings page when it is set.
extern bool InternerModus;

// Registers the start picture and the icon (resources of a static library).
void InitAppResources();

// Writes the language code and a line feed to "sprache.txt" in the settings
// folder (created when missing) by atomic replacement.
void SpracheSpeichern(const std::string &Code);
