// The areas window driven offscreen: the region it needs, the region combo that chooses whose
// areas are listed and gives a new area its region, titles unique over every region, and the
// sector check before a delete.
#include "GeographyFixture.h"
#include "WindowDriving.h"

#include "parties/frm_AreaInfo.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/FlexGrid.h"

#include <QApplication>
#include <QPointer>
#include <QPushButton>

namespace {

class AreaWindow : public geographytest::GeographyTest {
protected:
    qint64 region(const QString& title, int discontinue = 0) {
        return insert(
            QStringLiteral(
                "INSERT INTO gen_RegionInfo (RegionTitle, Remarks, Discontinue) VALUES (?, '', ?)"),
            {title, discontinue}, QStringLiteral("RegionID"));
    }
    qint64 area(const QString& title, qint64 regionId) {
        return insert(QStringLiteral("INSERT INTO gen_AreaInfo (AreaTitle, RegionID, Discontinue, "
                                     "Remarks) VALUES (?, ?, 0, '')"),
                      {title, regionId}, QStringLiteral("AreaID"));
    }
    static void choose(ui::DataCombo* combo, const QString& title) {
        const int i = combo->findText(title);
        ASSERT_GE(i, 0) << title.toStdString();
        combo->setCurrentIndex(i);
    }
};

TEST_F(AreaWindow, WithoutRegionsItClosesAndWithOnlyDiscontinuedOnesItOpensEmpty) {
    conn().execute(QStringLiteral("DELETE FROM gen_RegionInfo"));
    QPointer<frm_AreaInfo> f = new frm_AreaInfo();
    f->show();
    EXPECT_EQ(messages().texts(),
              QStringList{
                  QStringLiteral("No Region is Defined. Please First Make At least One Region.")});
    EXPECT_EQ(messages().messages().last().title, QStringLiteral("Medivane"));
    EXPECT_TRUE(testsupport::closedItself(f));

    // The delivered area's region is gone; a discontinued region's area is not loaded either.
    area(QStringLiteral("Old Town"), region(QStringLiteral("Old"), 1));
    messages().clear();
    auto* g = open<frm_AreaInfo>();
    EXPECT_TRUE(messages().texts().isEmpty());
    EXPECT_EQ(g->dbc_Region->count(), 0);
    EXPECT_TRUE(g->dbc_Region->currentText().isEmpty());
    EXPECT_EQ(status(*g), QStringLiteral("Record(s) : 0/0"));
    EXPECT_EQ(g->Grid->rows(), 1);
    EXPECT_FALSE(g->cmd_Edit->isEnabled());
    EXPECT_FALSE(g->cmd_Delete->isEnabled());
    QTest::mouseClick(g->cmd_New, Qt::LeftButton);
    type(testsupport::field<QLineEdit>(g, "txt_Title"), QStringLiteral("Nowhere"));
    QTest::mouseClick(g->cmd_New, Qt::LeftButton);
    EXPECT_EQ(messages().lastText(), QStringLiteral("Please Select a Valid Region"));
    EXPECT_EQ(messages().messages().last().title, QStringLiteral("Repetation Discouraged"));
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM gen_AreaInfo WHERE AreaTitle = 'Nowhere'"))
                  .toInt(),
              0);
    messages().answerYes();
    g->Close();
    g->close();
}

TEST_F(AreaWindow, TheChosenRegionListsItsAreasAndTakesTheNewOne) {
    const qint64 north = region(QStringLiteral("North"));
    region(QStringLiteral("East")); // no area
    const qint64 town = area(QStringLiteral("Town"), north);
    const qint64 hill = area(QStringLiteral("Hill"), north);
    auto* f = open<frm_AreaInfo>();
    // The first region by title is chosen: East, which has no area.
    EXPECT_EQ(f->dbc_Region->currentText(), QStringLiteral("East"));
    EXPECT_EQ(status(*f), QStringLiteral("Record(s) : 0/0"));
    EXPECT_FALSE(f->cmd_Edit->isEnabled());

    choose(f->dbc_Region, QStringLiteral("North"));
    EXPECT_EQ(f->navigation().currentKey, hill); // the region's highest key
    EXPECT_EQ(testsupport::field<QLineEdit>(f, "txt_Title")->text(), QStringLiteral("Hill"));
    EXPECT_EQ(status(*f), QStringLiteral("Record(s) : 2/2"));
    ASSERT_EQ(f->Grid->rows(), 3);
    EXPECT_EQ(f->Grid->textMatrix(1, 1), QStringLiteral("Hill")); // by title
    EXPECT_EQ(f->Grid->textMatrix(2, 1), QStringLiteral("Town"));
    EXPECT_EQ(f->Grid->textMatrix(0, 1), QStringLiteral("Area Name "));

    // A new area: the combo is locked; titles are unique over every region.
    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    EXPECT_FALSE(f->dbc_Region->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), testsupport::field<QLineEdit>(f, "txt_Title"));
    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    EXPECT_EQ(messages().lastText(), QStringLiteral(" Please Enter The Area Title "));
    EXPECT_EQ(messages().messages().last().title, QStringLiteral("Save Validation"));
    type(testsupport::field<QLineEdit>(f, "txt_Title"),
         QStringLiteral(" general ")); // the delivered area, region General
    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    EXPECT_EQ(messages().lastText(), QStringLiteral("Area Name or Title Already Exists"));
    EXPECT_EQ(messages().messages().last().title, QStringLiteral("Repetation Discouraged"));
    EXPECT_EQ(f->FormMode(), DataForm::ModeNew);
    type(testsupport::field<QLineEdit>(f, "txt_Title"), QStringLiteral(" Bay's End "));
    type(testsupport::field<QLineEdit>(f, "txt_Remarks"), QStringLiteral("by the\r\nsea"));
    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    ASSERT_EQ(f->FormMode(), DataForm::ModeBrowse);
    EXPECT_EQ(value(QStringLiteral("SELECT RegionID FROM gen_AreaInfo WHERE AreaTitle = ?"),
                    {QStringLiteral("Bay's End")})
                  .toLongLong(),
              north);
    EXPECT_EQ(value(QStringLiteral("SELECT Remarks FROM gen_AreaInfo WHERE AreaTitle = ?"),
                    {QStringLiteral("Bay's End")})
                  .toString(),
              QStringLiteral("by thesea"));
    EXPECT_EQ(value(QStringLiteral("SELECT Discontinue FROM gen_AreaInfo WHERE AreaTitle = ?"),
                    {QStringLiteral("Bay's End")})
                  .toInt(),
              0);
    // The window shows the area saved and its list row, though another title sorts last.
    EXPECT_EQ(testsupport::field<QLineEdit>(f, "txt_Title")->text(), QStringLiteral("Bay's End"));
    EXPECT_EQ(status(*f), QStringLiteral("Record(s) : 3/3"));
    EXPECT_EQ(f->Grid->textMatrix(f->Grid->row(), 1), QStringLiteral("Bay's End"));
    EXPECT_TRUE(f->dbc_Region->isEnabled());

    // An update keeps the region; another area's title is refused there too.
    messages().answerYes();
    f->Edit();
    type(testsupport::field<QLineEdit>(f, "txt_Title"), QStringLiteral("town"));
    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    EXPECT_EQ(messages().lastText(), QStringLiteral("Area Name or Title Already Exists"));
    messages().answerYes();
    f->Close(); // Cancel, back on the region combo
    EXPECT_EQ(f->FormMode(), DataForm::ModeBrowse);
    EXPECT_EQ(QApplication::focusWidget(), f->dbc_Region);

    // An area with a sector is kept; one without is deleted.
    conn().execute(
        QStringLiteral(
            "INSERT INTO gen_SectorInfo (SectorTitle, AreaID, ShowInReceipt, Remarks, Discontinue) "
            "VALUES ('Market', ?, 0, '', 0)"),
        {town});
    f->ShowKey(town);
    messages().clear();
    f->Delete();
    EXPECT_EQ(messages().texts(),
              QStringList{QStringLiteral("This Area is Used in Sector Information...")});
    EXPECT_EQ(messages().messages().last().title, QStringLiteral("Delete Confirmation"));
    EXPECT_EQ(messages().messages().last().icon, ui::MessageIcon::Critical);
    f->ShowKey(hill);
    messages().answerYes();
    f->Delete();
    EXPECT_EQ(
        value(QStringLiteral("SELECT COUNT(*) FROM gen_AreaInfo WHERE AreaID = ?"), {hill}).toInt(),
        0);
    EXPECT_EQ(f->navigation().currentKey, town); // the region's next area
    EXPECT_EQ(messages().unansweredQuestions(), 0);
    f->close();
}

} // namespace
