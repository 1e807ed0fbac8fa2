// The application object: the program's one error report and the system's
// open-document requests.
#pragma once

#include <QApplication>

#include <functional>
#include <string>
#include <vector>

class TDOZevuzApp : public QApplication {
    Q_OBJECT
public:
    TDOZevuzApp(int &argc, char **argv);

    // Every exception that leaves an event handler ends here: its text is
    // shown by the reporter and the event loop goes on.
    bool notify(QObject *Receiver, QEvent *Event) override;

    // The error report: by default a message box with the error's text.
    // Tests replace it to capture the text without blocking.
    static std::function<void(const std::string &Text)> &ErrorReporter();
    static void ReportError(const std::string &Text);

    // Where the system's "open this document" requests go (the launcher's
    // dispatch). Requests that arrive before a handler is set wait for it.
    void SetFileOpenHandler(std::function<void(const std::string &File)> Handler);

    // The arguments without the program name.
    static std::vector<std::string> Args(int argc, char **argv);

protected:
    bool event(QEvent *Event) override;

private:
    std::function<void(const std::string &)> FFileOpen;
    std::vector<std::string> FPendingFiles;
};
