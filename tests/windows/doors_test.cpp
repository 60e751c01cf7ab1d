// The doors of the real program beside the windows' own: a menu key pressed inside a window, the
// stock vouchers on the Inventory menu with their rights, and the Print buttons that follow the
// right to print.
#include "Keyboard.h"
#include "ProgramFixture.h"

#include "platform/menu/KeyedMenuBar.h"
#include "platform/report/ReportViewer.h"
#include "platform/report/frm_ReportViewer.h"
#include "platform/ui/ChildWindows.h"
#include "shell/Dispatcher.h"

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QToolButton>

namespace {

class Doors : public testsupport::ProgramTest {
protected:
    QWidget* choose(const QString& key) {
        main_->SmartMenu->item(key)->trigger();
        settle();
        return main_->OpenChildWindow(shell::Dispatcher::WindowForKey(key));
    }
    void close(QWidget* w) {
        messages().answerYes();
        ui::closeChildWindow(w);
        settle();
    }
    static QList<frm_ReportViewer*> viewers() {
        QList<frm_ReportViewer*> out;
        for (QWidget* w : QApplication::allWidgets())
            if (auto* v = qobject_cast<frm_ReportViewer*>(w); v && v->isVisible())
                out << v;
        return out;
    }
};

// Alt+T is the documents' own key ("Product &Title"): it never opens the lab's window behind the
// clerk's back, in any document of the Inventory menu.
TEST_F(Doors, AltTInAnInventoryDocumentOpensNoWindow) {
    int documents = 0;
    for (const QString& key : main_->SmartMenu->itemKeys(QStringLiteral("mnuInvSystem"))) {
        QAction* item = main_->SmartMenu->item(key);
        if (!item || item->isSeparator())
            continue;
        SCOPED_TRACE(key.toStdString());
        QWidget* w = choose(key);
        ASSERT_NE(w, nullptr);
        ++documents;
        QWidget* focus = QApplication::focusWidget();
        testsupport::keyClick(focus && w->isAncestorOf(focus) ? focus : w, Qt::Key_T,
                              Qt::AltModifier);
        settle();
        EXPECT_EQ(main_->OpenChildWindow(QStringLiteral("frm_PatientsTestDetail")), nullptr);
        close(w);
    }
    EXPECT_EQ(documents, 8);
    // The lab's window keeps a key of its own.
    testsupport::keyClick(main_, Qt::Key_T, Qt::AltModifier | Qt::ControlModifier);
    settle();
    EXPECT_NE(main_->OpenChildWindow(QStringLiteral("frm_PatientsTestDetail")), nullptr);
}

// A built window is reached: the stock vouchers open from the Inventory menu, with the rights of
// their items.
TEST_F(Doors, TheStockVouchersOpenFromTheInventoryMenuWithTheirRights) {
    const QStringList inventory = main_->SmartMenu->itemKeys(QStringLiteral("mnuInvSystem"));
    struct Voucher {
        const char* key;
        const char* window;
    };
    for (const Voucher& v : {Voucher{"mnuStockInVoucher", "frm_StockReceiveStyle1"},
                             Voucher{"mnuStockOutVoucher", "frm_StockIssueStyle1"}}) {
        SCOPED_TRACE(v.key);
        EXPECT_TRUE(inventory.contains(QLatin1String(v.key)));
        QWidget* w = choose(QLatin1String(v.key));
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->objectName(), QLatin1String(v.window));
        EXPECT_TRUE(qobject_cast<DataForm*>(w)->cmd_New->isEnabled());
        close(w);
    }

    // "ALLOWED" alone on the stock in voucher, nothing on the stock out voucher.
    testsupport::grantRights(conn(), {QStringLiteral("mnuStockInVoucher")}, QString());
    auto* in = qobject_cast<DataForm*>(choose(QStringLiteral("mnuStockInVoucher")));
    ASSERT_NE(in, nullptr);
    EXPECT_FALSE(in->cmd_New->isEnabled());
    close(in);
    messages().clear();
    EXPECT_EQ(choose(QStringLiteral("mnuStockOutVoucher")), nullptr);
    EXPECT_EQ(messages().texts(),
              QStringList{shell::Dispatcher::DoorRefusal(QStringLiteral("mnuStockOutVoucher"))});
}

// The windows with a Print button of their own: without PRINT it stays shut; with it the preview
// the button shows prints too.
TEST_F(Doors, ThePrintButtonsOfTheOpeningAndRateWindowsFollowThePrintRight) {
    conn().execute(
        QStringLiteral(
            "INSERT INTO StockBalances (SessionID, ProductID, OpeningBal, StockIn, StockOut, "
            "StockRate, StockAmount) SELECT ?, ProductID, 5, 0, 0, 2, 10 FROM gen_ProductsInfo"),
        {gCurrentSessionID});
    const QStringList windows{"frm_StockOpening", "frm_AccountsOpening", "frm_AccOpening",
                              "frm_ProductLastPurchase"};
    const auto printButton = [](QWidget* w) {
        auto* b = w->findChild<QPushButton*>(QStringLiteral("cmd_Print"));
        return b ? b : w->findChild<QPushButton*>(QStringLiteral("Cmd_Print"));
    };
    testsupport::grantRights(conn(), {}, QStringLiteral("ADD NEW, EDIT, DELETE"));
    for (const QString& name : windows) {
        SCOPED_TRACE(name.toStdString());
        QWidget* w = main_->ShowChildWindow(name);
        settle();
        ASSERT_NE(w, nullptr);
        QPushButton* print = printButton(w);
        ASSERT_NE(print, nullptr);
        EXPECT_FALSE(print->isEnabled());
        QTest::mouseClick(print, Qt::LeftButton);
        settle();
        EXPECT_TRUE(viewers().isEmpty());
        close(w);
    }
    EXPECT_TRUE(messages().texts().isEmpty())
        << messages().texts().join(QStringLiteral(" | ")).toStdString();

    testsupport::grantRights(conn(), {}, testsupport::kAllRights);
    QWidget* w = main_->ShowChildWindow(QStringLiteral("frm_StockOpening"));
    settle();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(printButton(w)->isEnabled());
    QTest::mouseClick(printButton(w), Qt::LeftButton);
    settle();
    ASSERT_EQ(viewers().size(), 1);
    EXPECT_TRUE(viewers().first()->CRViewer->cmd_Print->isEnabled());
    viewers().first()->close();
    close(w);
}

} // namespace
