// A master in use stays, between two workstations and over time: a room deleted at another
// workstation after the admission window listed it is refused at the save in words, a room the
// admission window saves while the rooms window deletes it keeps its delete refused (each way
// round, through the locks both take, 20 times over), and an old admission whose doctors, room,
// shift, panel company, package and operative procedure were discontinued since is updated, left
// as it was or with its remarks changed, keeping every one of them.
#include "AdmissionWindowFixture.h"
#include "Keyboard.h"
#include "OtherWorkstation.h"
#include "WhileAsked.h"

#include "admissions/frm_RoomInfo.h"
#include "frame/DeleteGuard.h"
#include "frame/FieldTable.h"
#include "frame/LookupCatalogue.h"
#include "frame/NamedMasters.h"
#include "platform/db/Transaction.h"

#include <QPlainTextEdit>

namespace {

using testsupport::typeInto;

constexpr int kRuns = 20;

const QString kRoomInUse = QStringLiteral("\r\nThis Room is used in Patients Admission Entries...");

class MastersKept : public admissiontest::AdmissionWindows {
protected:
    void SetUp() override {
        AdmissionWindows::SetUp();
        if (HasFatalFailure())
            return;
        testsupport::grantRights(
            conn(), {QStringLiteral("mnuPatientAdmitInfo"), QStringLiteral("mnuRoomInfo")},
            testsupport::kAllRights);
    }

    bool roomStored(qint64 id) {
        return conn()
                   .scalar(QStringLiteral("SELECT COUNT(*) FROM gen_RoomInfo WHERE RoomID = ?"),
                           {id}, 0)
                   .toInt() == 1;
    }
    int admissionsIn(qint64 roomId) { return count(QStringLiteral("RoomID = %1").arg(roomId)); }
    qint64 patient(qint64 id) {
        conn().execute(QStringLiteral("INSERT INTO gen_PatientsInfo (PatientID, PatientName, Age, "
                                      "PhoneNo, Address) VALUES (?, ?, '30', '0300', 'Lahore')"),
                       {id, QStringLiteral("Patient %1").arg(id)});
        return id;
    }

    // Another workstation deletes the room as the rooms window does: the room locked, what names
    // it counted under the lock, then the row deleted; a room in use is refused in its words.
    static void deleteRoomElsewhere(db::Connection& c, qint64 roomId) {
        db::lockStoredRow(c, QStringLiteral("gen_RoomInfo"), QStringLiteral("RoomID"), roomId);
        if (const frame::DeleteGuardResult r = frame::ReferencesRefusal(
                c, QStringLiteral("gen_RoomInfo"), QStringLiteral("RoomID"), roomId))
            frame::throwRefusal(*r);
        c.execute(QStringLiteral("DELETE FROM gen_RoomInfo WHERE RoomID = ?"), {roomId});
    }
    // Another workstation admits a patient to the room as the admission window's save does: the
    // room held, refused when it is gone, then the admission written.
    void admitElsewhere(db::Connection& c, qint64 patientId, qint64 roomId,
                        const QString& title) const {
        frame::HoldNamedMasters(c, {{QStringLiteral("gen_RoomInfo"), QStringLiteral("RoomID"),
                                     roomId, QStringLiteral("room"), title}});
        // Numbered by the patient's number: one of its own.
        c.execute(QStringLiteral("INSERT INTO data_PatientAdmitInfo (AdmitVNo, SessionID, "
                                 "PatientID, PartyID, AdmitBy, RoomID, RoomCharges, Type) "
                                 "VALUES (?, ?, ?, ?, ?, ?, 600, 'ADMIT')"),
                  {patientId, current, patientId, doctor, doctor, roomId});
    }
    // A room of its own for each run: titles are unique.
    static QString title(int run) { return QStringLiteral("Ward D%1").arg(run); }
    static QString gone(int run) {
        return QStringLiteral("The room %1 was deleted at another workstation. Choose another "
                              "room.")
            .arg(title(run));
    }
    // The admission window, its list holding the room added since it opened.
    void listed(frm_PatientsAdmitInfo* f) { frame::LookupField::of(f->dbc_Room)->reread(); }
    void cancel(DataForm* f) {
        messages().answerYes();
        QTest::mouseClick(f->cmd_Close, Qt::LeftButton);
        ASSERT_EQ(f->FormMode(), DataForm::ModeBrowse);
    }
};

TEST_F(MastersKept, ARoomDeletedAtAnotherWorkstationAfterTheListIsRefusedAtTheSave) {
    frm_PatientsAdmitInfo* f = open();
    for (int run = 0; run < kRuns; ++run) {
        SCOPED_TRACE(run);
        const qint64 wardD = room(title(run), 600, 900);
        listed(f);
        fillNew(f, 101, wardD);
        ASSERT_TRUE(f->dbc_Room->hasChoice());
        messages().clear();
        // The other's delete holds the room until this save waits for it, then commits.
        const QString other = testsupport::actAfterAnotherWrites(
            conn(), [&](db::Connection& c) { deleteRoomElsewhere(c, wardD); }, [&] { save(f); });
        EXPECT_EQ(other, QString());
        EXPECT_EQ(messages().lastText(), gone(run));
        EXPECT_EQ(f->FormMode(), DocumentForm::ModeNew);
        EXPECT_EQ(admissionsIn(wardD), 0);
        EXPECT_FALSE(roomStored(wardD));
        // Not offered any more, nothing chosen, the clerk on it.
        EXPECT_FALSE(f->dbc_Room->hasChoice());
        EXPECT_LT(f->dbc_Room->findText(title(run)), 0);
        cancel(f);
    }
    f->close();
}

TEST_F(MastersKept, ARoomDeletedWhileTheAdmissionIsSavedKeepsTheAdmissionAndTheRoom) {
    frm_PatientsAdmitInfo* f = open();
    for (int run = 0; run < kRuns; ++run) {
        SCOPED_TRACE(run);
        const qint64 wardD = room(title(run), 600, 900);
        listed(f);
        fillNew(f, patient(300 + run), wardD);
        // This save holds the room when the other's delete comes: the delete waits, then counts it.
        const QString other = testsupport::actBeforeAnotherWrites(
            conn(), [&](db::Connection& c) { deleteRoomElsewhere(c, wardD); }, [&] { save(f); });
        EXPECT_EQ(other, kRoomInUse);
        ASSERT_EQ(f->FormMode(), DocumentForm::ModeBrowse) << messages().lastText().toStdString();
        EXPECT_EQ(admissionsIn(wardD), 1);
        EXPECT_TRUE(roomStored(wardD));
    }
    f->close();
}

TEST_F(MastersKept, AnAdmissionSavedWhileTheRoomsDeleteIsAskedKeepsTheRoom) {
    auto* rooms = testsupport::openShown<frm_RoomInfo>();
    for (int run = 0; run < kRuns; ++run) {
        SCOPED_TRACE(run);
        const qint64 wardD = room(title(run), 600, 900);
        const qint64 admitted = patient(400 + run);
        rooms->ShowKey(wardD);
        ASSERT_EQ(rooms->navigation().currentKey, wardD);
        // Between the window's first count and its delete another workstation admits to the
        // room: the delete counts again under the room's lock and is refused.
        testsupport::WhileAsked asked;
        asked.whileAsked = [&] {
            testsupport::OtherWorkstation other(conn().settings(), [&](db::Connection& c) {
                db::Transaction t(c, db::Transaction::Save);
                admitElsewhere(c, admitted, wardD, title(run));
                t.commit();
            });
            EXPECT_EQ(other.join(), QString());
        };
        ui::setMessageService(&asked);
        QTest::mouseClick(rooms->cmd_Delete, Qt::LeftButton);
        ui::setMessageService(&messages());
        EXPECT_EQ(asked.texts,
                  (QStringList{QStringLiteral("Are you sure you want to Delete this Record..."),
                               kRoomInUse}));
        EXPECT_TRUE(roomStored(wardD));
        EXPECT_EQ(admissionsIn(wardD), 1);
    }
    delete rooms;
}

TEST_F(MastersKept, AnAdmissionSavedWhileTheRoomIsDeletedIsRefusedAndNamesNothing) {
    auto* rooms = testsupport::openShown<frm_RoomInfo>();
    for (int run = 0; run < kRuns; ++run) {
        SCOPED_TRACE(run);
        const qint64 wardD = room(title(run), 600, 900);
        const qint64 admitted = patient(500 + run);
        rooms->ShowKey(wardD);
        ASSERT_EQ(rooms->navigation().currentKey, wardD);
        messages().answerYes();
        // The delete holds the room when the other's save comes: the save waits, then finds the
        // room gone.
        const QString other = testsupport::actBeforeAnotherWrites(
            conn(), [&](db::Connection& c) { admitElsewhere(c, admitted, wardD, title(run)); },
            [&] { QTest::mouseClick(rooms->cmd_Delete, Qt::LeftButton); });
        EXPECT_EQ(other, gone(run));
        EXPECT_FALSE(roomStored(wardD));
        EXPECT_EQ(admissionsIn(wardD), 0);
    }
    delete rooms;
}

// Discontinued means not offered to a new admission, never taken from an old one.
TEST_F(MastersKept, AnOldAdmissionKeepsEveryMasterDiscontinuedSince) {
    const qint64 shift = owner().insertReturningId(
        QStringLiteral("INSERT INTO gen_ShiftInfo (ShiftTitle, Discontinue) VALUES ('Night', 0)"),
        {}, QStringLiteral("ShiftID"));
    const qint64 admittedBy = owner().insertReturningId(
        QStringLiteral("INSERT INTO gen_PartiesInfo (PartyTitle, SectorID, PartyTypeID) VALUES "
                       "('Dr. Bilal', 3, 2)"),
        {}, QStringLiteral("PartyID"));
    const qint64 package = owner().insertReturningId(
        QStringLiteral("INSERT INTO Packages (PackageCode, PackageName, Discontinue) VALUES (7, "
                       "'Appendix', 0)"),
        {}, QStringLiteral("PackageID"));
    const qint64 procedure = owner().insertReturningId(
        QStringLiteral("INSERT INTO gen_ChargesInfo (ChargesTitle, DefaultRate, Discontinue) "
                       "VALUES ('Appendectomy', 9000, 0)"),
        {}, QStringLiteral("ChargesID"));
    const qint64 id = admission(101, wardC, 1);
    owner().execute(QStringLiteral("UPDATE data_PatientAdmitInfo SET ShiftID = ?, AdmitBy = ?, "
                                   "PanelCompanyID = ?, PackageID = ?, ChargesID = ?, Remarks = "
                                   "'first' WHERE AdmitID = ?"),
                    {shift, admittedBy, insurer, package, procedure, id});
    const QString masters = QStringLiteral("ShiftID, PartyID, AdmitBy, RoomID, PanelCompanyID, "
                                           "PackageID, ChargesID");
    const auto stored = [&] {
        const db::RecordSet r = conn().query(
            QStringLiteral("SELECT %1, Remarks FROM data_PatientAdmitInfo WHERE AdmitID = ?")
                .arg(masters),
            {id});
        QStringList values;
        for (int i = 0; i < r.fieldCount(); ++i)
            values << r.value(i).toString();
        return values.join(QLatin1Char(' '));
    };
    const QString before = stored();
    for (const auto& [table, key, value] : {std::tuple{"gen_ShiftInfo", "ShiftID", shift},
                                            {"gen_PartiesInfo", "PartyID", doctor},
                                            {"gen_PartiesInfo", "PartyID", admittedBy},
                                            {"gen_RoomInfo", "RoomID", wardC},
                                            {"PanelCompany", "PanelCompanyID", insurer},
                                            {"Packages", "PackageID", package},
                                            {"gen_ChargesInfo", "ChargesID", procedure}})
        owner().execute(QStringLiteral("UPDATE %1 SET Discontinue = 1 WHERE %2 = ?")
                            .arg(QLatin1String(table), QLatin1String(key)),
                        {value});

    frm_PatientsAdmitInfo* f = open();
    f->ShowKey(id);
    ASSERT_EQ(f->navigation().currentKey, id);
    EXPECT_FALSE(f->dbc_Accountof->hasChoice());
    EXPECT_FALSE(f->dbc_Room->hasChoice());
    // Left as it was: nothing refused, nothing written.
    messages().answerYes();
    QTest::mouseClick(f->cmd_Edit, Qt::LeftButton);
    save(f);
    ASSERT_EQ(f->FormMode(), DocumentForm::ModeBrowse) << messages().lastText().toStdString();
    EXPECT_EQ(stored(), before);
    // The remarks alone changed: they are written, and every master stays.
    messages().answerYes();
    QTest::mouseClick(f->cmd_Edit, Qt::LeftButton);
    f->txt_Remarks->setFocus();
    f->txt_Remarks->selectAll();
    testsupport::keyClicks(f->txt_Remarks, QStringLiteral("second"));
    save(f);
    ASSERT_EQ(f->FormMode(), DocumentForm::ModeBrowse) << messages().lastText().toStdString();
    QString after = before;
    after.replace(QStringLiteral(" first"), QStringLiteral(" second"));
    EXPECT_EQ(stored(), after);
    // A new admission is offered none of them, the shift and panel company New carries over
    // included.
    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    for (const char* combo : {"dbc_Shift", "dbc_PanelCompany", "dbc_Package"}) {
        const auto* c = testsupport::field<ui::DataCombo>(f, combo);
        EXPECT_FALSE(c->hasChoice() && c->boundId() != 0) << combo;
        EXPECT_FALSE(frame::keepsUnlistedKey(c)) << combo;
    }
    cancel(f);
    f->close();
}

} // namespace
