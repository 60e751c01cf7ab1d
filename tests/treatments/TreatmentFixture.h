#pragma once

// The working day, the doctor, the shift and the patients of the treatment and follow-up tests.
#include "WindowTest.h"
#include "WorkingDay.h"

#include "frame/Settings.h"

#include <QApplication>
#include <QDate>

#include "platform/report/frm_ReportViewer.h"

namespace treatmenttest {

constexpr qint64 kOldSession = 1;
constexpr qint64 kSession = 2;
constexpr qint64 kDoctor = 7;
constexpr qint64 kOtherDoctor = 8;
constexpr qint64 kPatient = 10;
constexpr qint64 kNoPhone = 11;
constexpr qint64 kSecond = 12;

// Today is the working date; the current session started 200 days ago and ended 5 days ago (the
// working date may lie after it), the earlier one before it.
class TreatmentTest : public testsupport::WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        if (HasFatalFailure())
            return;
        conn().execute(QStringLiteral("DELETE FROM SessionInfo"));
        today = QDate::currentDate();
        sessionFrom = today.addDays(-200);
        testsupport::addSession(conn(), QStringLiteral("Old"), sessionFrom.addYears(-1), sessionFrom.addDays(-1), false,
                                kOldSession);
        testsupport::openWorkingDay(
            conn(), {.date = today, .from = sessionFrom, .to = today.addDays(-5), .title = QStringLiteral("Current"),
                     .sessionId = kSession});
        conn().execute(QStringLiteral("INSERT INTO gen_PartiesInfo (PartyID, PartyCode, PartyTitle, Discontinue, ShowIn) "
                                      "VALUES (?, 120007, 'Dr. Amna Riaz', 0, 0), (?, 120008, 'Dr. Bilal Ahmed', 0, 0)"),
                       {kDoctor, kOtherDoctor});
        conn().execute(QStringLiteral("INSERT INTO gen_ShiftInfo (ShiftID, ShiftTitle, Discontinue) "
                                      "VALUES (1, 'Morning', 0), (2, 'Evening', 0)"));
        const QString patient = QStringLiteral(
            "INSERT INTO gen_PatientsInfo (PatientID, PatientName, Age, Gender, NICNo, PhoneNo, Address, Type) "
            "VALUES (?, ?, '45', 1, '35202-1', ?, 'Street 4, Kavrel', 0)");
        conn().execute(patient, {kPatient, QStringLiteral("Ayesha Khan"), QStringLiteral("0300-1234567")});
        conn().execute(patient, {kNoPhone, QStringLiteral("Bina No Phone"), QStringLiteral(" ")});
        conn().execute(patient, {kSecond, QStringLiteral("Chand Bibi"), QStringLiteral("0301-7654321")});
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

    QDate today;
    QDate sessionFrom;
};

} // namespace treatmenttest
