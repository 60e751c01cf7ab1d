#include "parties/TitleListForm.h"

#include "frame/WindowDress.h"
#include "platform/ui/Make.h"

#include <QCheckBox>
#include "platform/ui/FormHelpers.h"
#include <QLabel>
#include <QLineEdit>

MasterDataForm::Options TitleListForm::options(const Design& d) {
    Options o;
    o.tableName = d.table;
    o.keyColumn = d.keyColumn;
    o.menuKey = d.menuKey;
    o.master.list = {{d.keyColumn, d.keyCaption}, {d.titleColumn, d.titleCaption, d.titleWidth}, {QStringLiteral("Remarks"), QStringLiteral("Remarks")}};
    o.master.saveScroll = {9, 8};
    return o;
}

TitleListForm::TitleListForm(const Design& d, QWidget* parent) : MasterDataForm(options(d), parent) {
    setObjectName(QLatin1String(d.windowName));
    setWindowTitle(d.windowCaption);
    lbl_ComponentName = ui::make<QLabel>(this, "lbl_ComponentName", d.titleLabel);
    txt_Name = ui::makeLine(this, "txt_Name", 50);
    Label1 = ui::make<QLabel>(this, "Label1", QStringLiteral("Remarks :"));
    txt_Remarks = ui::makeLine(this, "txt_Remarks", 100);
    chk_discontinue = ui::make<QCheckBox>(this, "chk_discontinue", QStringLiteral("Discontinue"));
    setFields({{d.titleColumn, txt_Name, frame::FieldKind::CleanText, d.emptyTitle, d.repeatedTitle},
               {QStringLiteral("Remarks"), txt_Remarks},
               frame::Field::locked(QStringLiteral("Discontinue"), chk_discontinue)});
    describe({.heading = d.heading,
              .rows = {{{lbl_ComponentName, txt_Name}}, {{Label1, txt_Remarks}}, {{"", chk_discontinue}}}});

    frame::setDesktopBackground(this, QStringLiteral("formGraphicsLarge2"));
    resize(480, 520);
}
