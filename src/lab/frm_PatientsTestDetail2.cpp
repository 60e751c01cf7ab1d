#include "lab/frm_PatientsTestDetail2.h"

#include "frame/Settings.h"
#include "frame/WindowDress.h"
#include "lab/LabBookings.h"
#include "lab/LabLookups.h"
#include "platform/db/Connection.h"
#include "platform/db/RecordSet.h"
#include "platform/db/Statement.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/Make.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSet>

namespace {

DocumentForm::Options bookingWindowOptions() {
    return LabBookingForm::bookingOptions(QStringLiteral("mnuPatientTestsDetail2"),
                                          PrintLabSheet::Variant::Booking);
}

// The marked entries' keys of a check list, in list order, and every key it lists.
QList<qint64> markedKeys(const QListWidget* list) {
    return frame::CheckListField::of(list)->marked();
}

QSet<qint64> listedKeys(const QListWidget* list) {
    const QList<qint64> keys = frame::CheckListField::of(list)->listed();
    return {keys.begin(), keys.end()};
}

// A key column read as a key: 0 for none.
qint64 keyValue(const db::RecordSet& r, const QString& column) {
    return r.isNull(column) ? 0 : r.value(column).toLongLong();
}

} // namespace

frm_PatientsTestDetail2::frm_PatientsTestDetail2(QWidget* parent)
    : LabBookingForm(bookingWindowOptions(), PrintLabSheet::Variant::Booking,
                     QStringLiteral("Hide Headings"), parent) {
    setObjectName(QStringLiteral("frm_PatientsTestDetail2"));
    setWindowTitle(QStringLiteral(" Patient Lab Test Booking"));

    // The source document: its number, its kind and Go.
    using frame::Input;
    const frame::Place placed{.elsewhere = true};
    declare({{.input = Input::Number,
              .name = "txt_RecNo",
              .into = &txt_RecNo,
              .length = 10,
              .column = "RecNo",
              .caption = "&Receipt # :  Type :",
              .cell = placed},
             {.input = Input::List,
              .name = "Cbo_OPD",
              .into = &Cbo_OPD,
              .column = "OPD",
              .cell = placed,
              .items = {QStringLiteral("OPD"), QStringLiteral("IN-D"), QStringLiteral("Panel")}}});
    Cmd_Recpt = ui::make<QPushButton>(this, "Cmd_Recpt", QStringLiteral("Go"));
    connect(Cmd_Recpt, &QPushButton::clicked, this, &frm_PatientsTestDetail2::LoadFromReceipt);

    // The patient comes from the source document: never typed here, written back at the save.
    patient_ = new patients::PatientBlock(this, *this,
                                          {.newEntryBox = false,
                                           .writesBack = true,
                                           .openAdmission = true,
                                           .pick = patients::PatientBlock::Pick::Never});

    // Each entry carries its category's or test's key; any number of them are marked, and a
    // return to the window keeps the marks. Neither list asks whether a category or a test is
    // discontinued; those without a rate are not booked here.
    Lst_Group = ui::make<QListWidget>(this, "Lst_Group");
    frame::CheckListField::bind(Lst_Group, {.entry = frame::Lookup::RatedTestCategories});
    Lst_Test = ui::make<QListWidget>(this, "Lst_Test");
    frame::CheckListField::bind(
        Lst_Test, {.entry = frame::Lookup::RatedTests}, [](const db::RecordSet& r) {
            return r.text(QStringLiteral("TestTitle")) + QStringLiteral(" - ") +
                   ui::plainNumber(r.number(QStringLiteral("TestRate")));
        });

    using frame::Cell;
    using frame::Slot;
    QList<frame::Row> rows{
        {{"Session :", Slot::Session}, {"Entr&y No : #", Slot::Number}, cell("dbc_Shift")},
        {{"Entry Date :", Slot::Date}, cell("dtp_SampleDate"), cell("dtp_ReportDate")},
        {Cell::group(
             {{Cell("Group Tests", Lst_Group).above(), Cell("Single Tests", Lst_Test).above()}})
             .span(3)},
        {cell("txt_RecNo"), cell("Cbo_OPD"), {Cmd_Recpt}}};
    rows += patient_->rows(patients::PatientBlock::Arrangement::Across,
                           {.number = QStringLiteral("MR #       :       Patient Name :")});
    rows << frame::Row{cell("dbc_Accountof").span(2), cell("txt_TotalAmount")}
         << frame::Row{cell("txt_Remarks").enterTo(Lst_Test).span(3)}
         << frame::Row{cell("Chk_Hide"), cell("Chk_HidePrvs")};
    describe({.heading = QStringLiteral("Patient Lab Test Booking"),
              .rows = rows,
              .focus = {.afterNew = txt_RecNo, .afterEdit = Lst_Test}});
    resize(900, 680);
}

db::Statement frm_PatientsTestDetail2::baseStatement() const {
    return db::Statement(QStringLiteral("SELECT * FROM ") + kLabBookingTable +
                             QStringLiteral(" WHERE SessionID = ?"),
                         {browsedSession_ > 0 ? browsedSession_ : sessionId()});
}

void frm_PatientsTestDetail2::fillCombos() {
    // Navigation stays within the session chosen when the window was loaded.
    if (browsedSession_ <= 0)
        browsedSession_ = sessionId();
}

QList<frame::Check> frm_PatientsTestDetail2::saveChecks() {
    using frame::Check;
    // No test has to be marked: a booking may be saved with its header alone.
    QList<Check> checks{Check::Session, Check::Number, Check::DateLimit, Check::SessionStart};
    checks += patient_->checks();
    checks << Check{chosen(dbc_Accountof),
                    QStringLiteral("On Account of ( Doctor Name ) is missing..."), dbc_Accountof};
    if (FormMode() == ModeEdit)
        checks << patient_->registeredCheck();
    return checks;
}

void frm_PatientsTestDetail2::startNew() {
    proposeTimes();
}

void frm_PatientsTestDetail2::enableFields(bool enabled) {
    // The doctor, the amount and the patient come from the source document.
    dbc_Accountof->setEnabled(false);
    txt_TotalAmount->setEnabled(false);
    dtp_ReportDate->setEnabled(false);
    Cmd_Recpt->setEnabled(enabled);
    Lst_Group->setEnabled(enabled);
    Lst_Test->setEnabled(enabled);
}

void frm_PatientsTestDetail2::clearRecord() {
    proposeTimes();
    for (QListWidget* list : {Lst_Group, Lst_Test})
        frame::CheckListField::of(list)->unmarkAll();
}

void frm_PatientsTestDetail2::showRecord(const db::RecordSet& record) {
    showReportDate(record);
    MarkBookedTests(currentKey());
}

void frm_PatientsTestDetail2::MarkBookedTests(qint64 key) {
    frame::CheckListField* groups = frame::CheckListField::of(Lst_Group);
    frame::CheckListField* tests = frame::CheckListField::of(Lst_Test);
    groups->unmarkAll();
    tests->unmarkAll();
    guarded(QStringLiteral("reading the booked tests"), [&] {
        db::RecordSet lines =
            db::current().query(QStringLiteral("SELECT TestCategoryID, TestID FROM "
                                               "data_PatientTestsDetail WHERE PatientTestID = ?"),
                                {key});
        for (lines.moveFirst(); !lines.eof(); lines.moveNext()) {
            // A test of a group marks its group; a test booked alone marks itself.
            if (const qint64 category = keyValue(lines, QStringLiteral("TestCategoryID"));
                category > 0)
                groups->mark(category);
            else
                tests->mark(keyValue(lines, QStringLiteral("TestID")));
        }
    });
}

void frm_PatientsTestDetail2::deleteLines(db::Connection& c, qint64 key) {
    // An update keeps the lines that stay marked (insertLines sorts them out).
    if (FormMode() == ModeEdit)
        return;
    c.execute(QStringLiteral("DELETE FROM data_PatientTestsDetail WHERE PatientTestID = ?"), {key});
}

void frm_PatientsTestDetail2::insertLines(db::Connection& c, qint64 key) {
    // What the laboratory entered stays: a line of a group or a test still marked keeps its
    // result, rates and previous results; a line of a group or test the lists show unmarked goes;
    // a line the lists cannot show (its rate now 0) stays. The marks then gain the lines they lack.
    const QList<qint64> groups = markedKeys(Lst_Group);
    const QList<qint64> tests = markedKeys(Lst_Test);
    const QSet<qint64> markedGroups(groups.begin(), groups.end());
    const QSet<qint64> markedTests(tests.begin(), tests.end());
    const QSet<qint64> listedGroups = listedKeys(Lst_Group);
    const QSet<qint64> listedTests = listedKeys(Lst_Test);
    QSet<QPair<qint64, qint64>> groupLines;
    QSet<qint64> singleLines;
    db::RecordSet existing =
        c.query(QStringLiteral("SELECT PatientTestDetailID, TestCategoryID, TestID FROM "
                               "data_PatientTestsDetail WHERE PatientTestID = ?"),
                {key});
    for (existing.moveFirst(); !existing.eof(); existing.moveNext()) {
        const qint64 category = keyValue(existing, QStringLiteral("TestCategoryID"));
        const qint64 test = keyValue(existing, QStringLiteral("TestID"));
        const bool kept = category > 0
                              ? markedGroups.contains(category) || !listedGroups.contains(category)
                              : markedTests.contains(test) || !listedTests.contains(test);
        if (!kept) {
            c.execute(
                QStringLiteral("DELETE FROM data_PatientTestsDetail WHERE PatientTestDetailID = ?"),
                {existing.value(QStringLiteral("PatientTestDetailID"))});
            continue;
        }
        if (category > 0)
            groupLines.insert({category, test});
        else
            singleLines.insert(test);
    }
    // Every test of a marked group, whatever its rate or flag, its default result trimmed.
    for (const qint64 category : groups) {
        db::RecordSet members =
            c.query(QStringLiteral("SELECT TestID, DefaultValueT FROM gen_TestsInfo "
                                   "WHERE TestCategoryID = ? ORDER BY TestID"),
                    {category});
        for (members.moveFirst(); !members.eof(); members.moveNext()) {
            const qint64 test = keyValue(members, QStringLiteral("TestID"));
            if (groupLines.contains({category, test}))
                continue;
            c.execute(
                QStringLiteral(
                    "INSERT INTO data_PatientTestsDetail (PatientTestID, TestCategoryID, TestID, "
                    "PatientValue) VALUES (?, ?, ?, ?)"),
                {key, category, test, members.text(QStringLiteral("DefaultValueT")).trimmed()});
        }
    }
    // Each single test without a category, its default result as it is stored.
    for (const qint64 test : tests) {
        if (singleLines.contains(test))
            continue;
        c.execute(QStringLiteral(
                      "INSERT INTO data_PatientTestsDetail (PatientTestID, TestID, PatientValue) "
                      "VALUES (?, ?, ?)"),
                  {key, test, GetTestDefaultValue(test)});
    }
}

void frm_PatientsTestDetail2::LoadFromReceipt() {
    if (FormMode() == ModeBrowse)
        return;
    const qint64 n = ui::leadingWhole(txt_RecNo->text());
    if (n <= 0)
        return;
    guarded(QStringLiteral("reading the source document"), [&] {
        db::Connection& c = db::current();
        const int kind = qMax(0, Cbo_OPD->currentIndex());
        db::RecordSet row;
        if (kind == 1) {
            // An in-door lab order: booked in the current session, on the shift chosen, with no
            // amount.
            row = c.query(
                QStringLiteral(
                    "SELECT PatientID, DoctorID AS PartyID, EntryDateTime, Remarks FROM Orders "
                    "WHERE OrderNo = ? ORDER BY OrderDetailID DESC"),
                {QStringLiteral("LT-") + QString::number(n)});
        } else {
            // Receipt numbers start again in every session: only the current sessions' count, the
            // newest first, so an older session's receipt never brings another patient.
            const QString types =
                kind == 0 ? QStringLiteral("'REC', 'EXP'") : QStringLiteral("'Dr', 'Cr'");
            row =
                c.query(QStringLiteral(
                            "SELECT r.SessionID, r.ShiftID, r.PatientID, r.PartyID, r.TotalAmount, "
                            "r.EntryDateTime, r.Remarks FROM data_ReceiptsInfo r "
                            "INNER JOIN SessionInfo s ON s.SessionID = r.SessionID "
                            "WHERE s.CurrentSession = 1 AND r.ReceiptVNo = ? AND r.Type IN (") +
                            types + QStringLiteral(") ORDER BY r.SessionID DESC, r.ReceiptID DESC"),
                        {n});
        }
        row.moveFirst();
        if (!row.eof()) {
            const auto choose = [](ui::DataCombo* combo, const QVariant& key) {
                if (key.isNull())
                    combo->clearChoice();
                else
                    combo->setBoundText(QString::number(key.toLongLong()));
            };
            dtp_Date->setDateTime(row.isNull(QStringLiteral("EntryDateTime"))
                                      ? ui::DateTimeBox::now()
                                      : db::toDateTime(row.value(QStringLiteral("EntryDateTime"))));
            proposeTimes();
            if (kind == 1) {
                dbc_Session->setBoundText(QString::number(gCurrentSessionID));
            } else {
                choose(dbc_Session, row.value(QStringLiteral("SessionID")));
                choose(dbc_Shift, row.value(QStringLiteral("ShiftID")));
            }
            patient_->take(keyValue(row, QStringLiteral("PatientID")));
            choose(dbc_Accountof, row.value(QStringLiteral("PartyID")));
            frame::FieldTable::setValue(
                frame::Field(QString(), txt_TotalAmount, frame::FieldKind::Amount),
                kind == 1 ? QVariant(0) : row.value(QStringLiteral("TotalAmount")));
            txt_Remarks->setText(row.text(QStringLiteral("Remarks")));
        }
        patient_->show(patient_->number());
    });
    if (Lst_Group->isEnabled())
        Lst_Group->setFocus();
}
