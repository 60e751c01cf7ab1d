// The hospital charges report: three discharge bills read through each style and amount kind,
// the filters inside and outside the bill sub-select, the period, the criteria text, the code
// box and the printed bill detail.

#include "Keyboard.h"
#include "PdfText.h"
#include "ReportDriving.h"
#include "TestDatabase.h"
#include "WorkingDay.h"

#include "bill_grid/frm_rpt_ChargesReport.h"
#include "frame/LookupCatalogue.h"
#include "frame/Settings.h"
#include "platform/report/ReportObject.h"
#include "platform/report/ReportViewer.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/DateBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace charges_report_test {

using bill_grid::ChargesStyle;

// The delivered charge types the bills use.
constexpr qint64 kSurgeonFee = 2;
// The services summaries and Bill Detail are expected in the order of these ids: Surgeon Fee (2),
// Room Charges (7), Admission Fee (8). That is not the titles' alphabetical order, so a sort by
// title would fail the row checks.
constexpr qint64 kRoomCharges = 7;
constexpr qint64 kAdmissionFee = 8;
// The delivered room groups and panel group.
constexpr qint64 kGeneralWard = 3;
constexpr qint64 kPrivateRooms = 4;
constexpr qint64 kIndoorPanel = 2;

// Each test starts from the same small set of bills, inserted by SetUp, and calls open() itself to
// get the report window. The helpers then set filters through the window's controls and run the
// statement the window builds, so most checks compare data and need no drawn report. The expected
// totals are sums of the lines inserted in SetUp: changing one amount there changes figures in
// several tests.
class ChargesReport : public testsupport::DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        // The default period hangs on this date: a window opened on 10 March 2026 is expected to
        // run from 8 February to 11 March, and many tests rely on that range without setting one.
        testsupport::openWorkingDay(conn(), {.date = QDate(2026, 3, 10)});
        gCompanyName = QStringLiteral("City Care Hospital");
        const auto id = [&](const QString& sql, const QVariantList& p, const char* key) {
            return conn().insertReturningId(sql, p, QLatin1String(key));
        };
        const qint64 sector = id(
            QStringLiteral("INSERT INTO gen_SectorInfo (SectorTitle, ShowInReceipt, Discontinue) "
                           "VALUES ('Doctors', 1, 0)"),
            {}, "SectorID");
        const auto party = [&](int code, const char* title) {
            return id(
                QStringLiteral(
                    "INSERT INTO gen_PartiesInfo (PartyCode, PartyTitle, SectorID, Discontinue) "
                    "VALUES (?, ?, ?, 0)"),
                {code, QLatin1String(title), sector}, "PartyID");
        };
        morning_ =
            id(QStringLiteral(
                   "INSERT INTO gen_ShiftInfo (ShiftTitle, Discontinue) VALUES ('Morning', 0)"),
               {}, "ShiftID");
        // Code 7 is also the first digit of code 71, so the code box has to tell a complete code
        // from the start of a longer one.
        drAmna_ = party(7, "Dr. Amna");
        drBilal_ = party(71, "Dr. Bilal");
        const auto patient = [&](qint64 no, const char* name) {
            conn().execute(
                QStringLiteral(
                    "INSERT INTO gen_PatientsInfo (PatientID, PatientName, Type) VALUES (?, ?, 0)"),
                {no, QLatin1String(name)});
        };
        patient(20, "Ali Raza");
        patient(21, "Sara Khan");
        patient(22, "Omar Farooq");
        const auto room = [&](const char* title, qint64 group) {
            return id(
                QStringLiteral(
                    "INSERT INTO gen_RoomInfo (RoomTitle, GID, Discontinue) VALUES (?, ?, 0)"),
                {QLatin1String(title), group}, "RoomID");
        };
        // The rooms go in out of title order, so "Private 1" standing first in the room summaries
        // shows a sort by title and not by RoomID.
        ward1_ = room("Ward Bed 1", kGeneralWard);
        private1_ = room("Private 1", kPrivateRooms);
        ward2_ = room("Ward Bed 2", kGeneralWard);
        company_ =
            id(QStringLiteral("INSERT INTO PanelCompany (PanelCompanyName, GID, Discontinue) "
                              "VALUES ('State Oil Co', ?, 0)"),
               {kIndoorPanel}, "PanelCompanyID");

        // A pending bill; a finalized one with a zero and a negative line, admitted late in the
        // evening; a panel company's bill. An open admission with a line is no bill.
        const qint64 b1 =
            bill(1, "DISCHARGE", QDateTime(QDate(2026, 3, 1), QTime(10, 0)),
                 QDateTime(QDate(2026, 3, 3), QTime(12, 0)), 20, drAmna_, ward1_, 0, "Pending");
        const qint64 b2 = bill(2, "DISCHARGE", QDateTime(QDate(2026, 3, 5), QTime(23, 30)),
                               QDateTime(QDate(2026, 3, 6), QTime(9, 0)), 21, drBilal_, private1_,
                               0, "Finalized");
        const qint64 b3 = bill(3, "DISCHARGE", QDateTime(QDate(2026, 2, 20), QTime(8, 0)),
                               QDateTime(QDate(2026, 3, 1), QTime(18, 0)), 22, drAmna_, ward2_,
                               company_, "Finalized");
        // Within SetUp this local hides the method open(). The discharge time is left invalid,
        // which bill() stores as null.
        const qint64 open = bill(4, "ADMIT", QDateTime(QDate(2026, 3, 8), QTime(8, 0)), QDateTime(),
                                 20, drAmna_, ward1_, 0, "");
        line(b1, kRoomCharges, 1000, 800);
        line(b1, kSurgeonFee, 500, 400);
        line(b2, kRoomCharges, 700, 0);
        line(b2, kSurgeonFee, 0, 300);
        line(b2, kAdmissionFee, -200, -100);
        line(b3, kRoomCharges, 300, 600);
        line(b3, kAdmissionFee, 100, 150);
        // The admission of 8 March lies inside the default period, so the dates do not keep it
        // out. If it were taken as a bill, Ward Bed 1 would total 2499 instead of 1500.
        line(open, kRoomCharges, 999, 999);
    }
    void TearDown() override {
        // The window goes first, while the database it reads from is still up. Deleting is
        // harmless when a test never opened one, because w_ is then null.
        delete w_;
        frame::UnregisterWindow(QStringLiteral("frm_rpt_ChargesReport"));
        DatabaseTest::TearDown();
    }
    // Inserts one admission and returns its generated AdmitID, which line() needs. The doctor is
    // stored both as PartyID and as AdmitBy, so the doctor filter and the admitted-by filter find
    // the same bills here. A company of 0 means none and reads back as "NO PANEL" in Bill Detail.
    qint64 bill(int no, const char* type, const QDateTime& admit, const QDateTime& discharge,
                qint64 patient, qint64 doctor, qint64 room, qint64 company, const char* status) {
        return conn().insertReturningId(
            QStringLiteral("INSERT INTO data_PatientAdmitInfo (AdmitVNo, Type, AdmitDate, "
                           "DischargeDate, PatientID, "
                           "PartyID, AdmitBy, RoomID, PanelCompanyID, Status, SessionID) VALUES "
                           "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {no, QLatin1String(type), admit, discharge.isValid() ? QVariant(discharge) : QVariant(),
             patient, doctor, doctor, room, company, QLatin1String(status), gCurrentSessionID},
            QStringLiteral("AdmitID"));
    }
    // Adds one charge to an admission with both of its rates: Amount is what the "Hospital
    // Charges" kind reads, AmountP what the other kind reads.
    void line(qint64 bill, qint64 charges, double amount, double panelAmount) {
        conn().execute(
            QStringLiteral(
                "INSERT INTO data_PatientChargesDetail (AdmitID, ChargesID, Amount, AmountP) "
                "VALUES (?, ?, ?, ?)"),
            {bill, charges, amount, panelAmount});
    }
    // Must run before any helper that uses w_. Delete-on-close is switched off because TearDown
    // deletes the window; otherwise closing it would leave w_ dangling. The window is made active
    // since a widget reports hasFocus() only inside the active window, and several tests check
    // focus.
    frame::ReportWindow* open() {
        w_ = testsupport::openReport(bill_grid::ChargesReport());
        w_->setAttribute(Qt::WA_DeleteOnClose, false);
        QApplication::setActiveWindow(w_);
        return w_;
    }
    ui::DataCombo* combo(const char* name) const {
        return testsupport::named<ui::DataCombo>(w_, name);
    }
    QComboBox* list(const char* name) const { return testsupport::named<QComboBox>(w_, name); }
    // Picks an entry by its key, as text. The key has to be in the combo's present list, so a room
    // must be chosen after its group, which refills the rooms.
    void choose(const char* name, qint64 key) const {
        combo(name)->setBoundText(QString::number(key));
    }
    // An invalid To date empties the To box, which gives a period with From alone. There is no
    // such case for From: tests that want no period clear that box directly, and To is then empty
    // as well.
    void period(const QDate& from, const QDate& to) const {
        w_->dtp_From->setDate(from);
        if (to.isValid())
            w_->dtp_To->setDate(to);
        else
            w_->clearDate(w_->dtp_To);
    }
    // The rows of the record source, each as its cells joined with "|" (amounts as whole numbers).
    QStringList rows() {
        // The statement is built anew on each call, so the rows follow whatever the controls hold
        // at that moment.
        const db::Statement s = w_->BuildStatement();
        QStringList out;
        for (db::RecordSet rs = conn().query(s.sql, s.params); !rs.eof(); rs.moveNext()) {
            QStringList cells;
            for (int i = 0; i < rs.fieldCount(); ++i) {
                const QVariant v = rs.value(i);
                // Cells are formatted by column name. Names ending in "date" become month, day and
                // time, so 3 March 12:00 reads "0303 12:00"; names starting with "amount" cover
                // both amount and amountp and are rounded, so 500.00 reads "500".
                const QString name = rs.fieldName(i).toLower();
                if (name.endsWith(QLatin1String("date")))
                    cells << rs.dateTime(rs.fieldName(i)).toString(QStringLiteral("MMdd hh:mm"));
                else if (name.startsWith(QLatin1String("amount")))
                    cells << QString::number(qRound(v.toDouble()));
                else
                    cells << v.toString();
            }
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    }
    // The column names matter in their order as well, since the printed layouts read some styles
    // by position. They are put in lower case to match the expected lists whatever case the
    // statement uses.
    QStringList columns() {
        const db::Statement s = w_->BuildStatement();
        const db::RecordSet rs = conn().query(s.sql, s.params);
        QStringList out;
        for (int i = 0; i < rs.fieldCount(); ++i)
            out << rs.fieldName(i).toLower();
        return out;
    }

    // The ids are generated on insert, so expected rows are built from these fields and not from
    // fixed numbers.
    qint64 morning_ = 0, drAmna_ = 0, drBilal_ = 0, ward1_ = 0, private1_ = 0, ward2_ = 0,
           company_ = 0;
    // Null until open() has run; the helpers use it without a check.
    frame::ReportWindow* w_ = nullptr;
};

TEST_F(ChargesReport, OpensOnItsDefaults) {
    open();
    EXPECT_EQ(w_->windowTitle(), QStringLiteral(" Hospital Charges Report"));
    EXPECT_EQ(w_->lbl_Caption->text(), QStringLiteral("Hospital Charges Report"));
    EXPECT_EQ(w_->Cbo_Style->currentText(), QStringLiteral("Bill Detail"));
    EXPECT_EQ(list("Cbo_Type")->currentText(), QStringLiteral("Hospital Charges"));
    EXPECT_EQ(list("Cbo_Status")->currentText(), QStringLiteral("Finalized"));
    EXPECT_FALSE(testsupport::named<QCheckBox>(w_, "ChK_Date")->isChecked());
    // Thirty days before the working day of 10 March, with To one day after it.
    EXPECT_EQ(w_->fromDate(), QDate(2026, 2, 8));
    EXPECT_EQ(w_->toDate(), QDate(2026, 3, 11));
    // Holds only because open() made the window active.
    EXPECT_TRUE(testsupport::named<QLineEdit>(w_, "txt_PatientID")->hasFocus());
    // Both doctor lists hold the receipt doctors.
    EXPECT_EQ(combo("dbc_Party")->count(), 2);
    EXPECT_EQ(combo("dbc_AdmitBy")->count(), 2);
}

TEST_F(ChargesReport, EachStyleAndAmountKindReadsTheBillsLines) {
    open();
    const struct Case {
        ChargesStyle style;
        bool panel;
        QStringList columns;
        QStringList rows;
    } cases[] = {
        // Totals above 0 only: the admission fee's -200 + 100 is left out.
        {ChargesStyle::ServicesSummarize,
         false,
         {"chargesid", "chargestitle", "amount"},
         {"2|Surgeon Fee|500", "7|Room Charges|2000"}},
        {ChargesStyle::ServicesSummarize,
         true,
         {"chargesid", "chargestitle", "amount"},
         {"2|Surgeon Fee|700", "7|Room Charges|1400", "8|Admission Fee|50"}},
        {ChargesStyle::RoomSummarize,
         false,
         {"roomid", "roomtitle", "amount"},
         {QStringLiteral("%1|Private 1|500").arg(private1_),
          QStringLiteral("%1|Ward Bed 1|1500").arg(ward1_),
          QStringLiteral("%1|Ward Bed 2|400").arg(ward2_)}},
        {ChargesStyle::RoomSummarize,
         true,
         {"roomid", "roomtitle", "amount"},
         {QStringLiteral("%1|Private 1|200").arg(private1_),
          QStringLiteral("%1|Ward Bed 1|1200").arg(ward1_),
          QStringLiteral("%1|Ward Bed 2|750").arg(ward2_)}},
    };
    // The style's enum value doubles as its index in the style list, so the two must keep the same
    // order. For the amount kind, index 0 reads amount and index 1 amountp. Example: Private 1
    // holds only bill 2, giving 700 + 0 - 200 = 500 at the hospital's rate and 0 + 300 - 100 = 200
    // at the panel's.
    for (const Case& c : cases) {
        w_->Cbo_Style->setCurrentIndex(c.style);
        list("Cbo_Type")->setCurrentIndex(c.panel ? 1 : 0);
        EXPECT_EQ(columns(), c.columns) << c.style << c.panel;
        EXPECT_EQ(rows(), c.rows) << c.style << c.panel;
    }

    // The detail styles: lines other than 0, negative ones too (a bill's total takes them
    // off), by charge type and by bill. Services Detail orders by charge type alone, so its rows
    // are compared as a set.
    w_->Cbo_Style->setCurrentIndex(ChargesStyle::ServicesDetail);
    list("Cbo_Type")->setCurrentIndex(0);
    EXPECT_EQ(columns(), (QStringList{"admitid", "admitvno", "dischargedate", "chargesid",
                                      "chargestitle", "amount", "patientid", "patientname"}));
    // The first cell is the generated AdmitID, so it is cut off before comparing. Sorting the
    // remaining text puts the rows in order of bill number, then date, then charge type, which
    // gives a fixed order to compare with.
    QStringList detail = rows();
    for (QString& r : detail)
        r = r.section(QLatin1Char('|'), 1);
    detail.sort();
    EXPECT_EQ(detail, (QStringList{"1|0303 12:00|2|Surgeon Fee|500|20|Ali Raza",
                                   "1|0303 12:00|7|Room Charges|1000|20|Ali Raza",
                                   "2|0306 09:00|7|Room Charges|700|21|Sara Khan",
                                   "2|0306 09:00|8|Admission Fee|-200|21|Sara Khan",
                                   "3|0301 18:00|7|Room Charges|300|22|Omar Farooq",
                                   "3|0301 18:00|8|Admission Fee|100|22|Omar Farooq"}));
    list("Cbo_Type")->setCurrentIndex(1);
    EXPECT_EQ(columns().at(5), QStringLiteral("amountp"));
    // 800, 400; the line of 0 at the hospital's rate, 300; -100; 600, 150.
    EXPECT_EQ(rows().size(), 6);

    w_->Cbo_Style->setCurrentIndex(ChargesStyle::BillDetail);
    list("Cbo_Type")->setCurrentIndex(0);
    EXPECT_EQ(columns(), (QStringList{"admitid", "admitvno", "admitdate", "dischargedate",
                                      "patientid", "patientname", "partytitle", "roomtitle",
                                      "chargestitle", "amount", "panelcompanyname"}));
    // These rows are not sorted first: Bill Detail has to deliver them by bill and, within a bill,
    // by charge type. Only the generated AdmitID is cut off.
    QStringList bills = rows();
    for (QString& r : bills)
        r = r.section(QLatin1Char('|'), 1);
    EXPECT_EQ(
        bills,
        (QStringList{
            "1|0301 10:00|0303 12:00|20|Ali Raza|Dr. Amna|Ward Bed 1|Surgeon Fee|500|NO PANEL",
            "1|0301 10:00|0303 12:00|20|Ali Raza|Dr. Amna|Ward Bed 1|Room Charges|1000|NO PANEL",
            "2|0305 23:30|0306 09:00|21|Sara Khan|Dr. Bilal|Private 1|Room Charges|700|NO PANEL",
            "2|0305 23:30|0306 09:00|21|Sara Khan|Dr. Bilal|Private 1|Admission Fee|-200|NO "
            "PANEL",
            "3|0220 08:00|0301 18:00|22|Omar Farooq|Dr. Amna|Ward Bed 2|Room Charges|300|State Oil "
            "Co",
            "3|0220 08:00|0301 18:00|22|Omar Farooq|Dr. Amna|Ward Bed 2|Admission Fee|100|State "
            "Oil Co"}));
    list("Cbo_Type")->setCurrentIndex(1);
    EXPECT_EQ(columns().at(9), QStringLiteral("amountp"));
    // Keeps just the bill number (cell 1) and the amount (cell 9). Bill 2 now shows its surgeon
    // line of 300, absent at the hospital's rate, and loses its room line, which is 0 here.
    QStringList panel;
    for (const QString& r : rows())
        panel << r.section(QLatin1Char('|'), 1, 1) + QLatin1Char('|') +
                     r.section(QLatin1Char('|'), 9, 9);
    EXPECT_EQ(panel, (QStringList{"1|400", "1|800", "2|300", "2|-100", "3|600", "3|150"}));
}

TEST_F(ChargesReport, FiltersNarrowTheBillsInEveryStyle) {
    open();
    // The bill numbers a style lists, or the summary's totals.
    const auto billsOf = [&] {
        // Cell 1 is the bill number in Bill Detail, the style the window opens on. A bill gives
        // one row per charge line, so repeats are skipped and the order of first appearance is
        // kept.
        QStringList out;
        for (const QString& r : rows())
            if (!out.contains(r.section(QLatin1Char('|'), 1, 1)))
                out << r.section(QLatin1Char('|'), 1, 1);
        return out;
    };
    const struct Case {
        const char* what;
        std::function<void()> set;
        QStringList bills;
    } cases[] = {
        {"nothing", [] {}, {"1", "2", "3"}},
        {"pending", [&] { list("Cbo_Status")->setCurrentIndex(1); }, {"1"}},
        {"patient", [&] { choose("dbc_Patient", 21); }, {"2"}},
        {"doctor", [&] { choose("dbc_Party", drAmna_); }, {"1", "3"}},
        {"admitted by", [&] { choose("dbc_AdmitBy", drBilal_); }, {"2"}},
        {"room group", [&] { choose("dbc_GRoom", kGeneralWard); }, {"1", "3"}},
        {"room group and a room of it",
         [&] {
             choose("dbc_GRoom", kGeneralWard);
             choose("dbc_Room", ward1_);
         },
         {"1"}},
        // The room chosen, then moved to another group by another workstation: both
        // conditions apply, so a room outside the group lists nothing.
        {"room group and a room outside it",
         [&] {
             // The order counts: choosing the group refills the rooms from the table, so the room
             // has to be chosen before its group is changed there. The cases after this one run
             // with Ward Bed 1 still among the private rooms, so a new case that filters by room
             // group belongs above it.
             choose("dbc_GRoom", kGeneralWard);
             choose("dbc_Room", ward1_);
             conn().execute(QStringLiteral("UPDATE gen_RoomInfo SET GID = ? WHERE RoomID = ?"),
                            {kPrivateRooms, ward1_});
         },
         {}},
        {"panel group", [&] { choose("dbc_GPanel", kIndoorPanel); }, {"3"}},
        {"panel company", [&] { choose("dbc_PanelCompany", company_); }, {"3"}},
        {"charge type", [&] { choose("dbc_Charges", kAdmissionFee); }, {"2", "3"}},
    };
    for (const Case& c : cases) {
        // Clears what the previous case chose, so each case tests its own filter alone. Status
        // index 0 does not narrow the list to finalized bills: the "nothing" case expects pending
        // bill 1 as well, while index 1 leaves only that bill.
        for (const char* name : {"dbc_Patient", "dbc_Party", "dbc_AdmitBy", "dbc_GRoom", "dbc_Room",
                                 "dbc_GPanel", "dbc_PanelCompany", "dbc_Charges"})
            combo(name)->clearChoice();
        list("Cbo_Status")->setCurrentIndex(0);
        c.set();
        EXPECT_EQ(billsOf(), c.bills) << c.what;
    }
    // Puts the room back in the group SetUp gave it.
    conn().execute(QStringLiteral("UPDATE gen_RoomInfo SET GID = ? WHERE RoomID = ?"),
                   {kGeneralWard, ward1_});
}

TEST_F(ChargesReport, AChargeTypeInASummarySumsOnlyThatType) {
    open();
    choose("dbc_Charges", kRoomCharges);
    w_->Cbo_Style->setCurrentIndex(ChargesStyle::ServicesSummarize);
    // Room Charges over the three bills: 1000 + 700 + 300. The surgeon and admission lines are
    // left out of the sum.
    EXPECT_EQ(rows(), QStringList{"7|Room Charges|2000"});
    w_->Cbo_Style->setCurrentIndex(ChargesStyle::RoomSummarize);
    // Private 1 rises from 500 to 700, because its admission fee of -200 no longer counts.
    EXPECT_EQ(rows(), (QStringList{QStringLiteral("%1|Private 1|700").arg(private1_),
                                   QStringLiteral("%1|Ward Bed 1|1000").arg(ward1_),
                                   QStringLiteral("%1|Ward Bed 2|300").arg(ward2_)}));
    // A room group with one of its rooms in a summary.
    choose("dbc_GRoom", kGeneralWard);
    choose("dbc_Room", ward2_);
    EXPECT_EQ(rows(), QStringList{QStringLiteral("%1|Ward Bed 2|300").arg(ward2_)});
}

TEST_F(ChargesReport, ThePeriodTakesWholeDays) {
    open();
    w_->Cbo_Style->setCurrentIndex(ChargesStyle::RoomSummarize);
    // In Room Summarize, cell 1 is the room title. Each bill has its own room, so the titles tell
    // which bills the period took in.
    const auto rooms = [&] {
        QStringList out;
        for (const QString& r : rows())
            out << r.section(QLatin1Char('|'), 1, 1);
        return out;
    };
    // The bill admitted at 23:30 on the To day is inside.
    period(QDate(2026, 3, 1), QDate(2026, 3, 5));
    EXPECT_EQ(rooms(), (QStringList{"Private 1", "Ward Bed 1"}));
    // From alone takes that whole day.
    period(QDate(2026, 3, 5), QDate());
    EXPECT_EQ(rooms(), QStringList{"Private 1"});
    // By discharge date.
    testsupport::named<QCheckBox>(w_, "ChK_Date")->setChecked(true);
    // Only bill 3 was discharged on 1 March, at 18:00. By admission date the same day would give
    // bill 1 and so Ward Bed 1.
    period(QDate(2026, 3, 1), QDate(2026, 3, 1));
    EXPECT_EQ(rooms(), QStringList{"Ward Bed 2"});
    // From empty takes every bill.
    w_->clearDate(w_->dtp_From);
    // Clearing From has emptied To as well, so no upper limit is left behind.
    EXPECT_TRUE(w_->toDate().isNull());
    EXPECT_EQ(rooms(), (QStringList{"Private 1", "Ward Bed 1", "Ward Bed 2"}));
}

TEST_F(ChargesReport, TheCriteriaTextNamesTheFiltersThenThePeriod) {
    open();
    const struct Case {
        std::function<void()> set;
        QDate from, to;
        const char* text;
    } cases[] = {
        {[] {}, QDate(2026, 2, 8), QDate(2026, 3, 11), " From: 08-Feb-2026 To 11-Mar-2026"},
        {[&] { choose("dbc_Party", drAmna_); }, QDate(2026, 2, 8), QDate(2026, 3, 11),
         "Dr: Dr. Amna,  From: 08-Feb-2026 To 11-Mar-2026"},
        {[] {}, QDate(2026, 3, 5), QDate(2026, 3, 5), "Dated: 05-Mar-2026"},
        {[&] {
             choose("dbc_Patient", 21);
             choose("dbc_Shift", morning_);
         },
         QDate(2026, 3, 5), QDate(), "PT: 21 - Sara Khan, Shift : Morning, Dated: 05-Mar-2026"},
        {[&] {
             choose("dbc_AdmitBy", drBilal_);
             choose("dbc_PanelCompany", company_);
             choose("dbc_Room", ward1_);
             choose("dbc_Charges", kSurgeonFee);
             choose("dbc_GPanel", kIndoorPanel);
         },
         QDate(), QDate(),
         "Admit By: Dr. Bilal, Room: Ward Bed 1, Chrg.Type: Surgeon Fee, Dated: "},
    };
    // The text has three period forms. Two different days give " From: ... To ..." with a leading
    // space, hence the two spaces after "Dr: Dr. Amna,". One day, or From alone, gives "Dated:"
    // and that day; an empty From gives "Dated: " and nothing after it. In the last case neither
    // the panel company nor the panel group appears in the text, though both were chosen.
    for (const Case& c : cases) {
        for (const char* name :
             {"dbc_Patient", "dbc_Party", "dbc_AdmitBy", "dbc_GRoom", "dbc_Room", "dbc_GPanel",
              "dbc_PanelCompany", "dbc_Charges", "dbc_Shift", "dbc_Package"})
            combo(name)->clearChoice();
        c.set();
        if (c.from.isValid())
            period(c.from, c.to);
        else
            w_->clearDate(w_->dtp_From);
        EXPECT_EQ(w_->CriteriaText(), QLatin1String(c.text)) << c.text;
    }
}

TEST_F(ChargesReport, ThePartyCodeBoxShowsThePartysOwnCode) {
    open();
    auto* box = testsupport::named<QLineEdit>(w_, "txt_PCode");
    box->setFocus();
    // The typed code is matched as a number: "07" finds party 7, and the box is rewritten to the
    // party's own code.
    testsupport::keyClicks(box, QStringLiteral("07"));
    EXPECT_EQ(combo("dbc_Party")->currentText(), QStringLiteral("Dr. Amna"));
    EXPECT_EQ(box->text(), QStringLiteral("7"));
    // The box held "7", so this makes 75, which no party has. The earlier choice must go, and the
    // box empties with it, so an old doctor cannot stay behind as a filter.
    testsupport::keyClick(box, Qt::Key_5);
    EXPECT_FALSE(combo("dbc_Party")->hasChoice());
    EXPECT_TRUE(box->text().isEmpty());
    // Enter goes to the doctor combo while no doctor is chosen.
    testsupport::keyClick(box, Qt::Key_Return);
    EXPECT_TRUE(combo("dbc_Party")->hasFocus());
}

TEST_F(ChargesReport, ARoomGroupRefillsTheRoomsAndItsClearingKeepsThem) {
    open();
    EXPECT_EQ(combo("dbc_Room")->count(), 3);
    choose("dbc_GRoom", kGeneralWard);
    EXPECT_EQ(combo("dbc_Room")->count(), 2);
    // Clearing the group does not bring the third room back: the list stays at the two ward beds
    // until a group is chosen again.
    combo("dbc_GRoom")->clearChoice();
    EXPECT_EQ(combo("dbc_Room")->count(), 2);
}

TEST_F(ChargesReport, ShowsTheBillDetailAndPrintsIt) {
    open();
    // Dr. Amna has bills 1 and 3, so the grand total is 1500 + 400 = 1,900.00 and bill 2, Sara
    // Khan's, must not be printed.
    choose("dbc_Party", drAmna_);
    QTest::mouseClick(w_->cmd_Show, Qt::LeftButton);
    EXPECT_TRUE(messages().messages().isEmpty()) << messages().lastText().toStdString();
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("charges.pdf"));
    // An assertion that stops the test, since the text checks below need the file.
    ASSERT_TRUE(
        report::writePdf(w_->CRViewer->rendered(), pdf, QStringLiteral("Hospital Charges Report")));
    const QString text = testsupport::pdfText(pdf);
    for (const char* shown :
         {"City Care Hospital", "Hospital Charges Report", "Dr: Dr. Amna,",
          "From: 08-Feb-2026 To 11-Mar-2026", "Bill # 1", "Ali Raza", "Ward Bed 1", "1,000.00",
          "Bill # 3", "State Oil Co", "Admission Fee", "1,900.00"})
        EXPECT_TRUE(text.contains(QLatin1String(shown))) << shown << "\n" << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Sara Khan")));

    // The shared layouts read the other styles' columns by position.
    const struct {
        ChargesStyle style;
        const char* shown;
    } others[] = {{ChargesStyle::ServicesSummarize, "Room Charges"},
                  {ChargesStyle::ServicesDetail, "Omar Farooq"},
                  {ChargesStyle::RoomSummarize, "Ward Bed 2"}};
    // The doctor filter stays set, so every style has to reach the same 1,900.00. Services
    // Summarize, for example, gets it from 500 surgeon, 1300 room and 100 admission.
    for (const auto& o : others) {
        w_->Cbo_Style->setCurrentIndex(o.style);
        QTest::mouseClick(w_->cmd_Show, Qt::LeftButton);
        EXPECT_TRUE(messages().messages().isEmpty()) << messages().lastText().toStdString();
        const QString shown = w_->CRViewer->rendered().text();
        EXPECT_TRUE(shown.contains(QLatin1String(o.shown))) << o.style << shown.toStdString();
        EXPECT_TRUE(shown.contains(QStringLiteral("1,900.00"))) << o.style;
    }
    // Back to the style that prints "Bill #", so that its absence below means something.
    w_->Cbo_Style->setCurrentIndex(ChargesStyle::BillDetail);

    // A filter set that matches nothing shows the empty report, without a message.
    list("Cbo_Status")->setCurrentIndex(1);
    // The only pending bill is Dr. Amna's and Dr. Bilal's only bill is finalized, so the two
    // filters together match nothing.
    choose("dbc_Party", drBilal_);
    QTest::mouseClick(w_->cmd_Show, Qt::LeftButton);
    EXPECT_TRUE(messages().messages().isEmpty()) << messages().lastText().toStdString();
    EXPECT_FALSE(w_->CRViewer->rendered().text().contains(QStringLiteral("Bill #")));
}

} // namespace charges_report_test
