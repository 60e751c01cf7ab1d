#pragma once

#include <QWidget>

class QComboBox;
class QLabel;
class QPushButton;

namespace db {
class Connection;
}
namespace ui {
class DateBox;
}

// The start-up session window: while no accounting session exists the program cannot be used,
// so this window of its own (no border, no title bar) keeps the main window disabled until the
// first session is started; Cancel ends the program.
class FrmSessionClosing : public QWidget {
    Q_OBJECT
public:
    explicit FrmSessionClosing(QWidget* parent = nullptr);

    QLabel* lbl_Caption = nullptr;
    // The title of the new session, typed; its list holds the existing sessions' titles.
    QComboBox* dbc_Session = nullptr;
    ui::DateBox* dtp_DateFrom = nullptr;
    ui::DateBox* dtp_DateTo = nullptr;
    ui::DateBox* dtp_StartDate = nullptr;
    QPushButton* CmdOk = nullptr;
    QPushButton* CmdCancel = nullptr;

    // A session that starts on the new session's last date exists.
    bool CurrentSessionExist();
    // A session that starts after the new session's last date exists.
    bool GreaterSessionDateExist();
    // The statements of the start, inside the caller's transaction.
    void myNewWorkingSession(db::Connection& connection);

    void CmdOk_Click();
    void CmdCancel_Click();

protected:
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;

private:
    void Form_Load();
    bool loaded_ = false;
};
