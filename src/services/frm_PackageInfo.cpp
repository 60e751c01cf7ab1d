#include "services/frm_PackageInfo.h"

#include "frame/WindowDress.h"

#include <QLineEdit>

namespace {

MasterDataForm::Options packageOptions() {
    MasterDataForm::Options o;
    o.tableName = QStringLiteral("Packages");
    o.keyColumn = QStringLiteral("PackageID");
    o.menuKey = QStringLiteral("mnuPackageInfo");
    o.noRecordTitle = QStringLiteral("Edit Validation");
    o.master.list = {{QStringLiteral("PackageID"), QStringLiteral("Company ID ")},
                     {QStringLiteral("PackageName"), QStringLiteral("Company Name "), 6100},
                     {QStringLiteral("Remarks"), QStringLiteral("Remarks ")}};
    o.master.listOrder = QStringLiteral("PackageName");
    // A long list opens on its last six packages; a new one lying further down is brought up.
    o.master.listTail = 6;
    o.master.saveScroll = {6, 5};
    o.usedIn = {{QStringLiteral("gen_ProductsInfo"), QStringLiteral("PackageID"),
                 QStringLiteral("This Company is Used in Products Information...")}};
    // A company stored without a code is given one at its next edit.
    o.codeGivenAtEdit = true;
    return o;
}

} // namespace

frm_PackageInfo::frm_PackageInfo(QWidget* parent) : MasterDataForm(packageOptions(), parent) {
    setObjectName(QStringLiteral("frm_PackageInfo"));
    setWindowTitle(QStringLiteral(" Packages Informations"));
    // The code: shown, never typed; the highest + 1 at New (or at Edit of a package stored
    // without one), taken again by the save. Stored codes are unique, so only the name can repeat.
    using frame::Input;
    declare({{.name = "txt_Code",
              .into = &txt_Code,
              .length = 9,
              .column = "PackageCode",
              .caption = "Package Code :",
              .required = " Please Enter The Company Code ",
              .save = frame::FieldKind::OptionalNumber,
              .role = frame::Role::Code},
             {.input = Input::Check,
              .name = "chk_Discontinoue",
              .column = "Discontinue",
              .caption = "Discontinue",
              .cell = {.beside = true}},
             {.name = "txt_Title",
              .length = 50,
              .column = "PackageName",
              .caption = "Package Title :",
              .required = " Please Enter The Company Title ",
              .unique = "Company Name or Title Already Exists"},
             {.input = Input::Memo,
              .name = "txt_Remarks",
              .length = 100,
              .column = "Remarks",
              .caption = "Remarks :",
              .lines = 3}});
    describe({.heading = QStringLiteral("Packages Informations"),
              .focus = {.afterNew = field("txt_Title"), .afterEdit = field("txt_Title")}});

    frame::setDesktopBackground(this, QStringLiteral("formGraphicsLarge2"));
    resize(620, 520);
}
