/*
 * Defines the application object. notify wraps every event delivery so that an exception becomes
 * an error report. ReportError goes through a static, replaceable reporter. event catches the
 * system's file-open requests and hands them to the handler, or queues them in FPendingFiles until
 * SetFileOpenHandler drains the queue through zero-delay timers.
 */
#include "app/applicationu.h"

#include "app/meldungu.h"
#include "rtl/errors.h"
#include "rtl/vektorregister.h"

#include <QFileOpenEvent>
#include <QTimer>

#include <exception>

TDOZevuzApp::TDOZevuzApp(int &argc, char **argv) : QApplication(argc, argv) {}

std::function<void(const std::string &)> &TDOZevuzApp::ErrorReporter()
{
    // A function-local static, created on the first call; by default it shows a message box over
    // whichever window is active.
    static std::function<void(const std::string &)> reporter = [](const std::string &Text) {
        ZeigeMeldung(QApplication::activeWindow(), QMessageBox::Critical, QStringLiteral("DOZevuz"),
                     QString::fromStdString(Text));
    };
    return reporter;
}

void TDOZevuzApp::ReportError(const std::string &Text)
{
    // Checking for an empty function means a reporter set to nothing silences reports instead of
    // throwing std::bad_function_call.
    if (ErrorReporter())
        ErrorReporter()(Text);
}

bool TDOZevuzApp::notify(QObject *Receiver, QEvent *Event)
{
    // Whatever an event leads to starts with the wide registers' upper
    // halves free, as the drawing of the last event may have left them in use.
    rtl::ObereVektorHaelftenFrei();
    try {
        return QApplication::notify(Receiver, Event);
    } catch (const rtl::Exception &e) {
        ReportError(e.Message());
    } catch (const std::exception &e) {
        ReportError(e.what());
    }
    // Reached only after an exception was reported: the event then counts as not handled.
    return false;
}

void TDOZevuzApp::SetFileOpenHandler(std::function<void(const std::string &)> Handler)
{
    FFileOpen = std::move(Handler);
    // An empty handler leaves the queue untouched, so waiting files stay for a later handler.
    if (!FFileOpen)
        return;
    // Handled from the event loop, so that an error reaches the error report.
    std::vector<std::string> wartend;
    // The swap empties FPendingFiles before anything is scheduled.
    wartend.swap(FPendingFiles);
    for (const std::string &f : wartend)
        QTimer::singleShot(0, this, [this, f] {
            // Checked again because the handler may be cleared before the timer fires; each file
            // is captured by value.
            if (FFileOpen)
                FFileOpen(f);
        });
}

bool TDOZevuzApp::event(QEvent *Event)
{
    if (Event->type() == QEvent::FileOpen) {
        const std::string datei = static_cast<QFileOpenEvent *>(Event)->file().toStdString();
        // An open request with an empty name goes to QApplication instead of being queued.
        if (datei.empty())
            return QApplication::event(Event);
        if (FFileOpen)
            FFileOpen(datei);
        else
            FPendingFiles.push_back(datei);
        return true;
    }
    return QApplication::event(Event);
}

std::vector<std::string> TDOZevuzApp::Args(int argc, char **argv)
{
    std::vector<std::string> r;
    // Starting at 1 skips the program name; an argc of 0 or 1 gives an empty list.
    for (int i = 1; i < argc; ++i)
        r.emplace_back(argv[i]);
    return r;
}
