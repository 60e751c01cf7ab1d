#pragma once

#include "ClassFixture.h"

#include "platform/ui/DataCombo.h"

namespace producttest {

// The products and their shifting over one working day (session 1, current) and an earlier
// session: two groups with a category each, one unit, two brand companies.
class ProductTest : public classtest::ClassTest {
protected:
    void SetUp() override {
        ClassTest::SetUp();
        if (HasFatalFailure())
            return;
        earlier_ = testsupport::addSession(conn(), QStringLiteral("Session 0"), QDate(2025, 1, 1),
                                           QDate(2025, 12, 31), false);
        session_ = testsupport::openWorkingDay(conn(), {.date = QDate(2026, 3, 2)}).session;
        tablets_ = group(QStringLiteral("Tablets"));
        syrups_ = group(QStringLiteral("Syrups"));
        analgesics_ = category(QStringLiteral("Analgesics"), tablets_);
        cough_ = category(QStringLiteral("Cough"), syrups_);
        strip_ = unit(QStringLiteral("Strip"), 1);
        alpha_ = company(QStringLiteral("Alpha Pharma"));
        beta_ = company(QStringLiteral("Beta Labs"));
    }

    // A product of `companyId` with the first group, category and unit, as another window stores
    // it.
    qint64 addProduct(const QString& title, qint64 companyId, int code = 0, int discontinue = 0) {
        return insert(
            QStringLiteral(
                "INSERT INTO gen_ProductsInfo (ProductCode, ProductTitle, UnitPrice, SalePrice, "
                "ReOrder, CompanyID, GroupID, CategoryID, UnitID, Discontinue, Remarks) "
                "VALUES (?, ?, 10, 12, 5, ?, ?, ?, ?, ?, '')"),
            {code > 0 ? code : nextCode("gen_ProductsInfo", "ProductCode"), title, companyId,
             tablets_, analgesics_, strip_, discontinue},
            "ProductID");
    }
    static void choose(ui::DataCombo* combo, const QString& title) {
        const int i = combo->findText(title);
        ASSERT_GE(i, 0) << title.toStdString();
        combo->setCurrentIndex(i);
    }

    qint64 earlier_ = 0;
    qint64 session_ = 0;
    qint64 tablets_ = 0, syrups_ = 0, analgesics_ = 0, cough_ = 0, strip_ = 0, alpha_ = 0,
           beta_ = 0;
};

} // namespace producttest
