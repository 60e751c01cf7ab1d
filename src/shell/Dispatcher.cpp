/*
 * Turns the keys sent by the main menu and the toolbar into actions: it opens a child window, runs
 * a command of the main form or the login component, or shows a dialog. A key reaches perform,
 * which tries the table of actions first and otherwise looks for a window, following aliases and
 * the settings that choose between variants of a form. Before a window opens, it must be
 * registered and the user must hold a right on the menu item that governs it. The key tables are
 * built once on first use and then only read, while the settings are read at every call, so a
 * changed setting takes effect at the next click. Menu and toolbar enter by separate methods that
 * ignore or accept the toolbar's keys and report errors differently.
 */
#include "shell/Dispatcher.h"

#include "frame/Settings.h"
#include "frame/WindowRegistry.h"
#include "platform/db/Connection.h"
#include "platform/login/Rights.h"
#include "platform/menu/MenuItems.h"
#include "platform/report/ReportObject.h"
#include "platform/ui/DateText.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Modal.h"
#include "shell/AppFiles.h"
#include "shell/LoginPort.h"
#include "shell/frm_Main.h"

#include <QHash>
#include <QLocale>
#include <QPrintDialog>
#include <QPrinter>

#include <exception>

namespace shell {

namespace {

// Every value has its own case in perform's switch, which has no default, so a new value needs
// both an entry in actions() and a case there; without the case its key would silently do nothing.
enum class Action {
    LogOff,
    ShutDown,
    ChangePassword,
    Users,
    Groups,
    Cascade,
    TileHorizontal,
    TileVertical,
    ArrangeIcons,
    Version,
    Printer,
};

// Keys that run something other than opening a window.
const QHash<QString, Action>& actions() {
    // Built on the first call and never changed afterwards, so the iterator that perform takes
    // into it stays valid while the action runs.
    static const QHash<QString, Action> a = {
        {QStringLiteral("mnuGeneral_Logoff"), Action::LogOff},
        {QStringLiteral("mnu_General_ShutDown"), Action::ShutDown},
        {QStringLiteral("mnuSecurityChangePassword"), Action::ChangePassword},
        {QStringLiteral("mnuSecurityLoginInfo"), Action::Users},
        {QStringLiteral("mnuSecurityGroupsManagement"), Action::Groups},
        {QStringLiteral("mnwincascade"), Action::Cascade},
        {QStringLiteral("mnuwinhorizontal"), Action::TileHorizontal},
        {QStringLiteral("mnuwinvertical"), Action::TileVertical},
        {QStringLiteral("mnuwinArrange"), Action::ArrangeIcons},
        {QStringLiteral("mnuWinNew"), Action::Version},
        {QStringLiteral("mnuDefaultPrinter"), Action::Printer},
        {QStringLiteral("DP"), Action::Printer},
    };
    return a;
}

// Keys that open one window whatever the settings: the menu items, the keys no menu item
// carries, and the toolbar buttons.
const QHash<QString, QString>& windows() {
    // A key listed here under the name of a setting-dependent item would never be read, because
    // the lookups ask variantOf first and come here only when it returns false.
    static const QHash<QString, QString> w = [] {
        // Plain character pairs keep the table compact; the loop below turns them into strings
        // once. Both columns must stay Latin-1, and the window name must match the name the window
        // is registered under, or openWindow does nothing.
        const char* const pairs[][2] = {
            {"mnuAccCOA", "frm_HirearichalChartofAccounts"},
            {"mnuGeneralRegion", "frm_RegionInfo"},
            {"mnuGeneralArea", "frm_AreaInfo"},
            {"mnuGeneralSectors", "frm_SectorInfo"},
            {"mnuAccReceiveables", "frm_PartiesInfo"},
            {"mnuAccPayables", "frm_PayablesInfo"},
            {"mnuGenralGroupsInfo", "frm_GroupInfo"},
            {"mnuGeneralCategoryInfo", "frm_CategoryInfo"},
            {"mnuGenralPanelCompanyInfo", "frm_PanelCoInfo"},
            {"mnuGenralCompanyInfo", "frm_CompanyInfo"},
            {"mnuGeneralUnitsInfo", "frm_UnitsInformation"},
            {"mnuGeneralProducts", "frm_Product"},
            {"mnuPackageInfo", "frm_PackageInfo"},
            {"mnuPackageDetail", "frm_PackageDetail"},
            {"mnuInvStockOpening", "frm_StockOpening"},
            {"mnuGeneralShift", "frm_ShiftInfo"},
            {"mnuRoomInfo", "frm_RoomInfo"},
            {"mnuChargesInfo", "frm_ChargesInfo"},
            {"mnuRecTypeInfo", "frm_ReceiptTypeInfo"},
            {"mnuTestCategoryInfo", "frm_TestCategoryInfo"},
            {"mnuLabTestInfo", "frm_TestsInfo"},
            {"mnuPatientInfo", "frm_PatientsInfo"},
            {"mnuPatientTreatmentInfo", "frm_PatientsTreatmentInfo"},
            {"mnuPatientFollowupInfo", "frm_PatientsFollowupInfo"},
            {"mnuRecBookVoucher3", "frm_ReceiptBookVoucher3"},
            {"mnuHospitalPanelIndoor", "frm_PanelInfo"},
            {"mnuHospitalPanelOPD", "frm_PanelOPD"},
            {"mnuHospitalBirth", "frm_PatientBirthInfo"},
            {"mnuHospitalDeath", "frm_PatientDeathInfo"},
            {"mnuPatientTestsDetail2", "frm_PatientsTestDetail2"},
            {"mnuPatientTestsDetail", "frm_PatientsTestDetail"},
            {"mnuInv_PReturnVoucher", "frm_PurchaseReturnStyle1"},
            {"mnuInvSales", "frm_SalesStyle1"},
            {"mnuInv_SRVoucher", "frm_SalesReturnStyle1"},
            {"mnuNetCashSale", "frm_SalesBoard"},
            {"mnuSalePending", "frm_SalesPending"},
            {"mnuAccCPV", "frm_CashPaymentVoucher"},
            {"mnuAccCRV", "frm_CashReceiptVoucher"},
            {"mnuBPVoucher", "frm_BankPaymentVoucher"},
            {"mnuBRVoucher", "frm_BankReceiptVoucher"},
            {"mnuAccJV", "frm_JournalVoucher"},
            {"mnuBankJV", "frm_JournalVoucherBank"},
            {"mnuStaffGroupInfo", "frm_StaffGroupInfo"},
            {"mnuEmployeesInfo", "frm_EmployeesInfo"},
            {"mnuLeaveTypeInfo", "frm_LeaveTypesInfo"},
            {"mnuStaffAttendanceVoucher", "frm_AttendanceInfo"},
            {"mnuUtil_Daily", "FrmDailyClosing"},
            {"mnuUtilBackupDatabase", "frm_BackUpDB"},
            {"mnuUtilRestoreDatabase", "frm_RestoreDB"},
            {"mnuModifyBackDateVouchers", "frm_InventoryDateChange"},
            {"mnuTransDateChange", "frm_AccountDateChange"},
            {"mnuTransferAccData", "frm_AccountTransferData"},
            {"mnuTransferPartyInvoices", "frm_PartyTransferData"},
            {"mnuPartyAreaSectorChange", "frm_PartyAreaSectorChange"},
            {"mnuProductGroupCategoryShifting", "frm_ProductGroupChange"},
            {"mnuTransferProductsData", "frm_ProductTransferData"},
            {"mnuPartyBillPaidinfo", "frm_PartyBillPaid"},
            {"mnuProductLastPurchase", "frm_ProductLastPurchase"},
            {"mnuProductLastSales", "frm_ProductLastSales"},
            {"mnuProductOrderInfo", "frm_ProductRatesInfo2"},
            {"mnuCompanyInfo", "frmCompanyInfo"},
            {"mnuUtil_Session", "frm_SessionClosing"},
            {"mnuUtilApplications", "frm_ApplicationConfiguration"},
            {"mnuMiscGeneralRASReport", "frm_Rpt_RegionVsAreaReport"},
            {"mnumiscGeneralParties", "frm_Rpt_PartiesReport"},
            {"mnuProductsInfoRpt", "frm_rpt_ProductsReport"},
            {"mnuRptLabTestInfo", "frm_rpt_TestsInfoReport"},
            {"mnuMiscPartyWiseLedger", "frm_rpt_AccountLedgerPartyWiseReport"},
            {"mnuRptPartiesDetailLedger", "frm_rpt_PartiesDetailLedgerReport"},
            {"mnuSalesPWRecReport", "frm_rpt_PartyWiseSalRecReport"},
            {"mnuMiscPartyWiseCurrentBalance", "frm_rpt_PartyWiseEndingBalanceReport"},
            {"mnuSalesPWBilsReport", "frm_rpt_PartyWiseDailyBillsReport"},
            {"mnuPartyWiseBillsReport", "frm_rpt_PartyWiseBillsReport"},
            {"mnuRptSectorWiseSumDetail", "frm_rpt_SectorWiseSummarizeReport"},
            {"mnuSectorWiseAnalysisReport", "frm_rpt_SectorWiseAnalysisReport"},
            {"mnuRptInvWisePurchase", "frm_rpt_PurchaseSummaryReport"},
            {"mnuRptInvWiseSales", "frm_rpt_SalesSummaryReport"},
            {"mnuRptInvoiceWiseDetail", "frm_rpt_InvoiceWiseDetailReport"},
            {"mnuDailyActivitReportsRoruRorozu", "frm_rpt_RoruRorozuReport"},
            {"mnuProductwiseDPLedger", "frm_rpt_ProductLedgerReport"},
            {"mnuProudctWiseStockReport", "frm_rpt_ProductWiseStockReport"},
            {"mnuRptProductPurchaseAnalysis", "frm_rpt_PurchaseAnalysisReport"},
            {"mnuProductWiseDailySalesPurchase", "frm_rpt_ProductSalePurchaseReport"},
            {"mnuProductWiseDailySPReturnsrpt", "frm_rpt_ProductSalePurchaseReturnReport"},
            {"mnuRptAcc_COA", "frm_rpt_COA"},
            {"mnuRptAcc_CashBook", "frm_rpt_DayBookReport"},
            {"mnuRptAcc_AccLedgerPartyWise", "frm_rpt_AccountLedgerReport"},
            {"mnuRptAcc_DailyVouchers", "frm_rpt_DailyVouchersReport"},
            {"mnuRptVouchersSummary", "frm_rpt_DailySummaryReport"},
            {"mnuRptAccountsComaprission", "frm_rpt_AccountComparissionReport"},
            {"mnuRptAcc_TrialBalance", "frm_rpt_TrialBalanceReport"},
            {"mnuRptAcc_SelectedTrial", "frm_rpt_SubSidiarySheetReport"},
            {"mnuRptAcc_ProfitLoss", "frm_rpt_ProfitLossReport"},
            {"mnuRptAcc_BalanceSheet", "frm_rpt_BalanceSheetReport"},
            {"mnuRptReceiptBookVouchers", "frm_rpt_ReeceiptBookVouchersReport"},
            {"mnuRptDrIncCalc", "frm_rpt_DrIncentiveReport"},
            {"mnuRptPatientWiseReceipts", "frm_rpt_PatientWiseReceiptsReport"},
            {"mnuRptPatientsSummary", "frm_rpt_PatientSummryReport"},
            {"mnuRptPatientsTreatmentPackage", "frm_rpt_PatientTreatmentReport"},
            {"mnuRptPatientFollowup", "frm_rpt_PatientFollowupReport"},
            {"mnuRptPatientsAdmit", "frm_rpt_PatientAdmitRoomReport"},
            {"mnuRptHospitalCharges", "frm_rpt_ChargesReport"},
            {"mnuRptPanelIndoor", "frm_rpt_PanelBillReport"},
            {"mnuRptPanelOPD", "frm_rpt_PanelOPDReport"},
            {"mnuUtil_frmAbout", "frm_About"},
            {"mnuShowToolBar", "frm_RegistryConfigration"},
            // Keys that no menu item carries.
            {"mnuStockInVoucher", "frm_StockReceiveStyle1"},
            {"mnuStockOutVoucher", "frm_StockIssueStyle1"},
            {"mnuRptAcc_CashInHand", "frm_rpt_AccountLedgerOverAllReport"},
            {"mnuRptAcc_TransactionBook", "frm_rpt_DailyTransactionsReport"},
            {"mnuProductWiseDailyIssueReceive", "frm_rpt_ProductIssueReceiveReport"},
            // The toolbar.
            {"COA", "frm_HirearichalChartofAccounts"},
            {"AP", "frm_PayablesInfo"},
            {"AR", "frm_ReceiptTypeInfo"},
            {"PI", "frm_PatientsInfo"},
            {"CP", "frm_CashPaymentVoucher"},
            {"CR", "frm_CashReceiptVoucher"},
            {"CBR", "frm_rpt_DayBookReport"},
            {"ACR", "frm_rpt_AccountLedgerReport"},
            {"PL", "frm_rpt_DailyVouchersReport"},
            {"PWBDR", "frm_rpt_ReeceiptBookVouchersReport"},
            {"SWS", "frm_rpt_PatientWiseReceiptsReport"},
            {"DL", "frm_rpt_ChargesReport"},
            {"PWL", "frm_rpt_PatientSummryReport"},
            {"BDB", "frm_BackUpDB"},
            {"JV", "frm_JournalVoucher"},
        };
        QHash<QString, QString> h;
        // insert replaces an earlier value, so if a key were listed twice the later row would win
        // without a warning. Two keys may share one window, as mnuAccCOA and COA do.
        for (const auto& p : pairs)
            h.insert(QLatin1String(p[0]), QLatin1String(p[1]));
        return h;
    }();
    return w;
}

// Keys that act exactly as a menu item does (window, setting-chosen variant and rights alike).
const QHash<QString, QString>& sameAs() {
    // An alias must point at a final key, not at another alias, because resolved follows one step
    // only. With "PV" leading to mnuPatientAdmitInfo, the toolbar button follows the admission
    // form setting without a table row of its own.
    static const QHash<QString, QString> a = {
        {QStringLiteral("mnumiscPartyWiseSaleRec"), QStringLiteral("mnuSalesPWRecReport")},
        {QStringLiteral("mnuAccReportPartyWiseCurrentBalance"),
         QStringLiteral("mnuMiscPartyWiseCurrentBalance")},
        {QStringLiteral("mnuUtil_Company"), QStringLiteral("mnuCompanyInfo")},
        {QStringLiteral("mnuUtilUpdateInvTransactions"),
         QStringLiteral("mnuModifyBackDateVouchers")},
        {QStringLiteral("PV"), QStringLiteral("mnuPatientAdmitInfo")},
        {QStringLiteral("NCS"), QStringLiteral("mnuRecBookVoucher")},
        {QStringLiteral("SV"), QStringLiteral("mnuHospitalService")},
    };
    return a;
}

// A key without an alias comes back unchanged. Resolving twice is harmless, since no target in the
// table is itself an alias; RightsKeyFor relies on this when it hands its resolved key to
// WindowsOfKey.
QString resolved(const QString& key) {
    return sameAs().value(key, key);
}

// The menu items whose window depends on a setting: every window they can open, and the one
// the settings choose now (empty: none).
struct Variant {
    // Does not depend on the settings. The order matters: RightsKeyFor looks up the first entry,
    // and variantOf picks some choices by index.
    QStringList all;
    QString chosen;
};

// Fills `v` and returns true for a key whose window depends on a setting; for another key it
// returns false and leaves `v` untouched, and the caller goes on to windows(). The key must
// already be resolved, as aliases such as "NCS" are not known here.
bool variantOf(const QString& key, Variant* v) {
    // Returns the window paired with the setting's value, or `otherwise` when no pair matches. A
    // null `otherwise` gives an empty name, so a value outside the table opens nothing instead of
    // falling back to some form.
    auto pick = [](int setting, std::initializer_list<std::pair<int, const char*>> table,
                   const char* otherwise) {
        for (const auto& [value, window] : table)
            if (setting == value)
                return QString::fromLatin1(window);
        return otherwise ? QString::fromLatin1(otherwise) : QString();
    };
    const QString style2 = QStringLiteral("Style-2");
    if (key == QLatin1String("mnuAccOpening")) {
        v->all = {QStringLiteral("frm_AccOpening"), QStringLiteral("frm_AccountsOpening")};
        // Only the exact text "Style-2" selects frm_AccOpening; an empty or different value
        // selects frm_AccountsOpening.
        v->chosen = gDefaultOpeningPrintStyle == style2 ? v->all[0] : v->all[1];
    } else if (key == QLatin1String("mnuPatientAdmitInfo")) {
        v->all = {QStringLiteral("frm_PatientsAdmitInfo"),
                  QStringLiteral("frm_PatientsAdmitInfoB")};
        // 0 and 1 are the only values with a form. A setting of 2 leaves the choice empty, and
        // openWindow then returns without a message.
        v->chosen = pick(gDefaultAdmissionForm,
                         {{0, "frm_PatientsAdmitInfo"}, {1, "frm_PatientsAdmitInfoB"}}, nullptr);
    } else if (key == QLatin1String("mnuRecBookVoucher")) {
        v->all = {QStringLiteral("frm_ReceiptBookVoucher"),
                  QStringLiteral("frm_ReceiptBookVoucherA"),
                  QStringLiteral("frm_ReceiptBookVoucherB")};
        // This one has a fallback: 1 gives frm_ReceiptBookVoucherA, 2 gives
        // frm_ReceiptBookVoucherB, and 0, 3 or a negative number gives frm_ReceiptBookVoucher.
        v->chosen = pick(gDefaultReceiveVoucher,
                         {{1, "frm_ReceiptBookVoucherA"}, {2, "frm_ReceiptBookVoucherB"}},
                         "frm_ReceiptBookVoucher");
    } else if (key == QLatin1String("mnuRecBookVoucher2")) {
        v->all = {QStringLiteral("frm_ReceiptBookVoucher2"),
                  QStringLiteral("frm_ReceiptBookVoucher2A")};
        // Only 1 selects frm_ReceiptBookVoucher2A; other values fall back to
        // frm_ReceiptBookVoucher2.
        v->chosen = pick(gDefaultReceiptExpenseVoucher, {{1, "frm_ReceiptBookVoucher2A"}},
                         "frm_ReceiptBookVoucher2");
    } else if (key == QLatin1String("mnuHospitalService2")) {
        v->all = {QStringLiteral("frm_HospitalServices2"),
                  QStringLiteral("frm_HospitalServices2A")};
        // The same setting also drives mnuHospitalService below, so the two bill forms switch
        // together: 1 gives frm_HospitalServices2A here and frm_HospitalServicesB there, and a
        // value other than 0 or 1 gives neither key a window.
        v->chosen = pick(gDefaultHospitalBillForm,
                         {{0, "frm_HospitalServices2"}, {1, "frm_HospitalServices2A"}}, nullptr);
    } else if (key == QLatin1String("mnuHospitalService")) {
        v->all = {QStringLiteral("frm_HospitalServices"), QStringLiteral("frm_HospitalServicesB")};
        v->chosen = pick(gDefaultHospitalBillForm,
                         {{0, "frm_HospitalServices"}, {1, "frm_HospitalServicesB"}}, nullptr);
    } else if (key == QLatin1String("mnuInvPurchase")) {
        v->all = {QStringLiteral("frm_PurchaseStyle1")};
        // With "Style-2" no window is chosen, yet the list above still names frm_PurchaseStyle1,
        // so the rights key and the availability of the item come out the same under either style.
        v->chosen = gDefaultPurchaseVoucher == style2 ? QString() : v->all[0];
    } else {
        return false;
    }
    return true;
}

// The keys that have rights of their own: the menu items.
bool isMenuItemKey(const QString& key) {
    // Collected from the menu on the first call and kept, so the menu's item list must be complete
    // by then; items added later would not be found here, although menuKeyOfWindow, which walks
    // the list anew, would see them.
    static const QSet<QString> keys = [] {
        QSet<QString> s;
        // Only entries of kind Item count. A key of another kind of menu entry is not taken as a
        // rights key on the strength of being in the menu.
        for (const menu::MenuItem& it : menu::mainMenuItems())
            if (it.kind == menu::MenuItem::Kind::Item)
                s.insert(it.key);
        return s;
    }();
    return keys.contains(key);
}

// The menu item (in menu order) that opens `window`; empty when no menu item does.
QString menuKeyOfWindow(const QString& window) {
    // Compares against all variants of an item, not just the one chosen now, so the owner of a
    // window does not change with the settings. When several items open the same window the first
    // one wins, which makes the menu's order part of the rights rules.
    for (const menu::MenuItem& it : menu::mainMenuItems()) {
        if (it.kind == menu::MenuItem::Kind::Item &&
            Dispatcher::WindowsOfKey(it.key).contains(window))
            return it.key;
    }
    return {};
}

} // namespace

const QVector<ToolbarButton>& toolbarButtons() {
    // Each key here must be known to actions(), sameAs() or windows(), or its button does nothing.
    // isToolbarKey reads this same list, so adding a button also makes MenuItemChosen ignore its
    // key; a key that a menu item uses must therefore not be reused for a button.
    static const QVector<ToolbarButton> b = {
        {QStringLiteral("COA"), QStringLiteral("COA"),
         QStringLiteral("Chart Of Accounts ( Ctrl + E )"), false},
        {QStringLiteral("AP"), QStringLiteral("A/P"),
         QStringLiteral("Account Payables ( Ctrl + P )"), false},
        {QStringLiteral("AR"), QStringLiteral("R.Type"), QStringLiteral("Receipt Types"), true},
        {QStringLiteral("PI"), QStringLiteral("Patient"),
         QStringLiteral("Patients Information ( Ctrl + P )"), false},
        {QStringLiteral("CP"), QStringLiteral("CPV"), QStringLiteral("Cash Payment Voucher ( F2 )"),
         true},
        {QStringLiteral("CR"), QStringLiteral("CRV"), QStringLiteral("Cash Receipt Voucher ( F3 )"),
         false},
        {QStringLiteral("PV"), QStringLiteral("Adm."),
         QStringLiteral("Patient Admit Information ( Ctrl + Shift + A )"), true},
        {QStringLiteral("NCS"), QStringLiteral("REC."),
         QStringLiteral("Receipt Book Voucher (Ctrl + R )"), false},
        {QStringLiteral("SV"), QStringLiteral("Hsp.Bill"),
         QStringLiteral("Hospital Services Bill (Ctrl+H)"), false},
        {QStringLiteral("CBR"), QStringLiteral("CBR"), QStringLiteral("Daily Cash Book Report"),
         true},
        {QStringLiteral("ACR"), QStringLiteral("Ledgr"), QStringLiteral("Account Ledger Report"),
         false},
        {QStringLiteral("PL"), QStringLiteral("DVR"), QStringLiteral("Daily Vouchers Report"),
         false},
        {QStringLiteral("PWBDR"), QStringLiteral("Rec.Rpt"),
         QStringLiteral("Receipt Book Vouchers Report"), true},
        {QStringLiteral("SWS"), QStringLiteral("Pt.Ldgr"),
         QStringLiteral("Patient Wise Ledger Report"), false},
        {QStringLiteral("DL"), QStringLiteral("Chrg.Rpt"),
         QStringLiteral("Hospital Charges Report"), false},
        {QStringLiteral("PWL"), QStringLiteral("Pt.Bal"),
         QStringLiteral("All Patients Current Balances Report"), false},
        {QStringLiteral("BDB"), QStringLiteral("Backup"),
         QStringLiteral("Backup Database ( Ctrl + B )"), true},
        {QStringLiteral("DP"), QStringLiteral("Printer"),
         QStringLiteral("Default Printer Selection"), false},
    };
    return b;
}

// With gDefaultAdmissionForm at 1, "PV" resolves to mnuPatientAdmitInfo and gives
// frm_PatientsAdmitInfoB. A key that runs an action, such as "DP", is in neither window table and
// gives an empty name.
QString Dispatcher::WindowForKey(const QString& key) {
    const QString k = resolved(key);
    Variant v;
    if (variantOf(k, &v))
        return v.chosen;
    return windows().value(k);
}

// For "PV" this gives both admission forms, for "CP" the single frm_CashPaymentVoucher, and for an
// unknown key an empty list rather than a list holding an empty name, which callers rely on when
// they test isEmpty or take the first entry.
QStringList Dispatcher::WindowsOfKey(const QString& key) {
    const QString k = resolved(key);
    Variant v;
    if (variantOf(k, &v))
        return v.all;
    const QString w = windows().value(k);
    return w.isEmpty() ? QStringList() : QStringList{w};
}

// "PV" resolves to mnuPatientAdmitInfo and, if the menu has that item, stops there. "CP" has no
// alias, so its window frm_CashPaymentVoucher is looked up and the first menu item opening it,
// such as mnuAccCPV, supplies the rights.
QString Dispatcher::RightsKeyFor(const QString& key) {
    const QString k = resolved(key);
    if (isMenuItemKey(k))
        return k;
    const QStringList w = WindowsOfKey(k);
    // An empty result makes allowedAtTheDoor pass without asking for rights. "DP" has no window
    // and would end here unless it were a menu item, which is why perform checks the printer
    // action under mnuDefaultPrinter instead.
    if (w.isEmpty())
        return {};
    // A key that leads to a window no menu item opens is its own rights key: no rights object
    // names it, so nobody passes.
    const QString owner = menuKeyOfWindow(w.first());
    return owner.isEmpty() ? k : owner;
}

QString Dispatcher::RightsKeyOfWindow(const QString& window) {
    return menuKeyOfWindow(window);
}

// Actions are looked up by the key as given, just as perform does it; only window keys go through
// the aliases.
bool Dispatcher::IsAvailable(const QString& key) {
    if (actions().contains(key))
        return true;
    const QStringList w = WindowsOfKey(key);
    // One registered variant is enough, so the answer does not depend on which variant the
    // settings choose. An empty list gives false, which covers unknown keys.
    return std::any_of(w.begin(), w.end(),
                       [](const QString& n) { return frame::IsWindowRegistered(n); });
}

// Only builds the text and checks no rights, so the caller must already know that the user is
// refused.
QString Dispatcher::DoorRefusal(const QString& rightsKey) {
    const QString refused = QStringLiteral("You are not allowed to open this window.\n");
    QString caption;
    for (const menu::MenuItem& it : menu::mainMenuItems())
        if (it.kind == menu::MenuItem::Kind::Item && it.key == rightsKey)
            caption = QString(it.caption).remove(QLatin1Char('&')).trimmed();
    // An empty caption means that no item matched the key, as happens when RightsKeyFor returns a
    // key that the menu does not have, or that the item's caption is blank.
    if (caption.isEmpty())
        return refused + QStringLiteral("No item of the menu gives a right on it, so it opens for "
                                        "nobody.");
    return refused + QStringLiteral("\"%1\" opens for a user with a right on its menu item (ADD "
                                    "NEW, EDIT, DELETE or PRINT), and you hold none.\nAsk the "
                                    "administrator for one: he gives it to you in Users "
                                    "Management, or to your group in Group Management.")
                         .arg(caption);
}

// Shows the refusal itself, so callers only stop on false and must not add a message of their own.
bool Dispatcher::allowedAtTheDoor(const QString& key) {
    const QString rightsKey = RightsKeyFor(key);
    // No rights key means there is no window or menu item to hold a right on, and the key passes.
    if (rightsKey.isEmpty())
        return true;
    // Only the exact answer "NOTHING" refuses; a right of whatever kind is enough to open the
    // window. The rights are asked for at each call and not kept here.
    if (GetFormRights(rightsKey, Login().UserCode()) != QLatin1String("NOTHING"))
        return true;
    ui::msgInformation(DoorRefusal(rightsKey), QString(), &main_);
    return false;
}

// `key` decides the rights and `window` is what opens, so the two must belong together; perform
// passes the window it has just looked up for the same key.
void Dispatcher::openWindow(const QString& key, const QString& window) {
    // Comes before the rights check so that a key with no window, or with one that is not
    // registered, stays silent instead of telling the user that a right is missing.
    if (window.isEmpty() || !frame::IsWindowRegistered(window))
        return;
    if (!allowedAtTheDoor(key))
        return;
    main_.ShowChildWindow(window);
}

// Lets exceptions through; MenuItemChosen and ToolbarButtonClick catch them, so a new caller needs
// a handler of its own.
void Dispatcher::perform(const QString& key) {
    const auto a = actions().constFind(key);
    if (a == actions().constEnd()) {
        // The key is passed on unresolved, since the rights lookup follows the aliases itself.
        openWindow(key, WindowForKey(key));
        return;
    }
    // Logging off, shutting down, arranging windows and the version message need no right. The
    // login windows and the printer dialog do not go through openWindow, so their cases have to
    // call allowedAtTheDoor themselves.
    switch (*a) {
    case Action::LogOff:
        main_.LogOff();
        break;
    case Action::ShutDown:
        main_.ShutDown();
        break;
    case Action::ChangePassword:
        if (allowedAtTheDoor(key))
            Login().ChangePasswordForm();
        break;
    case Action::Users:
        if (allowedAtTheDoor(key))
            Login().UsersForm();
        break;
    case Action::Groups:
        if (allowedAtTheDoor(key))
            Login().GroupsForm();
        break;
    case Action::Cascade:
        main_.ArrangeChildWindows(frm_Main::Arrangement::Cascade);
        break;
    case Action::TileHorizontal:
        main_.ArrangeChildWindows(frm_Main::Arrangement::TileHorizontal);
        break;
    case Action::TileVertical:
        main_.ArrangeChildWindows(frm_Main::Arrangement::TileVertical);
        break;
    case Action::ArrangeIcons:
        main_.ArrangeChildWindows(frm_Main::Arrangement::ArrangeIcons);
        break;
    case Action::Version:
        ShowVersionMessage();
        break;
    case Action::Printer:
        // The toolbar's button opens what the menu item does, on the item's rights.
        if (allowedAtTheDoor(QStringLiteral("mnuDefaultPrinter")))
            ShowPrinterDialog();
        break;
    }
}

// The comparison is exact, as in the key tables. "JV" is tested apart because it is missing from
// the button list and the search below would not find it.
static bool isToolbarKey(const QString& key) {
    if (key == QLatin1String("JV"))
        return true;
    const auto& buttons = toolbarButtons();
    return std::any_of(buttons.begin(), buttons.end(),
                       [&](const ToolbarButton& b) { return b.key == key; });
}

void Dispatcher::MenuItemChosen(const QString& key) {
    // The toolbar's keys mean nothing to the menu.
    if (isToolbarKey(key))
        return;
    // Errors are stopped here because Qt does not support exceptions that leave a slot or event
    // handler. The database error has its own handler, placed first, so that its message() is
    // shown; other standard exceptions show their what() text, read in the local 8-bit encoding.
    try {
        perform(key);
    } catch (const db::DbError& e) {
        ui::msgCritical(e.message(), QString(), &main_);
    } catch (const std::exception& e) {
        ui::msgCritical(QString::fromLocal8Bit(e.what()), QString(), &main_);
    }
}

void Dispatcher::ToolbarButtonClick(const QString& key) {
    if (!isToolbarKey(key))
        return;
    // Catches everything, including types that the menu's handlers do not name, and shows one
    // fixed text, so the cause of the error is not shown to the user.
    try {
        perform(key);
    } catch (...) {
        ui::msgInformation(QStringLiteral(" Error Found in Main Form Tool Bar Buttons...."),
                           QStringLiteral("Main Tool Bar Error"), &main_);
    }
}

void Dispatcher::ShowVersionMessage() {
    // The spaces around the texts and the blank lines are part of the message. The date is read
    // when the message is built, so it is current at each call.
    const QStringList lines = {
        QStringLiteral("Medivane "),
        QStringLiteral(" "),
        QStringLiteral(" Product Version : ") + AppVersion() + QStringLiteral(" "),
        QStringLiteral(" "),
        QStringLiteral(" Current Date : ") +
            ui::formatDate(QDate::currentDate(), QStringLiteral("dddd dd-MMMM-yyyy")) +
            QStringLiteral(" "),
    };
    ui::msgInformation(lines.join(QStringLiteral("\r\n")), QString(), &main_);
}

// Checks no rights itself; perform does that before calling.
void Dispatcher::ShowPrinterDialog() {
    // The printer chosen here is the one reports go to without a dialog on this workstation.
    try {
        QPrinter printer;
        // Without a stored name the QPrinter keeps the system's default printer, and the dialog
        // starts on that one.
        if (!report::reportPrinterName().isEmpty())
            printer.setPrinterName(report::reportPrinterName());
        // The dialog works on `printer` itself: accepting it writes the user's choice there, and
        // the name is read back below. The printer is declared first so that it outlives the
        // dialog.
        QPrintDialog dialog(&printer, &main_);
        dialog.setObjectName(QStringLiteral("CommonDialog1"));
        if (ui::execModal(dialog) != QDialog::Accepted)
            return;
        // An empty name is not stored, so an earlier choice stays in force instead of being wiped.
        if (!printer.printerName().isEmpty())
            report::setReportPrinterName(printer.printerName());
    } catch (...) {
        // A dialog that fails counts as cancelled.
    }
}

} // namespace shell
