#include "setup/frm_ApplicationConfiguration.h"

#include "setup/AppConfigSave.h"

#include "frame/FormCycle.h"
#include "frame/FormLayout.h"
#include "frame/LookupCatalogue.h"
#include "frame/Settings.h"
#include "frame/StoredRecord.h"
#include "frame/WindowDress.h"
#include "frame/WindowKeys.h"
#include "ledger/Lookups.h"
#include "platform/db/Connection.h"
#include "platform/db/RecordSet.h"
#include "platform/db/Rounding.h"
#include "platform/db/Transaction.h"
#include "platform/login/LoginManager.h"
#include "platform/ui/AmountBox.h"
#include "platform/ui/ChildWindows.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/Make.h"
#include "platform/ui/MessageBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <initializer_list>
#include <limits>

namespace {

const QString kAccountTitleSuffix = QStringLiteral("Title");

// A numeric box read as a whole number, halves going to the even number.
double wholeNumber(const QString& text) {
    return db::roundWhole(ui::leadingNumber(text));
}

// A whole-number setting's amount box, read as a whole number, halves going to the even number.
double wholeValue(QWidget* box) {
    return db::roundWhole(static_cast<ui::AmountBox*>(box)->value());
}

// A stored number shown in a box: whole numbers without a decimal part.
QString numberText(const QVariant& v) {
    const double d = v.toDouble();
    if (d == static_cast<double>(static_cast<qint64>(d)))
        return QString::number(static_cast<qint64>(d));
    return QString::number(d, 'g', 15);
}

QLineEdit* makeBox(QWidget* parent, const char* name, int maxLength) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(QLatin1String(name));
    box->setMaxLength(maxLength);
    return box;
}

QComboBox* makeList(QWidget* parent, const char* name) {
    auto* list = new QComboBox(parent);
    list->setObjectName(QLatin1String(name));
    list->setEditable(false);
    return list;
}

QCheckBox* makeFlag(QWidget* parent, const char* name, const char* caption) {
    auto* box = new QCheckBox(QLatin1String(caption), parent);
    box->setObjectName(QLatin1String(name));
    return box;
}

// The entries of each list, position 0 first.
struct ListEntries {
    const char* name;
    QStringList entries;
};

const QList<ListEntries>& listEntries() {
    static const QList<ListEntries> lists = {
        {"Cbo_OpeningPrintStyle", {"Style-1", "Style-2"}},
        {"Cbo_PurchasePrintStyle", {"Style-1", "Style-2", "Style-3", "Style-4"}},
        {"Cbo_SalePrintStyle", {"Style-1", "Style-2", "Style-3", "Style-4"}},
        {"Cbo_DefaultLabPrintStyle",
         {"Report A", "Report B", "Report C", "Report D", "Report E", "Report F", "Report G"}},
        {"Cbo_DefaultRecivePrintStyle",
         {"Style A", "Style B", "Style C", "Customer Copy", "Consultant Copy", "Accounts Copy",
          "Record Copy", "Customer - Record Copy", "Account Voucher"}},
        {"Cbo_DefaultStockOepningPrintStyle", {"Style-1", "Style-2"}},
        {"Cbo_DefaultPurchaseVoucher", {"Style-1", "Style-2"}},
        {"Cbo_DefaultSalesVoucher", {"Style-1", "Style-2"}},
        {"Cbo_DefaultBalanceSheetReportStyle", {"Style A", "Style F"}},
        {"Cbo_DefaultIncomeReportStyle", {"Style A", "Style F"}},
        {"Cbo_DefaultCashBookReportStyle", {"Style A", "Style B", "Style C", "Style D"}},
        {"Cbo_DefaultAcLedgerReportStyle", {"Style A", "Style B"}},
        {"Cbo_DefaultAdmissionForm", {"Style A", "Style B"}},
        {"Cbo_DefaultReceiveVoucher", {"Style 0", "Style A", "Style B"}},
        {"Cbo_DefaultReceiptExpenseVoucher", {"Style A", "Style B"}},
        {"Cbo_DefaultHospitalBillForm", {"Style A", "Style B"}},
        {"Cbo_AmountChangeInVouchers", {"Default Enabled", "Enabled for Admin Only"}},
    };
    return lists;
}

// The columns of gen_AppConfig in the order the save writes them, with the control of each.
struct ColumnControl {
    const char* column;
    int kind; // position in frm_ApplicationConfiguration::Kind
    const char* control;
};

enum { kListText, kListPosition, kFreeText, kFlag, kLookupId, kAccountNo, kWholeNumber };

const ColumnControl kColumns[] = {
    {"DefaultOpeiningPrintStyle", kListText, "Cbo_OpeningPrintStyle"},
    {"DefaultPurchasePrintStyle", kListText, "Cbo_PurchasePrintStyle"},
    {"DefaultSalesPrintStyle", kListText, "Cbo_SalePrintStyle"},
    {"DefaultLabPrintStyle", kListPosition, "Cbo_DefaultLabPrintStyle"},
    {"DefaultReceivePrintStyle", kListPosition, "Cbo_DefaultRecivePrintStyle"},
    {"DefaultAdmissionForm", kListPosition, "Cbo_DefaultAdmissionForm"},
    {"DefaultReceiveVoucher", kListPosition, "Cbo_DefaultReceiveVoucher"},
    {"DefaultReceiptExpenseVoucher", kListPosition, "Cbo_DefaultReceiptExpenseVoucher"},
    {"DefaultHospitalBillForm", kListPosition, "Cbo_DefaultHospitalBillForm"},
    {"AmountChangeInVouchers", kListPosition, "Cbo_AmountChangeInVouchers"},
    {"DefaultStockOpeiningPrintStyle", kListText, "Cbo_DefaultStockOepningPrintStyle"},
    {"DefaultPurchaseVoucher", kListText, "Cbo_DefaultPurchaseVoucher"},
    {"DefaultSalesVoucher", kListText, "Cbo_DefaultSalesVoucher"},
    {"BackUpAlias", kFreeText, "txt_BackupAlias"},
    {"DefaultBalanceSheetReportStyle", kListText, "Cbo_DefaultBalanceSheetReportStyle"},
    {"DefaultIncomeReportStyle", kListText, "Cbo_DefaultIncomeReportStyle"},
    {"DefaultCashBookReportStyle", kListText, "Cbo_DefaultCashBookReportStyle"},
    {"DefaultAcLedgerReportStyle", kListText, "Cbo_DefaultAcLedgerReportStyle"},
    {"PharmacyReceiptIDs", kFreeText, "txt_PharmacyReceiptIDs"},
    {"CompanyPrefix", kFreeText, "txt_CompanyPrefix"},
    {"ReportValid", kFreeText, "txt_ReportValid"},
    {"ReportSign", kFreeText, "txt_ReportSign"},
    {"ShowBUTitleAsCompanyName", kFlag, "chk_ShowBUTitle"},
    {"AutoPrint", kFlag, "chk_AutoPrint"},
    {"AutoPrintSales", kFlag, "chk_AutoPrintSystem"},
    {"AutoPrintInPayRoll", kFlag, "Chk_AutoPrintInPayRoll"},
    {"AllowDuplicateInAccountsVouchers", kFlag, "Chk_AllowDuplicateInAccountsVouchers"},
    {"AllowDuplicateInSystemVouchers", kFlag, "Chk_AllowDuplicateInSystemVouchers"},
    {"AllowDuplicateInPayRollVouchers", kFlag, "Chk_AllowDuplicateInPayRollVouchers"},
    {"AllowAmountChangeInNetSale", kFlag, "Chk_AllowAmountChangeInNetSale"},
    {"AutoPostCGSVoucher", kFlag, "Chk_AutoPostCGSVoucher"},
    {"ModifyBackDateVouchers", kFlag, "Chk_ModifyBackDateVouchers"},
    {"CheckStockQtyInSales", kFlag, "Chk_CheckStockQtyInSales"},
    {"AllowGridChangeInAccountVouchers", kFlag, "Chk_AllowGridChangeInAccountVouchers"},
    {"AddEachDetailEntryInAccountVouchers", kFlag, "Chk_AddEachDetailEntryInAccountVouchers"},
    {"CashPartyID", kLookupId, "dbc_NetCashParty"},
    {"CashBusinessUnitID", kLookupId, "dbc_NetCashBusinessUnit"},
    {"Cash", kAccountNo, "txt_CashAccount"},
    {"BanksAccount", kAccountNo, "txt_BanksAccount"},
    {"PurchaseAccount", kAccountNo, "txt_PurchaseAccount"},
    {"PurchaseExpenseAccount", kAccountNo, "txt_PurchaseExpenseAccount"},
    {"PurchaseDiscountAccount", kAccountNo, "txt_PurchaseDiscountAccount"},
    {"SalesAccount", kAccountNo, "txt_SalesAccount"},
    {"SalesExpenseAccount", kAccountNo, "txt_SalesExpenseAccount"},
    {"SalesDiscountAccount", kAccountNo, "txt_SalesDiscountAccount"},
    {"CGSAccount", kAccountNo, "txt_CGSAccount"},
    {"DepreciationAccount", kAccountNo, "txt_DepreciationAccount"},
    {"FixedAssestsAccount", kAccountNo, "txt_FixedAssestsAccount"},
    {"EquityAccount", kAccountNo, "txt_EquityAccount"},
    {"StockInAccount", kAccountNo, "txt_StockInAccount"},
    {"StockOutAccount", kAccountNo, "txt_StockOutAccount"},
    {"ReceiptExpenseAccount", kAccountNo, "txt_ReceiptExpenseAccount"},
    {"HospitalBillDebitAccount", kAccountNo, "txt_HospitalBillDebitAccount"},
    {"PurchaseRAccount", kAccountNo, "txt_PurchaseRAccount"},
    {"PurchaseRExpenseAccount", kAccountNo, "txt_PurchaseRExpenseAccount"},
    {"PurchaseRDiscountAccount", kAccountNo, "txt_PurchaseRDiscountAccount"},
    {"SalesRAccount", kAccountNo, "txt_SalesRAccount"},
    {"SalesRExpenseAccount", kAccountNo, "txt_SalesRExpenseAccount"},
    {"SalesRDiscountAccount", kAccountNo, "txt_SalesRDiscountAccount"},
    {"LabReportTopMargin", kWholeNumber, "txt_LabReportTopMargin"},
    {"LabReportBotttomMargin", kWholeNumber, "txt_LabReportBotttomMargin"},
    {"AdmissionFee", kWholeNumber, "txt_AdmissionFee"},
};

// The bank accounts are the children of the banks' account, so that one is a heading; every
// other account of the settings receives postings and must be a Detail account.
const char* const kHeadingAccountBox = "txt_BanksAccount";

// A backup device name that is not yet defined may still be given when it is a plain name.
bool isPlainDeviceName(const QString& name) {
    static const QRegularExpression plain(
        QRegularExpression::anchoredPattern(QStringLiteral("[A-Za-z0-9_-]+")));
    return plain.match(name).hasMatch();
}

// Receipt type keys: whole numbers separated by commas, blanks allowed around them.
bool isReceiptIdList(const QString& text) {
    static const QRegularExpression ids(QRegularExpression::anchoredPattern(
        QStringLiteral("\\s*[0-9]{1,18}\\s*(,\\s*[0-9]{1,18}\\s*)*")));
    return ids.match(text).hasMatch();
}

using formcycle::conn;
using formcycle::reportError;

} // namespace

frm_ApplicationConfiguration::frm_ApplicationConfiguration(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frm_ApplicationConfiguration"));
    // Esc does nothing here: Cancel drops every setting not yet applied, without a question.
    ui::keepOpenOnEscape(this);
    setWindowTitle(QStringLiteral(" Application Configuration"));
    setAttribute(Qt::WA_DeleteOnClose);

    auto* layout = new QVBoxLayout(this);
    lbl_Caption = frame::makeCaptionLabel(this, QStringLiteral("Application Configuration"));
    layout->addWidget(lbl_Caption);

    SSTab1 = ui::make<QTabWidget>(this, "SSTab1");
    // The tabs are picked by mouse: neither the tab control nor its bar is a stop of the tab order.
    SSTab1->setFocusPolicy(Qt::NoFocus);
    SSTab1->tabBar()->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(SSTab1, 1);
    buildSystemTab();
    buildAccountsTab();
    buildButtons();
    layout->addWidget(fm_Control);

    frame::setDesktopBackground(this, QStringLiteral("reportGraphics"));

    bindSettings();
    arrangeTabOrder();
    ui::KeyboardRules::install(this);
    // After the keyboard rules, so that the lists see their keys first: a list takes a value only
    // by picking, typed characters are dropped.
    frame::Keys keys;
    for (QComboBox* list : lists_)
        keys.keys << frame::Keys::Key{.control = list, .takes = [](QKeyEvent* key) {
                                          return !key->text().isEmpty() &&
                                                 key->text().at(0).isPrint();
                                      }};
    frame::applyKeys(this, keys);
    trackChanges();
    cmd_Apply->setEnabled(false);
    resize(980, 600);
}

// ---- layout ---------------------------------------------------------------------------------

void frm_ApplicationConfiguration::buildSystemTab() {
    Frame1 = new QFrame();
    Frame1->setObjectName(QStringLiteral("Frame1"));
    SSTab1->addTab(Frame1, QStringLiteral("System Configuration"));
    auto* outer = new QHBoxLayout(Frame1);
    auto* grid = new QGridLayout();
    grid->setVerticalSpacing(1);
    grid->setHorizontalSpacing(12);
    outer->addLayout(grid, 3);

    auto place = [&](int row, int col, const QString& caption, QWidget* control, int span = 1) {
        auto* label = new QLabel(caption, Frame1);
        label->setBuddy(control);
        grid->addWidget(label, row * 2, col, 1, span);
        grid->addWidget(control, row * 2 + 1, col, 1, span);
    };
    auto list = [&](const char* name) {
        QComboBox* l = makeList(Frame1, name);
        lists_ << l;
        return l;
    };

    Cbo_OpeningPrintStyle = list("Cbo_OpeningPrintStyle");
    Cbo_PurchasePrintStyle = list("Cbo_PurchasePrintStyle");
    Cbo_SalePrintStyle = list("Cbo_SalePrintStyle");
    Cbo_DefaultLabPrintStyle = list("Cbo_DefaultLabPrintStyle");
    Cbo_DefaultRecivePrintStyle = list("Cbo_DefaultRecivePrintStyle");
    Cbo_DefaultStockOepningPrintStyle = list("Cbo_DefaultStockOepningPrintStyle");
    Cbo_DefaultPurchaseVoucher = list("Cbo_DefaultPurchaseVoucher");
    Cbo_DefaultSalesVoucher = list("Cbo_DefaultSalesVoucher");
    Cbo_DefaultBalanceSheetReportStyle = list("Cbo_DefaultBalanceSheetReportStyle");
    Cbo_DefaultIncomeReportStyle = list("Cbo_DefaultIncomeReportStyle");
    Cbo_DefaultCashBookReportStyle = list("Cbo_DefaultCashBookReportStyle");
    Cbo_DefaultAcLedgerReportStyle = list("Cbo_DefaultAcLedgerReportStyle");
    Cbo_DefaultAdmissionForm = list("Cbo_DefaultAdmissionForm");
    Cbo_DefaultReceiveVoucher = list("Cbo_DefaultReceiveVoucher");
    Cbo_DefaultReceiptExpenseVoucher = list("Cbo_DefaultReceiptExpenseVoucher");
    Cbo_DefaultHospitalBillForm = list("Cbo_DefaultHospitalBillForm");
    Cbo_AmountChangeInVouchers = list("Cbo_AmountChangeInVouchers");

    dbc_NetCashParty = ui::make<ui::DataCombo>(Frame1, "dbc_NetCashParty");
    dbc_NetCashBusinessUnit = ui::make<ui::DataCombo>(Frame1, "dbc_NetCashBusinessUnit");

    txt_BackupAlias = makeBox(Frame1, "txt_BackupAlias", 20);
    // The whole-number settings are amount boxes taking any decimals typed; the setting keeps
    // the whole number nearest.
    txt_LabReportTopMargin = ui::makeAmount(Frame1, "txt_LabReportTopMargin", 20, -1);
    txt_LabReportBotttomMargin = ui::makeAmount(Frame1, "txt_LabReportBotttomMargin", 20, -1);
    txt_PharmacyReceiptIDs = makeBox(Frame1, "txt_PharmacyReceiptIDs", 20);
    txt_CompanyPrefix = makeBox(Frame1, "txt_CompanyPrefix", 10);
    txt_ReportSign = makeBox(Frame1, "txt_ReportSign", 10);
    txt_AdmissionFee = ui::makeAmount(Frame1, "txt_AdmissionFee", 20, -1);
    txt_ReportValid = makeBox(Frame1, "txt_ReportValid", 100);
    txt_ReportSign->setText(QStringLiteral("Signature"));
    txt_ReportValid->setText(
        QStringLiteral("* Electronically Verified Reports. Not Valid for any Court of Law. *"));
    txt_CompanyPrefix->setText(QStringLiteral("KLV"));

    auto* margins = new QWidget(Frame1);
    auto* marginsLayout = new QHBoxLayout(margins);
    marginsLayout->setContentsMargins(0, 0, 0, 0);
    marginsLayout->addWidget(txt_LabReportTopMargin);
    marginsLayout->addWidget(txt_LabReportBotttomMargin);
    margins->setFocusProxy(txt_LabReportTopMargin);

    place(0, 0, QStringLiteral("Default A/c Opening Print Style"), Cbo_OpeningPrintStyle);
    place(0, 1, QStringLiteral("Net Cash Party"), dbc_NetCashParty);
    place(0, 2, QStringLiteral("Default Purchase Voucher Form"), Cbo_DefaultPurchaseVoucher);
    place(1, 0, QStringLiteral("Default Cash Book Style"), Cbo_DefaultCashBookReportStyle);
    place(1, 1, QStringLiteral("Net Cash B.Unit"), dbc_NetCashBusinessUnit);
    place(1, 2, QStringLiteral("Default Sales Voucher Form"), Cbo_DefaultSalesVoucher);
    place(2, 0, QStringLiteral("Default A/c Ledger Style"), Cbo_DefaultAcLedgerReportStyle);
    place(2, 1, QStringLiteral("Backup File Name"), txt_BackupAlias);
    place(2, 2, QStringLiteral("Default Admission Form"), Cbo_DefaultAdmissionForm);
    place(3, 0, QStringLiteral("Default Bal.Sheet Style"), Cbo_DefaultBalanceSheetReportStyle);
    place(3, 1, QStringLiteral("Lab Report Top  - Bottom Margin"), margins);
    place(3, 2, QStringLiteral("Default Receipt Voucher Form"), Cbo_DefaultReceiveVoucher);
    place(4, 0, QStringLiteral("Default Inc.State. Style"), Cbo_DefaultIncomeReportStyle);
    place(4, 1, QStringLiteral("Pharmacy Receipts ID's"), txt_PharmacyReceiptIDs);
    place(4, 2, QStringLiteral("Default Receipt Exp. Voucher Form"),
          Cbo_DefaultReceiptExpenseVoucher);
    place(5, 0, QStringLiteral("Default Sales Print Style"), Cbo_SalePrintStyle);
    place(5, 1, QStringLiteral("Amount Change in Vouchers"), Cbo_AmountChangeInVouchers);
    place(5, 2, QStringLiteral("Default Hospital Services Bill Form"), Cbo_DefaultHospitalBillForm);
    place(6, 0, QStringLiteral("Default Stock Opening Print Style"),
          Cbo_DefaultStockOepningPrintStyle);
    place(6, 1, QStringLiteral("Company Prefix"), txt_CompanyPrefix);
    place(6, 2, QStringLiteral("Lab Report Sign"), txt_ReportSign);
    place(7, 0, QStringLiteral("Default Lab Print Style"), Cbo_DefaultLabPrintStyle);
    place(7, 1, QStringLiteral("Admission Fee"), txt_AdmissionFee);
    // The last print styles fill the third column's free row, so the page fits a laptop
    // screen's height; the tab order still reads them row by row.
    place(7, 2, QStringLiteral("Default Purchase Print Style"), Cbo_PurchasePrintStyle);
    place(8, 0, QStringLiteral("Default Receive Print Style"), Cbo_DefaultRecivePrintStyle);
    place(9, 0, QStringLiteral("Lab Reports Bottom Line"), txt_ReportValid, 3);
    grid->setRowStretch(22, 1);
    for (int c = 0; c < 3; ++c)
        grid->setColumnStretch(c, 1);

    auto* checks = new QVBoxLayout();
    checks->setSpacing(4);
    chk_ShowBUTitle =
        makeFlag(Frame1, "chk_ShowBUTitle", "Show Business Unit Title As Company Name In Report");
    chk_AutoPrint = makeFlag(Frame1, "chk_AutoPrint", "Auto Print Check Box in Account Vouchers");
    chk_AutoPrintSystem =
        makeFlag(Frame1, "chk_AutoPrintSystem", "Auto Print Check Box in System Vouchers");
    Chk_AutoPrintInPayRoll =
        makeFlag(Frame1, "Chk_AutoPrintInPayRoll", "Auto Print Check Box in PayRoll Vouchers");
    Chk_AllowAmountChangeInNetSale = makeFlag(Frame1, "Chk_AllowAmountChangeInNetSale",
                                              "Allow Amount Change in Net Cash Voucher");
    Chk_AllowDuplicateInSystemVouchers = makeFlag(Frame1, "Chk_AllowDuplicateInSystemVouchers",
                                                  "Allow Duplicate Entry in System Vouchers");
    Chk_AllowDuplicateInAccountsVouchers = makeFlag(Frame1, "Chk_AllowDuplicateInAccountsVouchers",
                                                    "Allow Duplicate Entry In Accounts Vouchers");
    Chk_AllowDuplicateInPayRollVouchers = makeFlag(Frame1, "Chk_AllowDuplicateInPayRollVouchers",
                                                   "Allow Duplicate Entry In Pay Roll Vouchers");
    Chk_AddEachDetailEntryInAccountVouchers =
        makeFlag(Frame1, "Chk_AddEachDetailEntryInAccountVouchers",
                 "Add Each Detail Entry InAccount Vouchers");
    Chk_AllowGridChangeInAccountVouchers = makeFlag(Frame1, "Chk_AllowGridChangeInAccountVouchers",
                                                    "Allow Grid Change In Account Vouchers");
    Chk_CheckStockQtyInSales =
        makeFlag(Frame1, "Chk_CheckStockQtyInSales", "Check Stock Qty In Sales Vouchers");
    Chk_AutoPostCGSVoucher =
        makeFlag(Frame1, "Chk_AutoPostCGSVoucher", "Auto Post CGS Account Vouchers");
    Chk_ModifyBackDateVouchers =
        makeFlag(Frame1, "Chk_ModifyBackDateVouchers", "Modify Back Date Vouchers");
    flags_ = {chk_ShowBUTitle,
              chk_AutoPrint,
              chk_AutoPrintSystem,
              Chk_AutoPrintInPayRoll,
              Chk_AllowAmountChangeInNetSale,
              Chk_AllowDuplicateInSystemVouchers,
              Chk_AllowDuplicateInAccountsVouchers,
              Chk_AllowDuplicateInPayRollVouchers,
              Chk_AddEachDetailEntryInAccountVouchers,
              Chk_AllowGridChangeInAccountVouchers,
              Chk_CheckStockQtyInSales,
              Chk_AutoPostCGSVoucher,
              Chk_ModifyBackDateVouchers};
    auto* checkFrame = new QFrame(Frame1);
    checkFrame->setFrameShape(QFrame::StyledPanel);
    checkFrame->setLayout(checks);
    for (QCheckBox* c : flags_) {
        c->setParent(checkFrame);
        checks->addWidget(c);
    }
    checks->addStretch(1);
    outer->addWidget(checkFrame, 0);
}

void frm_ApplicationConfiguration::buildAccountsTab() {
    Frame2 = new QFrame();
    Frame2->setObjectName(QStringLiteral("Frame2"));
    SSTab1->addTab(Frame2, QStringLiteral("Accounts Configuration"));
    auto* grid = new QGridLayout(Frame2);
    grid->setVerticalSpacing(1);
    grid->setHorizontalSpacing(8);

    struct Row {
        const char* leftCaption;
        QLineEdit** left;
        QLineEdit** leftTitle;
        const char* leftName;
        const char* rightCaption;
        QLineEdit** right;
        QLineEdit** rightTitle;
        const char* rightName;
    };
#define ACC(name) &name, &name##Title, #name
    const Row rows[] = {
        {"Cash in Hand A/c ", ACC(txt_CashAccount), "Banks A/c", ACC(txt_BanksAccount)},
        {"Purchase A/c", ACC(txt_PurchaseAccount), "Sales A/c", ACC(txt_SalesAccount)},
        {"Purchase Expense A/c", ACC(txt_PurchaseExpenseAccount), "Sales Expense A/c",
         ACC(txt_SalesExpenseAccount)},
        {"Purchase Discount A/c", ACC(txt_PurchaseDiscountAccount), "Sales Discount A/c",
         ACC(txt_SalesDiscountAccount)},
        {"Stock In A/c", ACC(txt_StockInAccount), "Stock Out A/c", ACC(txt_StockOutAccount)},
        {"Depreciation A/c", ACC(txt_DepreciationAccount), "Fixed Assets A/c",
         ACC(txt_FixedAssestsAccount)},
        {"Equity A/c", ACC(txt_EquityAccount), "CGS A/c", ACC(txt_CGSAccount)},
        {"Receipt Expense Account", ACC(txt_ReceiptExpenseAccount), "Hospital Bill Debit Account",
         ACC(txt_HospitalBillDebitAccount)},
        {"Purchase Return A/c", ACC(txt_PurchaseRAccount), "Sales Return A/c",
         ACC(txt_SalesRAccount)},
        {"Purchase Return Expense A/c", ACC(txt_PurchaseRExpenseAccount),
         "Sales Return Expense A/c", ACC(txt_SalesRExpenseAccount)},
        {"Purchase Return Discount A/c", ACC(txt_PurchaseRDiscountAccount),
         "Sales Return Discount A/c", ACC(txt_SalesRDiscountAccount)},
    };
#undef ACC

    auto place = [&](int row, int col, const char* caption, QLineEdit** box, QLineEdit** title,
                     const char* name) {
        *box = makeBox(Frame2, name, 10);
        ui::NumericKeyFilter(*box);
        *title =
            makeBox(Frame2, (QByteArray(name) + kAccountTitleSuffix.toLatin1()).constData(), 32767);
        (*title)->setEnabled(false);
        (*title)->setFocusPolicy(Qt::NoFocus);
        (*box)->setMaximumWidth(110);
        // Each caption to the left of its number and title, so that the eleven rows fit a
        // laptop screen's height.
        auto* label = new QLabel(QLatin1String(caption), Frame2);
        label->setBuddy(*box);
        grid->addWidget(label, row, col * 3);
        grid->addWidget(*box, row, col * 3 + 1);
        grid->addWidget(*title, row, col * 3 + 2);
        accountBoxes_ << *box;
    };
    int r = 0;
    for (const Row& row : rows) {
        place(r, 0, row.leftCaption, row.left, row.leftTitle, row.leftName);
        place(r, 1, row.rightCaption, row.right, row.rightTitle, row.rightName);
        ++r;
    }
    grid->setVerticalSpacing(4);
    grid->setColumnStretch(2, 1);
    grid->setColumnStretch(5, 1);
    grid->setRowStretch(r, 1);
}

void frm_ApplicationConfiguration::buildButtons() {
    fm_Control = ui::make<QFrame>(this, "fm_Control");
    fm_Control->setFrameShape(QFrame::StyledPanel);
    auto* h = new QHBoxLayout(fm_Control);
    cmd_Ok = formcycle::makeButton(fm_Control, "cmd_Ok", QStringLiteral("&Ok"));
    cmd_Close = formcycle::makeButton(fm_Control, "cmd_Close", QStringLiteral("&Cancel"));
    cmd_Apply = formcycle::makeButton(fm_Control, "cmd_Apply", QStringLiteral("&Apply"));
    h->addStretch(1);
    h->addWidget(cmd_Ok);
    h->addWidget(cmd_Close);
    h->addWidget(cmd_Apply);
    connect(cmd_Ok, &QPushButton::clicked, this, &frm_ApplicationConfiguration::Ok);
    connect(cmd_Close, &QPushButton::clicked, this, [this] { ui::closeChildWindow(this); });
    connect(cmd_Apply, &QPushButton::clicked, this, [this] { ApplyConfiguration(); });
}

void frm_ApplicationConfiguration::bindSettings() {
    // The caption above each control names it in the messages.
    QHash<QWidget*, QString> captions;
    for (QLabel* label : findChildren<QLabel*>())
        if (label->buddy())
            captions.insert(label->buddy(), label->text().trimmed());
    captions.insert(txt_LabReportTopMargin, QStringLiteral("Lab Report Top Margin"));
    captions.insert(txt_LabReportBotttomMargin, QStringLiteral("Lab Report Bottom Margin"));
    for (QCheckBox* c : flags_)
        captions.insert(c, c->text());

    for (const ColumnControl& c : kColumns) {
        QWidget* control = findChild<QWidget*>(QLatin1String(c.control));
        Q_ASSERT(control);
        settings_.push_back(
            {QLatin1String(c.column), static_cast<Kind>(c.kind), control, captions.value(control)});
    }
}

void frm_ApplicationConfiguration::arrangeTabOrder() {
    const QList<QWidget*> order = {Cbo_OpeningPrintStyle,
                                   dbc_NetCashParty,
                                   Cbo_DefaultPurchaseVoucher,
                                   Cbo_DefaultCashBookReportStyle,
                                   dbc_NetCashBusinessUnit,
                                   Cbo_DefaultSalesVoucher,
                                   Cbo_DefaultAcLedgerReportStyle,
                                   txt_BackupAlias,
                                   Cbo_DefaultAdmissionForm,
                                   Cbo_DefaultBalanceSheetReportStyle,
                                   txt_LabReportTopMargin,
                                   txt_LabReportBotttomMargin,
                                   Cbo_DefaultReceiveVoucher,
                                   Cbo_DefaultIncomeReportStyle,
                                   txt_PharmacyReceiptIDs,
                                   Cbo_DefaultReceiptExpenseVoucher,
                                   Cbo_SalePrintStyle,
                                   Cbo_AmountChangeInVouchers,
                                   Cbo_DefaultHospitalBillForm,
                                   Cbo_DefaultStockOepningPrintStyle,
                                   txt_CompanyPrefix,
                                   txt_ReportSign,
                                   Cbo_DefaultLabPrintStyle,
                                   Cbo_PurchasePrintStyle,
                                   Cbo_DefaultRecivePrintStyle,
                                   txt_ReportValid};
    QList<QWidget*> chain = order;
    for (QCheckBox* c : flags_)
        chain << c;
    for (QLineEdit* box : accountBoxes_)
        chain << box;
    chain << cmd_Ok << cmd_Close << cmd_Apply << txt_AdmissionFee;
    // The first list keeps its place on its page; the others follow it.
    frame::chainTabOrder(chain.first(), chain.mid(1));
}

void frm_ApplicationConfiguration::trackChanges() {
    // Any edit on either tab leaves unsaved changes; only a save clears them.
    auto changed = [this] { cmd_Apply->setEnabled(true); };
    for (QComboBox* list : lists_)
        connect(list, &QComboBox::currentIndexChanged, this, changed);
    for (ui::DataCombo* combo : {dbc_NetCashParty, dbc_NetCashBusinessUnit})
        connect(combo, &ui::DataCombo::choiceChanged, this, changed);
    for (QLineEdit* box : std::initializer_list<QLineEdit*>{
             txt_BackupAlias, txt_PharmacyReceiptIDs, txt_CompanyPrefix, txt_ReportSign,
             txt_ReportValid, txt_AdmissionFee, txt_LabReportTopMargin, txt_LabReportBotttomMargin})
        connect(box, &QLineEdit::textChanged, this, changed);
    for (QCheckBox* c : flags_)
        connect(c, &QCheckBox::toggled, this, changed);
    for (QLineEdit* box : accountBoxes_) {
        QLineEdit* title = findChild<QLineEdit*>(box->objectName() + kAccountTitleSuffix);
        connect(box, &QLineEdit::textChanged, this, [this, box, title, changed] {
            refreshTitle(box, title);
            changed();
        });
    }
}

// ---- activation -----------------------------------------------------------------------------

void frm_ApplicationConfiguration::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (ui::CenterOnFirstShow(this, activated_))
        LoadConfigurationWindow();
}

void frm_ApplicationConfiguration::LoadConfigurationWindow() {
    try {
        FillCombo();
        LoadApplicationConfiguration();
    } catch (const std::exception& e) {
        reportError(QStringLiteral("loading the settings"), e);
    }
    SSTab1->setCurrentIndex(0);
    cmd_Apply->setEnabled(false);
    QCoreApplication::processEvents();
}

void frm_ApplicationConfiguration::FillCombo() {
    frame::LookupField::bind(dbc_NetCashBusinessUnit,
                             {.entry = frame::Lookup::BusinessUnitsByTitle})
        ->fill();
    frame::LookupField::bind(dbc_NetCashParty, {.entry = frame::Lookup::Parties})->fill();
    for (const ListEntries& l : listEntries()) {
        auto* list = findChild<QComboBox*>(QLatin1String(l.name));
        list->clear();
        list->addItems(l.entries);
        list->setCurrentIndex(-1);
    }
}

// ---- the settings row -----------------------------------------------------------------------

QVariant frm_ApplicationConfiguration::storedValue(const Setting& s, bool inserting) const {
    switch (s.kind) {
    case Kind::ListText: {
        auto* list = static_cast<QComboBox*>(s.control);
        return list->currentIndex() < 0 ? QVariant() : QVariant(list->currentText().trimmed());
    }
    case Kind::ListPosition:
        return qMax(0, static_cast<QComboBox*>(s.control)->currentIndex());
    case Kind::FreeText:
        return db::nullIfEmpty(static_cast<QLineEdit*>(s.control)->text());
    case Kind::Flag:
        return static_cast<QCheckBox*>(s.control)->checkState() == Qt::Checked ? 1 : 0;
    case Kind::LookupId: {
        auto* combo = static_cast<ui::DataCombo*>(s.control);
        return combo->hasChoice() ? QVariant(combo->boundId()) : QVariant();
    }
    case Kind::AccountNo: {
        const double n = wholeNumber(static_cast<QLineEdit*>(s.control)->text());
        return n > 0 ? QVariant(static_cast<qint64>(n)) : QVariant();
    }
    case Kind::WholeNumber: {
        const double n = wholeValue(s.control);
        if (n > 0)
            return static_cast<qint64>(n);
        return inserting ? QVariant() : QVariant(0);
    }
    }
    return {};
}

void frm_ApplicationConfiguration::SaveApplicationConfiguration() {
    // What the user changed from what the window showed (every setting when it showed no row).
    QVariantMap shown;
    QVariantMap changes;
    for (const Setting& s : settings_) {
        const QVariant value = storedValue(s, !shownRow_);
        const QVariant before = shownValues_.value(s.column);
        if (shownRow_ && frame::storedText(before) == frame::storedText(value))
            continue;
        shown.insert(s.column, before);
        changes.insert(s.column, value);
    }
    db::Connection& c = conn();
    db::Transaction t(c, db::Transaction::Save);
    setup::saveAppConfig(c, login::LoginManager::instance().UserCode(), shown, changes);
    t.commit();
}

void frm_ApplicationConfiguration::showValue(const Setting& s, const QVariant& v) {
    switch (s.kind) {
    case Kind::ListText: {
        auto* list = static_cast<QComboBox*>(s.control);
        list->setCurrentIndex(
            v.isNull() ? -1 : list->findText(v.toString().trimmed(), Qt::MatchFixedString));
        break;
    }
    case Kind::ListPosition: {
        auto* list = static_cast<QComboBox*>(s.control);
        const qint64 n = v.isNull() ? 0 : static_cast<qint64>(db::roundWhole(v.toDouble()));
        list->setCurrentIndex(n >= 0 && n < list->count() ? static_cast<int>(n) : -1);
        break;
    }
    case Kind::FreeText:
        static_cast<QLineEdit*>(s.control)->setText(v.isNull() ? QString() : v.toString());
        break;
    case Kind::Flag:
        static_cast<QCheckBox*>(s.control)->setChecked(!v.isNull() && v.toDouble() != 0.0);
        break;
    case Kind::LookupId: {
        auto* combo = static_cast<ui::DataCombo*>(s.control);
        if (v.isNull())
            combo->clearChoice();
        else
            combo->setBoundText(numberText(v));
        break;
    }
    case Kind::AccountNo:
        static_cast<QLineEdit*>(s.control)->setText(v.isNull() ? QString() : numberText(v));
        break;
    case Kind::WholeNumber: {
        auto* box = static_cast<ui::AmountBox*>(s.control);
        if (v.isNull())
            box->clearValue();
        else
            box->setValue(v.toDouble());
        break;
    }
    }
}

void frm_ApplicationConfiguration::LoadApplicationConfiguration() {
    const db::RecordSet rs = conn().query(settingsRow);
    shownRow_ = !rs.isEmpty();
    shownValues_.clear();
    if (!shownRow_)
        return;
    for (const Setting& s : settings_) {
        shownValues_.insert(s.column, rs.value(s.column));
        showValue(s, rs.value(s.column));
    }
}

void frm_ApplicationConfiguration::refreshTitle(QLineEdit* box, QLineEdit* title) {
    const double n = wholeNumber(box->text());
    QString text;
    try {
        if (n > 0 && n <= static_cast<double>(std::numeric_limits<qint64>::max() / 2))
            text = ledger::GetAccountTitle(conn(), static_cast<qint64>(n));
    } catch (const std::exception& e) {
        reportError(QStringLiteral("reading the account title"), e);
    }
    title->setText(text);
}

// ---- checks and saving ----------------------------------------------------------------------

void frm_ApplicationConfiguration::refuse(QWidget* control, const QString& message) {
    ui::msgInformation(message, QString(), this);
    SSTab1->setCurrentWidget(Frame2->isAncestorOf(control) ? Frame2 : Frame1);
    control->setFocus();
}

bool frm_ApplicationConfiguration::validate() {
    db::Connection& c = conn();

    // The exit backup needs a device: a defined one, or a plain name the server may define.
    const QString alias = txt_BackupAlias->text().trimmed();
    if (alias.isEmpty()) {
        refuse(txt_BackupAlias, QStringLiteral("Please Enter The Backup File Name"));
        return false;
    }
    const bool defined =
        c.scalar(QStringLiteral("SELECT COUNT(*) FROM sys_BackupDevices WHERE DeviceName = ?"),
                 {alias}, 0)
            .toInt() > 0;
    if (!defined && !isPlainDeviceName(alias)) {
        refuse(txt_BackupAlias,
               QStringLiteral("The Backup File Name must be a defined backup device, or a name of "
                              "letters, digits, \"_\" and \"-\" only."));
        return false;
    }

    const QString ids = txt_PharmacyReceiptIDs->text().trimmed();
    if (!ids.isEmpty() && !isReceiptIdList(ids)) {
        refuse(txt_PharmacyReceiptIDs,
               QStringLiteral("Pharmacy Receipts ID's must be whole numbers separated by commas."));
        return false;
    }

    for (const Setting& s : settings_) {
        if (s.kind == Kind::WholeNumber) {
            if (wholeValue(s.control) > std::numeric_limits<qint32>::max()) {
                refuse(s.control, QStringLiteral("The %1 is too large.").arg(s.caption));
                return false;
            }
        } else if (s.kind == Kind::AccountNo) {
            const double n = wholeNumber(static_cast<QLineEdit*>(s.control)->text());
            if (n <= 0)
                continue; // an emptied account: the setting falls back to its default
            const bool heading = s.control->objectName() == QLatin1String(kHeadingAccountBox);
            const db::RecordSet rs =
                n > std::numeric_limits<qint32>::max()
                    ? db::RecordSet()
                    : c.query(
                          QStringLiteral("SELECT AccountNature FROM Accounts WHERE AccountNo = ?"),
                          {static_cast<qint64>(n)});
            const QString number = QString::number(static_cast<qint64>(n));
            if (rs.isEmpty()) {
                refuse(s.control,
                       QStringLiteral("%1: Account No. %2 does not exist.").arg(s.caption, number));
                return false;
            }
            const bool detail = rs.text(QStringLiteral("AccountNature"))
                                    .trimmed()
                                    .compare(QLatin1String("Detail"), Qt::CaseInsensitive) == 0;
            if (heading && detail) {
                refuse(s.control, QStringLiteral("%1: Account No. %2 is not a General Account.")
                                      .arg(s.caption, number));
                return false;
            }
            if (!heading && !detail) {
                refuse(s.control, QStringLiteral("%1: Account No. %2 is not a Detail Account.")
                                      .arg(s.caption, number));
                return false;
            }
        }
    }
    return true;
}

bool frm_ApplicationConfiguration::ApplyConfiguration() {
    try {
        if (!validate())
            return false;
        const formcycle::MainWindowBusy busy;
        SaveApplicationConfiguration();
    } catch (const std::exception& e) {
        reportError(QStringLiteral("saving the settings"), e);
        return false;
    }
    try {
        LoadApplicationConfiguration();
    } catch (const std::exception& e) {
        reportError(QStringLiteral("reading the settings"), e);
    }
    LoadApplicationSettings();
    cmd_Apply->setEnabled(false);
    return true;
}

void frm_ApplicationConfiguration::Ok() {
    // Unsaved changes are saved first; a refused or failed save keeps the window open.
    if (cmd_Apply->isEnabled() && !ApplyConfiguration())
        return;
    ui::closeChildWindow(this);
}
