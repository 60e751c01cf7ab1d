#pragma once

#include "TestDatabase.h"
#include "WindowDriving.h"
#include "WindowFit.h"
#include "WorkingDay.h"

#include "ProgramWindows.h"
#include "frame/DataForm.h"
#include "frame/Settings.h"
#include "frame/WindowRegistry.h"
#include "platform/login/LoginManager.h"
#include "platform/report/ReportViewer.h"
#include "shell/AppFiles.h"
#include "shell/Main.h"
#include "shell/frm_Main.h"

#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <utility>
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
        const std::unique_ptr<QWidget> made(
            frame::CreateRegisteredWindow(QString::fromStdString(name)));
        if (dynamic_cast<DataForm*>(made.get()))
            out.push_back(name);
    }
    return out;
}

// Every window the program registers that shows a report in a viewer of its own (the chart of
// accounts, the books, the ledgers, the lists ...), by name.
inline QStringList programReportWindows() {
    QStringList out;
    for (const std::string& window : programWindows()) {
        const QString name = QString::fromStdString(window);
        const std::unique_ptr<QWidget> made(frame::CreateRegisteredWindow(name));
        if (made && made->findChild<report::ReportViewer*>())
            out << name;
    }
    return out;
}

// Something for a report window to show: a journal voucher of the working day, of two lines.
inline void addVoucherOfTheDay(db::Connection& c) {
    const qint64 voucher =
        c.insertReturningId(QStringLiteral("INSERT INTO Voucher (VoucherDate, VoucherNo, "
                                           "SessionID, BusinessUnitID, Remarks, ReadOnly) "
                                           "VALUES (?, 'JV-1', ?, 1, 'shown', 0)"),
                            {gDailyDate, gCurrentSessionID}, QStringLiteral("VoucherID"));
    for (const auto& [account, side] : {std::pair{110001, "Dr"}, std::pair{410001, "Cr"}})
        c.execute(QStringLiteral("INSERT INTO VoucherDetails (VoucherID, AccountNo, Amount, "
                                 "DrOrCr, Remarks, PatientID) VALUES (?, ?, 250, ?, 'line', 1)"),
                  {voucher, account, QString::fromLatin1(side)});
}

// The data windows are taken in slices, one case each, so that the cases that open every data
// window in turn can run side by side in the shards of the program's run: the slice-th of
// kDataWindowSlices, every kDataWindowSlices-th data window from the slice-th (0-based).
inline constexpr int kDataWindowSlices = 8;

inline std::vector<std::string> dataWindowsOfSlice(int slice) {
    static const std::vector<std::string> all = programDataWindows();
    std::vector<std::string> out;
    for (size_t i = static_cast<size_t>(slice); i < all.size(); i += kDataWindowSlices)
        out.push_back(all[i]);
    return out;
}

// The case name of a slice: "Slice3of8".
inline std::string dataWindowSliceName(const ::testing::TestParamInfo<int>& info) {
    return "Slice" + std::to_string(info.param + 1) + "of" + std::to_string(kDataWindowSlices);
}

// What the settings must allow before a window opens at all (it says so and closes otherwise):
// the back-date unlocking opens only where back-dated changes are allowed.
inline void allowOpening(const QString& window) {
    if (window == QLatin1String("frm_InventoryDateChange"))
        gModifyBackDateVouchers = true;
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
        // product for the stock windows and the inventory documents.
        owner().execute(
            QStringLiteral(
                "INSERT INTO gen_StaffGroups (StaffGroupTitle, Discontinue) VALUES (?, 0)"),
            {QStringLiteral("Doctors")});
        owner().execute(
            QStringLiteral("INSERT INTO Packages (PackageCode, PackageName, Remarks, Discontinue) "
                           "VALUES (1, ?, '', 0)"),
            {QStringLiteral("Normal Delivery")});
        owner().execute(
            QStringLiteral("INSERT INTO gen_TestCategoryInfo (TestCategoryCode, TestCategoryTitle, "
                           "Discontinue) VALUES (1, ?, 0)"),
            {QStringLiteral("Haematology")});
        owner().execute(
            QStringLiteral(
                "INSERT INTO gen_GroupInfo (GroupCode, GroupTitle, Remarks, Discontinue) "
                "VALUES (1, ?, '', 0)"),
            {QStringLiteral("Tablets")});
        // One category, unit and brand company for the products window, and one product, with
        // long values, for the product group and category shifting, the stock windows and the
        // inventory documents.
        owner().execute(
            QStringLiteral(
                "INSERT INTO gen_CategoryInfo (CategoryCode, CategoryTitle, Remarks, Discontinue, "
                "GroupID) SELECT 1, ?, '', 0, GroupID FROM gen_GroupInfo"),
            {QStringLiteral("Analgesics")});
        owner().execute(
            QStringLiteral(
                "INSERT INTO gen_Units (UnitTitle, UnitCategoryId, Scale, Discontinue, Remarks) "
                "VALUES (?, 1, 1, 0, '')"),
            {QStringLiteral("Strip of 10 Tablets")});
        owner().execute(
            QStringLiteral(
                "INSERT INTO gen_CompanyInfo (CompanyCode, CompanyTitle, Remarks, Discontinue) "
                "VALUES (1, ?, '', 0)"),
            {QStringLiteral("Global Pharmaceuticals (Pvt) Ltd")});
        owner().execute(
            QStringLiteral(
                "INSERT INTO gen_ProductsInfo (ProductCode, ProductTitle, UnitPrice, SalePrice, "
                "ReOrder, CompanyID, GroupID, CategoryID, UnitID, Discontinue, Remarks) "
                "SELECT 100001, ?, 9999999.5, 9999999.5, 10, c.CompanyID, g.GroupID, k.CategoryID, "
                "u.UnitId, 0, '' FROM gen_CompanyInfo c, gen_GroupInfo g, gen_CategoryInfo k, "
                "gen_Units u"),
            {QStringLiteral("Paracetamol 500mg Tablets (Box of 100)")});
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

    // Lets the windows' queued work and deferred deletes run until none is left.
    static void settle() { testsupport::runPendingEvents(); }

    QPointer<frm_Main> main_;
    QTemporaryDir appDir_;
};

// The main window maximized on a laptop's screen, for cases of a window (by name) on a screen
// (its place in kLaptopScreens).
class LaptopTest : public ProgramTest,
                   public ::testing::WithParamInterface<std::tuple<std::string, int>> {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        if (HasFatalFailure())
            return;
        main_->showNormal();
        main_->setGeometry(QRect(QPoint(0, 0), screen().maximizedWindow()));
        settle();
    }

    const LaptopScreen& screen() const { return kLaptopScreens[std::get<1>(GetParam())]; }
    QString windowName() const { return QString::fromStdString(std::get<0>(GetParam())); }
};

// The case name of a window on a screen: "frm_PatientsInfo_1366x768".
inline std::string
laptopCaseName(const ::testing::TestParamInfo<std::tuple<std::string, int>>& info) {
    return std::get<0>(info.param) + "_" + kLaptopScreens[std::get<1>(info.param)].name;
}

} // namespace testsupport
