/*
 * Drives the admission, receipt, bill and stay windows as a user would and returns the keys of
 * what was saved, except for the stay services, which return nothing. The paths share three steps:
 * typing over a box, opening a bill with a patient loaded, and saving with a check that the window
 * is back in browse. The two bill paths differ only in how amounts are entered, by named fee box
 * or by grid cell. Failed checks are recorded without stopping the path, so steps that need a
 * found row or box test for it again.
 */
#include "BillWindows.h"

#include "Keyboard.h"

#include "admissions/frm_PatientsAdmitInfo.h"
#include "bill_fixed/frm_HospitalServicesB.h"
#include "bill_grid/frm_HospitalServices.h"
#include "frame/LineModel.h"
#include "platform/ui/AmountBox.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/DateBox.h"
#include "receipts/ReceiptBookForm.h"
#include "services/StayServicesForm.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace reconciliation {

namespace {

void click(QPushButton* b) {
    QTest::mouseClick(b, Qt::LeftButton);
}

// A box typed over as a clerk does: entered, its text selected, the keys.
void typeOver(QLineEdit* box, const QString& text) {
    box->setFocus();
    box->selectAll();
    // Typing replaces the selected text by itself, but an empty text sends no keys at all, so the
    // old content has to be removed with Backspace.
    if (text.isEmpty())
        testsupport::keyClick(box, Qt::Key_Backspace);
    else
        testsupport::keyClicks(box, text);
}

// A template, since it needs only cmd_New, FormMode and navigation of the window. It must be
// called while the window is open and entering or editing, because in browse the same button would
// start a new record.
template <typename Window> qint64 saved(Hospital& h, Window* f, const char* what) {
    h.shown().clear();
    click(f->cmd_New);
    EXPECT_EQ(f->FormMode(), DataForm::ModeBrowse)
        << what << ": " << h.shown().lastText().toStdString();
    return f->navigation().currentKey;
}

// A bill window opened, New, the patient's number typed and Load pressed.
template <typename Window> Window* newBillLoaded(Hospital& h, qint64 patient) {
    auto* f = h.open<Window>();
    click(f->cmd_New);
    EXPECT_EQ(f->FormMode(), DataForm::ModeNew) << h.shown().lastText().toStdString();
    typeOver(f->txt_PatientID, QString::number(patient));
    // Cleared after the typing, so that the check below judges only what Load itself said.
    h.shown().clear();
    click(f->Cmd_Load);
    EXPECT_TRUE(h.shown().texts().isEmpty()) << h.shown().lastText().toStdString();
    return f;
}

} // namespace

qint64 admitThroughWindow(Hospital& h, qint64 patient, qint64 room) {
    auto* f = h.open<frm_PatientsAdmitInfo>();
    click(f->cmd_New);
    EXPECT_EQ(f->FormMode(), DataForm::ModeNew) << h.shown().lastText().toStdString();
    typeOver(f->txt_PatientID, QString::number(patient));
    // Both doctor combos get the same party key; the room is chosen by its key too, so it must
    // exist before the window is opened.
    f->dbc_AdmitBy->setBoundText(QString::number(h.doctor));
    f->dbc_Accountof->setBoundText(QString::number(h.doctor));
    f->dbc_Room->setBoundText(QString::number(room));
    const qint64 key = saved(h, f, "admission");
    f->close();
    return key;
}

qint64 receiptThroughWindow(Hospital& h, qint64 patient, qint64 type, const QString& amount) {
    auto* f = h.open<receipts::frm_ReceiptBookVoucherA>();
    click(f->cmd_New);
    EXPECT_EQ(f->FormMode(), DataForm::ModeNew) << h.shown().lastText().toStdString();
    typeOver(f->txt_PatientID, QString::number(patient));
    f->dbc_Accountof->setBoundText(QString::number(h.doctor));
    f->dbc_Receipt->setBoundText(QString::number(type));
    typeOver(f->txt_Amount, amount);
    const qint64 key = saved(h, f, "receipt");
    f->close();
    return key;
}

qint64 fixedBillThroughWindow(Hospital& h, qint64 patient, const QList<TypedBox>& fees,
                              const QString& discount) {
    auto* f = newBillLoaded<frm_HospitalServicesB>(h, patient);
    // Each name must be one that feeBox knows in this window; fees that are not listed keep what
    // Load put in them.
    for (const TypedBox& fee : fees)
        typeOver(f->feeBox(QLatin1String(fee.box)), QLatin1String(fee.amount));
    // Typed over even when empty, which clears any discount already in the box.
    typeOver(f->txt_Discount, discount);
    const qint64 key = saved(h, f, "fixed-field bill");
    f->close();
    return key;
}

qint64 gridBillThroughWindow(Hospital& h, qint64 patient, const QList<TypedSlot>& typedSlots) {
    auto* f = newBillLoaded<frm_HospitalServices>(h, patient);
    for (const TypedSlot& s : typedSlots) {
        // Row 0 is the heading, so 0 can stand for "not found". The search starts at row 1,
        // compares the slot number as text with column 0 and stops at the first match.
        int row = 0;
        for (int r = 1; r < f->GridChrg->rows() && row == 0; ++r)
            if (f->GridChrg->textMatrix(r, 0) == QString::number(s.slot))
                row = r;
        EXPECT_GT(row, 0) << "no charge line of slot " << s.slot;
        // The check above only records the failure, so the slot is skipped here to keep row - 1
        // from becoming -1.
        if (row == 0)
            continue;
        // The cell's box opens on a key pressed over the cell, its amount selected.
        f->GridChrg->setFocus();
        QApplication::processEvents();
        // The grid's text rows count the heading and the model's rows do not, so a slot found at
        // text row 3 is model row 2. Column 2 holds the amount.
        f->GridChrg->setCurrentIndex(f->GridChrg->model()->index(row - 1, 2));
        testsupport::keyClick(f->GridChrg, Qt::Key_X);
        // The cell's box exists only once the key has opened it, so it is reached through the
        // focus; the cast gives null if something other than a line edit has it.
        auto* box = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        EXPECT_NE(box, nullptr) << "slot " << s.slot;
        if (!box)
            continue;
        testsupport::keyClicks(box, QLatin1String(s.amount));
        // Return ends the entry in this cell before the next slot, or the save, takes the focus
        // elsewhere.
        testsupport::keyClick(box, Qt::Key_Return);
    }
    const qint64 key = saved(h, f, "grid bill");
    f->close();
    return key;
}

void stayServiceThroughWindow(Hospital& h, const QString& charge, const QString& amount) {
    auto* f = h.open<frm_HospitalServices2A>();
    h.shown().answerYes();
    click(f->cmd_Edit);
    EXPECT_EQ(f->FormMode(), DataForm::ModeEdit) << h.shown().lastText().toStdString();
    // findText gives -1 for a charge that is not listed; the check reports it, and setting index
    // -1 then leaves the combo with nothing chosen.
    const int entry = f->dbc_Charges->findText(charge);
    EXPECT_GE(entry, 0) << charge.toStdString();
    f->dbc_Charges->setFocus();
    f->dbc_Charges->setCurrentIndex(entry);
    typeOver(f->txt_Amount, amount);
    h.shown().clear();
    // Two saves are needed: this one takes the entry row into the stay, and the one below updates
    // the stay and returns the window to browse.
    click(f->Cmd_SaveDetail);
    EXPECT_TRUE(h.shown().texts().isEmpty()) << h.shown().lastText().toStdString();
    saved(h, f, "stay services");
    f->close();
}

} // namespace reconciliation
