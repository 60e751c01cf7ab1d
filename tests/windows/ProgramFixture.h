#pragma once

#include "TestDatabase.h"
#include "WorkingDay.h"

#include "ProgramWindows.h"
#include "frame/DataForm.h"
#include "frame/WindowRegistry.h"
#include "platform/login/LoginManager.h"
#include "shell/AppFiles.h"
#include "shell/Main.h"
#include "shell/frm_Main.h"

#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

namespace testsupport {

// Every window the program registers, by name, for parameterised tests.
inline std::vector<std::string> programWindows() {
    registerProgramWindows();
    QStringList names = frame::RegisteredWindows();
    names.sort();
    std::vector<std::string> out;
    for (const QString& n : names)
        out.push_back(n.toStdString());
    return out;
}

// Every data window the program registers (made, not shown, to learn its kind), by name.
inline std::vector<std::string> programDataWindows() {
    std::vector<std::string> out;
    for (const std::string& name : programWindows()) {
        const std::unique_ptr<QWidget> made(frame::CreateRegisteredWindow(QString::fromStdString(name)));
        if (dynamic_cast<DataForm*>(made.get()))
            out.push_back(name);
    }
    return out;
}

// The real main window, shown and active, on a workstation in use: the current session and
// working date, one staff group, and the administrator logged in with every right.
class ProgramTest : public DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(appDir_.isValid());
        SetApplicationPath(appDir_.path());
        testsupport::openWorkingDay(conn());
        // The master rows a window needs before it opens (a window without them says so and
        // closes): one staff group for the employees window, one package for the package contents,
        // one test category for the lab tests, one product group for the product categories, one
        // product for the inventory documents.
        conn().execute(QStringLiteral("INSERT INTO gen_StaffGroups (StaffGroupTitle, Discontinue) VALUES (?, 0)"),
                       {QStringLiteral("Doctors")});
        conn().execute(QStringLiteral("INSERT INTO Packages (PackageCode, PackageName, Remarks, Discontinue) "
                                      "VALUES (1, ?, '', 0)"),
                       {QStringLiteral("Normal Delivery")});
        conn().execute(QStringLiteral("INSERT INTO gen_TestCategoryInfo (TestCategoryCode, TestCategoryTitle, "
                                      "Discontinue) VALUES (1, ?, 0)"),
                       {QStringLiteral("Haematology")});
        conn().execute(QStringLiteral("INSERT INTO gen_GroupInfo (GroupCode, GroupTitle, Remarks, Discontinue) "
                                      "VALUES (1, ?, '', 0)"),
                       {QStringLiteral("Tablets")});
        conn().execute(QStringLiteral("INSERT INTO gen_ProductsInfo (ProductCode, ProductTitle, SalePrice, Discontinue) "
                                      "VALUES (1, ?, 12.5, 0)"),
                       {QStringLiteral("Paracetamol 500mg")});
        testsupport::grantRights(conn(), {}, testsupport::kAllRights);
        registerProgramWindows();

        main_ = new frm_Main;
        main_->Form_Load();
        main_->show();
        main_->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(main_));
        ASSERT_TRUE(main_->activated());
    }

    void TearDown() override {
        delete main_.data();
        shell::CloseProgramWindows();
        login::LoginManager::instance().SetSession(nullptr, 0, QString());
        SetApplicationPath(QString());
        DatabaseTest::TearDown();
    }

    // Lets the windows' queued work and deferred deletes run.
    static void settle() {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        QTest::qWait(30);
    }

    QPointer<frm_Main> main_;
    QTemporaryDir appDir_;
};

} // namespace testsupport
