/*
 * Prepares the database and settings, then offers short helpers that work the real windows through
 * clicks, typing and choices. SetUp leaves the ids of its rows in the fields, and admission and
 * fillNew read them from there, so a derived fixture must let this SetUp finish first. Rows meant
 * to come from elsewhere are inserted straight through owner(), while fillNew followed by save
 * takes the path a user takes.
 */
#pragma once

// The admission windows' stand: two sessions (the current one began 30 days ago), a working
// date, a doctor, two panel companies of groups 2 and 1, three rooms, two registered patients
// (100 "Ali Khan", 101 "Sara Bibi") and every right on the admission menu item.
#include "TestDatabase.h"
#include "WindowDriving.h"
#include "WorkingDay.h"

#include "admissions/frm_PatientsAdmitInfo.h"
#include "frame/Settings.h"
#include "platform/db/Connection.h"
#include "platform/db/RecordSet.h"
#include "platform/login/LoginManager.h"
#include "platform/ui/DataCombo.h"

#include <QPushButton>
#include <QStatusBar>
#include <QTest>

namespace admissiontest {

class AdmissionWindows : public testsupport::DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        if (HasFatalFailure())
            return;
        const QDate today = QDate::currentDate();
        // This session ended a year ago and the next one began 30 days ago, so the two never
        // overlap and today belongs to the current one.
        other = int(testsupport::addSession(conn(), QStringLiteral("2024 - 2025"),
                                            today.addYears(-2), today.addYears(-1), false));
        current = int(testsupport::openWorkingDay(conn(), {.from = today.addDays(-30),
                                                           .to = today.addYears(1),
                                                           .title = QStringLiteral("2025 - 2026")})
                          .session);
        // These are globals shared by the tests of one process, so each is set anew here. The 500
        // is the admission fee a new admission is expected to start with.
        gModifyBackDateVouchers = false;
        gAdmissionFee = 500;
        gAutoPrint = false;
        gCompanyName = QStringLiteral("City Hospital");
        doctor = owner().insertReturningId(
            QStringLiteral("INSERT INTO gen_PartiesInfo (PartyTitle, SectorID, PartyTypeID) VALUES "
                           "('Dr. Amina', 3, 2)"),
            {}, QStringLiteral("PartyID"));
        insurer = panel(QStringLiteral("Alpha Insurance"), 2);
        privateCare = panel(QStringLiteral("Private Care"), 1);
        wardA = room(QStringLiteral("Ward A"), 1000, 1500);
        wardB = room(QStringLiteral("Ward B"), 800, 1200);
        wardC = room(QStringLiteral("Ward C"), 600, 900);
        owner().execute(QStringLiteral(
            "INSERT INTO gen_PatientsInfo (PatientID, PatientName, Age, Gender, NICNo, PhoneNo, "
            "Address, PanelCompanyID) VALUES (100, 'Ali Khan', '40', 0, '', '0300', 'Lahore', 0)"));
        owner().execute(QStringLiteral(
            "INSERT INTO gen_PatientsInfo (PatientID, PatientName, Age, Gender, PhoneNo, "
            "Address) VALUES (101, 'Sara Bibi', '31', 1, '0301', 'Multan')"));
        testsupport::grantRights(conn(), {QStringLiteral("mnuPatientAdmitInfo")},
                                 testsupport::kAllRights);
    }
    // The code is one above the highest in use, and COALESCE makes it 1 in an empty table. The
    // group goes into GID, and the generated id is returned, not the code.
    qint64 panel(const QString& name, int group) {
        return owner().insertReturningId(
            QStringLiteral(
                "INSERT INTO PanelCompany (PanelCompanyCode, PanelCompanyName, GID, Discontinue) "
                "VALUES ((SELECT COALESCE(MAX(PanelCompanyCode), 0) + 1 FROM PanelCompany), ?, ?, "
                "0)"),
            {name, group}, QStringLiteral("PanelCompanyID"));
    }
    qint64 room(const QString& title, double rate, double panelRate) {
        return owner().insertReturningId(
            QStringLiteral(
                "INSERT INTO gen_RoomInfo (RoomTitle, DefaultRate, PRate) VALUES (?, ?, ?)"),
            {title, rate, panelRate}, QStringLiteral("RoomID"));
    }
    // An admission stored by another window or workstation.
    qint64 admission(qint64 patient, qint64 roomId, int number,
                     const QString& type = QStringLiteral("ADMIT"), int sessionId = 0) {
        // The charge of 700 matches none of the rates given to the three wards, so a stored charge
        // shown by a window cannot be confused with one it worked out. A sessionId of 0 stands for
        // the current session. The number is the caller's and is not taken from the series.
        return owner().insertReturningId(
            QStringLiteral(
                "INSERT INTO data_PatientAdmitInfo (AdmitVNo, AdmitDate, SessionID, PatientID, "
                "PartyID, "
                "AdmitBy, RoomID, RoomCharges, Type) VALUES (?, ?, ?, ?, ?, ?, ?, 700, ?)"),
            {number, QDateTime(QDate::currentDate(), QTime(9, 30)), sessionId ? sessionId : current,
             patient, doctor, doctor, roomId, type},
            QStringLiteral("AdmitID"));
    }
    // The condition is pasted into the statement as it stands, so it must be a complete SQL
    // condition; the default counts the whole table.
    int count(const QString& where = QStringLiteral("1 = 1")) {
        return conn()
            .scalar(QStringLiteral("SELECT COUNT(*) FROM data_PatientAdmitInfo WHERE ") + where)
            .toInt();
    }

    // Without a template argument this opens the first admission window. Activation matters
    // because QApplication::focusWidget() reports a widget only in the active window, and tests
    // check the focus.
    template <typename Window = frm_PatientsAdmitInfo> Window* open() {
        auto* f = testsupport::openShown<Window>();
        f->activateWindow();
        return f;
    }
    // The bound text is the row's id written as text, not the title the combo displays.
    static void choose(ui::DataCombo* combo, qint64 id) {
        combo->setBoundText(QString::number(id));
    }
    // New, an existing patient by number, both doctors and a room: ready to save.
    void fillNew(frm_PatientsAdmitInfo* f, qint64 patient, qint64 roomId) {
        QTest::mouseClick(f->cmd_New, Qt::LeftButton);
        // The number box needs the focus before typing, so that the keys reach it and the patient
        // is looked up as for a user.
        f->txt_PatientID->setFocus();
        testsupport::typeInto(f->txt_PatientID, QString::number(patient));
        choose(f->dbc_AdmitBy, doctor);
        choose(f->dbc_Accountof, doctor);
        choose(f->dbc_Room, roomId);
    }
    // One button both starts and stores: in Browse a click on it begins a new admission, and in
    // New or Edit it saves. Call this only with an entry open.
    static void save(frm_PatientsAdmitInfo* f) { QTest::mouseClick(f->cmd_New, Qt::LeftButton); }
    static QString status(frm_PatientsAdmitInfo* f) { return f->stb_Message->currentMessage(); }

    int current = 0;
    int other = 0;
    qint64 doctor = 0;
    qint64 insurer = 0;
    qint64 privateCare = 0;
    qint64 wardA = 0;
    qint64 wardB = 0;
    qint64 wardC = 0;
};

} // namespace admissiontest
