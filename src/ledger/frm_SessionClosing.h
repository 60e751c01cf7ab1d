#pragma once

#include "frame/MasterDataForm.h"

class QCheckBox;
class QLabel;
class QLineEdit;

namespace ui {
class DateBox;
}

// The accounting sessions: one session shown at a time above the list of all sessions. Saving a
// new session starts it: the session that was current is closed and its balances and stock are
// carried forward, and the window closes. Editing changes only a session's title and dates.
class frm_SessionClosing : public MasterDataForm {
    Q_OBJECT
public:
    explicit frm_SessionClosing(QWidget* parent = nullptr);

    QLabel* lbl_Caption = nullptr;
    QLineEdit* txt_SessionTitle = nullptr;
    ui::DateBox* dtp_DateFrom = nullptr;
    ui::DateBox* dtp_DateTo = nullptr;
    QCheckBox* Chk_CurrentSession = nullptr;
    ui::FlexGrid* Grid = nullptr;

protected:
    QString baseStatement() const override;
    QVariantList gridLayout() const override;
    void addListRow(const db::RecordSet& row) override;
    void showFields(const db::RecordSet& record) override;
    void clearFields() override;
    void enableFields(bool enabled) override;
    QWidget* firstField() const override;
    bool validate() override;
    QList<UniqueField> uniqueFields() const override;
    qint64 insertRecord(db::Connection& c) override;
    void updateRecord(db::Connection& c, qint64 key) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    static Options sessionOptions();
    void cmd_New_Click();
    void saveNewSession();
    bool started_ = false;
};
