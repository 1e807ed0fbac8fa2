// Multi-line text input (comments, the graph title).
//
// Use: create, setWindowTitle, SetLines, exec(); when exec() answers
// QDialog::Accepted read Lines().
#pragma once

#include <QDialog>

#include <string>
#include <vector>

class QPlainTextEdit;
class QPushButton;

class TMultiinputForm : public QDialog {
    Q_OBJECT
public:
    explicit TMultiinputForm(QWidget *Owner = nullptr);

    void SetLines(const std::vector<std::string> &Lines);
    std::vector<std::string> Lines() const;

    QPlainTextEdit *Memo;
    QPushButton *BitBtn1; // cancel
    QPushButton *BitBtn2; // confirm (default)
    QPushButton *BitBtn3; // empties the memo

protected:
    void showEvent(QShowEvent *e) override;
};
