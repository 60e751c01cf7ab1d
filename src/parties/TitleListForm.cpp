#include "parties/TitleListForm.h"

#include "frame/WindowDress.h"
#include "platform/ui/Make.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

MasterDataForm::Options TitleListForm::options(const Design& d) {
    Options o;
    o.tableName = d.table;
    o.keyColumn = d.keyColumn;
    o.menuKey = d.menuKey;
    o.gridName = QStringLiteral("Grid");
    o.list = {{d.keyColumn, d.keyCaption}, {d.titleColumn, d.titleCaption, d.titleWidth}, {QStringLiteral("Remarks"), QStringLiteral("Remarks")}};
    o.saveScroll = {9, 8};
    return o;
}

TitleListForm::TitleListForm(const Design& d, QWidget* parent) : MasterDataForm(options(d), parent) {
    setObjectName(QLatin1String(d.windowName));
    setWindowTitle(d.windowCaption);
    setCaption(d.heading);

    QWidget* area = fieldsFrame();
    auto* form = new QFormLayout(area);
    lbl_ComponentName = ui::make<QLabel>(area, "lbl_ComponentName", d.titleLabel);
    txt_Name = ui::make<QLineEdit>(area, "txt_Name");
    txt_Name->setMaxLength(50);
    Label1 = ui::make<QLabel>(area, "Label1", QStringLiteral("Remarks :"));
    txt_Remarks = ui::make<QLineEdit>(area, "txt_Remarks");
    txt_Remarks->setMaxLength(100);
    chk_discontinue = ui::make<QCheckBox>(area, "chk_discontinue", QStringLiteral("Discontinue"));
    form->addRow(lbl_ComponentName, txt_Name);
    form->addRow(Label1, txt_Remarks);
    form->addRow(QString(), chk_discontinue);
    setFields({{d.titleColumn, txt_Name, frame::FieldKind::CleanText, d.emptyTitle, d.repeatedTitle},
               {QStringLiteral("Remarks"), txt_Remarks},
               frame::Field::locked(QStringLiteral("Discontinue"), chk_discontinue)});

    Grid = grd_List; // the pattern's list grid, named Grid
    frame::setDesktopBackground(this, QStringLiteral("formGraphicsLarge2"));
    resize(480, 520);
}
