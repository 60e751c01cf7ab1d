// The rule by which the sanitizer run fails on leaks: only a leak whose allocation the project's
// own code made counts; one that starts in a library does not, whatever project code is further
// down its stack.
#include "Leaks.h"
#include "QtPrinters.h"

#include <gtest/gtest.h>

namespace {

TEST(LeakRule, OnlyLeaksThatStartInTheProjectsOwnCodeCount) {
    const QString root = QStringLiteral(MEDIVANE_SOURCE_DIR);
    const QString own =
        QStringLiteral("Direct leak of 952 byte(s) in 1 object(s) allocated from:\n"
                       "    #0 0x7f1 in operator new(unsigned long) "
                       "../../../../src/libsanitizer/asan/asan_new_delete.cpp:95\n"
                       "    #1 0x561 in std::unique_ptr<Window> std::make_unique<Window>() "
                       "/usr/include/c++/12/bits/unique_ptr.h:1065\n"
                       "    #2 0x562 in operator() %1/src/ledger/Registration.cpp:21\n"
                       "    #3 0x7f2 in QApplication::exec() "
                       "(/lib/x86_64-linux-gnu/libQt6Widgets.so.6+0x1234)\n")
            .arg(root);
    const QString library =
        QStringLiteral(
            "Direct leak of 64 byte(s) in 2 object(s) allocated from:\n"
            "    #0 0x7f1 in __interceptor_malloc "
            "../../../../src/libsanitizer/asan/asan_malloc_linux.cpp:69\n"
            "    #1 0x7f3  (/lib/x86_64-linux-gnu/libfontconfig.so.1+0x22e3a)\n"
            "    #2 0x7f4 in QFontDatabase::families() "
            "(/lib/x86_64-linux-gnu/libQt6Gui.so.6+0x41a)\n"
            "    #3 0x563 in frm_Main::frm_Main(QWidget*) %1/src/frame/frm_Main.cpp:80\n")
            .arg(root);
    const QString indirect =
        QStringLiteral("Indirect leak of 24 byte(s) in 1 object(s) allocated from:\n"
                       "    #0 0x7f1 in operator new(unsigned long) "
                       "../../../../src/libsanitizer/asan/asan_new_delete.cpp:95\n"
                       "    #1 0x564 in Window::Window() %1/src/ledger/Window.cpp:12\n")
            .arg(root);
    const QString report =
        QStringLiteral("=================================================================\n"
                       "==4711==ERROR: LeakSanitizer: detected memory leaks\n\n") +
        library + "\n" + own + "\n" + indirect +
        "\nSUMMARY: AddressSanitizer: 1040 byte(s) leaked\n";
    // A leaked object of Qt is all indirect (it and its private part point at each other).
    EXPECT_EQ(testsupport::ownLeaks(report), (QStringList{own.trimmed(), indirect.trimmed()}));
    EXPECT_EQ(testsupport::leakRecords(report), 3);
    EXPECT_EQ(testsupport::ownLeaks(library), QStringList());
    EXPECT_EQ(testsupport::ownLeaks(QString()), QStringList());
}

} // namespace
