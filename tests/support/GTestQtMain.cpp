// SPDX-License-Identifier: GPL-3.0-or-later
// GoogleTest under a Qt application object, on the offscreen platform (also while CTest asks
// the executable for its list of tests). LISTAVO_TEST_GUI chooses a QApplication, for tests
// of widgets; else a QCoreApplication, for tests of signals, threads and timers.

#ifdef LISTAVO_TEST_GUI
#include <QApplication>
#else
#include <QCoreApplication>
#endif

#include <gtest/gtest.h>

int main(int argc, char** argv) {
#ifdef LISTAVO_TEST_GUI
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
#else
    QCoreApplication app(argc, argv);
#endif
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
