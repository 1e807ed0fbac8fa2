// Painting text needs an application object; every painter test shares one.
#pragma once

#include <QGuiApplication>

#include <gtest/gtest.h>

class GuiAppEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        if (!QGuiApplication::instance()) {
            static int argc = 1;
            static char name[] = "viewer_test";
            static char *argv[] = {name, nullptr};
            new QGuiApplication(argc, argv);
        }
    }
};
