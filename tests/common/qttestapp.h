// The one way a Qt test makes its application object: once per program, kept
// until the program ends. The caller names the kind it needs (QGuiApplication
// for painting tests, QApplication for widget tests) and includes its header.
#pragma once

#include <QCoreApplication>

#include <cstdlib>
#include <cstdio>

namespace dztest {

template <class TApp>
TApp &QtTestApp()
{
    static int argc = 1;
    static char name[] = "dz-test";
    static char *argv[] = {name, nullptr};
    if (!QCoreApplication::instance())
        new TApp(argc, argv);
    auto *app = qobject_cast<TApp *>(QCoreApplication::instance());
    if (app == nullptr) {
        std::fprintf(stderr, "the test program already has an application object of another kind\n");
        std::abort();
    }
    return *app;
}

} // namespace dztest
