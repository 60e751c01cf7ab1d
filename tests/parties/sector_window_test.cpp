// The sectors window driven offscreen: its two prerequisites, the region and area combos that
// restrict list and navigation, discontinued sectors browsed but not listed, the doctors' flag as
// the party view reads it, the control account, and the party check before a delete.
#include "GeographyFixture.h"
#include "WindowDriving.h"

#include "parties/frm_SectorInfo.h"
#include "platform/db/RecordSet.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/FlexGrid.h"

#include <QApplication>
#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>

namespace {

// Adds helpers on top of the geography fixture. Rows are written straight to the tables and stored
// columns are read back the same way, so a test can set up data the window did not enter and
// compare what the window shows with what was saved.
class SectorWindow : public geographytest::GeographyTest {
protected:
    // Builds one "?" per value, so five values give "?,?,?,?,?"; the columns must name as many
    // fields, in the same order. Table and column names are pasted into the SQL because
    // identifiers cannot be bound, so pass only literals here. The result serves the callers as
    // the new row's key.
    qint64 add(const QString& table, const QString& key, const QString& columns,
               const QVariantList& values) {
        QStringList marks;
        for (qsizetype i = 0; i < values.size(); ++i)
            marks << QStringLiteral("?");
        return insert(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                          .arg(table, columns, marks.join(QLatin1Char(','))),
                      values, key);
    }
    // Inserts a sector with ShowInReceipt 0 and no associated account named. It is active unless a
    // nonzero discontinue is passed.
    qint64 sector(const QString& title, qint64 areaId, int discontinue = 0) {
        return add(QStringLiteral("gen_SectorInfo"), QStringLiteral("SectorID"),
                   QStringLiteral("SectorTitle, AreaID, ShowInReceipt, Remarks, Discontinue"),
                   {title, areaId, 0, QString(), discontinue});
    }
    // A failed ASSERT returns from this helper only, not from the calling test, which then goes on
    // with the combo unchanged. The macro also requires the void return type.
    static void choose(ui::DataCombo* combo, const QString& title) {
        const int i = combo->findText(title);
        ASSERT_GE(i, 0) << title.toStdString();
        combo->setCurrentIndex(i);
    }
    // The column name is pasted into the query, while the sector key is bound.
    QVariant column(const QString& name, qint64 sectorId) {
        return value(QStringLiteral("SELECT %1 FROM gen_SectorInfo WHERE SectorID = ?").arg(name),
                     {sectorId});
    }
};

TEST_F(SectorWindow, ARegionAndThenAnAreaMustExist) {
    // The steps run in this order on one database. With no regions left the region check fires;
    // the second step puts a region back, so that the third can get past that check and reach the
    // one for areas. A null message marks a step that only prepares data.
    const struct {
        const char* change;
        const char* message;
    } cases[] = {
        {"DELETE FROM gen_RegionInfo",
         "No Region is Defined. Please First Make At least One Region."},
        {"INSERT INTO gen_RegionInfo (RegionTitle, Discontinue) VALUES ('North', 0)", nullptr},
        {"DELETE FROM gen_AreaInfo", "No Area is Defined. Please First Make At least One Area."},
    };
    for (const auto& c : cases) {
        conn().execute(QLatin1String(c.change));
        if (!c.message)
            continue;
        // Clearing first lets the comparison below demand exactly one message from this window.
        messages().clear();
        // The window is expected to close during show(). QPointer turns null if the object is
        // destroyed, where a plain pointer would dangle.
        QPointer<frm_SectorInfo> f = new frm_SectorInfo();
        f->show();
        EXPECT_TRUE(testsupport::closedItself(f)) << c.change;
        EXPECT_EQ(messages().texts(), QStringList{QLatin1String(c.message)});
        EXPECT_EQ(messages().messages().last().title,
                  QStringLiteral("Medivane")); // no title of its own
    }
}

TEST_F(SectorWindow, TheRegionAndAreaRestrictListAndNavigation) {
    // The delivered region and area "General" hold Customers, Suppliers and Doctors.
    const qint64 north = add(QStringLiteral("gen_RegionInfo"), QStringLiteral("RegionID"),
                             QStringLiteral("RegionTitle, Remarks, Discontinue"),
                             {QStringLiteral("North"), QString(), 0});
    const qint64 hill = add(QStringLiteral("gen_AreaInfo"), QStringLiteral("AreaID"),
                            QStringLiteral("AreaTitle, RegionID, Discontinue, Remarks"),
                            {QStringLiteral("Hill"), north, 0, QString()});
    const qint64 town = add(QStringLiteral("gen_AreaInfo"), QStringLiteral("AreaID"),
                            QStringLiteral("AreaTitle, RegionID, Discontinue, Remarks"),
                            {QStringLiteral("Town"), north, 0, QString()});
    // The order of insertion matters: Slope must get a higher key than Peak, and Market the
    // highest of the three, because the window moves to the highest key whenever the choice of
    // region or area changes.
    sector(QStringLiteral("Peak"), hill);
    const qint64 slope = sector(QStringLiteral("Slope"), hill, 1);
    const qint64 market = sector(QStringLiteral("Market"), town);

    auto* f = open<frm_SectorInfo>();
    EXPECT_EQ(f->dbc_Region->currentText(), QStringLiteral("General"));
    EXPECT_EQ(f->dbc_Area->currentText(), QStringLiteral("General"));
    EXPECT_EQ(testsupport::field<QLineEdit>(f, "txt_Title")->text(), QStringLiteral("Doctors"));
    EXPECT_TRUE(testsupport::field<QCheckBox>(f, "Chk_ShowInReceipt")->isChecked());
    EXPECT_EQ(status(*f), QStringLiteral("Record(s) : 3/3"));
    // One heading row plus the three delivered sectors.
    EXPECT_EQ(f->Grid->rows(), 4);

    // Another region fills its areas, the first chosen; its highest sector is shown even when
    // it is discontinued, which the list leaves out.
    choose(f->dbc_Region, QStringLiteral("North"));
    // Hill and Town only, so the areas of General are gone and there is no blank entry.
    EXPECT_EQ(f->dbc_Area->count(), 2);
    EXPECT_EQ(f->dbc_Area->currentText(), QStringLiteral("Hill"));
    EXPECT_EQ(f->navigation().currentKey, slope);
    EXPECT_TRUE(testsupport::field<QCheckBox>(f, "chk_Discontinue")->isChecked());
    // Navigation counts Peak and the discontinued Slope, while the grid below has the heading and
    // Peak alone.
    EXPECT_EQ(status(*f), QStringLiteral("Record(s) : 2/2"));
    ASSERT_EQ(f->Grid->rows(), 2);
    EXPECT_EQ(f->Grid->textMatrix(1, 1), QStringLiteral("Peak"));
    EXPECT_EQ(f->Grid->row(), 0); // the shown sector has no list row

    // Edited, the discontinued sector stays discontinued.
    messages().answerYes();
    f->Edit();
    EXPECT_FALSE(testsupport::field<QCheckBox>(f, "chk_Discontinue")->isEnabled());
    EXPECT_FALSE(f->dbc_Region->isEnabled());
    EXPECT_FALSE(f->dbc_Area->isEnabled());
    // cmd_New does two jobs: in browse mode it starts a new sector, and in new or edit mode it
    // saves. Here it saves the edit.
    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    EXPECT_EQ(column(QStringLiteral("Discontinue"), slope).toInt(), 1);

    // Emptying the area widens list and navigation to the region; a save then lacks its area.
    f->dbc_Area->clearChoice();
    // With no area chosen the three sectors of North are in reach, and Market has the highest key.
    // The grid still drops Slope, leaving the heading and two rows.
    EXPECT_EQ(f->navigation().currentKey, market);
    EXPECT_EQ(status(*f), QStringLiteral("Record(s) : 3/3"));
    EXPECT_EQ(f->Grid->rows(), 3); // Market and Peak
    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    type(testsupport::field<QLineEdit>(f, "txt_Title"), QStringLiteral("Ridge"));
    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    EXPECT_EQ(messages().lastText(), QStringLiteral("Please Select a Valid Area"));
    EXPECT_EQ(messages().messages().last().title, QStringLiteral("Repetation Discouraged"));
    // A refused save stays in new mode and keeps the typed title. The area combo stays locked too,
    // so the entry has to be abandoned before an area can be picked.
    EXPECT_EQ(f->FormMode(), DataForm::ModeNew);
    EXPECT_EQ(testsupport::field<QLineEdit>(f, "txt_Title")->text(), QStringLiteral("Ridge"));
    EXPECT_FALSE(f->dbc_Area->isEnabled());
    messages().answerYes();
    // Close() here abandons the entry and leaves the window open, with focus back on the region;
    // the lower-case close() at the end of the test shuts the window.
    f->Close();
    EXPECT_EQ(QApplication::focusWidget(), f->dbc_Region);

    // A title of another area's sector is refused; the new sector goes into the chosen area.
    choose(f->dbc_Area, QStringLiteral("Town"));
    EXPECT_EQ(f->navigation().currentKey, market);
    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    EXPECT_EQ(QApplication::focusWidget(), testsupport::field<QLineEdit>(f, "txt_Title"));
    // Differs from the delivered Customers by case and outer spaces, and that sector belongs to
    // another region, so the duplicate check must ignore all three.
    type(testsupport::field<QLineEdit>(f, "txt_Title"), QStringLiteral(" customers "));
    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    EXPECT_EQ(messages().lastText(), QStringLiteral("Sector Name or Title Already Exists"));
    // The refusal left the window in new mode, so typing simply goes on. The apostrophe must reach
    // the table intact and the outer spaces must be trimmed.
    type(testsupport::field<QLineEdit>(f, "txt_Title"), QStringLiteral(" Dr's Clinic "));
    testsupport::field<QCheckBox>(f, "Chk_ShowInReceipt")->setChecked(true);
    testsupport::field<QPlainTextEdit>(f, "txt_Remarks")
        ->setPlainText(QStringLiteral(" Heart\r\nand lungs "));
    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    ASSERT_EQ(f->FormMode(), DataForm::ModeBrowse);
    // After the save the window stands on the new sector, so its key can be taken from navigation.
    const qint64 clinic = f->navigation().currentKey;
    EXPECT_EQ(testsupport::field<QLineEdit>(f, "txt_Title")->text(), QStringLiteral("Dr's Clinic"));
    EXPECT_EQ(column(QStringLiteral("SectorTitle"), clinic).toString(),
              QStringLiteral("Dr's Clinic"));
    EXPECT_EQ(column(QStringLiteral("AreaID"), clinic).toLongLong(), town);
    EXPECT_EQ(column(QStringLiteral("ShowInReceipt"), clinic).toInt(), 1);
    EXPECT_EQ(column(QStringLiteral("Discontinue"), clinic).toInt(), 0);
    // A new sector keeps the lines of its remarks; an update joins them.
    EXPECT_EQ(column(QStringLiteral("Remarks"), clinic).toString(),
              QStringLiteral("Heart\nand lungs"));
    EXPECT_TRUE(column(QStringLiteral("AssociatedAccouunt"), clinic).isNull()); // none chosen
    messages().answerYes();
    QTest::mouseClick(f->cmd_Edit, Qt::LeftButton);
    ASSERT_EQ(f->FormMode(), DataForm::ModeEdit);
    testsupport::field<QPlainTextEdit>(f, "txt_Remarks")
        ->setPlainText(QStringLiteral(" Heart\r\nand lungs\nand kidneys "));
    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    ASSERT_EQ(f->FormMode(), DataForm::ModeBrowse) << messages().lastText().toStdString();
    EXPECT_EQ(column(QStringLiteral("Remarks"), clinic).toString(),
              QStringLiteral("Heartand lungsand kidneys"));

    // Its parties count as doctors in the party view; a sector with a party is kept.
    const qint64 party =
        add(QStringLiteral("gen_PartiesInfo"), QStringLiteral("PartyID"),
            QStringLiteral("PartyCode, PartyTitle, AreaID, SectorID, PartyTypeID, Discontinue"),
            {210001, QStringLiteral("Dr. Rana"), town, clinic, 2, 0});
    // The party row was inserted without any ShowInReceipt, so the 1 read here comes from its
    // sector.
    EXPECT_EQ(
        value(QStringLiteral("SELECT ShowInReceipt FROM vw_PartiesInfo WHERE PartyID = ?"), {party})
            .toInt(),
        1);
    // No answer is queued before this call, so the delete has to be refused without a confirmation
    // being asked; the count of unanswered questions below would reveal one.
    f->Delete();
    EXPECT_EQ(messages().lastText(),
              QStringLiteral("This Sector is Used in Parties Information..."));
    EXPECT_EQ(messages().messages().last().title, QStringLiteral("Delete Confirmation"));
    EXPECT_EQ(column(QStringLiteral("SectorID"), clinic).toLongLong(), clinic);
    EXPECT_EQ(messages().unansweredQuestions(), 0);
    f->close();
}

TEST_F(SectorWindow, TheControlAccountIsChosenFromTheActiveGroupAccounts) {
    // This account has the right level and nature, so only its Discontinue of 1 can keep it out of
    // the combo. It is inserted before the window opens so that it exists when the list is filled.
    conn().execute(QStringLiteral(
        "INSERT INTO Accounts (AccountNo, AccountTitle, AccountType, AccountNature, ParentAccount, "
        "AccountLevel, ReadOnly, Discontinue, ThroughSystemOnly) "
        "VALUES (220000, 'Old Payables', 'LIABILITIES', 'General', 200000, 2, 0, 1, 0)"));
    auto* f = open<frm_SectorInfo>();
    ui::DataCombo* account = testsupport::field<ui::DataCombo>(f, "dbc_AssociatedAccount");
    // Offered: level-2 General accounts that are not discontinued, by title.
    EXPECT_GE(account->findData(120000), 0);
    EXPECT_GE(account->findData(210000), 0);
    for (const int refused : {100000, 110001, 220000})
        EXPECT_LT(account->findData(refused), 0) << refused;
    // Compares each title with the one before it; equal titles are allowed.
    for (int i = 1; i < account->count(); ++i)
        EXPECT_LE(account->itemText(i - 1).compare(account->itemText(i), Qt::CaseInsensitive), 0);

    // Shown with the sector; entered, changed and emptied like any field, the party accounts
    // under the old one untouched.
    ASSERT_EQ(testsupport::field<QLineEdit>(f, "txt_Title")->text(), QStringLiteral("Doctors"));
    const qint64 doctors = f->navigation().currentKey;
    EXPECT_EQ(account->BoundText(), QStringLiteral("210000"));
    EXPECT_FALSE(account->isEnabled());
    // The account goes from 210000 to 120000, then to none, then back to 210000, so each step is a
    // real change from what the previous one saved.
    const struct {
        const char* chosen; // "" for none
        QVariant stored;
    } changes[] = {{"120000", 120000}, {"", QVariant()}, {"210000", 210000}};
    for (const auto& change : changes) {
        messages().answerYes();
        f->Edit();
        ASSERT_TRUE(account->isEnabled());
        account->setBoundText(QLatin1String(change.chosen));
        QTest::mouseClick(f->cmd_New, Qt::LeftButton);
        ASSERT_EQ(f->FormMode(), DataForm::ModeBrowse);
        const QVariant stored = column(QStringLiteral("AssociatedAccouunt"), doctors);
        // Nullness is compared separately because a null converts to 0, and the number check alone
        // would accept a stored 0 for an emptied account.
        EXPECT_EQ(stored.isNull(), change.stored.isNull()) << change.chosen;
        EXPECT_EQ(stored.toLongLong(), change.stored.toLongLong()) << change.chosen;
        EXPECT_EQ(account->BoundText(), QLatin1String(change.chosen));
    }
    // Account 120001 still hangs under 120000 although the sector was moved to that account and
    // away again.
    EXPECT_EQ(value(QStringLiteral("SELECT ParentAccount FROM Accounts WHERE AccountNo = 120001"))
                  .toLongLong(),
              120000);

    // A new sector starts without one.
    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    // The sector shown just before had 210000, so an empty combo proves that starting a new one
    // clears the earlier choice.
    EXPECT_FALSE(account->hasChoice());
    messages().answerYes();
    f->Close();
    f->close();
}

} // namespace
