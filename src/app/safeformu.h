// The three-way save question: save, do not save, or cancel.
#pragma once

#include <QDialog>

#include <cstdint>
#include <functional>

class QLabel;
class QPushButton;

enum TSafeAnswer : std::uint8_t { sf_yes, sf_no, sf_cancel };

class Tsafeform : public QDialog {
    Q_OBJECT
public:
    explicit Tsafeform(QWidget *Owner = nullptr);

    // Shows the question modally, centred on Owner. sf_yes: save first;
    // sf_no: go on without saving; sf_cancel (also the close icon and the
    // Escape key): stop the command.
    static TSafeAnswer Ask(QWidget *Owner);
    // Replaces the window for tests (empty: the real question).
    static std::function<TSafeAnswer(QWidget *Owner)> &AskHook();

    TSafeAnswer Answer() const { return FAnswer; }

    QLabel *MeldungL;
    QPushButton *SpeichernB;
    QPushButton *nichtspeichernB;
    QPushButton *nichtB;

private:
    TSafeAnswer FAnswer = sf_cancel;
};
