/*
 * Tests the application object. An exception that escapes an event handler reaches the replaceable
 * ErrorReporter as its message, and the event loop keeps running. A file open event that arrives
 * before any handler is set is kept and handed over once one is set. Args drops argv[0].
 */
#include "app/applicationu.h"

#include "rtl/errors.h"

#include <QCoreApplication>
#include <QFileOpenEvent>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

// A widget whose key handler throws what the test gives it.
class TWirft : public QWidget {
public:
    std::function<void()> Wurf;
    // Counts delivered key presses, so a test can tell the event reached the handler even though
    // it threw.
    int Tasten = 0;

protected:
    void keyPressEvent(QKeyEvent *) override
    {
        ++Tasten;
        if (Wurf)
            Wurf();
    }
};

class ErrorReport : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The reporter is saved, replaced by one that collects into Berichte, and restored in
        // TearDown so later tests get the original.
        FAlt = TDOZevuzApp::ErrorReporter();
        TDOZevuzApp::ErrorReporter() = [this](const std::string &t) { Berichte.push_back(t); };
    }
    void TearDown() override { TDOZevuzApp::ErrorReporter() = FAlt; }
    std::vector<std::string> Berichte;

private:
    std::function<void(const std::string &)> FAlt;
};

TEST_F(ErrorReport, ExceptionLeavingAHandlerIsShownAndTheLoopGoesOn)
{
    // Each case pairs a throwing function with the exact text its report must have: two rtl
    // exception kinds and one standard one.
    const struct {
        std::function<void()> Wurf;
        const char *Text;
    } faelle[] = {
        {[] { throw rtl::EInOutError("Channel length mismatch"); }, "Channel length mismatch"},
        {[] { throw rtl::EConvertError("\"x\" is an invalid integer"); }, "\"x\" is an invalid integer"},
        {[] { throw std::runtime_error("plain failure"); }, "plain failure"},
    };
    TWirft w;
    for (const auto &f : faelle) {
        Berichte.clear();
        w.Wurf = f.Wurf;
        // sendEvent delivers at once, so exactly one report must be there right after it, Berichte
        // having been cleared.
        QKeyEvent ev(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
        QCoreApplication::sendEvent(&w, &ev);
        ASSERT_EQ(Berichte.size(), 1u);
        EXPECT_EQ(Berichte[0], f.Text);
    }

    // A posted event that throws is reported from inside the running event
    // loop, and the loop still delivers what comes after it.
    Berichte.clear();
    w.Wurf = [] { throw rtl::EOSError("disk full"); };
    const int vorher = w.Tasten;
    // The posted event is delivered only inside exec below; postEvent takes the heap-allocated
    // event.
    QCoreApplication::postEvent(&w, new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier));
    bool danach = false;
    // This zero-delay timer runs after the throwing key event in the same loop, so danach shows
    // the loop went on; the 50 ms timer ends exec with 0.
    QTimer::singleShot(0, [&] { danach = true; });
    QTimer::singleShot(50, [] { QCoreApplication::exit(0); });
    EXPECT_EQ(QCoreApplication::exec(), 0);
    EXPECT_EQ(w.Tasten, vorher + 1);
    EXPECT_TRUE(danach);
    ASSERT_EQ(Berichte.size(), 1u);
    EXPECT_EQ(Berichte[0], "disk full");
}

TEST(FileOpenEvent, ReachesTheHandlerAlsoWhenItArrivesEarly)
{
    // The static_cast needs the running application instance to be a TDOZevuzApp.
    auto *app = static_cast<TDOZevuzApp *>(QCoreApplication::instance());
    std::vector<std::string> geoeffnet;

    // before a handler exists: kept until one is set
    app->SetFileOpenHandler(nullptr);
    QFileOpenEvent frueh(QStringLiteral("/data/early.txt"));
    QCoreApplication::sendEvent(app, &frueh);
    app->SetFileOpenHandler([&](const std::string &f) { geoeffnet.push_back(f); });
    // By the time processEvents returns, the kept early file must have reached the new handler.
    QCoreApplication::processEvents();
    ASSERT_EQ(geoeffnet.size(), 1u);
    EXPECT_EQ(geoeffnet[0], "/data/early.txt");

    QFileOpenEvent spaeter(QStringLiteral("/data/Raum.4PM"));
    QCoreApplication::sendEvent(app, &spaeter);
    ASSERT_EQ(geoeffnet.size(), 2u);
    EXPECT_EQ(geoeffnet[1], "/data/Raum.4PM");
    // The handler captures the local geoeffnet by reference, so it is cleared before that vector
    // goes away.
    app->SetFileOpenHandler(nullptr);
}

TEST(ApplicationArgs, WithoutTheProgramName)
{
    char a0[] = "DOZevuz", a1[] = "SL", a2[] = "fr";
    char *argv[] = {a0, a1, a2};
    // Only the arguments after the program name are returned; with argc 1 the list is empty.
    EXPECT_EQ(TDOZevuzApp::Args(3, argv), (std::vector<std::string>{"SL", "fr"}));
    EXPECT_TRUE(TDOZevuzApp::Args(1, argv).empty());
}

} // namespace
