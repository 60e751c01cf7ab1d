#pragma once

// The reconciliation of the hospital's figures: one hospital whose documents are entered
// through the program's own windows (typed into their editors, saved by their buttons), and
// tables that check every figure a report, sheet or posting prints against the figure worked
// out by hand from the documents entered.
//
// How it is built, so that each subsystem adds its own part in files of its own:
// - A fixture day is a function that enters documents through the windows, registered with
//   RECONCILIATION_DAY(order, Name) in any file of this folder. Every case builds the whole
//   hospital: the masters below, then every day in the order of their numbers (ties by name).
//   A day keeps the keys of what it entered in `Hospital::keys` under names of its own, and
//   says in a comment what it enters, so that the figures can be worked out from it by hand.
// - A table of figures is a case (TEST_F(Hospital, ...)) that reads printed reports
//   (`printed`, `Printed::figure`) and the ledger, and hands its rows to `expectFigures`: each
//   row names the report and the figure, what the report printed and what the documents give,
//   worked out by hand in the row's comment. A failure names the report and the figure.
// - Each document a day enters changes other reports' figures too: a day added is checked
//   against every table, and a table's expected figures follow every day. Days and tables
//   keep to their own patients, rooms and doctors where they can, so that they stay apart.
#include "WindowTest.h"
#include "WorkingDay.h"

#include "frame/ReportRegistry.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>

namespace reconciliation {

class Hospital;
using Day = void (*)(Hospital&);
// Registers a fixture day; the value is only there to run the registration at start-up.
int addDay(int order, const char* name, Day enter);

#define RECONCILIATION_DAY(order, name)                                                            \
    static void name(reconciliation::Hospital& hospital);                                          \
    [[maybe_unused]] static const int name##Registered =                                           \
        reconciliation::addDay(order, #name, &name);                                               \
    static void name(reconciliation::Hospital& hospital)

// One printed figure and the figure the documents give, as the report prints it ("1,500.00").
struct Figure {
    QString report;
    QString figure;
    QString printed;
    QString expected;
};

// A report as printed: its lines, each line's items left to right.
class Printed {
public:
    Printed() = default;
    explicit Printed(QString text) : text_(std::move(text)) {}
    const QString& text() const { return text_; }
    // The `item`th item (from 0; negative: from the end, -1 the last) of the first line that
    // holds every text of `line`; "(no such line)" when no line holds them all.
    QString figure(const QStringList& line, int item) const;
    // Whether any line holds every text of `line`.
    bool has(const QStringList& line) const;

private:
    QString text_;
};

class Hospital : public testsupport::WindowTest {
public:
    // The masters every day may use.
    static constexpr qint64 kDebitAccount = 120501;  // "Patients Bills Receivable"
    static constexpr qint64 kDoctorAccount = 210101; // "Dr. Haris Qureshi"
    static constexpr qint64 kCashAccount = 110001;   // delivered: "Cash In Hand"
    static constexpr qint64 kCashParty = 120001;     // delivered: "NET CASH SALE"
    static constexpr qint64 kCounterIncome = 410001; // delivered: "Counter Receipts Income"
    static constexpr qint64 kPlainReceiptType = 3;   // delivered: "ECG / Treatment"
    static constexpr qint64 kAdvanceReceiptType = 9; // "Advance", added here
    qint64 doctor = 0;                               // "Dr. Haris Qureshi", with his account
    QDate today;
    qint64 firstSession = 0;  // current while the first days are entered
    qint64 secondSession = 0; // started by `startSecondSession`

    // What the days entered, by the names they give it.
    QHash<QString, qint64> keys;

    db::Connection& db() { return conn(); }
    ui::ScriptedMessages& shown() { return messages(); }
    template <typename Window> Window* open() {
        auto* w = openWindow<Window>();
        w->activateWindow();
        return w;
    }
    // A master row a day needs (a patient, a room, an account): its key.
    qint64 addPatient(qint64 id, const QString& name);
    qint64 addRoom(const QString& title, double rate);
    void addAccount(qint64 number, const QString& title, const QString& type);

    // The next session begins today, as the session start leaves it: the first one no longer
    // current, the working date opened in the new one.
    void startSecondSession();

    // The report window of that registered name opened as its menu item opens it; `choose` sets
    // its filters and style, then Show; the report as shown. The window is closed after.
    Printed printed(const QString& window, const std::function<void(frame::ReportWindow*)>& choose);

    // Each row's printed figure against its expected one, named by report and figure.
    static void expectFigures(const QList<Figure>& rows);

protected:
    void SetUp() override;
    void TearDown() override;
};

} // namespace reconciliation
