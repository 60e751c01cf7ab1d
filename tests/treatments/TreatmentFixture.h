#pragma once

// The working day, the doctor, the shift and the patients of the treatment and follow-up tests.
#include "Keyboard.h"
#include "WindowTest.h"
#include "WorkingDay.h"

#include "frame/DataForm.h"
#include "frame/Settings.h"
#include "platform/db/RecordSet.h"

#include <QApplication>
#include <QDate>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <functional>

#include "platform/report/frm_ReportViewer.h"

namespace treatmenttest {

constexpr qint64 kOldSession = 1;
constexpr qint64 kSession = 2;
constexpr qint64 kDoctor = 7;
constexpr qint64 kOtherDoctor = 8;
constexpr qint64 kPatient = 10;
constexpr qint64 kNoPhone = 11;
constexpr qint64 kSecond = 12;

// The edit locks of a stored record: ReadOnly locks it for good; another day's record is locked
// unless back-dated changes are allowed.
struct LockCase {
    const char* name;
    int daysBack;
    int readOnly;
    bool backDates;
    bool mayChange;
};
inline const LockCase kLockCases[] = {
    {"today", 0, 0, false, true},
    {"today, read only", 0, 1, true, false},
    {"yesterday", 1, 0, false, false},
    {"yesterday, back dates allowed", 1, 0, true, true},
};

// Today is the working date; the current session started 200 days ago and ended 5 days ago (the
// working date may lie after it), the earlier one before it.
class TreatmentTest : public testsupport::WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        if (HasFatalFailure())
            return;
        owner().execute(QStringLiteral("DELETE FROM SessionInfo"));
        today = QDate::currentDate();
        sessionFrom = today.addDays(-200);
        testsupport::addSession(conn(), QStringLiteral("Old"), sessionFrom.addYears(-1),
                                sessionFrom.addDays(-1), false, kOldSession);
        testsupport::openWorkingDay(conn(), {.date = today,
                                             .from = sessionFrom,
                                             .to = today.addDays(-5),
                                             .title = QStringLiteral("Current"),
                                             .sessionId = kSession});
        owner().execute(
            QStringLiteral(
                "INSERT INTO gen_PartiesInfo (PartyID, PartyCode, PartyTitle, Discontinue, ShowIn) "
                "VALUES (?, 120007, 'Dr. Amna Riaz', 0, 0), (?, 120008, 'Dr. Bilal Ahmed', 0, 0)"),
            {kDoctor, kOtherDoctor});
        owner().execute(
            QStringLiteral("INSERT INTO gen_ShiftInfo (ShiftID, ShiftTitle, Discontinue) "
                           "VALUES (1, 'Morning', 0), (2, 'Evening', 0)"));
        const QString patient =
            QStringLiteral("INSERT INTO gen_PatientsInfo (PatientID, PatientName, Age, Gender, "
                           "NICNo, PhoneNo, Address, Type) "
                           "VALUES (?, ?, '45', 1, '35202-1', ?, 'Street 4, Kavrel', 0)");
        owner().execute(patient,
                        {kPatient, QStringLiteral("Ayesha Khan"), QStringLiteral("0300-1234567")});
        owner().execute(patient, {kNoPhone, QStringLiteral("Bina No Phone"), QStringLiteral(" ")});
        owner().execute(patient,
                        {kSecond, QStringLiteral("Chand Bibi"), QStringLiteral("0301-7654321")});
        gModifyBackDateVouchers = false;
        gAutoPrint = false;
        gCompanyName = QStringLiteral("City Hospital");
        gLetterHeadFooter = QStringLiteral("Main Road, Kavrel");
    }
    void TearDown() override {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<frm_ReportViewer*>(w))
                delete w;
        WindowTest::TearDown();
    }

    static QList<frm_ReportViewer*> viewers() {
        QList<frm_ReportViewer*> out;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* v = qobject_cast<frm_ReportViewer*>(w))
                out << v;
        return out;
    }
    QString shownMessages() const { return messages_->texts().join(QLatin1Char('|')); }

    static void click(QPushButton* b) { QTest::mouseClick(b, Qt::LeftButton); }
    // Back to browsing from an entry, the question answered Yes.
    void cancel(DataForm* f) {
        if (f->FormMode() == DataForm::ModeBrowse)
            return;
        messages().answerYes();
        click(f->cmd_Close);
    }
    // The newest row of `table` (by `key`), and the table's rows.
    db::RecordSet newestOf(const QString& table, const QString& key) {
        return conn().query(QStringLiteral("SELECT * FROM %1 ORDER BY %2 DESC").arg(table, key));
    }
    int countOf(const QString& table) {
        return conn().scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toInt();
    }

    // The MR number typed key by key.
    template <typename Window> static void choosePatient(Window* f, qint64 patient) {
        f->txt_PatientID->setFocus();
        f->txt_PatientID->clear();
        testsupport::keyClicks(f->txt_PatientID, QString::number(patient));
    }
    // A save check: what a case changes in a filled entry, and the refusal it meets.
    template <typename Window> struct CheckCase {
        const char* name;
        std::function<void(Window*)> change;
        const char* message;
    };
    // The checks both windows start with, in their order: the date's limits, then the patient's.
    template <typename Window> QList<CheckCase<Window>> leadingChecks() const {
        using testsupport::typeInto;
        const QDate after = today.addDays(1);
        const QDate before = sessionFrom.addDays(-1);
        return {
            {"date after the working date", [after](Window* w) { w->dtp_Date->setDate(after); },
             "Entry Date Can't Greater then Current Date..."},
            {"date before the session", [before](Window* w) { w->dtp_Date->setDate(before); },
             "Entry Date Can't Less Than Current Session Start Date..."},
            {"no MR number", [](Window* w) { typeInto(w->txt_PatientID, QString()); },
             "Invalid or Missing Patient ID"},
            {"unknown MR number", [](Window* w) { choosePatient(w, 999); },
             "Patient Name is missing..."},
            {"registered without phone", [](Window* w) { choosePatient(w, kNoPhone); },
             "Invalid or Missing Phone No"},
        };
    }

    QDate today;
    QDate sessionFrom;
};

} // namespace treatmenttest
