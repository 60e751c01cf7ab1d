#pragma once

#include "platform/ui/MessageBox.h"

#include <QList>
#include <QSize>
#include <QString>
#include <QWidget>

#include <functional>

class QFormLayout;
class QLabel;
class QLayout;
class QPushButton;
class QStatusBar;

namespace db {
class Connection;
}
namespace frame {
enum class Lookup;
}
namespace ui {
class DataCombo;
}

// The maintenance dialogs that rewrite other records in one run (the date utilities, the
// transfers, the party and product shifting): a heading, the dialog's own inputs, a run button
// and Close, and a status line. On every activation the gates are counted again (the first that
// fails says so and the window closes) and the inputs go back to their defaults. A run checks the
// inputs in order (the first refusal says so, takes the focus to its control and ends the run),
// asks its question, disables both buttons and the main window, runs the dialog's statements in
// one transaction and commits before it says anything: the result (or that nothing matched) is
// told once the rows are written, so no lock waits on a message. A database error rolls the run
// back, is reported, and leaves the window open with its inputs. A derived dialog supplies its
// gates, checks, question, statements and messages.
class UtilityDialog : public QWidget {
    Q_OBJECT
public:
    // What the dialog needs to open: a table that holds a row (its standard message when none is
    // given), or a condition that must hold.
    struct Gate {
        Gate(const char* table);    // NOLINT: a table name stands for its standard message
        Gate(const QString& table); // NOLINT
        Gate(const QString& table, const QString& message) : table(table), message(message) {}
        static Gate when(std::function<bool()> holds, const QString& message);
        QString table;
        QString message;
        std::function<bool()> holds;
    };
    // One check of a run's inputs: when `refuses` holds, its message with its icon, the focus on
    // `focus` (when it can take it).
    struct Check {
        std::function<bool()> refuses;
        QString message;
        ui::MessageIcon icon = ui::MessageIcon::Critical;
        QWidget* focus = nullptr;
    };
    struct Design {
        const char* windowName = "";
        QString caption;
        QString heading;
        QString background = QStringLiteral("formGraphicsSmall");
        // The menu item whose right to edit the run button follows; none (a dialog no menu item
        // opens): the run button always works.
        QString menuKey;
        QString status;
        QString runCaption;
        QList<Gate> prerequisites;
        // What a database error says was under way.
        QString action;
        // Said in place of the result when the statements matched no row; the run is rolled back
        // and the window stays open. Empty: the result is said whatever matched.
        QString noMatch =
            QStringLiteral("No transaction matches the given criteria; nothing was changed.");
        bool closesAfterRun = true;
        // The question's default answer is No.
        bool questionDefaultsNo = false;
        QSize size;
    };

    // A run, as the run button starts it.
    void Transfer();

    QLabel* lbl_Caption = nullptr;
    QPushButton* cmd_Transfer = nullptr;
    QPushButton* cmd_Close = nullptr;
    QStatusBar* StatusBar1 = nullptr;

protected:
    UtilityDialog(Design design, QWidget* parent);

    // The rows of the dialog's own inputs, between the heading and the buttons, in tab order: a
    // caption (a label named `labelName`) naming its field, the caption before a row of controls,
    // or a control of its own.
    void addRow(const QString& caption, QWidget* field, const char* labelName);
    void addRow(const QString& caption, QLayout* fields, const char* labelName);
    void addRow(QWidget* control);
    // The "Session :" row: the session list dbc_Session, filled from the catalogue's `sessions`.
    ui::DataCombo* addSessionRow(frame::Lookup sessions);
    void insertRow(int row, QWidget* control);
    // The inputs in the order Tab (and Enter, where a dialog's keys move on) takes them, then the
    // run button and Close.
    void setInputOrder(const QList<QWidget*>& inputs);
    // Where the focus goes at the end of every activation.
    void setActivationFocus(QWidget* control) { activationFocus_ = control; }

    // The inputs' defaults, set again at every activation once the gates pass.
    virtual void defaults() {}
    virtual QList<Check> checks() = 0;
    virtual QString question() const = 0;
    // The statements, inside the run's transaction; the number of rows they matched. A refusal
    // found only there (db::SaveRefused) is told as it stands and rolls the run back.
    virtual qint64 apply(db::Connection& connection) = 0;
    virtual QString result() const = 0;
    virtual QString resultTitle() const { return {}; }
    // After a run that said its result and left the window open.
    virtual void afterRun() {}

private:
    void activated();
    bool gatesPass();
    void setBusy(bool busy);
    void closeLater();

    Design design_;
    QFormLayout* rows_ = nullptr;
    QWidget* activationFocus_ = nullptr;
    bool closing_ = false;
    bool mayRun_ = false;
};
