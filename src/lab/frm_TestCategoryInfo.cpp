#include "lab/frm_TestCategoryInfo.h"

#include "frame/WindowDress.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/Make.h"
#include "platform/ui/MemoBox.h"

#include <QCheckBox>
#include <QLineEdit>

namespace {

MasterDataForm::Options categoryOptions() {
    MasterDataForm::Options o;
    o.tableName = QStringLiteral("gen_TestCategoryInfo");
    o.keyColumn = QStringLiteral("TestCategoryID");
    // Category rates are prices: written only by users allowed to.
    o.menuKey = QStringLiteral("mnuTestCategoryInfo");
    o.master.list = {{QStringLiteral("TestCategoryID"), QStringLiteral("id")},
                     {QStringLiteral("TestCategoryTitle"), QStringLiteral("Test Category Title"), 5600},
                     {QStringLiteral("Remarks"), QString()}};
    o.master.listOrder = QStringLiteral("TestCategoryTitle");
    o.master.listBeside = true;
    return o;
}

} // namespace

frm_TestCategoryInfo::frm_TestCategoryInfo(QWidget* parent) : MasterDataForm(categoryOptions(), parent) {
    setObjectName(QStringLiteral("frm_TestCategoryInfo"));
    setWindowTitle(QStringLiteral(" Tests Categories Information"));
    txt_Code = ui::makeLine(this, "txt_Code", 8);
    ui::NumericKeyFilter(txt_Code);
    chk_discontinue = ui::make<QCheckBox>(this, "chk_discontinue", QStringLiteral("Discontinue"));
    txt_Name = ui::makeMemo(this, "txt_Name", 50, 2);
    txt_Remarks = ui::makeMemo(this, "txt_Remarks", 100, 2);
    txt_DefaultValue = ui::makeMemo(this, "txt_DefaultValue", 100, 2);
    txt_Rate = ui::makeLine(this, "txt_Rate", 9);
    ui::NumericKeyFilter(txt_Rate);
    frame::dressEntryBoxes({txt_Code, txt_Name, txt_Remarks, txt_DefaultValue, txt_Rate}, QColor(192, 255, 192));

    // Each caption over its box; Enter in a box goes on to the next, never into a line break.
    using frame::Cell;
    describe({.heading = QStringLiteral("Tests Categories Information"),
              .rows = {{Cell("Category Code", txt_Code).above(), {chk_discontinue}},
                       {Cell("Category Title", txt_Name).above().span(2)},
                       {Cell("Display Title", txt_Remarks).above().span(2)},
                       {Cell("Default Value", txt_DefaultValue).above().span(2)},
                       {Cell("Test Rate", txt_Rate).above()}}});

    // The title is stored trimmed with its line breaks, and compared without them.
    using frame::FieldKind;
    setFields({{QStringLiteral("TestCategoryCode"), txt_Code, FieldKind::Number, QString(), QString(),
                QStringLiteral("Save Validation"), false, true},
               {QStringLiteral("TestCategoryTitle"), txt_Name, FieldKind::TrimmedText,
                QStringLiteral(" Please Enter The Test Category Title "), QStringLiteral("Test Category Title Already Exists")},
               {QStringLiteral("Remarks"), txt_Remarks, FieldKind::TrimmedText},
               {QStringLiteral("DefaultValue"), txt_DefaultValue, FieldKind::TrimmedText},
               {QStringLiteral("TestRate"), txt_Rate, FieldKind::Number},
               // Shown, never open to entry: a new category is stored as in use.
               frame::Field::locked(QStringLiteral("Discontinue"), chk_discontinue)});

    frame::setDesktopBackground(this, QStringLiteral("reportGraphics"));
    resize(794, 610);
}
