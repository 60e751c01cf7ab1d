#include "CaseRunner.h"

#include "Composition.h"
#include "frame/ProgramEnd.h"
#include "frame/SearchLists.h"
#include "frame/Settings.h"
#include "platform/report/ReportObject.h"
#include "platform/searchlist/SearchList.h"
#include "platform/ui/ChildWindows.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Modal.h"

#include <QApplication>
#include <QByteArray>
#include <QTimer>
#include <QtGlobal>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

// Every case starts as the program starts, whatever the cases before it did: with what the
// program registers (a case that put a stand-in of its own in a window's or a rule's place, or
// took one away, leaves the next case the program's), the settings globals not loaded yet, the
// program not ended, no window open, the search list holding no choice and no start text, no
// main window, and the real modal windows, printer and message boxes until the case's fixture
// installs its own.
class FreshProgram : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo&) override {
        hospital::composeProgram();
#define MEDIVANE_RESET_SETTING(type, name, ...) name = type{};
        MEDIVANE_APPCONFIG_SETTINGS(MEDIVANE_RESET_SETTING)
        MEDIVANE_OTHER_SETTINGS(MEDIVANE_RESET_SETTING)
#undef MEDIVANE_RESET_SETTING
        // The windows a case left open (a viewer of its print, a window it made and never
        // deleted) go with it: a case that counts the windows shown sees its own alone. Only
        // windows and dialogs: a popup without a parent is its owner's (a completer's list,
        // which the completer deletes itself).
        for (QWidget* w : QApplication::topLevelWidgets())
            if (!w->parentWidget() &&
                (w->windowType() == Qt::Window || w->windowType() == Qt::Dialog)) {
                w->hide();
                w->deleteLater();
            }
        // A case that ended the program (QCoreApplication::exit, no event loop of the program's
        // running) left every event loop to come ending at once: a message box, a modal list or a
        // wait would return before anything happened. The application's own loop, run for a
        // moment, starts and ends afresh, and the posted events of the case before (the deferred
        // deletes of its windows among them) are handled with it.
        QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
        QCoreApplication::exec();
        frame::ResetProgramEnded();
        frame::SetProgramEndHandler({});
        frame::searchListControl() = searchlist::SearchList();
        ui::setChildWindowHost({});
        ui::setMainWindow(nullptr);
        ui::setModalHandler({});
        ui::setMessageService(nullptr);
        report::setPrinterChooser({});
        report::setReportPrinterName(QString());
    }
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
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshProgram);
    if (const int code = testsupport::runCTestRole(argc, argv); code >= 0)
        return code;
    return testsupport::runTests(argc, argv);
}
