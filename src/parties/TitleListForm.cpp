/*
 * Turns a Design, a plain set of names and messages, into a working master-data window. The
 * constructor first converts the design into the base form's options, then declares the three
 * fields and the heading from the same design.
 */
#include "parties/TitleListForm.h"

#include "frame/WindowDress.h"

// Static because the constructor calls it for the base's argument, when no part of this object has
// been built yet.
MasterDataForm::Options TitleListForm::options(const Design& d) {
    Options o;
    o.tableName = d.table;
    o.keyColumn = d.keyColumn;
    o.menuKey = d.menuKey;
    o.master.list = {{d.keyColumn, d.keyCaption},
                     {d.titleColumn, d.titleCaption, d.titleWidth},
                     {QStringLiteral("Remarks"), QStringLiteral("Remarks")}};
    o.master.saveScroll = {9, 8};
    return o;
}

TitleListForm::TitleListForm(const Design& d, QWidget* parent)
    : MasterDataForm(options(d), parent) {
    setObjectName(QLatin1String(d.windowName));
    setWindowTitle(d.windowCaption);
    using frame::Input;
    // Only the title's column comes from the design. Remarks and Discontinue are fixed names, so a
    // table given to this form must have both columns.
    declare({{.name = "txt_Name",
              .length = 50,
              .column = d.titleColumn,
              .caption = d.titleLabel,
              .label = "lbl_ComponentName",
              .required = d.emptyTitle,
              .unique = d.repeatedTitle},
             {.name = "txt_Remarks",
              .length = 100,
              .column = "Remarks",
              .caption = "Remarks :",
              .label = "Label1"},
             {.input = Input::Check,
              .name = "chk_discontinue",
              .column = "Discontinue",
              .caption = "Discontinue",
              .role = frame::Role::Locked}});
    describe({.heading = d.heading});
    frame::setDesktopBackground(this, QStringLiteral("formGraphicsLarge2"));
    resize(480, 520);
}
