#include "CaseRunner.h"

#include <QByteArray>
#include <QtGlobal>

#include <gtest/gtest.h>

// Every test program runs with a real QApplication on the offscreen platform, so window tests
// drive real widgets without a display.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    if (const int code = testsupport::runCTestRole(argc, argv); code >= 0)
        return code;
    return testsupport::runTests(argc, argv);
}
