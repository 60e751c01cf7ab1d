/*
 * Opens product classification windows over a test database and drives them as a user would, while
 * its insert helpers write the rows behind them straight into the tables. SetUp has to run first,
 * because opening a window by name looks it up in the registry that SetUp fills. A test then
 * usually inserts its rows, opens a window so that it loads them, works it through clicks and
 * typing, and compares the list, the status bar and the stored rows. Rows are inserted through
 * owner() and read back through conn().
 */
#pragma once

#include "WindowTest.h"
#include "WorkingDay.h"

#include "frame/MasterDataForm.h"
#include "frame/WindowRegistry.h"
#include "inventory_master/Registration.h"
#include "platform/db/Connection.h"
#include "platform/ui/FlexGrid.h"

#include <QApplication>
#include <QCoreApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>

#include <functional>

namespace classtest {

// The product classification windows over a fresh delivered database (its business unit, its
// three unit categories and its main store), the administrator logged in with every right.
class ClassTest : public testsupport::WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        // A fatal assertion inside the base SetUp returns only from that function, so the failure
        // has to be asked for here before the connection is used.
        if (HasFatalFailure())
            return;
        testsupport::grantRights(conn(), {}, testsupport::kAllRights);
        inventory_master::registerWindows();
    }

    // The window registered under `name`, shown and active as the menu leaves it.
    MasterDataForm* open(const char* name) {
        // The registry hands back a plain QWidget; the cast gives null for a name that leads to
        // some other kind of window. A fatal assertion cannot stand in a function that returns a
        // value, so callers test the result for null.
        QWidget* w = frame::CreateRegisteredWindow(QString::fromLatin1(name));
        auto* f = qobject_cast<MasterDataForm*>(w);
        EXPECT_NE(f, nullptr) << name;
        if (!f) {
            delete w;
            return nullptr;
        }
        opened.push_back(f);
        f->show();
        QApplication::setActiveWindow(f);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(f));
        // Runs the events that showing and activating have queued, so that tests read a settled
        // focus.
        QCoreApplication::processEvents();
        return f;
    }
    template <typename Window> Window* open() {
        auto* f = openWindow<Window>();
        QApplication::setActiveWindow(f);
        QCoreApplication::processEvents();
        return f;
    }

    static QString status(const DataForm& f) { return f.stb_Message->currentMessage(); }
    static void click(QPushButton* b) { QTest::mouseClick(b, Qt::LeftButton); }
    static QLineEdit* box(const QWidget* f, const char* name) {
        return testsupport::field<QLineEdit>(f, name);
    }
    static void type(const QWidget* f, const char* name, const QString& text) {
        testsupport::typeInto(box(f, name), text);
    }
    // The list's titles (column 1), in their order.
    static QStringList listed(const MasterDataForm& f) {
        // Row 0 is the heading row, so a list without records has rows() == 1 and gives no titles.
        QStringList titles;
        for (int r = 1; r < f.Grid->rows(); ++r)
            titles << f.Grid->textMatrix(r, 1);
        return titles;
    }
    // The list made as tall as `rows` of its rows, then filled again (New, then a confirmed
    // Cancel).
    void showRows(MasterDataForm* f, int rows) {
        ui::FlexGrid* g = f->Grid;
        // Without a data row there is no height to measure, and the header's default section size
        // stands in.
        const int rowHeight =
            g->rowCount() > 0 ? g->rowHeight(0) : g->verticalHeader()->defaultSectionSize();
        // Height less viewport height is what the frame and headings take. A list 200 high with a
        // viewport of 170 keeps 30, so 6 rows of 24 make it 174.
        g->setFixedHeight(g->height() - g->viewport()->height() + rows * rowHeight);
        QCoreApplication::processEvents();
        click(f->cmd_New);
        // The yes is laid ready before the click, since the question comes up while the click is
        // being handled. During an entry cmd_Close is the Cancel button.
        messages().answerYes();
        click(f->cmd_Close);
        QCoreApplication::processEvents();
    }

    QVariant value(const QString& sql, const QVariantList& params = {}) {
        return conn().scalar(sql, params);
    }
    int count(const QString& table) {
        // A table name cannot be bound as a parameter, so it is joined into the statement.
        return value(QStringLiteral("SELECT COUNT(*) FROM ") + table).toInt();
    }
    qint64 insert(const QString& sql, const QVariantList& params, const char* key) {
        return owner().insertReturningId(sql, params, QLatin1String(key));
    }
    // A row with the table's next code, where the table has codes.
    int nextCode(const char* table, const char* column) {
        // An empty table gives 0 + 1 = 1; codes 1, 2 and 5 give 6, so gaps are not filled.
        return value(QStringLiteral("SELECT COALESCE(MAX(%1), 0) + 1 FROM %2")
                         .arg(QLatin1String(column), QLatin1String(table)))
            .toInt();
    }
    qint64 group(const QString& title, int discontinue = 0) {
        return insert(QStringLiteral("INSERT INTO gen_GroupInfo (GroupCode, GroupTitle, Remarks, "
                                     "Discontinue) VALUES (?, ?, '', ?)"),
                      {nextCode("gen_GroupInfo", "GroupCode"), title, discontinue}, "GroupID");
    }
    // The code runs on over the whole table, not within the group.
    qint64 category(const QString& title, qint64 groupId) {
        return insert(QStringLiteral("INSERT INTO gen_CategoryInfo (CategoryCode, CategoryTitle, "
                                     "Remarks, Discontinue, GroupID) "
                                     "VALUES (?, ?, '', 0, ?)"),
                      {nextCode("gen_CategoryInfo", "CategoryCode"), title, groupId}, "CategoryID");
    }
    qint64 company(const QString& title) {
        return insert(QStringLiteral("INSERT INTO gen_CompanyInfo (CompanyCode, CompanyTitle, "
                                     "Remarks, Discontinue) VALUES (?, ?, '', 0)"),
                      {nextCode("gen_CompanyInfo", "CompanyCode"), title}, "CompanyID");
    }
    qint64 unitCategory(const QString& title, int discontinue = 0) {
        return insert(QStringLiteral("INSERT INTO gen_UnitCategoriesInfo (UnitCategory, Remarks, "
                                     "Discontinue) VALUES (?, '', ?)"),
                      {title, discontinue}, "UnitCategoryId");
    }
    qint64 unit(const QString& title, qint64 categoryId) {
        return insert(
            QStringLiteral(
                "INSERT INTO gen_Units (UnitTitle, UnitCategoryId, Scale, Discontinue, Remarks) "
                "VALUES (?, ?, 1, 0, '')"),
            {title, categoryId}, "UnitId");
    }
    qint64 businessUnit(const QString& title, int discontinue = 0) {
        return insert(
            QStringLiteral(
                "INSERT INTO gen_BusinessUnitsInfo (BusinessUnitTitle, Discontinue) VALUES (?, ?)"),
            {title, discontinue}, "BusinessUnitID");
    }
    qint64 store(const QString& title, qint64 unitId) {
        return insert(QStringLiteral("INSERT INTO gen_StoreInfo (StoreName, BusinessUnitID, "
                                     "Discontinue, Remarks) VALUES (?, ?, 0, '')"),
                      {title, unitId}, "StoreID");
    }
    // A product that names `key` in `column`.
    void product(const char* column, qint64 key) {
        // Sets just the one reference under test, which is enough to put that record in use. The
        // column name goes into the text and the key is bound.
        owner().execute(
            QStringLiteral(
                "INSERT INTO gen_ProductsInfo (ProductCode, ProductTitle, %1) VALUES (?, ?, ?)")
                .arg(QLatin1String(column)),
            {nextCode("gen_ProductsInfo", "ProductCode"),
             QStringLiteral("Product of %1 %2").arg(QLatin1String(column)).arg(key), key});
    }
};

} // namespace classtest
