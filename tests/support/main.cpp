#include <QApplication>

#include <gtest/gtest.h>

// Every test program runs with a real QApplication on the offscreen platform, so window tests
// drive real widgets without a display.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Hospital"));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
