// One-line text input.
#pragma once

#include <QDialog>

#include <string>

class QLabel;
class QLineEdit;
class QPushButton;

class TInputForm : public QDialog {
    Q_OBJECT
public:
    explicit TInputForm(QWidget *Owner = nullptr);

    QLabel *Label1;
    QLineEdit *Edit1;
    QPushButton *OkButton;
    QPushButton *CancelButton;

protected:
    void showEvent(QShowEvent *e) override;
};

// Shows Caption, Prompt and Value in a modal window. True when the user
// confirmed: Value is then the edited text. On cancel Value stays as it was.
bool InputDialog(const std::string &Caption, const std::string &Prompt, std::string &Value);
