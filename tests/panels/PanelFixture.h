/*
 * Builds, before each test, a database in which a panel bill can be made, and gives the tests the
 * means to store bills, work a bill window and read the result back. SetUp clears the sessions,
 * opens the working day, inserts the master rows under the fixed ids below, sets the program's
 * global settings and ends by granting the rights. Most rows go in through owner(), while the
 * session helpers, the rights and the read-backs use conn(). A test then either stores a bill
 * straight into the table with addBill, or opens a window and drives it by mouse and keyboard, as
 * startBill and search do.
 */
#pragma once

// The database and helpers the panel bill tests share: the current session with its working
// day, a doctor, two shifts, two panel companies with their receivable accounts, the banks'
// heading with two bank accounts, the tax, bad debts and panel income accounts, a room, a
// package, two registered patients, and the user holding every right on both panel windows.
#include "Keyboard.h"
#include "WindowTest.h"
#include "WorkingDay.h"

#include "frame/Settings.h"
#include "ledger/LedgerCheck.h"
#include "panels/PanelBillForm.h"
#include "platform/db/RecordSet.h"
#include "platform/searchlist/SearchListDialog.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/Modal.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>

namespace {

// Ids are fixed so that a test can name a row without looking it up. Session 1 is 2025, beside the
// current session 2, so that addBill can also store a bill outside the current session.
constexpr qint64 kOldSession = 1;
constexpr qint64 kSession = 2;
constexpr qint64 kDoctor = 7;
constexpr qint64 kOtherDoctor = 8;
constexpr qint64 kPatient = 10;
constexpr qint64 kOtherPatient = 11;
constexpr qint64 kCompany = 5;      // "Acme Textiles", receivable 120101
constexpr qint64 kOtherCompany = 6; // "Zenith Mills", without a receivable account
constexpr qint64 kReceivable = 120101;
constexpr qint64 kBanks = 130000;
constexpr qint64 kBank = 130001;      // "HBL Main"
constexpr qint64 kOtherBank = 130002; // "MCB Mall Road"
constexpr qint64 kTaxAccount = 140001;
constexpr qint64 kIncome = 420001;
constexpr qint64 kBadDebts = 520001;
constexpr qint64 kRoom = 3;
constexpr qint64 kPackage = 4;
constexpr qint64 kLetter = 10; // delivered: "Letter Received"

// The helpers are protected because TEST_F turns each test into a subclass, which reaches them
// directly.
class PanelFixture : public testsupport::WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        // A fatal failure in the base SetUp returns from that function alone, so without this test
        // the inserts below would still run on a half-made setup.
        if (HasFatalFailure())
            return;
        // Emptied first, so that no session row already there can clash with ids 1 and 2 or
        // overlap the dates used here.
        owner().execute(QStringLiteral("DELETE FROM SessionInfo"));
        testsupport::addSession(conn(), QStringLiteral("2025"), QDate(2025, 1, 1),
                                QDate(2025, 12, 31), false, kOldSession);
        // 2 March 2026 is the date the tests reckon from: the reports' default To is this day and
        // their default From is 30 days before it, 31 January.
        day =
            testsupport::openWorkingDay(conn(), {.date = QDate(2026, 3, 2), .sessionId = kSession});
        // One statement serves both doctors; its three markers take the id, the code and the
        // title, in that order.
        const QString party =
            QStringLiteral("INSERT INTO gen_PartiesInfo (PartyID, PartyCode, PartyTitle, "
                           "Discontinue, ShowIn) VALUES (?, ?, ?, 0, 0)");
        owner().execute(party, {kDoctor, 120007, QStringLiteral("Dr. Amna Riaz")});
        owner().execute(party, {kOtherDoctor, 120008, QStringLiteral("Dr. Bilal Shah")});
        owner().execute(QStringLiteral("INSERT INTO gen_ShiftInfo (ShiftID, ShiftTitle, "
                                       "Discontinue) VALUES (1, 'Morning', 0)"));
        owner().execute(QStringLiteral("INSERT INTO gen_ShiftInfo (ShiftID, ShiftTitle, "
                                       "Discontinue) VALUES (2, 'Evening', 0)"));
        const QString account =
            QStringLiteral("INSERT INTO Accounts (AccountNo, AccountTitle, AccountType, "
                           "AccountNature, ParentAccount, AccountLevel) "
                           "VALUES (?, ?, ?, ?, ?, ?)");
        owner().execute(account, {kReceivable, QStringLiteral("Acme Textiles Receivable"),
                                  QStringLiteral("ASSESTS"), QStringLiteral("Detail"), 120000, 3});
        // The heading is a General account at level 2. The two banks after it are Detail accounts
        // at level 3 that name it as their parent, which ties them to the value given to
        // gBanksAccount below.
        owner().execute(account, {kBanks, QStringLiteral("Banks"), QStringLiteral("ASSESTS"),
                                  QStringLiteral("General"), 100000, 2});
        owner().execute(account, {kBank, QStringLiteral("HBL Main"), QStringLiteral("ASSESTS"),
                                  QStringLiteral("Detail"), kBanks, 3});
        owner().execute(account, {kOtherBank, QStringLiteral("MCB Mall Road"),
                                  QStringLiteral("ASSESTS"), QStringLiteral("Detail"), kBanks, 3});
        owner().execute(account, {kTaxAccount, QStringLiteral("W.H Tax Deducted"),
                                  QStringLiteral("ASSESTS"), QStringLiteral("Detail"), 100000, 2});
        owner().execute(account, {kIncome, QStringLiteral("Panel Income"),
                                  QStringLiteral("REVENUES"), QStringLiteral("Detail"), 400000, 2});
        owner().execute(account, {kBadDebts, QStringLiteral("Bad Debts"),
                                  QStringLiteral("EXPENSES"), QStringLiteral("Detail"), 500000, 2});
        // GID and GID2 are two separate groupings. Acme gets 3 and 1, Zenith 2 and 2, so a filter
        // on one column can be told from a filter on the other.
        const QString company =
            QStringLiteral("INSERT INTO PanelCompany (PanelCompanyID, PanelCompanyCode, "
                           "PanelCompanyName, Discontinue, GID, "
                           "PcAccountNo, GID2) VALUES (?, ?, ?, 0, ?, ?, ?)");
        owner().execute(company, {kCompany, 5, QStringLiteral("Acme Textiles"), 3, kReceivable, 1});
        // The empty QVariant fills PcAccountNo, which leaves this company without a receivable
        // account while the first one has 120101.
        owner().execute(company,
                        {kOtherCompany, 6, QStringLiteral("Zenith Mills"), 2, QVariant(), 2});
        owner().execute(
            QStringLiteral(
                "INSERT INTO gen_RoomInfo (RoomID, RoomTitle, DefaultRate, Discontinue, GID) "
                "VALUES (?, 'Room 12', 1500, 0, 4)"),
            {kRoom});
        owner().execute(
            QStringLiteral(
                "INSERT INTO Packages (PackageID, PackageCode, PackageName, Discontinue) "
                "VALUES (?, 1, 'C-Section', 0)"),
            {kPackage});
        // The last column, Type, is fixed at 0; the seven markers follow the column order, with
        // Age given as text and Gender as a number.
        const QString patient =
            QStringLiteral("INSERT INTO gen_PatientsInfo (PatientID, PatientName, Age, Gender, "
                           "NICNo, PhoneNo, Address, Type) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, 0)");
        owner().execute(patient, {kPatient, QStringLiteral("Ayesha Khan"), QStringLiteral("27"), 1,
                                  QStringLiteral("35202-1"), QStringLiteral("0300-1234567"),
                                  QStringLiteral("Street 4")});
        owner().execute(patient, {kOtherPatient, QStringLiteral("Babar Ali"), QStringLiteral("45"),
                                  0, QStringLiteral("35202-2"), QStringLiteral("0301"),
                                  QStringLiteral("Mall Road")});
        // These settings are global and outlive a test, so they are set afresh here; a value
        // changed by one test would otherwise carry over into the next.
        gBanksAccount = kBanks;
        gModifyBackDateVouchers = false;
        gAutoPrint = false;
        gMyBusinessUnitID = 1;
        gCompanyName = QStringLiteral("City Hospital");
        gLetterHeadFooter = QStringLiteral("Main Road, Kavrel");
        grant(testsupport::kAllRights);
    }

    // A panel window opened and activated, as the menu opens it.
    template <typename Window> Window* open() {
        auto* f = openWindow<Window>();
        // Qt gives keyboard focus to a widget only in the active window, and the typing helpers
        // below rely on setFocus taking effect.
        f->activateWindow();
        return f;
    }

    // The user logged in with these rights words on both panel windows' menu items.
    void grant(const QString& words) {
        testsupport::grantRights(
            conn(),
            {QStringLiteral("mnuHospitalPanelOPD"), QStringLiteral("mnuHospitalPanelIndoor")},
            words);
    }

    // A bill stored by another window: its type, number and session, the rest as given.
    qint64 addBill(int opd, qint64 number, qint64 session = kSession,
                   const QDate& date = QDate(2026, 3, 2), const QString& more = {},
                   const QVariantList& moreValues = {}) {
        // The column list and the marks must stay in step: eleven columns against eight markers
        // and three fixed values, the shift 1 and two texts. The date is bound twice, as PanelDate
        // and as DischargeDate.
        QString columns = QStringLiteral(
            "OPD, PanelVNo, SessionID, PanelDate, DischargeDate, ShiftID, PatientID, "
            "PartyID, PanelCompanyID, EmpName, Remarks");
        QString marks = QStringLiteral("?, ?, ?, ?, ?, 1, ?, ?, ?, 'Employee', 'stored'");
        // `more` names extra columns, separated by commas, and `moreValues` must hold one value
        // for each. Three columns with three values add ", ?, ?, ?" to the marks. The names become
        // part of the SQL text, while the values are bound.
        if (!more.isEmpty()) {
            columns += QStringLiteral(", ") + more;
            marks += QString(QStringLiteral(", ?")).repeated(int(moreValues.size()));
        }
        QVariantList values{opd, number, session, date, date, kPatient, kDoctor, kCompany};
        values += moreValues;
        // The two-argument arg fills both places in one pass, so nothing inside the column list is
        // taken for a place marker.
        return owner().insertReturningId(
            QStringLiteral("INSERT INTO data_Panelinfo (%1) VALUES (%2)").arg(columns, marks),
            values, QStringLiteral("PanelID"));
    }
    db::RecordSet bill(qint64 id) {
        // An id without a bill gives a record set that is already at its end, so a test that reads
        // fields needs a stored bill.
        return conn().query(QStringLiteral("SELECT * FROM data_Panelinfo WHERE PanelID = ?"), {id});
    }
    qint64 count(const QString& sql, const QVariantList& params = {}) {
        // toLongLong turns an empty or unreadable value into 0, so a misspelt column alias or a
        // text result can look like a count of none.
        return conn().scalar(sql, params, 0).toLongLong();
    }
    // Compares with an empty list instead of testing for emptiness, so that a failure prints the
    // entries the check returned. The expectation isn't fatal and the test goes on.
    void expectLedgerSound() { EXPECT_EQ(ledger::CheckLedger(conn()), QStringList{}); }

    static void click(QPushButton* b) { QTest::mouseClick(b, Qt::LeftButton); }
    // currentMessage gives the temporary message, which is empty once it has been cleared or has
    // timed out, so read it straight after the action that shows it.
    static QString status(const DataForm* f) { return f->stb_Message->currentMessage(); }
    // The MR number typed key by key.
    static void typePatient(panels::PanelBillForm* f, const QString& id) {
        // Real key events are sent because setText would bypass the box's key handling. The old
        // number is selected and deleted first, or the new digits would join it. No Enter or Tab
        // follows, so the focus stays in the box.
        f->txt_PatientID->setFocus();
        f->txt_PatientID->selectAll();
        testsupport::keyClick(f->txt_PatientID, Qt::Key_Backspace);
        testsupport::keyClicks(f->txt_PatientID, id);
    }
    // Text typed into a box that has the focus, as the user types it, over what it held.
    static void typeOver(QLineEdit* box, const QString& text) {
        box->setFocus();
        box->selectAll();
        testsupport::keyClick(box, Qt::Key_Backspace);
        testsupport::keyClicks(box, text);
    }
    // A new bill of the working day with the patient and the doctor, everything else as New
    // leaves it.
    static void startBill(panels::PanelBillForm* f, qint64 patient = kPatient) {
        // New comes first because it resets the form; values entered before it would not be sure
        // to last. The doctor is chosen by id, so "7" selects Dr. Amna Riaz.
        click(f->cmd_New);
        f->dtp_Date->setDate(gDailyDate);
        typePatient(f, QString::number(patient));
        f->dbc_Accountof->setBoundText(QString::number(kDoctor));
    }
    // The search list F1 opens in `combo`, answered by `answer` (the list shown).
    static void search(QWidget* combo,
                       const std::function<int(searchlist::SearchListDialog&)>& answer,
                       Qt::Key key = Qt::Key_F1) {
        // The handler must be in place before the key is sent, as the dialog opens while keyClick
        // is still running. It ends with this function, so it can't answer a later dialog. The
        // cast is to a reference, so a dialog of another type throws std::bad_cast and is not
        // mistaken for the search list.
        ui::ScopedModalHandler handler(
            [&](QDialog& d) { return answer(dynamic_cast<searchlist::SearchListDialog&>(d)); });
        combo->setFocus();
        testsupport::keyClick(combo, key);
    }

    testsupport::WorkingDay day;
};

} // namespace
