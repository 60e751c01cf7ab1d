#include "lab/frm_TestsInfo.h"

#include "frame/LookupCatalogue.h"
#include "frame/WindowDress.h"
#include "platform/db/Connection.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/Make.h"
#include "platform/ui/MemoBox.h"
#include "platform/ui/MessageBox.h"

#include <QCheckBox>
#include <QLineEdit>

namespace {

const QString kTestSaveTitle = QStringLiteral("Save Validation");

MasterDataForm::Options testOptions() {
    MasterDataForm::Options o;
    o.tableName = QStringLiteral("gen_TestsInfo");
    o.keyColumn = QStringLiteral("TestID");
    // Test rates are prices: written only by users allowed to.
    o.menuKey = QStringLiteral("mnuLabTestInfo");
    o.prerequisites = {{QStringLiteral("gen_TestCategoryInfo"),
                        QStringLiteral("No Test Category is Defined. Please First Make At least One Test Category.")}};
    // The category's tests in the order they were made; the category's title beside each.
    o.master.list = {{QStringLiteral("TestID"), QString()},
                     {QStringLiteral("TestTitle"), QStringLiteral("Test Name"), 5600},
                     {QStringLiteral("TestCategoryID"), QString()},
                     {QStringLiteral("(SELECT c.TestCategoryTitle FROM gen_TestCategoryInfo c "
                                     "WHERE c.TestCategoryID = ListBase.TestCategoryID)"),
                      QString()}};
    o.master.parentColumn = QStringLiteral("TestCategoryID");
    o.master.listBeside = true;
    o.master.lastListRowAfterUpdate = true;
    return o;
}

} // namespace

frm_TestsInfo::frm_TestsInfo(QWidget* parent) : MasterDataForm(testOptions(), parent) {
    setObjectName(QStringLiteral("frm_TestsInfo"));
    setWindowTitle(QStringLiteral(" Lab Tests Information        "));
    dbc_Group = ui::make<ui::DataCombo>(this, "dbc_Group");
    // The first category by title is chosen: its tests are listed.
    lookUp(dbc_Group, {.entry = frame::Lookup::TestCategories});
    txt_Code = ui::makeLine(this, "txt_Code", 9);
    ui::NumericKeyFilter(txt_Code);
    chk_Discontinoue = ui::make<QCheckBox>(this, "chk_Discontinoue", QStringLiteral("Discontinue"));
    txt_Title = ui::makeMemo(this, "txt_Title", 100, 2);
    txt_NormalValue = ui::makeMemo(this, "txt_NormalValue", 150, 3);
    txt_Notes = ui::makeMemo(this, "txt_Notes", 150, 3);
    txt_InUnits = ui::makeLine(this, "txt_InUnits", 50);
    // Any text may be typed; the rate saved is the number it starts with.
    txt_Rate = ui::makeLine(this, "txt_Rate", 9);
    txt_DefaultValueT = ui::makeMemo(this, "txt_DefaultValueT", 150, 3);
    frame::dressEntryBoxes({dbc_Group, txt_Code, txt_Title, txt_NormalValue, txt_Notes, txt_InUnits, txt_Rate,
                            txt_DefaultValueT},
                           QColor(192, 255, 192));

    using frame::Cell;
    describe({.heading = QStringLiteral("Lab Tests Information"),
              .rows = {{Cell("Test Category", dbc_Group).above().span(2).enterTo(txt_Title)},
                       {Cell("Test Code", txt_Code).above(), {chk_Discontinoue}},
                       {Cell("Test Name", txt_Title).above().span(2)},
                       {Cell("Normal Value", txt_NormalValue).above().span(2)},
                       {Cell("Notes Value", txt_Notes).above().span(2)},
                       {Cell("Unit Title", txt_InUnits).above(), Cell("Test Rate", txt_Rate).above()},
                       {Cell("Default Value", txt_DefaultValueT).above().span(2).saveOnEnter()}},
              .focus = {.afterNew = txt_Title, .afterEdit = txt_Title}});

    using frame::FieldKind;
    setFields({frame::Field::parentOf(QStringLiteral("TestCategoryID"), dbc_Group),
               {QStringLiteral("TestCode"), txt_Code, FieldKind::Number, QString(), QString(), kTestSaveTitle, false,
                true},
               {QStringLiteral("TestTitle"), txt_Title, FieldKind::TrimmedText},
               {QStringLiteral("NormalValue"), txt_NormalValue, FieldKind::TrimmedText},
               {QStringLiteral("Notes"), txt_Notes, FieldKind::TrimmedText},
               {QStringLiteral("InUnits"), txt_InUnits, FieldKind::TrimmedText},
               {QStringLiteral("TestRate"), txt_Rate, FieldKind::Number},
               {QStringLiteral("DefaultValueT"), txt_DefaultValueT, FieldKind::TrimmedText},
               {QStringLiteral("Discontinue"), chk_Discontinoue, FieldKind::Flag}});
    setParentFilter(dbc_Group);

    frame::setDesktopBackground(this, QStringLiteral("reportGraphics"));
    resize(794, 610);
}

QList<frame::Check> frm_TestsInfo::saveChecks() {
    return {{!txt_Title->toPlainText().trimmed().isEmpty(), QStringLiteral(" Please Enter The Test Name "), txt_Title,
             kTestSaveTitle},
            {dbc_Group->hasChoice(), QStringLiteral(" Please Select The Valid Test Category "), dbc_Group,
             kTestSaveTitle},
            frame::Check::step([this] { return nameMayRepeat(); })};
}

bool frm_TestsInfo::nameMayRepeat() {
    // Any test of any category; the row itself is left out of an update's count.
    db::Statement q(QStringLiteral("SELECT COUNT(*) FROM gen_TestsInfo WHERE TestTitle = ?"),
                    {txt_Title->toPlainText().trimmed()});
    if (FormMode() == ModeEdit)
        q.add(QStringLiteral(" AND TestID <> ?"), {navigation().currentKey});
    if (db::current().scalar(q.sql, q.params, 0).toInt() == 0)
        return true;
    if (ui::msgQuestion(QStringLiteral("Test Name or Title Already Exists, do you want to save it again..."),
                        QStringLiteral("Repetition Discouraged"), this, ui::MessageIcon::Question,
                        ui::MessageAnswer::No))
        return true;
    txt_Title->setFocus();
    return false;
}
