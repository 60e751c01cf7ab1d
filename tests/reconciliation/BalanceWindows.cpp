/*
 * Enters treatments, patient journals, vouchers, panel bills and sales by driving the windows with
 * simulated keys and clicks, and hands back the key that each save leaves current. Each path keeps
 * one order: open the window through Hospital, press New, fill the boxes, press the same button
 * again to save, read the key, close. The helpers at the top carry the shared steps, and the
 * window's mode tells whether a press took effect. The checks are EXPECT ones, which record a
 * failure and let the path run on, so a returned key can be relied on only when none of them
 * failed.
 */
#include "BalanceWindows.h"

#include "Keyboard.h"
#include "WindowDriving.h"

#include "frame/Settings.h"
#include "inventory_posting/frm_SalesStyle1.h"
#include "panels/PanelBillForm.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/MemoBox.h"
#include "purchases/frm_SalesReturnStyle1.h"
#include "receipt_expenses/frm_ReceiptBookVoucher2A.h"
#include "treatments/frm_PatientsTreatmentInfo.h"
#include "vouchers_bank/BankVoucherWindows.h"
#include "vouchers_cash/AccountVoucherWindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace reconciliation {

namespace {

void press(QPushButton* b) {
    QTest::mouseClick(b, Qt::LeftButton);
}

// A box typed over as a clerk does: entered, its text selected and rubbed out, the keys.
void typeOverBox(QLineEdit* box, const QString& text) {
    box->setFocus();
    box->selectAll();
    // Rubbing out is a step of its own so that an empty text leaves the box empty; with the
    // selection alone, the old content would stay.
    testsupport::keyClick(box, Qt::Key_Backspace);
    if (!text.isEmpty())
        testsupport::keyClicks(box, text);
}

// New pressed in the window made active (its boxes act on what is typed while they have the
// focus): the window entering.
void startEntry(Hospital& h, DataForm* f, const char* what) {
    QApplication::setActiveWindow(f);
    (void)QTest::qWaitForWindowActive(f);
    // The same button starts an entry in browse and saves it in entry mode, so this press needs a
    // window that is in browse; savedRecord makes the second press.
    press(f->cmd_New);
    EXPECT_EQ(f->FormMode(), DataForm::ModeNew)
        << what << ": " << h.shown().lastText().toStdString();
}

// Save (or Update) pressed: the window back in browse, nothing said; the record's key.
qint64 savedRecord(Hospital& h, DataForm* f, const char* what) {
    // Cleared first, so that a message quoted by a failing check comes from this press and not
    // from an earlier step.
    h.shown().clear();
    press(f->cmd_New);
    EXPECT_EQ(f->FormMode(), DataForm::ModeBrowse)
        << what << ": " << h.shown().lastText().toStdString();
    // Read from the window's navigation, so callers take the key before they close the window.
    return f->navigation().currentKey;
}

// A line of an account voucher typed into its entry row and added.
void addVoucherLine(vouchers::AccountVoucherWindow* f, const TypedLine& l) {
    // The pointer is null in a voucher window without a patient box. Where there is one, it is
    // emptied even for patient 0, so that a line without a patient does not keep the number typed
    // for the line before.
    if (f->txt_PatientID) {
        f->txt_PatientID->clear();
        if (l.patient > 0) {
            f->txt_PatientID->setFocus();
            testsupport::keyClicks(f->txt_PatientID, QString::number(l.patient));
        }
    }
    f->txt_AccountNo->setFocus();
    f->txt_AccountNo->clear();
    testsupport::keyClicks(f->txt_AccountNo, QString::number(l.account));
    typeOverBox(f->txt_Amount, QLatin1String(l.amount));
    testsupport::typeInto(f->txt_RemarksDetail, QString::fromUtf8(l.remarks));
    // Adding takes whatever the entry row holds at this moment, so account, amount and remarks are
    // all typed before the press.
    press(f->cmd_AddEntry);
}

} // namespace

qint64 treatmentThroughWindow(Hospital& h, qint64 patient, const QString& package) {
    auto* f = h.open<treatments::frm_PatientsTreatmentInfo>();
    startEntry(h, f, "treatment");
    f->dtp_Date->setDate(h.today);
    f->txt_PatientID->setFocus();
    f->txt_PatientID->clear();
    testsupport::keyClicks(f->txt_PatientID, QString::number(patient));
    // The combo is set by the key of the doctor's party row, as text, not by the doctor's name.
    f->dbc_Accountof->setBoundText(QString::number(h.doctor));
    typeOverBox(f->txt_TotalPackage, package);
    // The three notes are put in directly and not keyed; only the patient number and the package
    // go through simulated typing.
    f->txt_Diagnoses->setPlainText(QStringLiteral("Renal calculus"));
    f->txt_Investigations->setPlainText(QStringLiteral("KUB X-ray"));
    f->txt_Treatment->setPlainText(QStringLiteral("Lithotripsy"));
    const qint64 key = savedRecord(h, f, "treatment");
    f->close();
    return key;
}

qint64 patientJournalThroughWindow(Hospital& h, qint64 patient, const QString& type,
                                   qint64 receiptType, const QString& amount) {
    auto* f = h.open<receipt_expenses::frm_ReceiptBookVoucher3>();
    startEntry(h, f, "patient journal");
    // This box and some others are fetched by name and expected type through testsupport::field,
    // so renaming one in the window breaks the path when it runs, not when it is compiled.
    auto* number = testsupport::field<QLineEdit>(f, "txt_PatientID");
    number->setFocus();
    number->clear();
    testsupport::keyClicks(number, QString::number(patient));
    f->dbc_Accountof->setBoundText(QString::number(h.doctor));
    testsupport::field<ui::DataCombo>(f, "dbc_Receipt")->setBoundText(QString::number(receiptType));
    // Only the exact text "Cr" selects entry 1; "Dr" and every other text select entry 0.
    f->Cbo_Type->setCurrentIndex(type == QLatin1String("Cr") ? 1 : 0);
    typeOverBox(testsupport::field<QLineEdit>(f, "txt_Amount"), amount);
    // Set outright, so that the journal does not depend on the state the window gives the box for
    // a new entry.
    testsupport::field<QCheckBox>(f, "Chk_Paid")->setChecked(false);
    const qint64 key = savedRecord(h, f, "patient journal");
    f->close();
    return key;
}

qint64 bankVoucherThroughWindow(Hospital& h, bool receipt, bool eachEntry, qint64 bank,
                                const QList<TypedLine>& lines) {
    // Set before the window is opened, so that the setting already holds while the window is built
    // and while its lines are added.
    gAddEachDetailEntryInAccountVouchers = eachEntry;
    // The two arms are pointers to different classes, which the conditional operator cannot join
    // by itself; casting one to the base lets the other convert to it.
    vouchers::AccountVoucherWindow* f = receipt ? static_cast<vouchers::AccountVoucherWindow*>(
                                                      h.open<vouchers::frm_BankReceiptVoucher>())
                                                : h.open<vouchers::frm_BankPaymentVoucher>();
    startEntry(h, f, "bank voucher");
    f->dbc_BankAccount->setBoundText(QString::number(bank));
    for (const TypedLine& l : lines)
        addVoucherLine(f, l);
    const qint64 key = savedRecord(h, f, "bank voucher");
    f->close();
    // Goes back to false, not to the value found on entry, so a caller that had it true must set
    // it again.
    gAddEachDetailEntryInAccountVouchers = false;
    return key;
}

QList<qint64> cashVouchersThroughWindow(Hospital& h, bool receipt,
                                        const QList<QList<TypedLine>>& vouchers) {
    vouchers::AccountVoucherWindow* f = receipt ? static_cast<vouchers::AccountVoucherWindow*>(
                                                      h.open<vouchers::frm_CashReceiptVoucher>())
                                                : h.open<vouchers::frm_CashPaymentVoucher>();
    QList<qint64> keys;
    // One window serves all the vouchers, which works because a good save returns it to browse,
    // where the next New is valid. After a refused save the window would still be entering, and
    // the next press would try to save again. The keys come back in the order of the vouchers, and
    // an empty list gives no keys.
    for (const QList<TypedLine>& lines : vouchers) {
        startEntry(h, f, "cash voucher");
        for (const TypedLine& l : lines)
            addVoucherLine(f, l);
        keys << savedRecord(h, f, "cash voucher");
    }
    f->close();
    return keys;
}

qint64 panelBillThroughWindow(Hospital& h, qint64 patient, const PanelAccounts& accounts,
                              const QString& claimed, const QString& gross, const QString& tax) {
    auto* f = h.open<panels::frm_PanelOPD>();
    startEntry(h, f, "panel bill");
    f->dtp_Date->setDate(gDailyDate);
    auto* number = testsupport::field<QLineEdit>(f, "txt_PatientID");
    typeOverBox(number, QString::number(patient));
    f->dbc_Accountof->setBoundText(QString::number(h.doctor));
    f->dbc_PanelCompany->setBoundText(QString::number(accounts.company));
    testsupport::field<ui::DataCombo>(f, "dbc_Bank")->setBoundText(QString::number(accounts.bank));
    testsupport::field<ui::DataCombo>(f, "dbc_Tax")->setBoundText(QString::number(accounts.tax));
    testsupport::field<ui::DataCombo>(f, "dbc_Debts")
        ->setBoundText(QString::number(accounts.debts));
    testsupport::field<ui::DataCombo>(f, "dbc_income")
        ->setBoundText(QString::number(accounts.income));
    typeOverBox(testsupport::field<QLineEdit>(f, "txt_Claimed"), claimed);
    // This is the key handed back at the end; the settlement below updates the same bill, so the
    // key of that second save is dropped.
    const qint64 key = savedRecord(h, f, "panel claim");
    // An empty gross ends the path at the claim, and the tax is then ignored whatever it holds.
    if (!gross.isEmpty()) {
        // The answer is arranged before the press, because a question raised by Edit comes up
        // while the click is still being handled.
        h.shown().answerYes();
        press(f->cmd_Edit);
        EXPECT_EQ(f->FormMode(), DataForm::ModeEdit) << h.shown().lastText().toStdString();
        typeOverBox(testsupport::field<QLineEdit>(f, "txt_Gross"), gross);
        typeOverBox(testsupport::field<QLineEdit>(f, "txt_Tax"), tax);
        // In edit mode the same button is Update, so the saving helper serves here as well.
        savedRecord(h, f, "panel settlement");
    }
    f->close();
    return key;
}

qint64 saleThroughWindow(Hospital& h, bool salesReturn, qint64 partyCode, int productCode,
                         const QString& quantity, const QString& rate) {
    // The base class is enough for both windows: the boxes are found by name, and the rate boxes
    // and buttons are reached through the base.
    inventory_posting::InventoryDocumentForm* f =
        salesReturn ? static_cast<inventory_posting::InventoryDocumentForm*>(
                          h.open<purchases::frm_SalesReturnStyle1>())
                    : h.open<inventory_posting::frm_SalesStyle1>();
    startEntry(h, f, salesReturn ? "sales return" : "sale");
    typeOverBox(testsupport::field<QLineEdit>(f, "txt_PartyCode"), QString::number(partyCode));
    typeOverBox(testsupport::field<QLineEdit>(f, "txt_ProductCode"), QString::number(productCode));
    typeOverBox(testsupport::field<QLineEdit>(f, "txt_Quantity"), quantity);
    // The window must have at least one rate box: value(0) of an empty list is a null pointer,
    // which typeOverBox would dereference.
    typeOverBox(f->rateBoxes().value(0), rate);
    // Cleared before the line is added, so that the check after the press sees only what adding
    // said; a refused line is then reported here and not first at the save.
    h.shown().clear();
    press(f->cmd_AddEntry);
    EXPECT_TRUE(h.shown().texts().isEmpty()) << h.shown().lastText().toStdString();
    const qint64 key = savedRecord(h, f, salesReturn ? "sales return" : "sale");
    f->close();
    return key;
}

} // namespace reconciliation
