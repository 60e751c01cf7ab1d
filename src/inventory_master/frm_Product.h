#pragma once

#include "frame/MasterDataForm.h"
#include "search/SearchWindow.h"

class QLineEdit;
class QPlainTextEdit;

namespace ui {
class DataCombo;
class MemoBox;
} // namespace ui

// The products: each with its brand company, group, category and unit. The brand company combo
// is also what is browsed: the window moves through the products in use of one brand company at
// a time. A new product gets its opening stock row in the current session; a product with an
// opening stock in any session, or standing on a document line, is not deleted.
class frm_Product : public MasterDataForm {
    Q_OBJECT
public:
    explicit frm_Product(QWidget* parent = nullptr);

    ui::DataCombo* dbc_Company = nullptr;
    ui::DataCombo* dbc_Group = nullptr;
    ui::DataCombo* dbc_Category = nullptr;
    ui::DataCombo* dbc_Unit = nullptr;
    QLineEdit* txt_Code = nullptr;
    ui::MemoBox* txt_Title = nullptr;
    QPlainTextEdit* txt_Remarks = nullptr;

protected:
    db::Statement baseStatement() const override;
    db::Statement listStatement() const override;
    void enableFields(bool enabled) override;
    QList<frame::Check> saveChecks() override;
    void lockBeforeRecord(db::Connection& c, qint64 key) override;
    void updateRecord(db::Connection& c, qint64 key) override;
    void afterWrite(db::Connection& c, qint64 key, bool adding) override;
    frame::DeleteGuardResult deleteGuard(db::Connection& c, qint64 key) override;
    void deleteRecord(db::Connection& c, qint64 key) override;
    void openSearch() override;
    std::optional<qint64> takeSearchAnswer() override;
    // A product the browsed brand company does not list (a discontinued one) shows as none.

private:
    // `select` narrowed to the products in use of the brand company chosen (every brand company
    // while none is).
    db::Statement ofCompany(const QString& select) const;

    search::SearchCaller search_;
};
