/*
 * Supplies the rows behind the combos, check lists and search lists that choose a record from a
 * table. A lookup entry is turned into SQL, with extra AND clauses and then the order added, and
 * the statement text with its values is the key of a shared model that keeps the rows read. Fields
 * bound to widgets fill from those models, follow parent combos and keep the user's choice on a
 * refill. A global round number decides when a model is read again, so fields filled within one
 * round share a read, and a save marks the models of the written tables stale.
 */
#include "frame/LookupCatalogue.h"

#include "frame/Settings.h"

#include "platform/db/Connection.h"
#include "platform/db/RecordSet.h"
#include "platform/ui/ChildWindows.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/MessageBox.h"

#include <QApplication>
#include <QEvent>
#include <QHash>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QWidget>

#include <algorithm>

namespace frame {

namespace {

// A combo holds a pointer to its field under this dynamic property; the constructor writes it and
// LookupField::of reads it, so both must use the same name.
constexpr const char* kFieldProperty = "medivaneLookupField";

// The stored "no patient" row that voucher lines point to: never offered as a patient.
constexpr qint64 kNoPatientID = 1;

// Gives the combo rows of an entry: the statement, the key and text columns, the bound values, the
// order and whether the first row starts chosen. The ORDER BY is kept apart from the statement
// because lookupStatement puts its AND clauses between the two. The odd-looking WHERE 0 = 0 gives
// those clauses a WHERE to follow where the entry has no condition of its own.
LookupRows entry(Lookup which) {
    // The key and text names must match column names or aliases in the SELECT, since the rows are
    // later read by these names.
    const auto rows = [](const char* statement, const char* key, const char* text,
                         const char* order, bool firstChosen = false, QVariantList values = {}) {
        return LookupRows{QString::fromLatin1(statement), QString::fromLatin1(key),
                          QString::fromLatin1(text),      std::move(values),
                          QString::fromLatin1(order),     firstChosen};
    };
    // Four entries share the Groups table and differ just in the bound Type. PanelGroups gives
    // "WHERE Type = ?" with the value 1, RoomGroups the same text with 2, so the two get separate
    // models although their SQL is identical.
    const auto groups = [&rows](int type) {
        return rows("SELECT GID, GName FROM Groups WHERE Type = ?", "GID", "GName", " ORDER BY GID",
                    false, {type});
    };
    switch (which) {
    case Lookup::None:
        break;
    case Lookup::CurrentSessions:
        return rows("SELECT SessionID, SessionTitle FROM SessionInfo WHERE CurrentSession = 1",
                    "SessionID", "SessionTitle", " ORDER BY SessionID DESC", true);
    case Lookup::Sessions:
        return rows("SELECT SessionID, SessionTitle FROM SessionInfo WHERE 0 = 0", "SessionID",
                    "SessionTitle", " ORDER BY SessionID DESC", true);
    case Lookup::BusinessUnits:
        return rows("SELECT BusinessUnitID, BusinessUnitTitle FROM gen_BusinessUnitsInfo WHERE "
                    "Discontinue = 0",
                    "BusinessUnitID", "BusinessUnitTitle", " ORDER BY BusinessUnitID");
    case Lookup::BusinessUnitsByTitle:
        return rows("SELECT BusinessUnitID, BusinessUnitTitle FROM gen_BusinessUnitsInfo WHERE "
                    "Discontinue = 0",
                    "BusinessUnitID", "BusinessUnitTitle", " ORDER BY BusinessUnitTitle");
    case Lookup::Shifts:
        return rows("SELECT ShiftID, ShiftTitle FROM gen_ShiftInfo WHERE Discontinue = 0",
                    "ShiftID", "ShiftTitle", " ORDER BY ShiftID", true);
    case Lookup::PanelGroups:
        return groups(1);
    case Lookup::PanelCompanies:
        return rows(
            "SELECT PanelCompanyID, PanelCompanyName FROM PanelCompany WHERE Discontinue = 0",
            "PanelCompanyID", "PanelCompanyName", " ORDER BY PanelCompanyName", true);
    case Lookup::RoomGroups:
        return groups(2);
    case Lookup::FilmSizes:
        return groups(3);
    case Lookup::PanelLetters:
        return groups(4);
    case Lookup::Rooms:
        return rows("SELECT RoomID, RoomTitle FROM gen_RoomInfo WHERE Discontinue = 0", "RoomID",
                    "RoomTitle", " ORDER BY RoomTitle");
    case Lookup::OccupiedRooms:
        return rows("SELECT RoomID, RoomTitle FROM gen_RoomInfo WHERE RoomID IN "
                    "(SELECT RoomID FROM data_PatientAdmitInfo WHERE DischargeDate IS NULL)",
                    "RoomID", "RoomTitle", " ORDER BY RoomTitle");
    case Lookup::Packages:
        return rows("SELECT PackageID, PackageName FROM Packages WHERE Discontinue = 0",
                    "PackageID", "PackageName", " ORDER BY PackageName", true);
    case Lookup::Charges:
        return rows("SELECT ChargesID, ChargesTitle FROM gen_ChargesInfo WHERE Discontinue = 0",
                    "ChargesID", "ChargesTitle", " ORDER BY ChargesTitle");
    case Lookup::FreeCharges:
        return rows("SELECT ChargesID, ChargesTitle FROM gen_ChargesInfo WHERE Discontinue = 0 AND "
                    "ChargesID > 30",
                    "ChargesID", "ChargesTitle", " ORDER BY ChargesTitle");
    case Lookup::Products:
        return rows("SELECT ProductID, ProductTitle FROM gen_ProductsInfo WHERE Discontinue = 0",
                    "ProductID", "ProductTitle", " ORDER BY ProductTitle");
    case Lookup::AllProducts:
        return rows("SELECT ProductID, ProductTitle FROM gen_ProductsInfo", "ProductID",
                    "ProductTitle", " ORDER BY ProductTitle");
    case Lookup::Patients:
        return rows(
            "SELECT DISTINCT PatientName, PatientID FROM gen_PatientsInfo WHERE PatientID <> ?",
            "PatientID", "PatientName", " ORDER BY PatientName", false, {kNoPatientID});
    case Lookup::Parties:
    case Lookup::Doctors:
        // Parties and doctors have the same combo rows; they part in listOf, where the doctors'
        // search list is also narrowed on ShowIn.
        return rows("SELECT PartyID, PartyTitle FROM gen_PartiesInfo WHERE Discontinue = 0",
                    "PartyID", "PartyTitle", " ORDER BY PartyTitle");
    case Lookup::ReceiptDoctors:
        // The subselect matters for saves too: the model takes table names from the whole text, so
        // a write to gen_SectorInfo makes these rows stale as well as one to gen_PartiesInfo.
        return rows("SELECT PartyID, PartyTitle FROM gen_PartiesInfo WHERE Discontinue = 0 "
                    "AND SectorID IN (SELECT SectorID FROM gen_SectorInfo WHERE ShowInReceipt = 1)",
                    "PartyID", "PartyTitle", " ORDER BY PartyTitle");
    case Lookup::ReceiptDoctorsByPlace:
        // This variant reads the view, which has ShowInReceipt as a column of its own. As the name
        // starts with vw_, a save to whatever table makes its rows stale.
        return rows("SELECT PartyID, PartyTitle FROM vw_PartiesInfo WHERE Discontinue = 0 AND "
                    "ShowInReceipt = 1",
                    "PartyID", "PartyTitle", " ORDER BY PartyTitle");
    case Lookup::ReceiptTypes:
        return rows("SELECT ReceiptTypeID, ReceiptTypeTitle FROM gen_ReceiptTypesInfo WHERE "
                    "Discontinue = 0",
                    "ReceiptTypeID", "ReceiptTypeTitle", " ORDER BY ReceiptTypeTitle");
    case Lookup::IncomeReceiptTypes:
        return rows("SELECT ReceiptTypeID, ReceiptTypeTitle FROM gen_ReceiptTypesInfo WHERE "
                    "Discontinue = 0 "
                    "AND RDType IN (0, 1)",
                    "ReceiptTypeID", "ReceiptTypeTitle", " ORDER BY ReceiptTypeTitle");
    case Lookup::ExpenseReceiptTypes:
        return rows("SELECT ReceiptTypeID, ReceiptTypeTitle FROM gen_ReceiptTypesInfo WHERE "
                    "Discontinue = 0 "
                    "AND RDType IN (0, 2)",
                    "ReceiptTypeID", "ReceiptTypeTitle", " ORDER BY ReceiptTypeTitle");
    case Lookup::Employees:
        return rows("SELECT EmployeeID, EmployeeName FROM Employees WHERE Discontinue = 0",
                    "EmployeeID", "EmployeeName", " ORDER BY EmployeeName");
    case Lookup::EmployeesByCode:
        // Discontinued employees are included here, unlike in Employees. ORDER BY 2 sorts on the
        // second selected column, the joined text; the code in it is compared as characters, so
        // "10 - ..." comes before "9 - ...".
        return rows("SELECT EmployeeID, CAST(EmployeeCode AS VARCHAR(20)) || ' - ' || EmployeeName "
                    "AS EmployeeName "
                    "FROM Employees WHERE 0 = 0",
                    "EmployeeID", "EmployeeName", " ORDER BY 2");
    case Lookup::XRayOperators:
        return rows(
            "SELECT EmployeeID, EmployeeName FROM Employees WHERE Discontinue = 0 AND Salesman = 1",
            "EmployeeID", "EmployeeName", " ORDER BY EmployeeName");
    case Lookup::Technicians:
        return rows(
            "SELECT EmployeeID, EmployeeName FROM Employees WHERE Discontinue = 0 AND IsTech = 1",
            "EmployeeID", "EmployeeName", " ORDER BY EmployeeName", true);
    case Lookup::StaffGroups:
        return rows(
            "SELECT StaffGroupId, StaffGroupTitle FROM gen_StaffGroups WHERE Discontinue = 0",
            "StaffGroupId", "StaffGroupTitle", " ORDER BY StaffGroupTitle", true);
    case Lookup::LeaveTypes:
        return rows("SELECT LeaveTypeID, LeaveType FROM gen_LeaveTypesInfo WHERE Discontinue = 0",
                    "LeaveTypeID", "LeaveType", " ORDER BY LeaveType");
    case Lookup::Regions:
        return rows("SELECT RegionID, RegionTitle FROM gen_RegionInfo WHERE Discontinue = 0",
                    "RegionID", "RegionTitle", " ORDER BY RegionTitle", true);
    case Lookup::Areas:
        return rows("SELECT AreaID, AreaTitle FROM gen_AreaInfo WHERE Discontinue = 0", "AreaID",
                    "AreaTitle", " ORDER BY AreaTitle", true);
    case Lookup::Sectors:
        return rows("SELECT SectorID, SectorTitle FROM gen_SectorInfo WHERE Discontinue = 0",
                    "SectorID", "SectorTitle", " ORDER BY SectorTitle", true);
    case Lookup::PartyTypes:
        return rows(
            "SELECT PartyTypeID, PartyTypeTitle FROM gen_PartyTypesInfo WHERE Discontinue = 0",
            "PartyTypeID", "PartyTypeTitle", " ORDER BY PartyTypeTitle", true);
    case Lookup::DetailAccounts:
        return rows("SELECT AccountNo, AccountTitle FROM Accounts WHERE Discontinue = 0 AND "
                    "AccountNature = 'Detail'",
                    "AccountNo", "AccountTitle", " ORDER BY AccountTitle");
    case Lookup::BankAccounts:
        // The account number is taken from gBanksAccount at the time of the call, and as a bound
        // value it becomes part of the model's key, so a changed setting leads to another model.
        return rows("SELECT AccountNo, AccountTitle FROM Accounts WHERE Discontinue = 0 AND "
                    "AccountNature = 'Detail' "
                    "AND ParentAccount = ?",
                    "AccountNo", "AccountTitle", " ORDER BY AccountTitle", false,
                    {static_cast<qint64>(gBanksAccount)});
    case Lookup::GeneralAccounts:
        return rows("SELECT AccountNo, AccountTitle FROM Accounts WHERE Discontinue = 0 AND "
                    "AccountNature = 'General'",
                    "AccountNo", "AccountTitle", " ORDER BY AccountTitle");
    case Lookup::TestCategories:
        return rows("SELECT TestCategoryID, TestCategoryTitle FROM gen_TestCategoryInfo WHERE "
                    "Discontinue = 0",
                    "TestCategoryID", "TestCategoryTitle", " ORDER BY TestCategoryTitle", true);
    case Lookup::AllTestCategories:
        return rows(
            "SELECT TestCategoryID, TestCategoryTitle FROM gen_TestCategoryInfo WHERE 0 = 0",
            "TestCategoryID", "TestCategoryTitle", " ORDER BY TestCategoryTitle");
    case Lookup::LabTests:
        return rows("SELECT TestID, TestTitle FROM gen_TestsInfo WHERE Discontinue = 0", "TestID",
                    "TestTitle", " ORDER BY TestTitle");
    case Lookup::RatedTestCategories:
        return rows("SELECT TestCategoryID, TestCategoryTitle FROM gen_TestCategoryInfo WHERE "
                    "TestRate <> 0",
                    "TestCategoryID", "TestCategoryTitle", " ORDER BY TestCategoryTitle");
    case Lookup::RatedTests:
        // TestRate is selected beyond the key and the text, so the row set carries the rate too. A
        // NULL rate fails the <> comparison, so such tests are left out together with those at 0.
        return rows("SELECT TestID, TestTitle, TestRate FROM gen_TestsInfo WHERE TestRate <> 0",
                    "TestID", "TestTitle", " ORDER BY TestTitle");
    case Lookup::ProductGroups:
        return rows("SELECT GroupID, GroupTitle FROM gen_GroupInfo WHERE Discontinue = 0",
                    "GroupID", "GroupTitle", " ORDER BY GroupTitle", true);
    case Lookup::UnitCategories:
        return rows(
            "SELECT UnitCategoryId, UnitCategory FROM gen_UnitCategoriesInfo WHERE Discontinue = 0",
            "UnitCategoryId", "UnitCategory", " ORDER BY UnitCategory", true);
    case Lookup::BrandCompanies:
        return rows("SELECT CompanyID, CompanyTitle FROM gen_CompanyInfo WHERE Discontinue = 0",
                    "CompanyID", "CompanyTitle", " ORDER BY CompanyTitle", true);
    case Lookup::ProductCategories:
        return rows("SELECT CategoryID, CategoryTitle FROM gen_CategoryInfo WHERE Discontinue = 0",
                    "CategoryID", "CategoryTitle", " ORDER BY CategoryTitle", true);
    case Lookup::Units:
        return rows("SELECT UnitId, UnitTitle FROM gen_Units WHERE 0 = 0", "UnitId", "UnitTitle",
                    " ORDER BY UnitTitle", true);
    // Admitted patients have a search list but no combo rows, so they get the same empty result as
    // None.
    case Lookup::AdmittedPatients:
        break;
    }
    return {};
}

// Declared ahead for listOf. The definition stands in a later unnamed namespace block, which is
// the same namespace throughout one source file.
void narrow(db::Statement& s, const QList<LookupNarrowing>& narrowing);

// The search lists of the entries that have one: each statement ends in its WHERE clause, so the
// narrowing adds " AND ..." clauses to it.
std::optional<LookupList> listOf(Lookup which, ListKind kind) {
    // Starts a list sorted by the column it is searched by; entries that search a joined text
    // column set sortField afterwards.
    const auto list = [](const char* statement, QList<ListColumn> columns, const char* returnField,
                         const char* searchField, const char* caption, QVariantList values = {}) {
        LookupList l{.statement = db::Statement(QString::fromLatin1(statement), std::move(values)),
                     .columns = std::move(columns),
                     .returnField = QString::fromLatin1(returnField),
                     .searchField = QString::fromLatin1(searchField),
                     .sortField = QString::fromLatin1(searchField),
                     .caption = QString::fromLatin1(caption)};
        return l;
    };
    // Builds the three account lists. By number and by title they select the same columns in a
    // different order, and both return AccountNo.
    const auto accounts = [&](const char* nature, bool banks) {
        const bool byNo = kind == ListKind::Codes;
        // The columns are made once, then listed in the order of the list's kind: with two lists
        // built in place on either side of the choice, the optimizer took the strings of the side
        // not chosen for ones destroyed unmade.
        const ListColumn no{"AccountNo", "Account No", 2000};
        const ListColumn title{"AccountTitle", "Account Title", 9200};
        const ListColumn type{"AccountType", "Account Type", 2500};
        LookupList l = list(
            byNo
                ? "SELECT AccountNo, AccountTitle, AccountType FROM Accounts WHERE Discontinue = 0"
                : "SELECT AccountTitle, AccountNo, AccountType FROM Accounts WHERE Discontinue = 0",
            byNo ? QList<ListColumn>{no, title, type} : QList<ListColumn>{title, no, type},
            "AccountNo", byNo ? "AccountNo" : "AccountTitle", "Account No Search List ...");
        // The nature is one of the two literals passed in the switch below, so it is written into
        // the text instead of being bound.
        l.statement.add(QStringLiteral(" AND AccountNature = '%1'").arg(QLatin1String(nature)));
        // Bank accounts are detail accounts under the account held in gBanksAccount. The list also
        // leaves out read-only accounts, which the combo rows of the same entry do not.
        if (banks) {
            l.statement.add(QStringLiteral(" AND ReadOnly = 0"));
            narrow(l.statement, {{.column = QStringLiteral("ParentAccount"),
                                  .anyOf = {static_cast<qint64>(gBanksAccount)}}});
        }
        return l;
    };
    // The parties through their view, with the phones and the sector; by code the code is
    // returned, by title the key.
    const auto parties = [&](QList<int> showIn, std::optional<int> showInReceipt) {
        const bool byCode = kind == ListKind::Codes;
        const QString select = byCode ? QStringLiteral("SELECT PartyCode, PartyID, PartyTitle")
                                      : QStringLiteral("SELECT PartyTitle, PartyID, PartyCode");
        // The statement and the columns are left empty at first because both depend on the kind of
        // list; they are set just below.
        LookupList l = list("", {}, byCode ? "PartyCode" : "PartyID",
                            byCode ? "PartyCode" : "PartyTitle", "Parties Search List ...");
        // COALESCE is needed because joining NULL with || gives NULL, which would lose the other
        // phone. With just a home phone of 555 the column reads ", 555", and with neither phone it
        // reads ", ".
        l.statement =
            db::Statement(select + QStringLiteral(", COALESCE(MobilePhone, '') || ', ' || "
                                                  "COALESCE(HomePhone, '') AS Cell_No, SectorTitle "
                                                  "FROM vw_PartiesInfo WHERE Discontinue = 0"));
        const ListColumn code{"PartyCode", "Party Code", 2000};
        const ListColumn id{"PartyID", "ID", 0};
        const ListColumn title{"PartyTitle", "Party Title", 7000};
        // The column searched by comes first; PartyID stays second in both orders.
        l.columns =
            byCode ? QList<ListColumn>{code, id, title} : QList<ListColumn>{title, id, code};
        l.columns << ListColumn{"Cell_No", "Cell No", 4500}
                  << ListColumn{"SectorTitle", "Sector", 0};
        QVariantList kinds;
        for (int k : showIn)
            kinds << k;
        // An empty showIn means no filter on ShowIn. Doctors pass {0}; the receipt doctors pass
        // {0, 1, 2} together with ShowInReceipt = 1.
        if (!kinds.isEmpty())
            narrow(l.statement, {{.column = QStringLiteral("ShowIn"), .anyOf = kinds}});
        if (showInReceipt)
            narrow(l.statement, {{QStringLiteral("ShowInReceipt"), *showInReceipt}});
        return l;
    };
    // The receipt types of one kind (1 income, 2 expenses) and of both (0).
    const auto receiptTypes = [&](int rdType) {
        // Types marked 0 belong to both kinds, so 0 is bound next to the kind asked for: income
        // gives RDType IN (0, 1), expenses IN (0, 2), as in the combo rows.
        return list("SELECT ReceiptTypeTitle, ReceiptTypeID FROM gen_ReceiptTypesInfo WHERE "
                    "Discontinue = 0 "
                    "AND RDType IN (?, ?)",
                    {{"ReceiptTypeTitle", "Receipt Type", 10500}, {"ReceiptTypeID", "ID", 0}},
                    "ReceiptTypeID", "ReceiptTypeTitle", "Receipt Type Titles Search List ...",
                    {0, rdType});
    };
    // Without a limit the list has the charges that are not discontinued; with one it keeps the
    // IDs strictly above it, so for 30 the first possible ID is 31.
    const auto charges = [&](std::optional<int> above) {
        LookupList l =
            list("SELECT ChargesTitle, ChargesID, Remarks, DefaultRate FROM gen_ChargesInfo "
                 "WHERE Discontinue = 0",
                 {{"ChargesTitle", "Charges Title", 6700},
                  {"ChargesID", "ID", 0},
                  {"Remarks", "Remarks", 5500},
                  {"DefaultRate", "Rate", 1800}},
                 "ChargesID", "ChargesTitle", "Services Charges Title Search List ...");
        if (above)
            l.statement.add(QStringLiteral(" AND ChargesID > ?"), {*above});
        return l;
    };
    const auto employees = [&](bool ofThisUnit) {
        // The name column joins the employee's and the father's name under the alias EmployeeName,
        // so search and sort work on the joined text. A missing father's name leaves the trailing
        // " - ".
        LookupList l =
            list("SELECT COALESCE(EmployeeName, '') || ' - ' || COALESCE(FatherName, '') AS "
                 "EmployeeName, "
                 "EmployeeID, EmployeeCode, "
                 "COALESCE(MobilePhone, '') || ', ' || COALESCE(HomePhone, '') AS Cell_No "
                 "FROM Employees WHERE Discontinue = 0",
                 {{"EmployeeName", "Employee Name - Father Name", 8000},
                  {"EmployeeID", "ID", 0},
                  {"EmployeeCode", "Code", 2000},
                  {"Cell_No", "Cell No", 3000}},
                 "EmployeeID", "EmployeeName", "Employee Names Search List ...");
        // A unit number of 0 means that no unit is set, and the list then shows the employees of
        // all units.
        if (ofThisUnit && gMyBusinessUnitID != 0)
            l.statement.add(QStringLiteral(" AND BusinessUnitID = ?"),
                            {static_cast<qint64>(gMyBusinessUnitID)});
        return l;
    };
    const auto products = [&] {
        const bool byCode = kind == ListKind::Codes;
        const ListColumn code{"P_Code", "Code", 1200};
        const ListColumn id{"ProductID", "ID", 0};
        const ListColumn title{"ProductTitle", "Product Title", 7000};
        const ListColumn sale{"S_Rate", "Sale Rate", 1200};
        const ListColumn purchase{"P_Rate", "Purchase Rate", 1200};
        const ListColumn category{"CategoryTitle", "Category", 3000};
        // The two kinds share one SELECT and differ in column order, search field and return
        // field: a code list returns P_Code, a title list returns ProductID. The caller must know
        // which kind it asked for before it uses the result as a key.
        return list("SELECT ProductCode AS P_Code, ProductID, ProductTitle, SalePrice AS S_Rate, "
                    "UnitPrice AS P_Rate, "
                    "CategoryTitle FROM vw_ProductsInfo WHERE Discontinue = 0",
                    byCode ? QList<ListColumn>{code, id, title, sale, purchase, category}
                           : QList<ListColumn>{title, id, sale, purchase, code, category},
                    byCode ? "P_Code" : "ProductID", byCode ? "P_Code" : "ProductTitle",
                    byCode ? "Product Codes Search List ..." : "Product Titles Search List ...");
    };
    const bool hasCodes = which == Lookup::DetailAccounts || which == Lookup::GeneralAccounts ||
                          which == Lookup::Parties || which == Lookup::Products;
    // A code list of an entry without codes is refused here instead of falling back to the title
    // list, which would return another kind of value. It also means that the bank accounts below
    // are listed by title.
    if (kind == ListKind::Codes && !hasCodes)
        return std::nullopt;
    switch (which) {
    case Lookup::DetailAccounts:
        return accounts("Detail", false);
    case Lookup::GeneralAccounts:
        return accounts("General", false);
    case Lookup::BankAccounts:
        return accounts("Detail", true);
    case Lookup::Parties:
        return parties({}, std::nullopt);
    case Lookup::Doctors:
        return parties({0}, std::nullopt);
    case Lookup::ReceiptDoctors:
    case Lookup::ReceiptDoctorsByPlace:
        return parties({0, 1, 2}, 1);
    case Lookup::Products:
        return products();
    case Lookup::Employees:
        return employees(false);
    case Lookup::EmployeesByCode:
        return employees(true);
    case Lookup::IncomeReceiptTypes:
        return receiptTypes(1);
    case Lookup::ExpenseReceiptTypes:
        return receiptTypes(2);
    case Lookup::Charges:
        return charges(std::nullopt);
    case Lookup::FreeCharges:
        return charges(30); // above the fixed slots, as the combo's rows
    case Lookup::Rooms: {
        // An open admission without a room must not hide every room (NOT IN over a NULL).
        return list("SELECT RoomTitle, RoomID, DefaultRate, Remarks FROM gen_RoomInfo WHERE "
                    "Discontinue = 0 "
                    "AND RoomID NOT IN (SELECT RoomID FROM data_PatientAdmitInfo "
                    "WHERE DischargeDate IS NULL AND RoomID IS NOT NULL)",
                    {{"RoomTitle", "Room Title", 4500},
                     {"RoomID", "ID", 0},
                     {"DefaultRate", "Rate", 1700},
                     {"Remarks", "Remarks", 7500}},
                    "RoomID", "RoomTitle", "Non Reserved Room Titles Search List ...");
    }
    case Lookup::Patients: {
        // Searcher joins name, phone and address into one column, so a search can match on a part
        // of each of them. COALESCE keeps a patient findable when one of the parts is NULL.
        LookupList l = list("SELECT PatientName, PatientID, Age, PhoneNo, Address, "
                            "COALESCE(PatientName, '') || ' ' || COALESCE(PhoneNo, '') || ' ' || "
                            "COALESCE(Address, '') AS Searcher FROM gen_PatientsInfo WHERE 0 = 0",
                            {{"PatientName", "Patient Name", 5000},
                             {"PatientID", "MR #", 900},
                             {"Age", "Age", 500},
                             {"PhoneNo", "Phone No", 2500},
                             {"Address", "Address", 5000},
                             {"Searcher", "Searcher", 0}},
                            "PatientID", "Searcher", "Patients Name Search List ...");
        // Sorting stays on the name alone, apart from the joined text that is searched.
        l.sortField = QStringLiteral("PatientName");
        l.fontSize = 11;
        l.blankEnter = true;
        return l;
    }
    case Lookup::AdmittedPatients: {
        // The inner joins leave out an open admission without a room, and a patient with two open
        // admissions appears twice. PatientID and RoomID occur in two of the joined tables, so a
        // narrowing on them has to name the table, as in data_PatientAdmitInfo.RoomID.
        LookupList l =
            list("SELECT gen_RoomInfo.RoomTitle, gen_PatientsInfo.PatientID, "
                 "gen_PatientsInfo.PatientName, "
                 "gen_PatientsInfo.Age, gen_PatientsInfo.PhoneNo, gen_PatientsInfo.Address, "
                 "COALESCE(gen_RoomInfo.RoomTitle, '') || ' ' || "
                 "COALESCE(gen_PatientsInfo.PatientName, '') AS Searcher "
                 "FROM gen_PatientsInfo "
                 "INNER JOIN data_PatientAdmitInfo ON data_PatientAdmitInfo.PatientID = "
                 "gen_PatientsInfo.PatientID "
                 "INNER JOIN gen_RoomInfo ON gen_RoomInfo.RoomID = data_PatientAdmitInfo.RoomID "
                 "WHERE (data_PatientAdmitInfo.DischargeDate IS NULL)",
                 {{"RoomTitle", "Room", 3000},
                  {"PatientID", "MR #", 1200},
                  {"PatientName", "Patient Name", 3800},
                  {"Age", "Age", 500},
                  {"PhoneNo", "Phone No", 2200},
                  {"Address", "Address", 3000},
                  {"Searcher", "Searcher", 0}},
                 "PatientID", "Searcher", "Admitted Patients Search List ...");
        l.sortField = QStringLiteral("RoomTitle");
        l.fontSize = 14;
        l.blankEnter = true;
        return l;
    }
    case Lookup::TestCategories:
        // Narrower than the combo rows of the same entry: categories with a rate of 0 or NULL are
        // not listed.
        return list(
            "SELECT TestCategoryTitle, TestCategoryID, Remarks, TestRate FROM gen_TestCategoryInfo "
            "WHERE Discontinue = 0 AND TestRate <> 0",
            {{"TestCategoryTitle", "Test Category", 5000},
             {"TestCategoryID", "ID", 0},
             {"Remarks", "Remarks", 5000},
             {"TestRate", "Rate", 2000}},
            "TestCategoryID", "TestCategoryTitle", "Test Categories Search List ...");
    case Lookup::LabTests:
        // As with the categories, just tests with a rate other than 0 are listed, while the combo
        // rows of LabTests include the unrated ones.
        return list("SELECT TestTitle, TestID, NormalValue, InUnits, TestRate FROM gen_TestsInfo "
                    "WHERE Discontinue = 0 AND TestRate <> 0",
                    {{"TestTitle", "Test Title", 4000},
                     {"TestID", "ID", 0},
                     {"NormalValue", "Normal Value", 5000},
                     {"InUnits", "Units", 2000},
                     {"TestRate", "Rate", 2000}},
                    "TestID", "TestTitle", "Lab Tests Search List ...");
    case Lookup::PanelCompanies:
        return list("SELECT PanelCompanyName, Remarks, PanelCompanyID FROM PanelCompany WHERE "
                    "Discontinue = 0",
                    {{"PanelCompanyName", "Panel Company", 6800},
                     {"Remarks", "Remarks", 6800},
                     {"PanelCompanyID", "ID", 0}},
                    "PanelCompanyID", "PanelCompanyName", "Panel Companies Search List ...");
    case Lookup::Packages:
        return list("SELECT PackageName, Remarks, PackageCode, PackageID FROM Packages WHERE "
                    "Discontinue = 0",
                    {{"PackageName", "Package Name", 11000},
                     {"Remarks", "Remarks", 0},
                     {"PackageCode", "Code", 2000},
                     {"PackageID", "ID", 0}},
                    "PackageID", "PackageName", "Packages Search List ...");
    // The remaining entries have no search list, which callers learn from the empty optional.
    default:
        return std::nullopt;
    }
}

} // namespace

LookupTable lookupTable(Lookup which) {
    // The entry's own statement names its table: "SELECT ... FROM <table> WHERE ...".
    const LookupRows rows = entry(which);
    // The first FROM is the outer one, since the subselects in these statements come after it. An
    // entry without a statement gives -1 here and so an empty table name.
    const qsizetype from = rows.statement.indexOf(QLatin1String(" FROM "), 0, Qt::CaseInsensitive);
    // The 6 skips " FROM " with both its spaces, and the section takes the text up to the next
    // space. For Rooms, "gen_RoomInfo WHERE Discontinue = 0" gives "gen_RoomInfo". A statement
    // that ends with its table name gives the whole rest.
    const QString table =
        from < 0 ? QString() : rows.statement.mid(from + 6).section(QLatin1Char(' '), 0, 0);
    return {table, rows.key, rows.text};
}

// Gives the singular, lower-case word for a record, for use inside a sentence. Several entries
// share a word where they differ just in filter or order. The switch has no default, so a
// compiler's switch warning can point to a new entry without a noun; None and AdmittedPatients
// return an empty string.
QString lookupNoun(Lookup which) {
    switch (which) {
    case Lookup::None:
    case Lookup::AdmittedPatients:
        break;
    case Lookup::CurrentSessions:
    case Lookup::Sessions:
        return QStringLiteral("session");
    case Lookup::BusinessUnits:
    case Lookup::BusinessUnitsByTitle:
        return QStringLiteral("business unit");
    case Lookup::Shifts:
        return QStringLiteral("shift");
    case Lookup::PanelGroups:
        return QStringLiteral("panel group");
    case Lookup::PanelCompanies:
        return QStringLiteral("panel company");
    case Lookup::RoomGroups:
        return QStringLiteral("room type");
    case Lookup::FilmSizes:
        return QStringLiteral("film size");
    case Lookup::PanelLetters:
        return QStringLiteral("panel letter");
    case Lookup::Rooms:
    case Lookup::OccupiedRooms:
        return QStringLiteral("room");
    case Lookup::Packages:
        return QStringLiteral("package");
    case Lookup::Charges:
    case Lookup::FreeCharges:
        return QStringLiteral("charge type");
    case Lookup::Products:
    case Lookup::AllProducts:
        return QStringLiteral("product");
    case Lookup::Patients:
        return QStringLiteral("patient");
    case Lookup::Parties:
        return QStringLiteral("party");
    case Lookup::Doctors:
    case Lookup::ReceiptDoctors:
    case Lookup::ReceiptDoctorsByPlace:
        return QStringLiteral("doctor");
    case Lookup::ReceiptTypes:
    case Lookup::IncomeReceiptTypes:
    case Lookup::ExpenseReceiptTypes:
        return QStringLiteral("receipt type");
    case Lookup::Employees:
    case Lookup::EmployeesByCode:
        return QStringLiteral("employee");
    case Lookup::XRayOperators:
        return QStringLiteral("X-ray operator");
    case Lookup::Technicians:
        return QStringLiteral("technician");
    case Lookup::StaffGroups:
        return QStringLiteral("staff group");
    case Lookup::LeaveTypes:
        return QStringLiteral("leave type");
    case Lookup::Regions:
        return QStringLiteral("region");
    case Lookup::Areas:
        return QStringLiteral("area");
    case Lookup::Sectors:
        return QStringLiteral("sector");
    case Lookup::PartyTypes:
        return QStringLiteral("party type");
    case Lookup::DetailAccounts:
    case Lookup::BankAccounts:
    case Lookup::GeneralAccounts:
        return QStringLiteral("account");
    case Lookup::TestCategories:
    case Lookup::AllTestCategories:
    case Lookup::RatedTestCategories:
        return QStringLiteral("test category");
    case Lookup::LabTests:
    case Lookup::RatedTests:
        return QStringLiteral("test");
    case Lookup::ProductGroups:
        return QStringLiteral("product group");
    case Lookup::UnitCategories:
        return QStringLiteral("unit category");
    case Lookup::BrandCompanies:
        return QStringLiteral("brand company");
    case Lookup::ProductCategories:
        return QStringLiteral("product category");
    case Lookup::Units:
        return QStringLiteral("unit");
    }
    return {};
}

// Builds the search list that goes with a source, or nothing when the source is not listed or its
// entry has no list of this kind. The caller's narrowing comes on top of the source's own.
std::optional<LookupList> lookupList(const LookupSource& source, ListKind kind,
                                     const QList<LookupNarrowing>& narrowing) {
    if (!source.listed)
        return std::nullopt;
    // A source with its own statement has no entry, so it names in listOf the entry whose search
    // list it borrows. If that is None too, the result is empty.
    std::optional<LookupList> list =
        listOf(source.entry == Lookup::None ? source.listOf : source.entry, kind);
    if (!list)
        return std::nullopt;
    // The list takes listWhere, not the where of the combo rows, because the two statements may
    // read different tables or views with different columns.
    narrow(list->statement, source.listWhere);
    narrow(list->statement, narrowing);
    return list;
}

namespace {

// Adds one AND clause per narrowing, so the statement must already have its WHERE and must not yet
// have its ORDER BY. A clause and its value are added together, which keeps the values in the
// order of the question marks. The column name becomes part of the SQL text; the value is bound.
void narrow(db::Statement& s, const QList<LookupNarrowing>& narrowing) {
    for (const LookupNarrowing& n : narrowing) {
        // An empty anyOf means a comparison with the single value. When anyOf has values it wins,
        // and value and differs are not looked at.
        if (n.anyOf.isEmpty()) {
            s.add(QStringLiteral(" AND ") + n.column +
                      (n.differs ? QStringLiteral(" <> ?") : QStringLiteral(" = ?")),
                  {n.value});
            continue;
        }
        s.addIn(n.column, n.anyOf);
    }
}

// Watches a window for the user's coming back to it from another window: the window's own
// activations (another program, a window of its own) and its frame's in the main window's area
// (another child window).
class ReturnWatch : public QObject {
public:
    ReturnWatch(QWidget* window, std::function<void()> refill)
        : QObject(window), window_(window), refill_(std::move(refill)) {
        // The watch is a child of the window it filters, so it is destroyed along with it and
        // needs no removal.
        window->installEventFilter(this);
    }

protected:
    // Observes and passes on: the base class result is returned, so the window still gets its
    // events.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == window_) {
            switch (event->type()) {
            case QEvent::Show:
                // The window may be put into its frame after the watch was made, so the frame is
                // looked up on each show instead of in the constructor.
                watchFrame();
                break;
            case QEvent::WindowDeactivate:
                // Qt sends activation changes of a top-level window to the widgets inside it.
                // Without this test, child windows in the background would also count as left and
                // would refill when the program comes back to the front.
                if (isActiveChild())
                    leaving();
                break;
            case QEvent::WindowActivate:
                if (isActiveChild())
                    arriving();
                break;
            default:
                break;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool isActiveChild() const { return ui::isActiveChild(window_); }
    void watchFrame() {
        QMdiSubWindow* sub = ui::childFrame(window_);
        // A repeated show with the same frame stops here; otherwise a second callback would be set
        // up. A window moved into another frame gets a watch on the new one.
        if (!sub || sub == frame_)
            return;
        frame_ = sub;
        ui::watchFrameActivation(sub, this, [this](bool active) {
            if (active)
                arriving();
            else
                leaving();
        });
    }
    // A modal window over it (a message box, a search list) is a window of its own.
    void leaving() {
        // While a modal window is open the user has not gone elsewhere, so closing a message box
        // does not cause a refill.
        if (!QApplication::activeModalWidget())
            left_ = true;
    }
    void arriving() {
        // An activation without an earlier leaving, such as the first one after opening, does
        // nothing, as the window has just been filled.
        if (!left_)
            return;
        // Cleared before the call, because the refill may itself open a window and bring a new
        // activation; the flag still set would start a second refill inside the first.
        left_ = false;
        refill_();
    }

    QWidget* window_;
    std::function<void()> refill_;
    // A guarded pointer that becomes null when the frame is destroyed, so a new frame is not
    // mistaken for the old one.
    QPointer<QMdiSubWindow> frame_;
    bool left_ = false;
};

} // namespace

LookupRows lookupRows(const LookupSource& source) {
    // A source without an entry describes its rows itself. It has no first-row default, so its
    // field starts empty unless startWith says otherwise.
    if (source.entry == Lookup::None)
        return {source.statement, source.key, source.text, source.values, source.order, false};
    LookupRows rows = entry(source.entry);
    // A window may order an entry its own way (a parent filter whose first row is chosen).
    if (!source.order.isEmpty())
        rows.order = source.order;
    return rows;
}

// Puts the full statement together in the order SQL needs: base text, the source's fixed
// conditions, the caller's narrowing, then ORDER BY. For RoomGroups narrowed on a column X this
// gives "... WHERE Type = ? AND X = ? ORDER BY GID" with 2 as the first value.
db::Statement lookupStatement(const LookupSource& source, const QList<LookupNarrowing>& narrowing) {
    const LookupRows rows = lookupRows(source);
    db::Statement s(rows.statement, rows.values);
    narrow(s, source.where);
    narrow(s, narrowing);
    s.add(rows.order);
    return s;
}

// ---- the shared models ------------------------------------------------------------------------

namespace {

constexpr const char* kCheckListProperty = "medivaneCheckListField";

// The round of filling the workstation is in; a model read in an earlier one is read again.
quint64 gLookupRound = 1;
// Whether a round of a whole window is under way (its fields share what they read); a field
// filled on its own starts a round of its own.
bool gInLookupRound = false;

// Starts a round for a field filled on its own; within a window's round, nothing.
void ownRound() {
    // Inside a window's round a new number would make the models just read stale again, and the
    // fields would no longer share their reads.
    if (!gInLookupRound)
        LookupModel::beginRound();
}

// A window's round: every field filled in it reads each model once.
using WindowRound = LookupField::Round;

// The models in use, by statement and values. The pointers are weak: the fields own the models,
// and one is freed when the last field lets go of it. These are plain statics without a lock, so
// models are for use from one thread.
QHash<QString, std::weak_ptr<LookupModel>>& lookupModels() {
    static QHash<QString, std::weak_ptr<LookupModel>> models;
    return models;
}

QString modelKey(const db::Statement& s) {
    QString key = s.sql;
    // The type name is part of the key, so an int 2 and a text "2" do not share a model. For
    // PanelGroups the key is the SQL followed by the separator and "int:1".
    for (const QVariant& v : s.params)
        key += QLatin1Char('\x1f') + QString::fromLatin1(v.typeName()) + QLatin1Char(':') +
               v.toString();
    return key;
}

} // namespace

LookupModel::LookupModel(db::Statement statement) : statement_(std::move(statement)) {
    static const QRegularExpression named(
        QStringLiteral("\\b(?:FROM|JOIN)\\s+([A-Za-z_][A-Za-z0-9_]*)"),
        QRegularExpression::CaseInsensitiveOption);
    // Collects the tables the statement reads, including those in subselects, in lower case and
    // without repeats, for tablesWritten to compare. ReceiptDoctors gives gen_partiesinfo and
    // gen_sectorinfo.
    for (auto it = named.globalMatch(statement_.sql); it.hasNext();) {
        const QString table = it.next().captured(1).toLower();
        if (!tables_.contains(table))
            tables_ << table;
    }
}

// Defined here, where db::RecordSet is a complete type, as destroying the rows needs it.
LookupModel::~LookupModel() = default;

// Returns the model shared by those who ask for the same SQL with the same values, or makes one.
// Nothing is read yet. The caller has to keep the returned pointer, since the registry alone does
// not keep the model alive.
std::shared_ptr<LookupModel> LookupModel::of(const db::Statement& statement) {
    const QString key = modelKey(statement);
    // The reference stays valid up to the assignment below because making a model does not touch
    // the registry. A dead entry under this key is simply reused.
    std::weak_ptr<LookupModel>& slot = lookupModels()[key];
    if (std::shared_ptr<LookupModel> known = slot.lock())
        return known;
    auto model = std::make_shared<LookupModel>(statement);
    slot = model;
    return model;
}

// Rows must be read again when there are none yet, when a save has invalidated them, or when they
// come from another round.
bool LookupModel::stale() const {
    return !rows_ || stale_ || round_ != gLookupRound;
}

// The returned reference is good until the next read, which replaces the record set; whoever needs
// the rows for longer must copy them.
const db::RecordSet& LookupModel::rows(db::Connection& c) {
    if (stale()) {
        // The query runs before the old rows are replaced. If it throws, the model still has its
        // former rows and stays stale, so the next call tries again.
        rows_ = std::make_unique<db::RecordSet>(c.query(statement_.sql, statement_.params));
        round_ = gLookupRound;
        stale_ = false;
        ++reads_;
    }
    return *rows_;
}

// Makes the models stale at once without visiting them, since their stored round no longer
// matches.
void LookupModel::beginRound() {
    ++gLookupRound;
}

// Reads the given statements and the stale models in one call on the connection, then hands out
// the results by position. If the call throws, no model has been changed.
QList<db::RecordSet> LookupModel::readAll(db::Connection& c,
                                          const QList<std::shared_ptr<LookupModel>>& models,
                                          const QList<db::Statement>& statements) {
    QList<db::Statement> all = statements;
    QList<LookupModel*> read;
    // Null models, those already read in this round and repeats are skipped; fields that share a
    // model would otherwise cause the same query twice.
    for (const std::shared_ptr<LookupModel>& m : models)
        if (m && m->stale() && !read.contains(m.get())) {
            read << m.get();
            all << m->statement_;
        }
    const QList<db::RecordSet> rows = c.queryEach(all);
    for (qsizetype i = 0; i < read.size(); ++i) {
        LookupModel* m = read.at(i);
        // The models' results follow those of the statements. With 2 statements and 3 models of
        // which one is fresh, 4 queries run: results 0 and 1 go back to the caller, 2 and 3 to the
        // two models.
        m->rows_ = std::make_unique<db::RecordSet>(rows.at(statements.size() + i));
        m->round_ = gLookupRound;
        m->stale_ = false;
        ++m->reads_;
    }
    return rows.mid(0, statements.size());
}

// Call this after a save with the names of the written tables, in whatever case. It just marks
// models; the rows on screen stay until a field is next filled or refilled.
void LookupModel::tablesWritten(const QStringList& tables) {
    QStringList written;
    for (const QString& t : tables)
        if (!t.isEmpty())
            written << t.toLower();
    if (written.isEmpty())
        return;
    // The walk also clears out models that no field holds any more. After an erase the returned
    // iterator is already the next entry, so the step at the end must be skipped.
    for (auto it = lookupModels().begin(); it != lookupModels().end();) {
        const std::shared_ptr<LookupModel> model = it->lock();
        if (!model) {
            it = lookupModels().erase(it);
            continue;
        }
        // A view reads tables its name does not tell: any save may change its rows.
        for (const QString& t : std::as_const(model->tables_))
            if (written.contains(t) || t.startsWith(QLatin1String("vw_")))
                model->invalidate();
        ++it;
    }
}

// ---- the field --------------------------------------------------------------------------------

LookupField::LookupField(ui::DataCombo* combo, LookupSource source)
    : QObject(combo), combo_(combo), source_(std::move(source)) {
    // The combo owns the field as its parent object and points back to it through the property, so
    // the field lives as long as the combo.
    combo->setProperty(kFieldProperty, QVariant::fromValue<QObject*>(this));
}

// One combo has at most one field. Binding again swaps the source but keeps the parents and the
// options set before, and it does not load the new rows; call fill or refill for that.
LookupField* LookupField::bind(ui::DataCombo* combo, LookupSource source) {
    if (LookupField* known = of(combo)) {
        known->source_ = std::move(source);
        return known;
    }
    return new LookupField(combo, std::move(source));
}

// Null for a null combo and for one that was not bound.
LookupField* LookupField::of(const ui::DataCombo* combo) {
    return combo ? qobject_cast<LookupField*>(combo->property(kFieldProperty).value<QObject*>())
                 : nullptr;
}

LookupField& LookupField::follows(ui::DataCombo* parent, const QString& column,
                                  bool clearedRefills) {
    // Each call adds a further condition and a further connection, so name a parent once per
    // field. With two parents that both have a choice, the rows must match both.
    parents_.push_back({parent, column, clearedRefills});
    // The connection gets its own copy, because a reference into parents_ could be left dangling
    // when a later call makes the list grow.
    const Parent p = parents_.last();
    connect(parent, &ui::DataCombo::choiceChanged, this, [this, p] { parentChanged(p); });
    return *this;
}

// Overrides the starting row that the catalogue gives for the entry. Like the other setters it
// returns the field, so the calls can be chained after bind.
LookupField& LookupField::startWith(Start start) {
    start_ = start;
    return *this;
}

// Drops the choice when a parent changes, even if the chosen row is also among the new rows.
LookupField& LookupField::clearsOnParentChange() {
    clearsOnParentChange_ = true;
    return *this;
}

// Keeps the former rows on screen when a read returns none. A combo that is still empty takes the
// empty result as usual.
LookupField& LookupField::keepsListWhenEmpty() {
    keepsListWhenEmpty_ = true;
    return *this;
}

bool LookupField::startsOnFirstRow() const {
    if (start_ != Start::Default)
        return start_ == Start::FirstRow;
    return lookupRows(source_).firstChosen;
}

// Finds the model for the parents' present choices. A parent without a choice adds no condition,
// so the field then offers the rows of all parents. Another choice gives other values and so
// another model.
std::shared_ptr<LookupModel> LookupField::modelNow() const {
    QList<LookupNarrowing> narrowing;
    for (const Parent& p : parents_)
        if (p.combo && p.combo->hasChoice())
            narrowing.push_back({p.column, p.combo->boundId()});
    return LookupModel::of(lookupStatement(source_, narrowing));
}

void LookupField::load() {
    const std::shared_ptr<LookupModel> model = modelNow();
    // Let go of only after modelNow has found the model. The registry is weak, so releasing it
    // earlier could destroy the rows that readWith had just read and cause a second query.
    read_.reset();
    const db::RecordSet& read = model->rows(db::current());
    // Returns before model_ is replaced, so the field goes on holding the model whose rows it
    // still shows.
    if (keepsListWhenEmpty_ && read.isEmpty() && combo_->count() > 0)
        return;
    model_ = model;
    const LookupRows rows = lookupRows(source_);
    combo_->setRowSource(read, rows.text, rows.key);
}

// An empty list has no first row, so the choice is cleared in that case too.
void LookupField::choose(bool firstRow) {
    if (firstRow && combo_->count() > 0)
        combo_->setCurrentIndex(0);
    else
        combo_->clearChoice();
}

// Loads the rows and puts the combo in its starting state; a choice made before is lost. Use
// refill to keep it.
void LookupField::fill() {
    ownRound();
    load();
    choose(startsOnFirstRow());
}

// Returns true when the choice could not be kept. A stale model is read again, and outside a
// window's round that is certain, since ownRound has just begun a new one.
bool LookupField::refill() {
    ownRound();
    return refillKeeping();
}

// Remembers choice, key and text, loads the rows, then puts back what still fits. It starts no
// round, so that parentChanged can use rows already read in this one.
bool LookupField::refillKeeping() {
    const bool had = combo_->hasChoice();
    const QString key = combo_->BoundText();
    // The text stays as typed: a name that names no row (a new patient's), a chosen row's name
    // being corrected, a text the user had begun when he left the window.
    const QString typed = combo_->currentText();
    {
        // Replacing the rows drops the choice for a moment. With signals on, the fields that
        // follow this combo would reload for a change that is undone two steps later.
        const QSignalBlocker quiet(combo_);
        load();
        if (had)
            combo_->setBoundText(key);
        // When a chosen row has disappeared its name is not put back, as it would look like a
        // choice that still holds. Typed text that had no choice behind it is kept.
        if ((!had || combo_->hasChoice()) && !typed.isEmpty() && combo_->currentText() != typed)
            combo_->setEditText(typed);
    }
    // Same choice as before, so nobody is told. If key 7 was chosen and the new rows lack it,
    // hasChoice is now false and the steps below run.
    if (had == combo_->hasChoice() && combo_->BoundText() == key)
        return false;
    // The row chosen is gone: the list starts over as it first did.
    if (startsOnFirstRow() && combo_->count() > 0)
        combo_->setCurrentIndex(0);
    else
        Q_EMIT combo_->choiceChanged();
    return true;
}

bool LookupField::reread() {
    // Without this, a reread inside a window's round would find the model still fresh and keep the
    // old rows. There is no model before the first load.
    if (model_)
        model_->invalidate();
    return refill();
}

void LookupField::parentChanged(const Parent& parent) {
    // A parent that lost its choice leaves this list as it is, unless follows was asked to refill
    // on that as well.
    if (!parent.combo || (!parent.combo->hasChoice() && !parent.clearedRefills))
        return;
    try {
        // The rows of the parent's choice as read in this round (a choice made earlier in it is
        // not read again), or again once a save changed them.
        if (clearsOnParentChange_) {
            // Cleared before signals are blocked, so the fields that follow this one hear of it;
            // the load that comes after stays silent.
            combo_->clearChoice();
            const QSignalBlocker quiet(combo_);
            load();
            return;
        }
        refillKeeping();
    } catch (const db::DbError& e) {
        // The list stays as it was; the user is told why.
        ui::msgCritical(e.message(), QString(), combo_->window());
    }
}

// The longest chain of parents above this field. For regions, areas that follow them and parties
// that follow the areas the depths are 0, 1 and 2. A parent combo without a field adds nothing.
// The parents must not form a circle, as the recursion would not end.
int LookupField::depth() const {
    int deepest = 0;
    for (const Parent& p : parents_)
        if (const LookupField* above = of(p.combo))
            deepest = std::max(deepest, above->depth() + 1);
    return deepest;
}

QList<LookupField*> LookupField::fieldsOf(const QWidget* window) {
    QList<LookupField*> fields;
    for (ui::DataCombo* combo : window->findChildren<ui::DataCombo*>())
        if (LookupField* f = of(combo))
            fields.push_back(f);
    // Parents come before the fields that follow them, so a follower's statement is built after
    // its parent has its choice. The stable sort keeps the order of findChildren among fields of
    // equal depth.
    std::stable_sort(fields.begin(), fields.end(), [](const LookupField* a, const LookupField* b) {
        return a->depth() < b->depth();
    });
    return fields;
}

LookupField::Round::Round() : outer_(gInLookupRound) {
    // Just the outermost round takes a new number. A round opened inside another joins it and
    // shares its reads.
    if (!outer_)
        LookupModel::beginRound();
    gInLookupRound = true;
}

LookupField::Round::~Round() {
    // Puts back the former state instead of false, so the end of an inner round does not end the
    // outer one. As a destructor it also runs when a fill throws.
    gInLookupRound = outer_;
}

// Reads the rows of a window's fields together with the window's own statements, ahead of filling,
// and returns the results of the statements in their order. Hold a Round over this call and the
// fillAll after it: otherwise fillAll begins a new round and reads everything again. Check lists
// are not included and read when they are filled.
QList<db::RecordSet> LookupField::readWith(const QWidget* window,
                                           const QList<db::Statement>& statements) {
    QList<std::shared_ptr<LookupModel>> models;
    for (LookupField* f : fieldsOf(window)) {
        // The field holds the model until its load, since the registry would let it go. It is
        // chosen by the parents' choices of this moment; if filling a parent changes its choice,
        // the follower needs another model and reads that one on its own.
        f->read_ = f->modelNow();
        models << f->read_;
    }
    return LookupModel::readAll(db::current(), models, statements);
}

void LookupField::fillAll(const QWidget* window) {
    // Choosing a parent's first row can already load its followers, which then load again in their
    // own turn. Within one round the second load finds the rows already read.
    const WindowRound round;
    for (LookupField* f : fieldsOf(window))
        f->fill();
    for (CheckListField* f : CheckListField::fieldsOf(window))
        f->fill();
}

// Like fillAll, but choices, typed text and check marks are kept where their rows still exist.
void LookupField::refillAll(const QWidget* window) {
    const WindowRound round;
    for (LookupField* f : fieldsOf(window))
        f->refill();
    for (CheckListField* f : CheckListField::fieldsOf(window))
        f->refill();
}

void LookupField::refillOnReturn(QWidget* window, std::function<void()> refill) {
    // The window owns the watch, so nothing is kept here. A second call for the same window adds a
    // second watch.
    new ReturnWatch(window, std::move(refill));
}

// ---- check lists
// ----------------------------------------------------------------------------------

CheckListField::CheckListField(QListWidget* list, LookupSource source, Text text)
    : QObject(list), list_(list), source_(std::move(source)), text_(std::move(text)) {
    list->setProperty(kCheckListProperty, QVariant::fromValue<QObject*>(this));
}

// As with the combos, binding a list again replaces the source and the text function in the
// existing field and leaves the rows shown until the next fill.
CheckListField* CheckListField::bind(QListWidget* list, LookupSource source, Text text) {
    if (CheckListField* known = of(list)) {
        known->source_ = std::move(source);
        known->text_ = std::move(text);
        return known;
    }
    return new CheckListField(list, std::move(source), std::move(text));
}

CheckListField* CheckListField::of(const QListWidget* list) {
    return list
               ? qobject_cast<CheckListField*>(list->property(kCheckListProperty).value<QObject*>())
               : nullptr;
}

QList<CheckListField*> CheckListField::fieldsOf(const QWidget* window) {
    QList<CheckListField*> fields;
    for (QListWidget* list : window->findChildren<QListWidget*>())
        if (CheckListField* f = of(list))
            fields << f;
    return fields;
}

// Rebuilds the list and checks the rows whose key is in marks; a mark whose row is gone disappears
// with it. Signals are not blocked, so a handler of itemChanged on the list is called while the
// rows are built.
void CheckListField::load(const QList<qint64>& marks) {
    model_ = LookupModel::of(lookupStatement(source_));
    const LookupRows columns = lookupRows(source_);
    // The walk below moves the record set's cursor, and the model's rows are shared, so it works
    // on a clone. The read comes before the list is cleared: if it throws, the old items are still
    // there.
    db::RecordSet rows = model_->rows(db::current()).clone();
    list_->clear();
    for (rows.moveFirst(); !rows.eof(); rows.moveNext()) {
        const qint64 key = rows.value(columns.key).toLongLong();
        // The text function, if given, gets the record set standing on the current row and can
        // join several columns. The item adds itself to the list, which owns it.
        auto* item = new QListWidgetItem(text_ ? text_(rows) : rows.text(columns.text), list_);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(marks.contains(key) ? Qt::Checked : Qt::Unchecked);
        item->setData(Qt::UserRole, qint32(key));
    }
}

void CheckListField::fill() {
    ownRound();
    // No marks are passed, so a fill unchecks everything.
    load({});
}

void CheckListField::refill() {
    ownRound();
    // What the user sees stays where it was in the list.
    const int row = list_->currentRow();
    const int top = list_->verticalScrollBar() ? list_->verticalScrollBar()->value() : 0;
    // The marks are collected before load begins, which matters because load clears the items they
    // are read from.
    load(marked());
    // The current row is restored by position, not by key, so after an insertion another item may
    // be current. A row of -1, or one past a shorter list, is left out.
    if (row >= 0 && row < list_->count())
        list_->setCurrentRow(row);
    // Done last, because setting the current row can scroll the list.
    if (list_->verticalScrollBar())
        list_->verticalScrollBar()->setValue(top);
}

// The keys of the checked rows in list order, which is what refill hands back to load.
QList<qint64> CheckListField::marked() const {
    QList<qint64> keys;
    for (int i = 0; i < list_->count(); ++i)
        if (list_->item(i)->checkState() == Qt::Checked)
            keys << list_->item(i)->data(Qt::UserRole).toLongLong();
    return keys;
}

// The keys of the rows shown, checked or not, in list order.
QList<qint64> CheckListField::listed() const {
    QList<qint64> keys;
    for (int i = 0; i < list_->count(); ++i)
        keys << list_->item(i)->data(Qt::UserRole).toLongLong();
    return keys;
}

// Adds a mark and leaves the others alone; a key that is not in the list is ignored. The loop runs
// to the end, so rows that share the key are checked together.
void CheckListField::mark(qint64 key) {
    for (int i = 0; i < list_->count(); ++i)
        if (list_->item(i)->data(Qt::UserRole).toLongLong() == key)
            list_->item(i)->setCheckState(Qt::Checked);
}

void CheckListField::unmarkAll() {
    for (int i = 0; i < list_->count(); ++i)
        list_->item(i)->setCheckState(Qt::Unchecked);
}

} // namespace frame
