/*
 * Turns a fixed table of menu rows into the list of MenuItem values that describes the program's
 * main menu. A row states only its level, kind, key, caption and shortcut; buildItems works out
 * the parent key and the position among siblings from the order of the rows, so that order is data
 * in itself. mainMenuItems does this once and hands out the same list on later calls.
 * KeyedMenuBar::build walks such a list in the same order and relies on a menu or header coming
 * before its own items.
 */
#include "platform/menu/MenuItems.h"

namespace menu {

namespace {

using Kind = MenuItem::Kind;

// One entry of the table, written as an aggregate, so the order of these fields is the order of
// the values in a kRows entry. Parent and order are not stated here, since buildItems derives them
// and a moved row needs no renumbering by hand. The strings are literals, so the pointers stay
// valid for the whole run.
struct Row {
    // From 1 to 3 in the table. buildItems uses it as an index into arrays of four, at level - 1
    // for any row and at level for a menu or header, so 0 is out of range and a menu or header can
    // stand no deeper than 3.
    int level;
    Kind kind;
    // Becomes the objectName of the entry's QAction and the key under which KeyedMenuBar finds and
    // removes it, so it has to be unique: a second row with the same key would replace the first
    // in the bar's lookup. An empty key leaves the entry in the menu but out of that lookup.
    const char* key;
    const char* caption;
    // Read as QKeySequence::PortableText when the bar is built, so it is spelled with the English
    // key names, as in "Ctrl+Shift+A", whatever the language of the workstation. The bar applies
    // it to Item rows only; on a menu, header or separator it would have no effect.
    const char* shortcut;
};

// Short names keep a table row on one line. A T row starts a menu of the bar and resets the count
// for level 2, so the first row under "Hospital" has order 1 again.
constexpr Kind T = Kind::Top;
// An H row counts as one item of its menu and opens level 3. "Products Information" takes order 11
// under "General", and the rows below it count from 1.
constexpr Kind H = Kind::Submenu;
constexpr Kind C = Kind::Item;
// An S row takes a position just as a command does. "mnuGeneralline0" is order 3 under "General",
// so "Regions Information" is 4; without the line it would be 3.
constexpr Kind S = Kind::Separator;

// The menu tree as the user sees it. Ctrl+E, Ctrl+Shift+A and Ctrl+Shift+C are each carried by
// one item only (a shortcut on two items fires neither). No menu of the bar takes an Alt key:
// every letter of "General" is one a data window's own buttons or its Go hold (Alt+G is Go).
const Row kRows[] = {
    {1, T, "mnu_General", "General", ""},
    {2, C, "mnuAccCOA", "Chart of Accounts", "Ctrl+E"},
    {2, C, "mnuAccOpening", "Account Opening Balances", ""},
    {2, S, "mnuGeneralline0", "", ""},
    {2, C, "mnuGeneralRegion", "Regions Information", ""},
    {2, C, "mnuGeneralArea", "Areas Information", ""},
    {2, C, "mnuGeneralSectors", "Sectors Information", ""},
    {2, S, "mnuGeneralline1", "", ""},
    {2, C, "mnuAccReceiveables", "Account Receiveables", ""},
    {2, C, "mnuAccPayables", "Account Payables", ""},
    {2, S, "mnuGeneralline2", "", ""},
    {2, H, "", "Products Information", ""},
    {3, C, "mnuGenralGroupsInfo", "Groups Information", ""},
    {3, C, "mnuGeneralCategoryInfo", "Category Information", ""},
    {3, S, "mnuProductsLine0", "", ""},
    {3, C, "mnuGenralPanelCompanyInfo", "Panel Company Information", ""},
    {3, C, "mnuGenralCompanyInfo", "Company Brand Information", ""},
    {3, C, "mnuGeneralUnitsInfo", "Units Information", ""},
    {3, S, "mnuProductsLine1", "", ""},
    {3, C, "mnuGeneralProducts", "Products Information", "Ctrl+I"},
    {3, S, "mnuProductsLine2", "", ""},
    {3, C, "mnuPackageInfo", "Packages Information", ""},
    {3, C, "mnuPackageDetail", "Packages Detail", ""},
    {2, C, "mnuInvStockOpening", "Stock Opening Balances", "Ctrl+O"},
    {2, S, "mnuGeneralline3", "", ""},
    {2, C, "mnuGeneralShift", "Shift Information", ""},
    {2, C, "mnuRoomInfo", "Rooms Information", ""},
    {2, C, "mnuChargesInfo", "Charges Information", ""},
    {2, C, "mnuRecTypeInfo", "Receipt Type Information", ""},
    {2, S, "mnuGeneralline4", "", ""},
    {2, C, "mnuTestCategoryInfo", "Tests Category Information", ""},
    {2, C, "mnuLabTestInfo", "Lab Tests Informations", ""},
    {2, S, "mnuGeneralline5", "", ""},
    {2, C, "mnuGeneral_Logoff", "Log Off", "Ctrl+L"},
    {2, C, "mnu_General_ShutDown", "Shut Down", "Ctrl+W"},

    {1, T, "mnuHospitalVouchers", "Hospital", ""},
    {2, C, "mnuPatientInfo", "Patients Information", "Ctrl+P"},
    {2, C, "mnuPatientAdmitInfo", "Patient Admit Information", "Ctrl+Shift+A"},
    {2, S, "mnuHospitalLine0", "", ""},
    {2, C, "mnuPatientTreatmentInfo", "Patient Treatment Information", "Ctrl+T"},
    {2, C, "mnuPatientFollowupInfo", "Patient Followups Information", "Ctrl+F"},
    {2, S, "mnuHospitalLine1", "", ""},
    {2, C, "mnuRecBookVoucher", "Receipt Book Voucher", "Ctrl+R"},
    {2, C, "mnuRecBookVoucher2", "Receipt Book Expense Voucher", "Ctrl+Shift+E"},
    {2, C, "mnuRecBookVoucher3", "Patient Journal Voucher", "Ctrl+Shift+J"},
    {2, S, "mnuHospitalLine2", "", ""},
    {2, C, "mnuHospitalService2", "Patient Hospital Services", "Ctrl+S"},
    {2, C, "mnuHospitalService", "Patient Discharge Bill", "Ctrl+H"},
    {2, S, "mnuHospitalLine3", "", ""},
    {2, C, "mnuHospitalPanelIndoor", "Panel Indoor Service Bill", "Ctrl+K"},
    {2, C, "mnuHospitalPanelOPD", "Panel OPD Service Bill", "Ctrl+Shift+K"},
    {2, S, "mnuHospitalLine4", "", ""},
    {2, C, "mnuHospitalBirth", "Birth Certificate Card", "Ctrl+Shift+B"},
    {2, C, "mnuHospitalDeath", "Death Certificate Card", "Ctrl+Shift+D"},
    {2, S, "mnuHospitalLine5", "", ""},
    {2, C, "mnuPatientTestsDetail2", "Patient Lab Test Booking", "Alt+B"},
    // With Ctrl: Alt+T alone is the invoices' "Product &Title", which would open this window
    // behind the clerk's back.
    {2, C, "mnuPatientTestsDetail", "Patients Lab Tests Detail", "Alt+Ctrl+T"},

    {1, T, "mnuInvSystem", "Inventory", ""},
    {2, C, "mnuInvPurchase", "Purchase Voucher", "F7"},
    {2, C, "mnuInv_PReturnVoucher", "Purchase Return Voucher", "Shift+F7"},
    {2, S, "mnuInvLine0", "", ""},
    {2, C, "mnuInvSales", "Sales Voucher", "F8"},
    {2, C, "mnuInv_SRVoucher", "Sales Return Voucher", "Shift+F8"},
    {2, S, "mnuInvLine1", "", ""},
    {2, C, "mnuNetCashSale", "NET CASH SALE", "Ctrl+N"},
    {2, S, "mnuInvLine2", "", ""},
    {2, C, "mnuSalePending", "Pending Sale Invoice", "F9"},
    {2, S, "mnuInvLine3", "", ""},
    {2, C, "mnuStockInVoucher", "Stock In Voucher", ""},
    {2, C, "mnuStockOutVoucher", "Stock Out Voucher", ""},

    {1, T, "mnuAccounts", "Accounts", ""},
    {2, C, "mnuAccCPV", "Cash Payment Voucher", "F2"},
    {2, C, "mnuAccCRV", "Cash Receipt Voucher", "F3"},
    {2, S, "mnuAccLine0", "", ""},
    {2, C, "mnuBPVoucher", "Bank Payment Voucher", "F5"},
    {2, C, "mnuBRVoucher", "Bank Receipt Voucher", "F6"},
    {2, S, "mnuAccLine1", "", ""},
    {2, C, "mnuAccJV", "Journal Voucher", "Ctrl+J"},
    {2, C, "mnuBankJV", "Bank Journal Voucher", "Alt+Ctrl+J"},

    {1, T, "mnuPayRollVouchers", "Payroll", ""},
    {2, C, "mnuStaffGroupInfo", "Staff Group Information", ""},
    {2, S, "mnuEmployeeLine0", "", ""},
    {2, C, "mnuEmployeesInfo", "Employees Information", ""},
    {2, S, "mnuEmployeeLine1", "", ""},
    {2, C, "mnuLeaveTypeInfo", "Leave Types Information", ""},
    {2, S, "mnuEmployeeLine2", "", ""},
    {2, C, "mnuStaffAttendanceVoucher", "Staff Attendance Voucher", "Alt+Ctrl+A"},
    {2, S, "mnuEmployeeLine3", "", ""},
    {2, C, "mnuStaffAdvanceVoucher", "Staff Advance Voucher", ""},
    {2, S, "mnuEmployeeLine4", "", ""},
    {2, C, "mnuStaffLoanVoucher", "Staff Loan Voucher", ""},
    {2, S, "mnuEmployeeLine5", "", ""},
    {2, C, "mnuStaffRefundVoucher", "Staff Refund Voucher", ""},
    {2, S, "mnuEmployeeLine6", "", ""},
    {2, C, "mnuStaffPayRollVoucher", "Staff PayRoll Voucher", ""},

    {1, T, "mnuUtiltities", "Utilities", ""},
    {2, C, "mnuUtil_Daily", "Daily Date Closing", ""},
    {2, S, "mnuUtilLine0", "", ""},
    {2, H, "mnuToolsBackUp", "BackUp Management", ""},
    {3, C, "mnuUtilBackupDatabase", "Daily Backup", "Ctrl+B"},
    {3, C, "mnuUtilRestoreDatabase", "Restore Database", ""},
    {2, S, "mnuUtilLine1", "", ""},
    {2, H, "mnuUtilSecurityManagement", "Securities Management", ""},
    {3, C, "mnuSecurityChangePassword", "Change Password", ""},
    {3, S, "mnuSecLine0", "", ""},
    {3, C, "mnuSecurityLoginInfo", "Users Management", ""},
    {3, S, "mnuSecLine1", "", ""},
    {3, C, "mnuSecurityGroupsManagement", "Group Management", ""},
    {2, S, "mnuUtilLine2", "", ""},
    {2, H, "mnuSystemTransferoptions", "System Transfer Options     ", ""},
    {3, C, "mnuModifyBackDateVouchers", "Modify Back Date Vouchers", ""},
    {3, S, "mnuBackDateVouchersLine", "", ""},
    {3, C, "mnuTransDateChange", "Transaction Date Change", ""},
    {3, S, "mnuSTOLine1", "", ""},
    {3, C, "mnuTransferAccData", "Transfer Account Data", ""},
    {3, S, "mnuSTOLine2", "", ""},
    {3, C, "mnuTransferPartyInvoices", "Transfer Party Invoices", ""},
    {3, S, "mnuSTOLine3", "", ""},
    {3, C, "mnuPartyAreaSectorChange", "Party Area Sector Shifting", ""},
    {3, S, "mnuSTOLine4", "", ""},
    {3, C, "mnuProductGroupCategoryShifting", "Product Group Category Shifting", ""},
    {3, S, "mnuSTOLine5", "", ""},
    {3, C, "mnuTransferProductsData", "Transfer Products Data", ""},
    {2, S, "mnuUtilLine3", "", ""},
    {2, H, "mnuSystemAdvOptions", "System Advance Options", ""},
    {3, C, "mnuPartyBillPaidinfo", "Parties Bill Paid Information", ""},
    {3, S, "mnuSAOLine0", "", ""},
    {3, C, "mnuProductLastPurchase", "Product Last Purchase Rate", "Alt+Q"},
    {3, S, "mnuSAOLine1", "", ""},
    // With Ctrl: Alt+R alone would take the Alt+R of two dozen windows' captions and buttons.
    {3, C, "mnuProductLastSales", "Product Last Sales Rate", "Alt+Ctrl+R"},
    {3, S, "mnuSAOLine2", "", ""},
    {3, C, "mnuProductOrderInfo", "Product Purchase Order Information", "Alt+Ctrl+0"},
    {2, S, "mnuCompanyInfoline", "", ""},
    {2, C, "mnuCompanyInfo", "Company Information", ""},
    {2, S, "mnuUtilLine5", "", ""},
    {2, C, "mnuUtil_Session", "Session Information", ""},
    {2, S, "mnuUtilLine6", "", ""},
    {2, C, "mnuUtilApplications", "Application Configuration", ""},

    {1, T, "mnuMiscReport", "Reports Section", ""},
    {2, H, "mnuMiscGeneralReport", "General Informations Report     ", ""},
    {3, C, "mnuMiscGeneralRASReport", "Regions / Area / Sectors Report", ""},
    {3, S, "mnuRptGeneralLine0", "", ""},
    {3, C, "mnumiscGeneralParties", "Parties Information Report", ""},
    {3, S, "mnuRptGeneralLine1", "", ""},
    {3, C, "mnuProductsInfoRpt", "Products Information Report", ""},
    {3, S, "mnuRptGeneralLine2", "", ""},
    {3, C, "mnuRptLabTestInfo", "Lab Tests Information Report", ""},
    {2, S, "mnuRptsSecLine0", "", ""},
    {2, H, "mnuMiscPartyWiseReports", "Parties Ledger Reports", ""},
    {3, C, "mnuMiscPartyWiseLedger", "Party Wise Detail Ledger Report", "Ctrl+Shift+P"},
    {3, S, "mnuRptPartyLine0", "", ""},
    {3, C, "mnuRptPartiesDetailLedger", "Parties Detail Ledger Report", ""},
    {3, S, "mnuRptPartyLine1", "", ""},
    {3, C, "mnuSalesPWRecReport", "Parties Summraize Ledger Report", ""},
    {3, S, "mnuRptPartyLine2", "", ""},
    {3, C, "mnuMiscPartyWiseCurrentBalance", "Parties Current Balances Report", ""},
    {3, S, "mnuRptPartyLine3", "", ""},
    {3, C, "mnuSalesPWBilsReport", "Party Wise Bills Summraize Report", ""},
    {3, S, "mnuRptPartyLine4", "", ""},
    {3, C, "mnuPartyWiseBillsReport", "Party Wise Bills Detail Report", ""},
    {3, S, "mnuRptPartyLine5", "", ""},
    {3, C, "mnuRptSectorWiseSumDetail", "Sector Wise Summarize Detail Report", ""},
    {3, S, "mnuRptPartyLine6", "", ""},
    {3, C, "mnuSectorWiseAnalysisReport", "Sector Wise Monthly Comparision Report", ""},
    {2, S, "mnuRptsSecLine1", "", ""},
    {2, H, "mnuMisDailyReports", "Purchase And Sales Reports", ""},
    {3, C, "mnuRptInvWisePurchase", "Invoice Wise Purchase Summary Report", ""},
    {3, S, "mnuInvRptsLine0", "", ""},
    {3, C, "mnuRptInvWiseSales", "Invoice Wise Sales Summary Report", ""},
    {3, S, "mnuInvRptsLine1", "", ""},
    {3, C, "mnuRptInvoiceWiseDetail", "Invoice Wise Detail Report", ""},
    {3, S, "mnuInvRptsLine2", "", ""},
    {3, C, "mnuDailyActivitReportsRoruRorozu", "Purchases And Sales Summary Report", ""},
    {2, S, "mnuRptsSecLine2", "", ""},
    {2, H, "mnuMiscProductWise", "Products Stock Reports", ""},
    {3, C, "mnuProductwiseDPLedger", "Product Wise Stock Report", ""},
    {3, S, "mnuRptProductLine0", "", ""},
    {3, C, "mnuProudctWiseStockReport", "All Products Stock Report", ""},
    {3, S, "mnuRptProductLine1", "", ""},
    {3, C, "mnuRptProductPurchaseAnalysis", "Product Purchase Analysis Report", ""},
    {3, S, "mnuRptProductLine2", "", ""},
    {3, C, "mnuProductWiseDailySalesPurchase", "Product Purchases And Sales Report", ""},
    {3, S, "mnuRptProductLine3", "", ""},
    {3, C, "mnuProductWiseDailySPReturnsrpt", "Product Purchases Sales Return Report", ""},

    {1, T, "mnuAccountsRpts", "Accounts Reports", ""},
    {2, C, "mnuRptAcc_COA", "Chart Of Accounts", ""},
    {2, S, "mnuRptAccline0", "", ""},
    {2, C, "mnuRptAcc_CashBook", "Cash Book Report", "Ctrl+Shift+C"},
    {2, S, "mnuRptAccline1", "", ""},
    {2, C, "mnuRptAcc_AccLedgerPartyWise", "Accounts Ledger Report ", "Ctrl+Shift+L"},
    {2, S, "mnuRptAccline2", "", ""},
    {2, C, "mnuRptAcc_DailyVouchers", "Daily Vouchers Report", "Ctrl+D"},
    {2, S, "mnuRptAccline3", "", ""},
    {2, C, "mnuRptVouchersSummary", "Vouchers Summary Report", ""},
    {2, S, "mnuRptAccline4", "", ""},
    {2, C, "mnuRptAccountsComaprission", "Monthly Comparission Report", ""},
    {2, S, "mnuRptAccline5", "", ""},
    {2, C, "mnuRptAcc_TrialBalance", "Trial Balance", "Ctrl+Shift+T"},
    {2, C, "mnuRptAcc_SelectedTrial", "Selected Trial Balance", "Ctrl+Shift+S"},
    {2, S, "mnuRptAccline6", "", ""},
    {2, C, "mnuRptAcc_ProfitLoss", "Profit And Loss", ""},
    {2, C, "mnuRptAcc_BalanceSheet", "Balance Sheet", ""},

    {1, T, "mnuRptsHospital", "Hospital Reports", ""},
    {2, C, "mnuRptReceiptBookVouchers", "Receipt Book Vouchers Report", "Ctrl+Shift+R"},
    {2, C, "mnuRptDrIncCalc", "Dr. Incentive Calculations Report", ""},
    {2, S, "mnuRptHospitalLine0", "", ""},
    {2, C, "mnuRptPatientWiseReceipts", "Patient Wise Detail Ledger Report", "Alt+Shift+P"},
    {2, C, "mnuRptPatientsSummary", "Patients Current Balances Report", ""},
    {2, S, "mnuRptHspLine1", "", ""},
    {2, C, "mnuRptPatientsTreatmentPackage", "Patient Treatment Package Report", ""},
    {2, C, "mnuRptPatientFollowup", "Patient Wise Followups Report", ""},
    {2, S, "mnuRptHspLine2", "", ""},
    {2, C, "mnuRptPatientsAdmit", "Patient Admission List Report", ""},
    {2, C, "mnuRptHospitalCharges", "Patient Discharge Bill Report", "Ctrl+Shift+H"},
    {2, S, "mnuRptHspLine3", "", ""},
    {2, C, "mnuRptPanelIndoor", "Panel InDoor Services Report", ""},
    {2, C, "mnuRptPanelOPD", "Panel OPD Services Report", ""},

    {1, T, "mnuwin", "Window", ""},
    {2, C, "mnwincascade", "Cascade", ""},
    {2, C, "mnuwinhorizontal", "Tile Horizontal", ""},
    {2, C, "mnuwinvertical", "Tile Vertical", ""},
    {2, C, "mnuwinArrange", "Arrange Icons", ""},
    {2, C, "mnuWinNew", "New Window", ""},
    {2, S, "mnuWinLine0", "", ""},
    {2, C, "mnuDefaultPrinter", "Select Default Printer", "Alt+Ctrl+P"},
    {2, S, "mnuWinLine1", "", ""},
    {2, C, "mnuUtil_frmAbout", "About This Product", ""},
    {2, C, "mnuShowToolBar", "Registry Configurations", ""},
};

// Walks the rows once, keeping for each level the key of the menu last opened and the number of
// rows counted there. "General" gets order 1 and opens level 2; "Chart of Accounts" then gets
// parent mnu_General and order 1, "Account Opening Balances" order 2. The rows must be in
// depth-first order, since a row is attached to whatever menu was last opened one level above it.
QVector<MenuItem> buildItems(const QVector<Row>& rows) {
    QVector<MenuItem> items;
    items.reserve(static_cast<int>(rows.size()));
    // The open menu at each level and how many items each has received so far.
    QString openKey[4];
    // childCount[n] counts the rows at level n + 1, while openKey[n] is the key of the menu open
    // at level n. Both are therefore read at level - 1 for a row. childCount[0] numbers the menus
    // of the bar and is never reset.
    int childCount[4] = {0, 0, 0, 0};
    for (const Row& r : rows) {
        MenuItem item;
        item.level = r.level;
        item.kind = r.kind;
        item.key = QString::fromLatin1(r.key);
        item.caption = QString::fromLatin1(r.caption);
        item.shortcut = QString::fromLatin1(r.shortcut);
        // Going back from level 3 to level 2 needs no extra step, because the deeper rows leave
        // openKey[1] alone: "Stock Opening Balances", after the products header, still gets
        // mnu_General. Rows under the header without a key get an empty parent, as the menus of
        // the bar do, so only the level tells the two apart.
        item.parent = r.level > 1 ? openKey[r.level - 1] : QString();
        // Counted up before use, so positions start at 1, and done for separators too, as the
        // rights positions need. "Stock Opening Balances" gets 12 after the products header at 11,
        // because the level 3 rows between them were counted in childCount[2]. Inserting a row
        // raises the order of its later siblings and so changes the numbering taken from it.
        item.order = ++childCount[r.level - 1];
        if (r.kind == Kind::Top || r.kind == Kind::Submenu) {
            // Only the entry for this level is replaced. The key of a header in an earlier menu
            // stays in openKey[2] until the next header, so a level 3 row has to follow a header
            // of its own menu; otherwise it would be attached to the earlier one.
            openKey[r.level] = item.key;
            // Without this reset the first row under "Hospital" would carry on from the last
            // position reached under "General".
            childCount[r.level] = 0;
        }
        items.push_back(item);
    }
    return items;
}

} // namespace

const QVector<MenuItem>& mainMenuItems() {
    // Built on the first call; C++ runs the setup of a local static once, even when two threads
    // arrive together. The list lives until the program ends, so a caller may keep a reference or
    // a pointer to it, and being const it stays the same for the menu bar and for the numbering of
    // the rights objects.
    static const QVector<MenuItem> items =
        buildItems(QVector<Row>(std::begin(kRows), std::end(kRows)));
    return items;
}

} // namespace menu
