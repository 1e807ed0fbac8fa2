// Entry of the app's widget tests: one application object of the program's
// own kind for the whole run.
#include "app/applicationu.h"

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    TDOZevuzApp app(argc, argv);
    return RUN_ALL_TESTS();
}
