#pragma once

#include <QDate>
#include <QWidget>

class QLabel;
class QPushButton;

namespace db {
class Connection;
}
namespace ui {
class DateBox;
}

// The two working-date windows share their controls: the date being closed or taken back, the
// date opened or returned to (never typed), Ok and Cancel.
class WorkingDateWindow : public QWidget {
    Q_OBJECT
public:
    ui::DateBox* DTPDateFrom = nullptr;
    ui::DateBox* DTPDateTo = nullptr;
    QLabel* lblDateFrom[2] = {nullptr, nullptr};
    QPushButton* CmdOk = nullptr;
    QPushButton* CmdCancel = nullptr;

    // True when the working date of DTPDateTo is open already.
    bool CurrentDateExist();

protected:
    WorkingDateWindow(const QString& caption, const QString& fromLabel, const QString& toLabel,
                      QWidget* parent);
    // Ok and Cancel, and the main window, while the statements run.
    void setBusy(bool busy);
    void showEvent(QShowEvent* event) override;
    virtual void Form_Load() = 0;

private:
    bool loaded_ = false;
};

// The daily closing: opens the working date of the day after gDailyDate in advance and closes
// every open inventory document, then loads the settings again.
class FrmDailyClosing : public WorkingDateWindow {
    Q_OBJECT
public:
    explicit FrmDailyClosing(QWidget* parent = nullptr);

    // True when a working date after DTPDateTo is open: closing would go back in time.
    bool GreaterDateExist();
    // The closing's statements, inside the caller's transaction, without checks or messages.
    void myNewWorkingDate(db::Connection& connection);
    void DoDailyClosing();

    void CmdOk_Click();

protected:
    void Form_Load() override;
};

// Takes back the working date that the last daily closing opened and makes the working date
// before it current again. Vouchers and documents are left as they are.
class FrmDailyClosingRevert : public WorkingDateWindow {
    Q_OBJECT
public:
    explicit FrmDailyClosingRevert(QWidget* parent = nullptr);

    // The revert's statements, inside the caller's transaction, without checks or messages.
    void myNewWorkingDateRevert(db::Connection& connection);
    void DoDailyClosing();

    void CmdOk_Click();

protected:
    void Form_Load() override;
    bool event(QEvent* event) override;

private:
    void Form_Activate();
    bool closing_ = false;
};
