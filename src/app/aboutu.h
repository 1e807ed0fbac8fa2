// The About window: program name, version with build stamp, and the change
// list with the newest change on top.
#pragma once

#include <QDialog>
#include <QLabel>

#include <functional>
#include <string>

class QListWidget;
class QPushButton;

// The title panel: takes anything dragged over it and ignores the drop;
// reports clicks.
class TTitelPanel : public QLabel {
    Q_OBJECT
public:
    explicit TTitelPanel(QWidget *Parent = nullptr);
    std::function<void()> OnClick;

protected:
    void mouseReleaseEvent(QMouseEvent *e) override;
    void dragEnterEvent(QDragEnterEvent *e) override;
    void dragMoveEvent(QDragMoveEvent *e) override;
    void dropEvent(QDropEvent *e) override;
};

class TAboutForm : public QDialog {
    Q_OBJECT
public:
    explicit TAboutForm(QWidget *Owner = nullptr);

    // Writes "Resources/sprache.txt" (one line "de") into the application
    // bundle the program runs from, after showing the bundle's folder; outside
    // a bundle it only says so and writes nothing.
    void Panel3Click();

    TTitelPanel *Panel3;
    QLabel *L_Version;
    QListWidget *ListBox1;
    QPushButton *OkButton;

    // The executable's path and the message box (replaceable for tests).
    std::function<std::string()> ExePath;
    std::function<void(const std::string &Text)> Meldung;

protected:
    void showEvent(QShowEvent *e) override;
};

// Shows the About window modally and frees it (the viewer's About command).
void ShowAbout(QWidget *Owner);
