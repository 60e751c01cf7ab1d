// The sixteen search-list launchers: what each lists, returns and shows, and the F1 / Enter
// wiring of combos and code boxes, whose typed text starts the list.
#include "SearchFixtures.h"

#include "frame/LookupCatalogue.h"
#include "platform/db/Connection.h"
#include "platform/ui/DataCombo.h"
#include "search/mod_Search.h"

#include <QLineEdit>
#include <QRegularExpression>
#include <QTest>
#include <QVBoxLayout>

namespace {

using searchtest::exec;
using searchtest::ListSeen;

class LauncherTest : public testsupport::DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        const char* account = "INSERT INTO Accounts (AccountNo, AccountTitle, AccountType, "
                              "AccountNature, ParentAccount, ReadOnly, Discontinue) "
                              "VALUES (?, ?, ?, ?, ?, ?, ?)";
        exec(QLatin1String(account), {130000, "Banks", "ASSESTS", "General", 100000, 1, 0});
        exec(QLatin1String(account), {130001, "Bank Alpha", "ASSESTS", "Detail", 130000, 0, 0});
        exec(QLatin1String(account), {130002, "Bank Beta", "ASSESTS", "Detail", 130000, 1, 0});
        exec(QLatin1String(account), {130003, "Bank Closed", "ASSESTS", "Detail", 130000, 0, 1});

        const char* party = "INSERT INTO gen_PartiesInfo (PartyID, PartyCode, PartyTitle, AreaID, "
                            "SectorID, PartyTypeID, MobilePhone, HomePhone, ShowIn, Discontinue) "
                            "VALUES (?, ?, ?, 1, ?, ?, ?, ?, ?, ?)";
        exec(QLatin1String(party), {501, 210501, "Dr. Zafar", 3, 2, "0300", QVariant(), 1, 0});
        exec(QLatin1String(party), {502, 120502, "Zeta Traders", 1, 1, "042", "111", 2, 0});
        exec(QLatin1String(party), {503, 210503, "Zulu Stores", 2, 2, "", "", 0, 1});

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
        exec(QLatin1String(employee), {701, 71, "Zahid", "Karim", "0301", 1, 2});
        exec(QLatin1String(employee), {702, 72, "Zoya", QVariant(), QVariant(), 2, 2});

        const char* type = "INSERT INTO gen_ReceiptTypesInfo (ReceiptTypeID, ReceiptTypeTitle, "
                           "RDType, Discontinue) VALUES (?, ?, ?, 0)";
        exec(QLatin1String(type), {801, "Zz Expense", 2});
        exec(QLatin1String(type), {802, "Zz Both", 0});

        const char* room = "INSERT INTO gen_RoomInfo (RoomID, RoomTitle, DefaultRate, Discontinue) "
                           "VALUES (?, ?, 1500, ?)";
        exec(QLatin1String(room), {901, "Room A", 0});
        exec(QLatin1String(room), {902, "Room B", 0});
        exec(QLatin1String(room), {903, "Room C", 1});
        exec(QLatin1String(room), {904, "Room D", 0});
        exec(QLatin1String(room), {905, "Room E", 0});
        exec(QLatin1String(room), {906, "Ward F", 0});

        const char* patient = "INSERT INTO gen_PatientsInfo (PatientID, PatientName, Age, PhoneNo, "
                              "Address, Type) VALUES (?, ?, '30', ?, ?, ?)";
        exec(QLatin1String(patient), {1001, "Zain Ali", QVariant(), "Model Town", 0});
        exec(QLatin1String(patient), {1002, "Zara Khan", "0321", "Gulberg", 1});
        exec(QLatin1String(patient), {1003, "Zubair", "0345", "Cantt", 0});
        exec(QLatin1String(patient), {1004, "Zoya", "0346", "Saddar", 0});
        const char* admit = "INSERT INTO data_PatientAdmitInfo (AdmitID, PatientID, RoomID, "
                            "AdmitDate, DischargeDate, Type) VALUES (?, ?, ?, ?, ?, 'ADMIT')";
        const QDateTime in(QDate(2025, 3, 1), QTime(10, 0));
        exec(QLatin1String(admit), {1, 1001, 902, in, QVariant()});
        exec(QLatin1String(admit), {2, 1003, 904, in, in.addDays(2)});
        exec(QLatin1String(admit), {3, 1002, 905, in, QVariant()});
        // A patient has one open admission at the most.
        exec(QLatin1String(admit), {4, 1004, 906, in, QVariant()});
        // An open admission without a room hides no vacant room.
        exec(QLatin1String(admit), {5, 1003, QVariant(), in, QVariant()});

        const char* category = "INSERT INTO gen_TestCategoryInfo (TestCategoryID, "
                               "TestCategoryTitle, TestRate, Discontinue) VALUES (?, ?, ?, 0)";
        exec(QLatin1String(category), {1101, "Zz Blood", 100});
        exec(QLatin1String(category), {1102, "Zz Free", 0});
        const char* test =
            "INSERT INTO gen_TestsInfo (TestID, TestTitle, TestCategoryID, TestRate, "
            "Discontinue) VALUES (?, ?, ?, ?, 0)";
        exec(QLatin1String(test), {1201, "Zz Sugar", 1101, 50});
        exec(QLatin1String(test), {1202, "Zz Urine", 1199, 60});
        exec(QLatin1String(test), {1203, "Zz Zero", 1101, 0});

        exec(QStringLiteral("INSERT INTO gen_ChargesInfo (ChargesID, ChargesTitle, DefaultRate, "
                            "Discontinue) VALUES (31, 'Zz Nursing', 200, 0)"));
        exec(QStringLiteral("INSERT INTO PanelCompany (PanelCompanyID, PanelCompanyName, "
                            "Discontinue) VALUES (1301, 'Zz Panel', 0)"));
        exec(QStringLiteral("INSERT INTO Packages (PackageID, PackageCode, PackageName, Remarks, "
                            "Discontinue) VALUES (1401, 14, 'Zz Package', 'hidden', 0)"));
    }

    // Runs a launcher; the list chooses the row whose `field` reads `value`.
    static ListSeen run(const std::function<void()>& launcher, const QString& field = QString(),
                        const QString& value = QString(), const QString& typed = QString()) {
        ListSeen seen;
        ui::ScopedModalHandler handler(searchtest::answerList(&seen, field, value, typed));
        launcher();
        return seen;
    }
};

TEST_F(LauncherTest, EachLauncherReturnsItsFieldWithItsCaptionAndFont) {
    EXPECT_EQ(search::Zerv_Search().SelectedValue().toString(), QString());
    EXPECT_EQ(search::Zerv_Search().SelectedValue().toDouble(), 0.0);

    struct Case {
        const char* name;
        std::function<void()> launcher;
        const char* field;
        const char* value;
        const char* expected;
        const char* caption;
        int font;
    };
    const Case cases[] = {
        {"account by no", [] { search::ShowAccountSearchByNo(0, {}, false, {}); }, "AccountTitle",
         "Bank Alpha", "130001", "Account No Search List ...", 16},
        {"account by title", [] { search::ShowAccountSearchByTitle(0, {}, false, {}); },
         "AccountTitle", "Bank Beta", "130002", "Account No Search List ...", 16},
        {"party by code",
         [] {
             search::ShowPartySearchByCode({0, 2}, {}, std::nullopt);
         },
         "PartyTitle", "Zeta Traders", "120502", "Parties Search List ...", 16},
        {"party by title",
         [] {
             search::ShowPartySearchByTitle({0, 2}, {}, std::nullopt);
         },
         "PartyTitle", "Zeta Traders", "502", "Parties Search List ...", 16},
        {"product by code", [] { search::ShowProductSearchByCode(); }, "ProductTitle", "Zinc Syrup",
         "7001", "Product Codes Search List ...", 16},
        {"product by title", [] { search::ShowProductSearchByTitle(); }, "ProductTitle",
         "Zinc Syrup", "601", "Product Titles Search List ...", 16},
        {"employee", [] { search::ShowEmployeeSearch(0, 0); }, "EmployeeName", "Zahid - Karim",
         "701", "Employee Names Search List ...", 16},
        {"receipt type",
         [] {
             search::ShowReceiptTypeSearch({0, 2});
         },
         "ReceiptTypeTitle", "Zz Expense", "801", "Receipt Type Titles Search List ...", 16},
        {"vacant room", [] { search::ShowVacantRoomSearch(); }, "RoomTitle", "Room D", "904",
         "Non Reserved Room Titles Search List ...", 16},
        {"patient", [] { search::ShowPatientSearch(0); }, "PatientName", "Zain Ali", "1001",
         "Patients Name Search List ...", 11},
        {"admitted patient", [] { search::ShowAdmittedPatientSearch(); }, "RoomTitle", "Ward F",
         "1004", "Admitted Patients Search List ...", 14},
        {"test category", [] { search::ShowTestCategorySearch(); }, "TestCategoryTitle", "Zz Blood",
         "1101", "Test Categories Search List ...", 16},
        {"lab test", [] { search::ShowLabTestSearch({}); }, "TestTitle", "Zz Sugar", "1201",
         "Lab Tests Search List ...", 16},
        {"charges", [] { search::ShowChargesSearch(std::nullopt); }, "ChargesTitle", "Zz Nursing",
         "31", "Services Charges Title Search List ...", 16},
        {"panel company", [] { search::ShowPanelCompanySearch(); }, "PanelCompanyName", "Zz Panel",
         "1301", "Panel Companies Search List ...", 16},
        {"package", [] { search::ShowPackageSearch(); }, "PackageName", "Zz Package", "1401",
         "Packages Search List ...", 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ListSeen seen = run(c.launcher, QLatin1String(c.field), QLatin1String(c.value));
        EXPECT_EQ(seen.shown, 1);
        EXPECT_EQ(search::Zerv_Search().SelectedValue().toString(), QLatin1String(c.expected));
        EXPECT_EQ(seen.caption, QLatin1String(c.caption));
        EXPECT_EQ(seen.fontSize, c.font);
        // The headers are words, never the query's field names ("PanelCompanyName", "Cell_No").
        static const QRegularExpression rawName(QStringLiteral("[a-z][A-Z]|_"));
        for (int col = 0; col < seen.headers.size(); ++col) {
            if (!seen.hidden.at(col)) {
                EXPECT_FALSE(rawName.match(seen.headers.at(col)).hasMatch()) << seen.headers.at(col).toStdString();
            }
        }
    }
}

TEST_F(LauncherTest, FiltersNarrowTheListsAndDiscontinuedRowsNeverShow) {
    struct Case {
        const char* name;
        std::function<void()> launcher;
        QStringList returned;
    };
    const Case cases[] = {
        {"bank accounts: detail, not read-only, under the banks account",
         [] { search::ShowAccountSearchByTitle(0, {}, true, {130000}); },
         {"130001"}},
        {"general accounts of two types",
         [] {
             search::ShowAccountSearchByNo(1, {"ASSESTS", "EQUITY"}, false, {100000, 0});
         },
         {"100000", "110000", "120000", "130000", "300000"}},
        {"doctors: purchase side, doctors' sector, shown in receipts",
         [] {
             search::ShowPartySearchByTitle({0, 1}, {3}, 1);
         },
         {"501"}},
        {"parties of both sides only",
         [] { search::ShowPartySearchByTitle({0}, {}, std::nullopt); },
         {"1"}},
        {"employees of one unit", [] { search::ShowEmployeeSearch(2, 0); }, {"702"}},
        {"employees of one staff group", [] { search::ShowEmployeeSearch(0, 2); }, {"701", "702"}},
        {"expense receipt types",
         [] {
             search::ShowReceiptTypeSearch({0, 2});
         },
         {"802", "801"}},
        {"vacant rooms", [] { search::ShowVacantRoomSearch(); }, {"901", "904"}},
        {"dependants", [] { search::ShowPatientSearch(1); }, {"1002"}},
        {"open admissions by room",
         [] { search::ShowAdmittedPatientSearch(); },
         {"1001", "1002", "1004"}},
        {"test categories with a rate", [] { search::ShowTestCategorySearch(); }, {"1101"}},
        {"lab tests of a category", [] { search::ShowLabTestSearch({1101}); }, {"1201"}},
        {"charges above 30", [] { search::ShowChargesSearch(30); }, {"31"}},
        {"active panel companies", [] { search::ShowPanelCompanySearch(); }, {"1301"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(run(c.launcher).returned, c.returned);
    }

    // "0" alone lists every receipt type.
    const QStringList every = run([] { search::ShowReceiptTypeSearch({0}); }).returned;
    EXPECT_TRUE(every.contains("801") && every.contains("802") && every.contains("3"));
    // The patient list finds a patient without a phone by address; the admitted list by room.
    run([] { search::ShowPatientSearch(0); }, "PatientID", "1001", "model town");
    EXPECT_EQ(search::Zerv_Search().SelectedValue().toString(), QStringLiteral("1001"));
    const ListSeen byRoom =
        run([] { search::ShowAdmittedPatientSearch(); }, "PatientID", "1002", "room e");
    EXPECT_EQ(byRoom.returned, QStringList{"1002"});
}

TEST_F(LauncherTest, ListsShowTheirColumnsWithHiddenOnesPresent) {
    const ListSeen party = run([] { search::ShowPartySearchByCode({}, {}, std::nullopt); });
    EXPECT_EQ(party.fields,
              (QStringList{"PartyCode", "PartyID", "PartyTitle", "Cell_No", "SectorTitle"}));
    EXPECT_EQ(party.headers, (QStringList{"Party Code", "ID", "Party Title", "Cell No", "Sector"}));
    EXPECT_EQ(party.widths, (QVector<int>{2000, 0, 7000, 4500, 0}));
    EXPECT_EQ(party.hidden, (QVector<bool>{false, true, false, false, true}));
    const ListSeen patients = run([] { search::ShowPatientSearch(0); });
    EXPECT_EQ(patients.fields,
              (QStringList{"PatientName", "PatientID", "Age", "PhoneNo", "Address", "Searcher"}));
    EXPECT_EQ(patients.headers.mid(0, 5),
              (QStringList{"Patient Name", "MR #", "Age", "Phone No", "Address"}));
    EXPECT_EQ(patients.hidden.last(), true);
    const ListSeen panels = run([] { search::ShowPanelCompanySearch(); });
    EXPECT_EQ(panels.headers.mid(0, 2), (QStringList{"Panel Company", "Remarks"}));
    const ListSeen packages = run([] { search::ShowPackageSearch(); });
    EXPECT_EQ(packages.widths, (QVector<int>{11000, 0, 2000, 0}));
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
    int moved = 0;
    search::ConnectSearchList(party, [] { search::ShowPartySearchByTitle({}, {}, std::nullopt); });
    search::ConnectSearchList(
        patient, [] { search::ShowPatientSearch(0); }, true);
    search::ConnectSearchList(
        code, [] { search::ShowPartySearchByCode({}, {}, std::nullopt); }, false,
        [&moved] { ++moved; });
    search::ConnectSearchList(
        patientNo, [] { search::ShowPatientSearch(0); }, true);
    searchtest::activate(&window);

    ListSeen seen;
    {
        ui::ScopedModalHandler handler(searchtest::answerList(&seen, "PartyTitle", "Zeta Traders"));
        QTest::keyClick(party, Qt::Key_F1);
    }
    EXPECT_EQ(party->BoundText(), QStringLiteral("502"));
    {
        // Cancelled: the combo keeps its choice.
        ui::ScopedModalHandler handler(searchtest::answerList(&seen));
        QTest::keyClick(party, Qt::Key_F1);
        EXPECT_EQ(seen.shown, 2);
        // Enter while the combo has a choice opens nothing.
        QTest::keyClick(party, Qt::Key_Return);
        EXPECT_EQ(seen.shown, 2);
    }
    EXPECT_EQ(party->BoundText(), QStringLiteral("502"));
    party->clearChoice();
    {
        ui::ScopedModalHandler handler(searchtest::answerList(&seen, "PartyID", "501"));
        QTest::keyClick(party, Qt::Key_Return);
    }
    EXPECT_EQ(seen.shown, 3);
    EXPECT_EQ(party->BoundText(), QStringLiteral("501"));

    // A patient combo opens on Enter only while its text is blank.
    patient->setBoundText(QStringLiteral("1"));
    {
        ui::ScopedModalHandler handler(searchtest::answerList(&seen, "PatientID", "1003"));
        QTest::keyClick(patient, Qt::Key_Return);
        EXPECT_EQ(seen.shown, 3);
        patient->clearChoice();
        QTest::keyClick(patient, Qt::Key_Return);
        EXPECT_EQ(seen.shown, 4);
    }
    EXPECT_EQ(patient->BoundText(), QStringLiteral("1003"));

    // Code boxes: F1 only; the patient number box also Enter while blank.
    code->setText(QStringLiteral("21"));
    {
        ui::ScopedModalHandler handler(searchtest::answerList(&seen, "PartyTitle", "Dr. Zafar"));
        QTest::keyClick(code, Qt::Key_Return);
        EXPECT_EQ(seen.shown, 4);
        QTest::keyClick(code, Qt::Key_F1);
    }
    EXPECT_EQ(code->text(), QStringLiteral("210501"));
    EXPECT_EQ(moved, 1);
    {
        ui::ScopedModalHandler handler(searchtest::answerList(&seen));
        QTest::keyClick(code, Qt::Key_F1);
    }
    EXPECT_EQ(code->text(), QStringLiteral("210501"));
    {
        ui::ScopedModalHandler handler(searchtest::answerList(&seen, "PatientID", "1002"));
        QTest::keyClick(patientNo, Qt::Key_Return);
    }
    EXPECT_EQ(patientNo->text(), QStringLiteral("1002"));
}

TEST_F(LauncherTest, AChoiceLandsInAComboFilledBeforeItsRowExisted) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* company = new ui::DataCombo(&window);
    layout->addWidget(company);
    frame::LookupField::bind(company, {.entry = frame::Lookup::PanelCompanies})->fill();
    search::ConnectSearchList(company, [] { search::ShowPanelCompanySearch(); });
    searchtest::activate(&window);
    // Registered after the combo's list was read (in another window, at another workstation).
    exec(QStringLiteral("INSERT INTO PanelCompany (PanelCompanyID, PanelCompanyCode, PanelCompanyName, GID, "
                        "Discontinue) VALUES (77, 77, 'Omega Mills', 2, 0)"));
    ASSERT_LT(company->findData(77), 0);
    ListSeen seen;
    {
        ui::ScopedModalHandler handler(searchtest::answerList(&seen, "PanelCompanyName", "Omega Mills"));
        QTest::keyClick(company, Qt::Key_F1);
    }
    EXPECT_EQ(seen.shown, 1);
    EXPECT_EQ(company->BoundText(), QStringLiteral("77"));
    EXPECT_EQ(company->currentText(), QStringLiteral("Omega Mills"));
}

TEST_F(LauncherTest, AListOpenedFromABoxStartsWithItsTypedTextAsTheSearch) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* party = new ui::DataCombo(&window);
    party->fill(conn(), QStringLiteral("SELECT PartyID, PartyTitle FROM gen_PartiesInfo ORDER BY PartyTitle"), {},
                QStringLiteral("PartyTitle"), QStringLiteral("PartyID"));
    auto* patient = new ui::DataCombo(&window);
    patient->setFreeText(true);
    patient->fill(conn(), QStringLiteral("SELECT PatientID, PatientName FROM gen_PatientsInfo"), {},
                  QStringLiteral("PatientName"), QStringLiteral("PatientID"));
    auto* code = new QLineEdit(&window);
    for (QWidget* w : std::initializer_list<QWidget*>{party, patient, code})
        layout->addWidget(w);
    search::ConnectSearchList(party, [] { search::ShowPartySearchByTitle({}, {}, std::nullopt); });
    search::ConnectSearchList(patient, [] { search::ShowPatientSearch(0); }, true);
    search::ConnectSearchList(code, [] { search::ShowPartySearchByCode({}, {}, std::nullopt); });
    searchtest::activate(&window);

    // Typed in a combo: the list opens searching it, its rows filtered; typing goes on after it.
    ListSeen seen;
    party->setFocus();
    QTest::keyClicks(party, QStringLiteral("zet"));
    {
        ui::ScopedModalHandler handler(searchtest::answerList(&seen, "PartyID", "502", QStringLiteral("a")));
        QTest::keyClick(party, Qt::Key_F1);
    }
    EXPECT_EQ(seen.startText, QStringLiteral("zet"));
    EXPECT_EQ(seen.startRows, 1);
    EXPECT_EQ(seen.returned, QStringList{"502"}); // "zeta": the "a" went after "zet"
    EXPECT_EQ(party->BoundText(), QStringLiteral("502"));

    // The combo showing its choice asks for another entry: every row.
    {
        ui::ScopedModalHandler handler(searchtest::answerList(&seen));
        QTest::keyClick(party, Qt::Key_F1);
    }
    EXPECT_EQ(seen.startText, QString());
    EXPECT_EQ(seen.startRows, run([] { search::ShowPartySearchByTitle({}, {}, std::nullopt); }).returned.size());
    EXPECT_EQ(party->BoundText(), QStringLiteral("502"));

    // A patient's typed name searches names, phones and addresses; a code box its code.
    patient->setFocus();
    QTest::keyClicks(patient, QStringLiteral("Zara "));
    {
        ui::ScopedModalHandler handler(searchtest::answerList(&seen, "PatientID", "1002"));
        QTest::keyClick(patient, Qt::Key_F1);
    }
    EXPECT_EQ(seen.startText, QStringLiteral("Zara"));
    EXPECT_EQ(seen.returned, QStringList{"1002"});
    EXPECT_EQ(patient->BoundText(), QStringLiteral("1002"));
    code->setText(QStringLiteral("2105"));
    {
        ui::ScopedModalHandler handler(searchtest::answerList(&seen, "PartyID", "501"));
        QTest::keyClick(code, Qt::Key_F1);
    }
    EXPECT_EQ(seen.startText, QStringLiteral("2105"));
    EXPECT_EQ(seen.returned, QStringList{"210501"});
    EXPECT_EQ(code->text(), QStringLiteral("210501"));

    // The text served its one list: a list opened elsewhere starts empty.
    EXPECT_EQ(run([] { search::ShowPartySearchByTitle({}, {}, std::nullopt); }).startText, QString());
}

} // namespace
