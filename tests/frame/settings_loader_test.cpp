// The settings loader over the delivered database: the settings row with its NULL and no-row
// rules, the current session, the first voucher date, the company profile, the cash party and
// the workstation's business unit, on both engines.
#include "TestDatabase.h"

#include "frame/Settings.h"
#include "platform/db/Dialect.h"
#include "platform/db/RecordSet.h"
#include "platform/registry/Registry.h"

namespace {

// Runs LoadApplicationSettings() against a real test database and compares the global variables it
// fills with what the rows and the registry hold. A test arranges its data with exec(),
// writeSettings() or registry::SaveSetting(), calls load(), and then reads the globals. A change
// to the data shows in them only after the next load. The globals outlive a load, so many tests
// load twice: the first leaves known values behind, and the second shows whether they are
// replaced, reset or kept.
class SettingsLoader : public testsupport::DatabaseTest {
protected:
    void exec(const QString& sql, const QVariantList& params = {}) { conn().execute(sql, params); }
    // ASSERT_TRUE in this helper leaves only the helper, so after a failed load the calling test
    // still runs its own checks against the old globals. The last message shown is added to the
    // failure as the reason.
    void load() { ASSERT_TRUE(LoadApplicationSettings()) << messages().lastText().toStdString(); }
};

// The first load fills the globals with values other than most defaults. Only then does the second
// load, with the row gone, show that a missing row resets them instead of leaving them alone.
TEST_F(SettingsLoader, NoSettingsRowGivesTheDefaultsEvenAfterEarlierValues) {
    writeSettings(QStringLiteral(
        "UPDATE gen_AppConfig SET Cash = 110500, PurchaseAccount = 410001, "
        "ModifyBackDateVouchers = 1, CompanyPrefix = 'ABC', BackUpAlias = 'Hospitalbk', "
        "CashPartyID = 1, DefaultAdmissionForm = 1, DefaultOpeiningPrintStyle = 'Style-2'"));
    load();
    // Stops the test here if the row was not taken, since the defaults checked below would then
    // prove nothing about a reset.
    ASSERT_EQ(gPurchaseAccount, 410001);
    ASSERT_TRUE(gModifyBackDateVouchers);

    writeSettings(QStringLiteral("DELETE FROM gen_AppConfig"));
    load();
    // A missing row does not mean zero everywhere: the cash account falls back to 110001, while
    // accounts such as the purchase account fall back to 0.
    EXPECT_EQ(gCashAccount, 110001);
    EXPECT_EQ(gPurchaseAccount, 0);
    EXPECT_EQ(gSalesRExpenseAccount, 0);
    EXPECT_FALSE(gModifyBackDateVouchers);
    EXPECT_FALSE(gAutoPrint);
    EXPECT_EQ(gCashPartyID, 1);
    EXPECT_EQ(gCashBusinessUnitID, 1);
    EXPECT_EQ(gDefaultAdmissionForm, 0);
    EXPECT_EQ(gLabReportBottomMargin, 0);
    EXPECT_EQ(gDefaultOpeningPrintStyle, QStringLiteral("Style-1"));
    EXPECT_EQ(gDefaultPurchaseVoucher, QStringLiteral("Style-1"));
    EXPECT_EQ(gDefaultBalanceSheetReportStyle, QStringLiteral("Style A"));
    EXPECT_EQ(gDefaultAcLedgerReportStyle, QStringLiteral("Style A"));
    // The default is a list with the one element 0, not an empty list. A NULL column gives the
    // empty list instead, as the columns test below checks.
    EXPECT_EQ(gPharmacyReceiptIDs, QList<qint64>{0});
    EXPECT_EQ(gCompanyPrefix, QStringLiteral("KLV"));
    EXPECT_EQ(
        gReportValid,
        QStringLiteral("* Electronically Verified Reports are not valid for any Court of Law *"));
    EXPECT_EQ(gReportSign, QStringLiteral("Signature"));
    EXPECT_EQ(gBackUpAlias, QStringLiteral("."));
    // A missing row is an ordinary state, not an error, so the load succeeds without telling the
    // user anything.
    EXPECT_TRUE(messages().texts().isEmpty());
}

// A table that holds two settings rows (it has no key) is read at the row with the database's
// identity, the lowest, however the rows were written, a row without an identity last.
TEST_F(SettingsLoader, OfTwoSettingsRowsTheOneWithTheLowestIdentityIsRead) {
    // The two rows differ only in Cash and identity, so the cash value expected also tells which
    // row was read.
    struct Case {
        const char* firstIdentity; // nullptr: none
        const char* secondIdentity;
        double cash; // the first row holds 110500, the second 110600
    };
    // In the first case the second row has the lower identity, so 110600 is expected. The second
    // case swaps the identities and expects 110500. Reading simply the first or the last row
    // written would fail one of the two.
    const Case cases[] = {
        {"a0000000000000000000000000000000", "00000000000000000000000000000000", 110600},
        {"00000000000000000000000000000000", "a0000000000000000000000000000000", 110500},
        {nullptr, "f0000000000000000000000000000000", 110600},
        {"f0000000000000000000000000000000", "", 110500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cash);
        // No text becomes a null value that still has the string type, so the column is written as
        // NULL and not as some text.
        const auto identity = [](const char* text) {
            return text ? QVariant(QString::fromLatin1(text))
                        : QVariant(QMetaType(QMetaType::QString));
        };
        // Each case must start from an empty table, or rows of an earlier case would compete for
        // the lowest identity.
        writeSettings(QStringLiteral("DELETE FROM gen_AppConfig"));
        writeSettings(QStringLiteral("INSERT INTO gen_AppConfig (Cash, DatabaseIdentity) VALUES "
                                     "(110500, ?)"),
                      {identity(c.firstIdentity)});
        writeSettings(QStringLiteral("INSERT INTO gen_AppConfig (Cash, DatabaseIdentity) VALUES "
                                     "(110600, ?)"),
                      {identity(c.secondIdentity)});
        load();
        EXPECT_EQ(gCashAccount, c.cash);
    }
}

TEST_F(SettingsLoader, ColumnsReachTheirGlobalsAndNullIsAnEmptiedSetting) {
    // Names such as FixedAssestsAccount, LabReportBotttomMargin and DefaultOpeiningPrintStyle are
    // the column names the SQL must use, while the globals are spelled differently. Correcting the
    // spelling here alone would break the statement.
    writeSettings(QStringLiteral(
        "UPDATE gen_AppConfig SET Cash = 110007, FixedAssestsAccount = 150001, "
        "LabReportBotttomMargin = 12, "
        "DefaultOpeiningPrintStyle = 'Style-2', DefaultStockOpeiningPrintStyle = 'Style-2', "
        "BackUpAlias = 'Hospitalbk', ModifyBackDateVouchers = 1, AutoPostCGSVoucher = 1, "
        "DefaultReceiveVoucher = 2, AdmissionFee = 500, CashBusinessUnitID = 3, "
        "ReportSign = 'Dr. O''Brien', PharmacyReceiptIDs = '3, 5,8'"));
    load();
    EXPECT_EQ(gCashAccount, 110007);
    EXPECT_EQ(gFixedAssetsAccount, 150001);
    EXPECT_EQ(gLabReportBottomMargin, 12);
    EXPECT_EQ(gDefaultOpeningPrintStyle, QStringLiteral("Style-2"));
    EXPECT_EQ(gDefaultStockOpeningPrintStyle, QStringLiteral("Style-2"));
    EXPECT_EQ(gBackUpAlias, QStringLiteral("Hospitalbk"));
    EXPECT_TRUE(gModifyBackDateVouchers);
    EXPECT_TRUE(gAutoPostCGSVoucher);
    EXPECT_EQ(gDefaultReceiveVoucher, 2);
    EXPECT_EQ(gAdmissionFee, 500);
    EXPECT_EQ(gCashBusinessUnitID, 3);
    EXPECT_EQ(gReportSign, QStringLiteral("Dr. O'Brien"));
    // Blanks around the commas are accepted: '3, 5,8' gives 3, 5 and 8.
    EXPECT_EQ(gPharmacyReceiptIDs, (QList<qint64>{3, 5, 8}));

    // NULL is an emptied setting: texts become empty, everything else takes its default,
    // whatever the last load left.
    writeSettings(
        QStringLiteral("UPDATE gen_AppConfig SET ModifyBackDateVouchers = NULL, Cash = NULL, "
                       "BackUpAlias = NULL, DefaultReceiveVoucher = NULL, AutoPostCGSVoucher = 0, "
                       "FixedAssestsAccount = NULL, CashBusinessUnitID = NULL, ReportSign = NULL, "
                       "PharmacyReceiptIDs = NULL"));
    load();
    EXPECT_FALSE(gModifyBackDateVouchers);
    // The default for NULL is the setting's own one, not a general zero: Cash goes from 110007 to
    // 110001, the fixed assets account from 150001 to 0, and the business unit from 3 to 1.
    EXPECT_EQ(gCashAccount, 110001);
    EXPECT_EQ(gFixedAssetsAccount, 0);
    EXPECT_EQ(gCashBusinessUnitID, 1);
    // For texts NULL and a missing row differ: NULL gives an empty alias, while no row at all
    // gives ".".
    EXPECT_EQ(gBackUpAlias, QString());
    EXPECT_EQ(gReportSign, QString());
    EXPECT_TRUE(gPharmacyReceiptIDs.isEmpty());
    EXPECT_EQ(gDefaultReceiveVoucher, 0);
    // This column was set to 0, not NULL, so it checks that a stored 0 switches off what the last
    // load had switched on.
    EXPECT_FALSE(gAutoPostCGSVoucher);
}

// The list is taken whole or not at all: "4, x" gives an empty list, not {4}. The stored word
// "Null" is text that is no number, so it gives an empty list too.
TEST_F(SettingsLoader, PharmacyReceiptIdsAreWholeNumbersOrNothing) {
    const struct {
        const char* stored;
        QList<qint64> expected;
    } cases[] = {
        {"3, 5,8", {3, 5, 8}}, {"0", {0}},   {"12", {12}}, {"Null", {}},
        {"1) OR (1=1", {}},    {"4, x", {}}, {"", {}},
    };
    for (const auto& c : cases) {
        // The text is bound as a parameter, so quotes or brackets in a case reach the column
        // unchanged and the loader alone decides what to make of them.
        writeSettings(QStringLiteral("UPDATE gen_AppConfig SET PharmacyReceiptIDs = ?"),
                      {QString::fromLatin1(c.stored)});
        load();
        EXPECT_EQ(gPharmacyReceiptIDs, c.expected) << c.stored;
    }
}

TEST_F(SettingsLoader, CurrentSessionOrTheWorkstationYear) {
    load();
    const QDate today = QDate::currentDate();
    EXPECT_EQ(gCurrentSessionID, 1);
    // With no current session the title is made from this year and the next, for example "2025 -
    // 2026" during 2025, while both session dates are simply today.
    EXPECT_EQ(gSessionTitle, QStringLiteral("%1 - %2").arg(today.year()).arg(today.year() + 1));
    EXPECT_EQ(gSessionFrom, today);
    EXPECT_EQ(gSessionTo, today);

    // Session 4 is not marked current, so it must be passed over. Session 5, added next, carries
    // the mark and is the one loaded.
    exec(QStringLiteral("INSERT INTO SessionInfo (SessionID, SessionTitle, SessionFrom, SessionTo, "
                        "CurrentSession) VALUES (4, '2023 - 2024', ?, ?, 0)"),
         {QDate(2023, 7, 1), QDate(2024, 6, 30)});
    exec(QStringLiteral("INSERT INTO SessionInfo (SessionID, SessionTitle, SessionFrom, SessionTo, "
                        "CurrentSession) VALUES (5, '2024 - 2025', ?, ?, 1)"),
         {QDate(2024, 7, 1), QDate(2025, 6, 30)});
    load();
    EXPECT_EQ(gCurrentSessionID, 5);
    EXPECT_EQ(gSessionTitle, QStringLiteral("2024 - 2025"));
    EXPECT_EQ(gSessionFrom, QDate(2024, 7, 1));
    EXPECT_EQ(gSessionTo, QDate(2025, 6, 30));

    // NULL in the current session's row keeps what the last load left, unlike NULL in the settings
    // row, which resets the value.
    exec(QStringLiteral(
        "UPDATE SessionInfo SET SessionTitle = NULL, SessionTo = NULL WHERE SessionID = 5"));
    load();
    EXPECT_EQ(gSessionTitle, QStringLiteral("2024 - 2025"));
    EXPECT_EQ(gSessionTo, QDate(2025, 6, 30));
}

TEST_F(SettingsLoader, FirstWorkingDateIsTheEarliestVoucherDate) {
    load();
    EXPECT_EQ(gFirstWorkingDate, QDate::currentDate()); // no voucher

    exec(QStringLiteral("INSERT INTO Voucher (VoucherNo, VoucherDate) VALUES ('CP-1', NULL)"));
    load();
    EXPECT_EQ(gFirstWorkingDate, QDate::currentDate()); // no voucher date

    // The dates go in out of order, 5 March, 10 January and 1 September, so neither the first nor
    // the last voucher written gives the right answer.
    exec(QStringLiteral("INSERT INTO Voucher (VoucherNo, VoucherDate) VALUES ('CP-2', ?)"),
         {QDate(2024, 3, 5)});
    exec(QStringLiteral("INSERT INTO Voucher (VoucherNo, VoucherDate) VALUES ('CP-3', ?)"),
         {QDate(2024, 1, 10)});
    exec(QStringLiteral("INSERT INTO Voucher (VoucherNo, VoucherDate) VALUES ('CP-4', ?)"),
         {QDate(2024, 9, 1)});
    load();
    EXPECT_EQ(gFirstWorkingDate, QDate(2024, 1, 10));
    // The daily date is compared with the database's own current date, which may differ from the
    // workstation's. The dialect supplies the SQL for the engine in use.
    const db::Dialect dialect(conn());
    EXPECT_EQ(gDailyDate,
              db::toDate(conn().scalar(QStringLiteral("SELECT ") + dialect.currentDate())));
}

TEST_F(SettingsLoader, CompanyProfileWithDefaultsAndNulls) {
    exec(QStringLiteral(
        "UPDATE CompanyInfo SET CompanyName = 'St. Mary''s', LetterHeadFooter = '1 Main Road'"));
    load();
    EXPECT_EQ(gCompanyName, QStringLiteral("St. Mary's"));
    EXPECT_EQ(gLetterHeadFooter, QStringLiteral("1 Main Road"));

    // A NULL footer keeps the text already loaded. Deleting the whole row further down does reset
    // it, to an empty text.
    exec(QStringLiteral("UPDATE CompanyInfo SET LetterHeadFooter = NULL"));
    load();
    EXPECT_EQ(gLetterHeadFooter, QStringLiteral("1 Main Road"));

    exec(QStringLiteral("DELETE FROM CompanyInfo"));
    load();
    EXPECT_EQ(gCompanyName, QStringLiteral("Medivane Hospital"));
    EXPECT_EQ(gLetterHeadFooter, QString());
}

TEST_F(SettingsLoader, WorkstationBusinessUnitFallsBackValueByValue) {
    // The delivered unit 1 has no cash values of its own: the system-wide ones stand in.
    load();
    EXPECT_EQ(gMyBusinessUnitID, 1);
    EXPECT_EQ(gCashPartyAccountNo, 120001);
    EXPECT_EQ(gMyCashPartyID, gCashPartyID);
    EXPECT_EQ(gMyCashPartyAccount, 120001);
    EXPECT_EQ(gMyCashAccount, gCashAccount);

    // The unit has a cash party of its own but no accounts, so one load must mix the unit's values
    // with the system-wide ones.
    exec(QStringLiteral(
        "INSERT INTO gen_BusinessUnitsInfo (BusinessUnitID, BusinessUnitTitle, CashPartyID, "
        "CashPartyAccount, CashAccount) VALUES (70000, 'Pharmacy', 40000, NULL, NULL)"));
    registry::SaveSetting(QStringLiteral("MyDefaultBSUnitID"), QStringLiteral("70000"));
    load();
    EXPECT_EQ(gMyBusinessUnitID, 70000);
    EXPECT_EQ(gMyCashPartyID, 40000); // wider than 16 bits
    // The account falls back to the system-wide 120001 because the unit's own column is NULL, even
    // though the unit's party is 40000.
    EXPECT_EQ(gMyCashPartyAccount, 120001);
    EXPECT_EQ(gMyCashAccount, 110001);

    exec(QStringLiteral(
        "UPDATE gen_BusinessUnitsInfo SET CashAccount = 110009, CashPartyAccount = 120009 "
        "WHERE BusinessUnitID = 70000"));
    load();
    EXPECT_EQ(gMyCashAccount, 110009);
    EXPECT_EQ(gMyCashPartyAccount, 120009);

    // A unit that does not exist, and a cash party that does not exist.
    registry::SaveSetting(QStringLiteral("MyDefaultBSUnitID"), QStringLiteral("42"));
    writeSettings(QStringLiteral("UPDATE gen_AppConfig SET CashPartyID = 9999"));
    load();
    // Party 9999 has no row to take an account from, so the account becomes 0. Unit 42 has no row
    // either, so the workstation takes over both the 9999 and the 0.
    EXPECT_EQ(gCashPartyAccountNo, 0);
    EXPECT_EQ(gMyCashPartyID, 9999);
    EXPECT_EQ(gMyCashPartyAccount, 0);
    EXPECT_EQ(gMyCashAccount, gCashAccount);
}

TEST_F(SettingsLoader, WorkstationOptions) {
    load();
    EXPECT_EQ(gShowMyToolBar, 0);
    EXPECT_EQ(gShowDrPercentage, 0);
    EXPECT_EQ(gMyBusinessUnitID, 1);
    registry::SaveSetting(QStringLiteral("ShowMyToolBar"), QStringLiteral("1"));
    registry::SaveSetting(QStringLiteral("ShowDrPercentage"), QStringLiteral("1"));
    // The registry holds text, and text that is no number selects unit 1 as if nothing had been
    // stored.
    registry::SaveSetting(QStringLiteral("MyDefaultBSUnitID"), QStringLiteral("not a unit"));
    load();
    EXPECT_EQ(gShowMyToolBar, 1);
    EXPECT_EQ(gShowDrPercentage, 1);
    EXPECT_EQ(gMyBusinessUnitID, 1);
}

TEST_F(SettingsLoader, DatabaseErrorKeepsThePreviousSettingsAndSaysSo) {
    load();
    ASSERT_EQ(gCashAccount, 110001);
    // Gives the settings row a new value before the load is made to fail. If the loader set
    // globals while still reading, Cash would show 110555 afterwards.
    writeSettings(QStringLiteral("UPDATE gen_AppConfig SET Cash = 110555"));
    // As the schema's owner: the workstations' role may not change the schema.
    owner().execute(QStringLiteral("ALTER TABLE CompanyInfo RENAME TO CompanyInfoAway"));
    // Called directly because load() asserts success, and here failure is the expected result.
    EXPECT_FALSE(LoadApplicationSettings());
    EXPECT_EQ(gCashAccount, 110001); // read by the failed load, not taken
    ASSERT_EQ(messages().messages().size(), 1);
    EXPECT_EQ(messages().messages().first().icon, ui::MessageIcon::Critical);
    // Only the fixed beginning is compared, which leaves the error text after it free to differ.
    EXPECT_TRUE(
        messages().lastText().startsWith(QStringLiteral("The settings could not be loaded: ")));
}

} // namespace
