#include "CaseRunner.h"

#include "Composition.h"
#include "platform/ui/MessageBox.h"

#include <QByteArray>
#include <QtGlobal>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

// Every case starts with what the program registers: a case that put a stand-in of its own in a
// window's or a rule's place, or took one away, leaves the next case the program's.
class ProgramComposition : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo&) override { hospital::composeProgram(); }
};

} // namespace

// Every test program runs with a real QApplication on the offscreen platform, so window tests
// drive real widgets without a display.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The tests' databases, backups and files live in temporary folders, in memory where the
    // machine has a memory file system: each commit of SQLite waits for the disk otherwise,
    // which made up most of the time of the database tests. What they test is the same.
    if (qEnvironmentVariableIsEmpty("TMPDIR") && ::access("/dev/shm", W_OK | X_OK) == 0)
        qputenv("TMPDIR", "/dev/shm");
    ::testing::InitGoogleTest(&argc, argv);
    // A box shown while a transaction is open would keep every other workstation's write
    // waiting for the person reading it: no window may do that, so no test passes that sees one.
    ui::ScriptedMessages::setShownWhileWriting([](const ui::ScriptedMessages::Message& m) {
        ADD_FAILURE() << "A message box was shown while a write transaction was open: "
                      << m.text.toStdString();
    });
    // What Hospital registers, as Hospital's main registers it: its windows, the login's policy,
    // every restore check and every commit step. A case that needs less says so in its fixture.
    hospital::composeProgram();
    ::testing::UnitTest::GetInstance()->listeners().Append(new ProgramComposition);
    if (const int code = testsupport::runCTestRole(argc, argv); code >= 0)
        return code;
    return testsupport::runTests(argc, argv);
}
