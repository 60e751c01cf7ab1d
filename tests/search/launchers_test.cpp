// The look-ups' search lists: what each lists, returns and shows, how a source narrows it, and
// the F1 / Enter wiring of combos and code boxes, whose typed text starts the list.
#include "Keyboard.h"
#include "SearchFixtures.h"
#include "WorkstationLocale.h"

#include "frame/LookupCatalogue.h"
#include "frame/Settings.h"
#include "platform/db/Connection.h"
#include "platform/searchlist/SearchListDialog.h"
#include "platform/ui/DataCombo.h"
#include "search/mod_Search.h"

#include <QLineEdit>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTest>
#include <QVBoxLayout>

namespace {

using frame::Lookup;
using searchtest::exec;
using searchtest::ListSeen;

// Selects what a list returns: with Codes the party "Zeta Traders" comes back as its code 120502,
// with Titles as its ID 502.
constexpr frame::ListKind Codes = frame::ListKind::Codes;

// Shows the search list of a source.
std::function<void()> list(frame::LookupSource source,
                           frame::ListKind kind = frame::ListKind::Titles) {
    // The source is moved into the closure, so a launcher can sit in a table of cases and run
    // later, when the temporary it was made from is gone.
    return
        [source = std::move(source), kind] { EXPECT_TRUE(search::ShowSearchList(source, kind)); };
}

// The parties of these sides.
frame::LookupNarrowing sides(const QVariantList& values) {
    // A party matches when its ShowIn is one of the values: with 0 and 2, Zeta Traders (2) is
    // listed and Dr. Zafar (1) is not.
    return {.column = "ShowIn", .anyOf = values};
}

// Fills the database with rows that differ in just the points the look-ups filter by, so that a
// list's returned values show which conditions were applied. The titles mostly start late in the
// alphabet, which keeps them apart from the seed rows, and the expected lists below depend on
// these exact values.
class LauncherTest : public testsupport::DatabaseTest {
protected:
    void SetUp() override {
        // Comes first because the inserts below go through the shared connection to the test
        // database.
        DatabaseTest::SetUp();
        const char* account = "INSERT INTO Accounts (AccountNo, AccountTitle, AccountType, "
                              "AccountNature, ParentAccount, ReadOnly, Discontinue) "
                              "VALUES (?, ?, ?, ?, ?, ?, ?)";
        // Of these four accounts just 130001 qualifies as a bank account: 130000 is the heading
        // itself, 130002 is read-only and 130003 is discontinued.
        exec(QLatin1String(account), {130000, "Banks", "ASSESTS", "General", 100000, 1, 0});
        exec(QLatin1String(account), {130001, "Bank Alpha", "ASSESTS", "Detail", 130000, 0, 0});
        exec(QLatin1String(account), {130002, "Bank Beta", "ASSESTS", "Detail", 130000, 1, 0});
        exec(QLatin1String(account), {130003, "Bank Closed", "ASSESTS", "Detail", 130000, 0, 1});

        const char* party = "INSERT INTO gen_PartiesInfo (PartyID, PartyCode, PartyTitle, AreaID, "
                            "SectorID, PartyTypeID, MobilePhone, HomePhone, ShowIn, Discontinue) "
                            "VALUES (?, ?, ?, 1, ?, ?, ?, ?, ?, ?)";
        // The three parties differ in ShowIn (1, 2 and 0) and in sector. The third would fit
        // either side by its 0, but it is discontinued and so must stay out of the lists.
        exec(QLatin1String(party), {501, 210501, "Dr. Zafar", 3, 2, "0300", QVariant(), 1, 0});
        exec(QLatin1String(party), {502, 120502, "Zeta Traders", 1, 1, "042", "111", 2, 0});
        exec(QLatin1String(party), {503, 210503, "Zulu Stores", 2, 2, "", "", 0, 1});

        // The category has no group. Its products must be listed all the same, which would fail if
        // the list required a matching group.
        exec(QStringLiteral("INSERT INTO gen_CategoryInfo (CategoryID, CategoryTitle, GroupID) "
                            "VALUES (12, 'Syrups', NULL)"));
        const char* product = "INSERT INTO gen_ProductsInfo (ProductID, ProductCode, ProductTitle, "
                              "SalePrice, UnitPrice, CategoryID, Discontinue) "
                              "VALUES (?, ?, ?, 12.5, 10, 12, ?)";
        exec(QLatin1String(product), {601, 7001, "Zinc Syrup", 0});
        exec(QLatin1String(product), {602, 7002, "Zinc Old", 1});

        const char* employee =
            "INSERT INTO Employees (EmployeeID, EmployeeCode, EmployeeName, "
            "FatherName, MobilePhone, BusinessUnitID, StaffGroupID, Discontinue) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, 0)";
        // The father's name becomes part of the listed name, as in "Zahid - Karim". The second
        // employee has neither father's name nor phone, works in unit 2 and must still be listed.
        exec(QLatin1String(employee), {701, 71, "Zahid", "Karim", "0301", 1, 2});
        exec(QLatin1String(employee), {702, 72, "Zoya", QVariant(), QVariant(), 2, 2});

        const char* type = "INSERT INTO gen_ReceiptTypesInfo (ReceiptTypeID, ReceiptTypeTitle, "
                           "RDType, Discontinue) VALUES (?, ?, ?, 0)";
        // An RDType of 2 marks an expense type and 0 one that serves both kinds, so 802 belongs in
        // the expense list and the income list, and 801 in the expense list alone.
        exec(QLatin1String(type), {801, "Zz Expense", 2});
        exec(QLatin1String(type), {802, "Zz Both", 0});

        const char* room = "INSERT INTO gen_RoomInfo (RoomID, RoomTitle, DefaultRate, Discontinue) "
                           "VALUES (?, ?, 1500, ?)";
        // Together with the admissions below, the rooms cover the ways to be vacant or not: 901
        // has had no admission, 904 has been left, 902, 905 and 906 are occupied, and 903 is
        // discontinued. The vacant list is therefore 901 and 904.
        exec(QLatin1String(room), {901, "Room A", 0});
        exec(QLatin1String(room), {902, "Room B", 0});
        exec(QLatin1String(room), {903, "Room C", 1});
        exec(QLatin1String(room), {904, "Room D", 0});
        exec(QLatin1String(room), {905, "Room E", 0});
        exec(QLatin1String(room), {906, "Ward F", 0});

        const char* patient = "INSERT INTO gen_PatientsInfo (PatientID, PatientName, Age, PhoneNo, "
                              "Address, Type) VALUES (?, ?, '30', ?, ?, ?)";
        // This patient has no phone. In SQL, joining text with NULL can turn the whole result into
        // NULL, so the row tests that the address can still be searched.
        exec(QLatin1String(patient), {1001, "Zain Ali", QVariant(), "Model Town", 0});
        exec(QLatin1String(patient), {1002, "Zara Khan", "0321", "Gulberg", 1});
        exec(QLatin1String(patient), {1003, "Zubair", "0345", "Cantt", 0});
        exec(QLatin1String(patient), {1004, "Zoya", "0346", "Saddar", 0});
        const char* admit = "INSERT INTO data_PatientAdmitInfo (AdmitID, PatientID, RoomID, "
                            "AdmitDate, DischargeDate, Type) VALUES (?, ?, ?, ?, ?, 'ADMIT')";
        const QDateTime in(QDate(2025, 3, 1), QTime(10, 0));
        exec(QLatin1String(admit), {1, 1001, 902, in, QVariant()});
        // The discharge date ends this admission, which makes room 904 vacant again.
        exec(QLatin1String(admit), {2, 1003, 904, in, in.addDays(2)});
        exec(QLatin1String(admit), {3, 1002, 905, in, QVariant()});
        // A patient has one open admission at the most.
        exec(QLatin1String(admit), {4, 1004, 906, in, QVariant()});
        // An open admission without a room hides no vacant room.
        exec(QLatin1String(admit), {5, 1003, QVariant(), in, QVariant()});

        const char* category = "INSERT INTO gen_TestCategoryInfo (TestCategoryID, "
                               "TestCategoryTitle, TestRate, Discontinue) VALUES (?, ?, ?, 0)";
        // The pair differs in its rate: 1101 costs 100 and is listed, while 1102 has a rate of 0
        // and is left out.
        exec(QLatin1String(category), {1101, "Zz Blood", 100});
        exec(QLatin1String(category), {1102, "Zz Free", 0});
        const char* test =
            "INSERT INTO gen_TestsInfo (TestID, TestTitle, TestCategoryID, TestRate, "
            "Discontinue) VALUES (?, ?, ?, ?, 0)";
        // Filtering by category 1101 leaves just 1201: 1202 belongs to category 1199, and 1203 is
        // in the right category but has a rate of 0.
        exec(QLatin1String(test), {1201, "Zz Sugar", 1101, 50});
        exec(QLatin1String(test), {1202, "Zz Urine", 1199, 60});
        exec(QLatin1String(test), {1203, "Zz Zero", 1101, 0});

        exec(QStringLiteral("INSERT INTO gen_ChargesInfo (ChargesID, ChargesTitle, DefaultRate, "
                            "Discontinue) VALUES (36, 'Zz Nursing', 200, 0)"));
        exec(QStringLiteral("INSERT INTO PanelCompany (PanelCompanyID, PanelCompanyName, "
                            "Discontinue) VALUES (1301, 'Zz Panel', 0)"));
        exec(QStringLiteral("INSERT INTO Packages (PackageID, PackageCode, PackageName, Remarks, "
                            "Discontinue) VALUES (1401, 14, 'Zz Package', 'hidden', 0)"));
    }

    // Runs a launcher; the list chooses the row whose `field` reads `value`.
    static ListSeen run(const std::function<void()>& launcher, const QString& field = QString(),
                        const QString& value = QString(), const QString& typed = QString()) {
        ListSeen seen;
        // The handler answers for the length of this call. The record is complete when the
        // launcher returns, because the list is modal, and the chosen value can then be read from
        // Zerv_Search.
        ui::ScopedModalHandler handler(searchtest::answerList(&seen, field, value, typed));
        launcher();
        return seen;
    }
};

TEST_F(LauncherTest, EachLauncherReturnsItsFieldWithItsCaptionAndFont) {
    // Before a list has been used, the selected value reads as an empty text and as the number 0,
    // so a caller can read it without a check. This has to run ahead of the cases, which leave a
    // value behind.
    EXPECT_EQ(search::Zerv_Search().SelectedValue().toString(), QString());
    EXPECT_EQ(search::Zerv_Search().SelectedValue().toDouble(), 0.0);

    // Describes one launcher: the field and value pick the row, and expected is what that row must
    // return, which is usually a different column from the one it is found by.
    struct Case {
        const char* name;
        std::function<void()> launcher;
        const char* field;
        const char* value;
        const char* expected;
        const char* caption;
        int font;
    };
    // Accounts give their number under both kinds, whereas parties and products give a code or an
    // ID: the same product returns 7001 with Codes and 601 with Titles. The patient lists differ
    // in font size, 11 and 14 against 16 for the rest.
    const Case cases[] = {
        {"account by no", list({.entry = Lookup::DetailAccounts}, Codes), "AccountTitle",
         "Bank Alpha", "130001", "Account No Search List ...", 16},
        {"account by title", list({.entry = Lookup::DetailAccounts}), "AccountTitle", "Bank Beta",
         "130002", "Account No Search List ...", 16},
        {"party by code", list({.entry = Lookup::Parties, .listWhere = {sides({0, 2})}}, Codes),
         "PartyTitle", "Zeta Traders", "120502", "Parties Search List ...", 16},
        {"party by title", list({.entry = Lookup::Parties, .listWhere = {sides({0, 2})}}),
         "PartyTitle", "Zeta Traders", "502", "Parties Search List ...", 16},
        {"product by code", list({.entry = Lookup::Products}, Codes), "ProductTitle", "Zinc Syrup",
         "7001", "Product Codes Search List ...", 16},
        {"product by title", list({.entry = Lookup::Products}), "ProductTitle", "Zinc Syrup", "601",
         "Product Titles Search List ...", 16},
        {"employee", list({.entry = Lookup::Employees}), "EmployeeName", "Zahid - Karim", "701",
         "Employee Names Search List ...", 16},
        {"receipt type", list({.entry = Lookup::ExpenseReceiptTypes}), "ReceiptTypeTitle",
         "Zz Expense", "801", "Receipt Type Titles Search List ...", 16},
        {"vacant room", list({.entry = Lookup::Rooms}), "RoomTitle", "Room D", "904",
         "Non Reserved Room Titles Search List ...", 16},
        {"patient", list({.entry = Lookup::Patients}), "PatientName", "Zain Ali", "1001",
         "Patients Name Search List ...", 11},
        {"admitted patient", list({.entry = Lookup::AdmittedPatients}), "RoomTitle", "Ward F",
         "1004", "Admitted Patients Search List ...", 14},
        {"test category", list({.entry = Lookup::TestCategories}), "TestCategoryTitle", "Zz Blood",
         "1101", "Test Categories Search List ...", 16},
        {"lab test", list({.entry = Lookup::LabTests}), "TestTitle", "Zz Sugar", "1201",
         "Lab Tests Search List ...", 16},
        {"charges", list({.entry = Lookup::Charges}), "ChargesTitle", "Zz Nursing", "36",
         "Services Charges Title Search List ...", 16},
        {"panel company", list({.entry = Lookup::PanelCompanies}), "PanelCompanyName", "Zz Panel",
         "1301", "Panel Companies Search List ...", 16},
        {"package", list({.entry = Lookup::Packages}), "PackageName", "Zz Package", "1401",
         "Packages Search List ...", 16},
    };
    for (const Case& c : cases) {
        // Names the case in a failure message, since the checks below are the same lines for the
        // whole table.
        SCOPED_TRACE(c.name);
        const ListSeen seen = run(c.launcher, QLatin1String(c.field), QLatin1String(c.value));
        // Exactly one list has to open for each launcher. Without this check, a launcher that
        // opened nothing could pass on a value left by the case before it.
        EXPECT_EQ(seen.shown, 1);
        EXPECT_EQ(search::Zerv_Search().SelectedValue().toString(), QLatin1String(c.expected));
        EXPECT_EQ(seen.caption, QLatin1String(c.caption));
        EXPECT_EQ(seen.fontSize, c.font);
        // The headers are words, never the query's field names ("PanelCompanyName", "Cell_No").
        static const QRegularExpression rawName(QStringLiteral("[a-z][A-Z]|_"));
        // The pattern finds a small letter followed by a capital, or an underscore:
        // "PanelCompanyName" and "Cell_No" match, "Panel Company" and "MR #" do not. Hidden
        // columns are passed over, as their headers are not seen.
        for (int col = 0; col < seen.headers.size(); ++col) {
            if (!seen.hidden.at(col)) {
                EXPECT_FALSE(rawName.match(seen.headers.at(col)).hasMatch())
                    << seen.headers.at(col).toStdString();
            }
        }
    }
}

TEST_F(LauncherTest, FiltersNarrowTheListsAndDiscontinuedRowsNeverShow) {
    // The banks' heading and this workstation's unit, which two entries narrow by.
    const auto restore = qScopeGuard([banks = gBanksAccount, unit = gMyBusinessUnitID] {
        // The guard runs on leaving the test, also after a failure that ends it early, so the
        // changed globals do not reach the tests that follow.
        gBanksAccount = banks;
        gMyBusinessUnitID = unit;
    });
    // Must equal the ParentAccount of the fixture's bank accounts, or the bank list comes out
    // empty.
    gBanksAccount = 130000;
    // Unit 2 is where employee 702 works, so the list by code drops 701.
    gMyBusinessUnitID = 2;
    struct Case {
        const char* name;
        std::function<void()> launcher;
        QStringList returned;
    };
    // Values within one anyOf are alternatives, while separate conditions must hold together.
    // Account 130000 passes the general accounts case as ASSESTS under parent 100000, and 130001
    // fails it with parent 130000. The conditions of a case come on top of those the look-up
    // applies by itself, such as leaving out discontinued rows.
    const Case cases[] = {
        {"bank accounts: detail, not read-only, under the banks account",
         list({.entry = Lookup::BankAccounts}),
         {"130001"}},
        {"general accounts of two types",
         list({.entry = Lookup::GeneralAccounts,
               .listWhere = {{.column = "AccountType", .anyOf = {"ASSESTS", "EQUITY"}},
                             {.column = "ParentAccount", .anyOf = {100000, 0}}}},
              Codes),
         {"100000", "110000", "120000", "130000", "300000"}},
        {"doctors: purchase side, doctors' sector, shown in receipts",
         list({.entry = Lookup::Parties,
               .listWhere = {sides({0, 1}),
                             {.column = "SectorID", .anyOf = {3}},
                             {"ShowInReceipt", 1}}}),
         {"501"}},
        {"parties of both sides only", list({.entry = Lookup::Doctors}), {"1"}},
        {"employees of this workstation's unit", list({.entry = Lookup::EmployeesByCode}), {"702"}},
        {"employees of one staff group",
         list({.entry = Lookup::Employees, .listWhere = {{"StaffGroupID", 2}}}),
         {"701", "702"}},
        {"expense receipt types", list({.entry = Lookup::ExpenseReceiptTypes}), {"802", "801"}},
        {"vacant rooms", list({.entry = Lookup::Rooms}), {"901", "904"}},
        {"dependants", list({.entry = Lookup::Patients, .listWhere = {{"Type", 1}}}), {"1002"}},
        {"open admissions by room",
         list({.entry = Lookup::AdmittedPatients}),
         {"1001", "1002", "1004"}},
        {"test categories with a rate", list({.entry = Lookup::TestCategories}), {"1101"}},
        {"lab tests of a category",
         list({.entry = Lookup::LabTests, .listWhere = {{"TestCategoryID", 1101}}}),
         {"1201"}},
        {"charges above the fixed slots", list({.entry = Lookup::FreeCharges}), {"36"}},
        {"active panel companies", list({.entry = Lookup::PanelCompanies}), {"1301"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // No field is given, so the list is cancelled after its rows are recorded. The comparison
        // covers order as well as content: the expense types come as 802, 801 because "Zz Both"
        // sorts before "Zz Expense".
        EXPECT_EQ(run(c.launcher).returned, c.returned);
    }

    // The income list holds the types of both kinds too, never an expense type.
    const QStringList income = run(list({.entry = Lookup::IncomeReceiptTypes})).returned;
    // Only membership is checked here, which leaves room for income types that are in the database
    // from the start.
    EXPECT_TRUE(income.contains("802") && !income.contains("801"));
    // The patient list finds a patient without a phone by address; the admitted list by room.
    run(list({.entry = Lookup::Patients}), "PatientID", "1001", "model town");
    // The typed text is in small letters and the stored address is "Model Town", so the search
    // must ignore case too.
    EXPECT_EQ(search::Zerv_Search().SelectedValue().toString(), QStringLiteral("1001"));
    // Room E is 905, whose open admission belongs to patient 1002. The typing comes before the
    // rows are recorded, so the returned values are those left by the filter.
    const ListSeen byRoom =
        run(list({.entry = Lookup::AdmittedPatients}), "PatientID", "1002", "room e");
    EXPECT_EQ(byRoom.returned, QStringList{"1002"});
}

TEST_F(LauncherTest, ListsShowTheirColumnsWithHiddenOnesPresent) {
    // With Codes the code column comes first.
    const ListSeen party = run(list({.entry = Lookup::Parties}, Codes));
    EXPECT_EQ(party.fields,
              (QStringList{"PartyCode", "PartyID", "PartyTitle", "Cell_No", "SectorTitle"}));
    EXPECT_EQ(party.headers, (QStringList{"Party Code", "ID", "Party Title", "Cell No", "Sector"}));
    EXPECT_EQ(party.widths, (QVector<int>{2000, 0, 7000, 4500, 0}));
    // The hidden columns are those of width 0, here the second and the fifth. They stay in the
    // model so that a row can still be found by them or return their value.
    EXPECT_EQ(party.hidden, (QVector<bool>{false, true, false, false, true}));
    const ListSeen patients = run(list({.entry = Lookup::Patients}));
    EXPECT_EQ(patients.fields,
              (QStringList{"PatientName", "PatientID", "Age", "PhoneNo", "Address", "Searcher"}));
    // The sixth header is left out of the comparison because its column exists for searching and
    // is hidden, as the next check confirms.
    EXPECT_EQ(patients.headers.mid(0, 5),
              (QStringList{"Patient Name", "MR #", "Age", "Phone No", "Address"}));
    EXPECT_EQ(patients.hidden.last(), true);
    const ListSeen panels = run(list({.entry = Lookup::PanelCompanies}));
    EXPECT_EQ(panels.headers.mid(0, 2), (QStringList{"Panel Company", "Remarks"}));
    const ListSeen packages = run(list({.entry = Lookup::Packages}));
    // The two columns of width 0 are hidden ones, so the package list shows two of its four
    // columns.
    EXPECT_EQ(packages.widths, (QVector<int>{11000, 0, 2000, 0}));
}

// A list's rates read as stored on a workstation whose language writes decimals after a comma
// (de_DE): 1500.75 and 999.99, never cut at the point to 1500 and 999.
TEST_F(LauncherTest, RatesShowAsStoredUnderALanguageOfDecimalCommas) {
    // Both amounts have a fraction that would be lost if the text were read as a number up to the
    // point, and they differ, so swapped columns would show as well.
    exec(QStringLiteral("UPDATE gen_ProductsInfo SET SalePrice = 1500.75, UnitPrice = 999.99 WHERE "
                        "ProductID = 601"));
    // The locale is in force from here to the end of the test, so it covers both the query and the
    // display.
    testsupport::WorkstationLocale german("de_DE.UTF-8");
    // If the machine lacks this locale the test stops here, as its result under another one would
    // say nothing about decimal commas.
    ASSERT_TRUE(german.ok());
    QStringList rates;
    // answerList records headers and rows but no cell texts, so this handler reads the cells
    // itself. It finds the product by ID and takes the columns whose header ends in " Rate", then
    // closes the list without a choice.
    ui::ScopedModalHandler handler([&rates](QDialog& d) {
        auto& dialog = dynamic_cast<searchlist::SearchListDialog&>(d);
        const QAbstractItemModel* model = dialog.model();
        for (int r = 0; r < dialog.visibleRows(); ++r)
            if (dialog.fieldValue(r, QStringLiteral("ProductID")).toInt() == 601)
                for (int c = 0; c < model->columnCount(); ++c)
                    if (model->headerData(c, Qt::Horizontal)
                            .toString()
                            .endsWith(QStringLiteral(" Rate")))
                        rates << model->data(model->index(r, c)).toString();
        return static_cast<int>(QDialog::Rejected);
    });
    EXPECT_TRUE(search::ShowSearchList({.entry = Lookup::Products}, frame::ListKind::Titles));
    // The order is that of the columns, the sale price before the unit price. An exact list also
    // fails if a rate column is missing or an extra one turns up.
    EXPECT_EQ(rates, (QStringList{"1500.75", "999.99"}));
}

TEST_F(LauncherTest, F1AndEnterOpenTheListAndACancelledListLeavesTheFieldAlone) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* party = new ui::DataCombo(&window);
    party->fill(conn(),
                QStringLiteral("SELECT PartyID, PartyTitle FROM gen_PartiesInfo "
                               "ORDER BY PartyTitle"),
                {}, QStringLiteral("PartyTitle"), QStringLiteral("PartyID"));
    auto* patient = new ui::DataCombo(&window);
    patient->fill(conn(), QStringLiteral("SELECT PatientID, PatientName FROM gen_PatientsInfo"), {},
                  QStringLiteral("PatientName"), QStringLiteral("PatientID"));
    auto* code = new QLineEdit(&window);
    auto* patientNo = new QLineEdit(&window);
    for (QWidget* w : std::initializer_list<QWidget*>{party, patient, code, patientNo})
        layout->addWidget(w);
    // Counts the calls of the function handed over with the code box, which is to run after a
    // choice has been put into the box.
    int moved = 0;
    search::ConnectSearchList(party, {.entry = Lookup::Parties});
    search::ConnectSearchList(patient, {.entry = Lookup::Patients});
    // The false and the true in the next call decide whether Enter opens the list as well as F1;
    // the code box answers to F1 alone.
    search::ConnectSearchList(code, {.entry = Lookup::Parties}, Codes, false,
                              [&moved] { ++moved; });
    search::ConnectSearchList(patientNo, {.entry = Lookup::Patients}, frame::ListKind::Titles,
                              true);
    // Key presses depend on focus and an active window, so the window must be on screen before the
    // first key.
    searchtest::activate(&window);

    // The same record is passed to each handler below, so its count runs on from 1 to 4. A key
    // that must open nothing is tested by the count standing still.
    ListSeen seen;
    {
        ui::ScopedModalHandler handler(searchtest::answerList(&seen, "PartyTitle", "Zeta Traders"));
        testsupport::keyClick(party, Qt::Key_F1);
    }
    EXPECT_EQ(party->BoundText(), QStringLiteral("502"));
    {
        // Cancelled: the combo keeps its choice.
        ui::ScopedModalHandler handler(searchtest::answerList(&seen));
        testsupport::keyClick(party, Qt::Key_F1);
        EXPECT_EQ(seen.shown, 2);
        // Enter while the combo has a choice opens nothing.
        testsupport::keyClick(party, Qt::Key_Return);
        EXPECT_EQ(seen.shown, 2);
    }
    EXPECT_EQ(party->BoundText(), QStringLiteral("502"));
    // With the choice gone, Enter now opens the list that it left closed a moment ago.
    party->clearChoice();
    {
        ui::ScopedModalHandler handler(searchtest::answerList(&seen, "PartyID", "501"));
        testsupport::keyClick(party, Qt::Key_Return);
    }
    EXPECT_EQ(seen.shown, 3);
    EXPECT_EQ(party->BoundText(), QStringLiteral("501"));

    // A patient combo opens on Enter only while its text is blank.
    patient->setBoundText(QStringLiteral("1"));
    {
        ui::ScopedModalHandler handler(searchtest::answerList(&seen, "PatientID", "1003"));
        testsupport::keyClick(patient, Qt::Key_Return);
        // The handler is already in place, so a list opened by mistake would be answered and
        // counted here rather than hang the test.
        EXPECT_EQ(seen.shown, 3);
        patient->clearChoice();
        testsupport::keyClick(patient, Qt::Key_Return);
        EXPECT_EQ(seen.shown, 4);
    }
    EXPECT_EQ(patient->BoundText(), QStringLiteral("1003"));

    // Code boxes: F1 only; the patient number box also Enter while blank.
    code->setText(QStringLiteral("21"));
    {
        ui::ScopedModalHandler handler(searchtest::answerList(&seen, "PartyTitle", "Dr. Zafar"));
        testsupport::keyClick(code, Qt::Key_Return);
        // The box holds "21" and Enter leaves the count at 4; the F1 that follows opens the list
        // and replaces the typed digits with the full code 210501.
        EXPECT_EQ(seen.shown, 4);
        testsupport::keyClick(code, Qt::Key_F1);
    }
    EXPECT_EQ(code->text(), QStringLiteral("210501"));
    // Enter did not call the function and the choice called it once, so focus moves on just when a
    // code has been chosen.
    EXPECT_EQ(moved, 1);
    {
        ui::ScopedModalHandler handler(searchtest::answerList(&seen));
        testsupport::keyClick(code, Qt::Key_F1);
    }
    // A cancelled list leaves the earlier code as it was, neither cleared nor cut.
    EXPECT_EQ(code->text(), QStringLiteral("210501"));
    {
        ui::ScopedModalHandler handler(searchtest::answerList(&seen, "PatientID", "1002"));
        testsupport::keyClick(patientNo, Qt::Key_Return);
    }
    // The box was blank, so Enter opened the list, and with Titles it receives the patient's ID.
    EXPECT_EQ(patientNo->text(), QStringLiteral("1002"));
}

TEST_F(LauncherTest, AChoiceLandsInAComboFilledBeforeItsRowExisted) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* company = new ui::DataCombo(&window);
    layout->addWidget(company);
    // The combo reads its entries now, before the new company is inserted, and is not filled again
    // by the test.
    frame::LookupField::bind(company, {.entry = frame::Lookup::PanelCompanies})->fill();
    search::ConnectSearchList(company, {.entry = Lookup::PanelCompanies});
    searchtest::activate(&window);
    // Registered after the combo's list was read (in another window, at another workstation).
    exec(QStringLiteral(
        "INSERT INTO PanelCompany (PanelCompanyID, PanelCompanyCode, PanelCompanyName, GID, "
        "Discontinue) VALUES (77, 77, 'Omega Mills', 2, 0)"));
    // Makes sure the combo really lacks the row; otherwise the choice would land in it without the
    // case being tested.
    ASSERT_LT(company->findData(77), 0);
    ListSeen seen;
    {
        ui::ScopedModalHandler handler(
            searchtest::answerList(&seen, "PanelCompanyName", "Omega Mills"));
        testsupport::keyClick(company, Qt::Key_F1);
    }
    EXPECT_EQ(seen.shown, 1);
    // Setting the ID alone would not be enough, as the combo has no entry for 77. Both the ID and
    // the title must be there afterwards, so the row has to have been taken into the combo.
    EXPECT_EQ(company->BoundText(), QStringLiteral("77"));
    EXPECT_EQ(company->currentText(), QStringLiteral("Omega Mills"));
}

TEST_F(LauncherTest, AListOpenedFromABoxStartsWithItsTypedTextAsTheSearch) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* party = new ui::DataCombo(&window);
    party->fill(
        conn(),
        QStringLiteral("SELECT PartyID, PartyTitle FROM gen_PartiesInfo ORDER BY PartyTitle"), {},
        QStringLiteral("PartyTitle"), QStringLiteral("PartyID"));
    auto* patient = new ui::DataCombo(&window);
    // Free text lets the combo keep a typed name that is none of its entries.
    patient->setFreeText(true);
    patient->fill(conn(), QStringLiteral("SELECT PatientID, PatientName FROM gen_PatientsInfo"), {},
                  QStringLiteral("PatientName"), QStringLiteral("PatientID"));
    auto* code = new QLineEdit(&window);
    for (QWidget* w : std::initializer_list<QWidget*>{party, patient, code})
        layout->addWidget(w);
    search::ConnectSearchList(party, {.entry = Lookup::Parties});
    search::ConnectSearchList(patient, {.entry = Lookup::Patients});
    // No kind is given here, and the returned value checked below is the code 210501, so a text
    // box gets codes unless told otherwise.
    search::ConnectSearchList(code, {.entry = Lookup::Parties});
    searchtest::activate(&window);

    // Typed in a combo: the list opens searching it, its rows filtered; typing goes on after it.
    ListSeen seen;
    // The keys are typed rather than set as text, because the list must tell what a user typed
    // from the title of a choice already made.
    party->setFocus();
    testsupport::keyClicks(party, QStringLiteral("zet"));
    {
        // The extra "a" is typed after the list has opened. It would replace the "zet" if the
        // search box opened with its text selected, and the list would then be filtered by "a"
        // alone.
        ui::ScopedModalHandler handler(
            searchtest::answerList(&seen, "PartyID", "502", QStringLiteral("a")));
        testsupport::keyClick(party, Qt::Key_F1);
    }
    EXPECT_EQ(seen.startText, QStringLiteral("zet"));
    // Counted before the extra letter is typed: "zet" by itself already narrows the list to Zeta
    // Traders.
    EXPECT_EQ(seen.startRows, 1);
    EXPECT_EQ(seen.returned, QStringList{"502"}); // "zeta": the "a" went after "zet"
    EXPECT_EQ(party->BoundText(), QStringLiteral("502"));

    // The combo showing its choice asks for another entry: every row.
    {
        ui::ScopedModalHandler handler(searchtest::answerList(&seen));
        testsupport::keyClick(party, Qt::Key_F1);
    }
    // The combo now shows "Zeta Traders" as its choice. Taking that as search text would limit the
    // list to the entry the user wants to change.
    EXPECT_EQ(seen.startText, QString());
    // The full number of parties is taken from a list opened without a box, so the check does not
    // depend on how many the seed holds.
    EXPECT_EQ(seen.startRows, run(list({.entry = Lookup::Parties})).returned.size());
    EXPECT_EQ(party->BoundText(), QStringLiteral("502"));

    // A patient's typed name searches names, phones and addresses; a code box its code.
    patient->setFocus();
    // The space at the end is typed on purpose: the search must start with "Zara", because a
    // trailing space could keep the filter from matching.
    testsupport::keyClicks(patient, QStringLiteral("Zara "));
    {
        ui::ScopedModalHandler handler(searchtest::answerList(&seen, "PatientID", "1002"));
        testsupport::keyClick(patient, Qt::Key_F1);
    }
    EXPECT_EQ(seen.startText, QStringLiteral("Zara"));
    EXPECT_EQ(seen.returned, QStringList{"1002"});
    EXPECT_EQ(patient->BoundText(), QStringLiteral("1002"));
    // Text set by the program counts as typed in a plain box, which has no choice to tell it apart
    // from.
    code->setText(QStringLiteral("2105"));
    {
        ui::ScopedModalHandler handler(searchtest::answerList(&seen, "PartyID", "501"));
        testsupport::keyClick(code, Qt::Key_F1);
    }
    EXPECT_EQ(seen.startText, QStringLiteral("2105"));
    // Two codes begin with 2105, but 210503 belongs to the discontinued Zulu Stores, so one row is
    // left.
    EXPECT_EQ(seen.returned, QStringList{"210501"});
    // The partial code is replaced by the whole one, not added to.
    EXPECT_EQ(code->text(), QStringLiteral("210501"));

    // The text served its one list: a list opened elsewhere starts empty.
    EXPECT_EQ(run(list({.entry = Lookup::Parties})).startText, QString());
}

} // namespace
