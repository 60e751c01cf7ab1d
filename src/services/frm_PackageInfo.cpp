#include "services/frm_PackageInfo.h"

#include "frame/FieldTable.h"
#include "frame/WindowDress.h"
#include "platform/db/Connection.h"
#include "platform/db/RecordSet.h"
#include "platform/ui/FormHelpers.h"

#include <QLineEdit>

namespace {

const QString kPackageTable = QStringLiteral("Packages");

MasterDataForm::Options packageOptions() {
    MasterDataForm::Options o;
    o.tableName = kPackageTable;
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
    return o;
}

// The next code: the highest of the table + 1, 1 for the first package.
qint64 GetNextPackageCode(db::Connection& c) {
    const QVariant max = c.scalar(QStringLiteral("SELECT MAX(PackageCode) FROM Packages"));
    return max.isNull() ? 1 : max.toLongLong() + 1;
}

} // namespace

frm_PackageInfo::frm_PackageInfo(QWidget* parent) : MasterDataForm(packageOptions(), parent) {
    setObjectName(QStringLiteral("frm_PackageInfo"));
    setWindowTitle(QStringLiteral(" Packages Informations"));
    // The code: shown, never typed; the highest + 1 at New, taken again by the save.
    using frame::Input;
    declare({{.name = "txt_Code", .into = &txt_Code, .length = 9, .column = "PackageCode", .caption = "Package Code :",
              .save = frame::FieldKind::OptionalNumber, .role = frame::Role::Code},
             {.input = Input::Check, .name = "chk_Discontinoue", .column = "Discontinue", .caption = "Discontinue",
              .cell = {.beside = true}},
             {.name = "txt_Title", .length = 50, .column = "PackageName", .caption = "Package Title :",
              .required = " Please Enter The Company Title ", .unique = "Company Name or Title Already Exists"},
             {.input = Input::Memo, .name = "txt_Remarks", .length = 100, .column = "Remarks", .caption = "Remarks :",
              .lines = 3}});
    describe({.heading = QStringLiteral("Packages Informations"),
              .focus = {.afterNew = field("txt_Title"), .afterEdit = field("txt_Title")}});

    frame::setDesktopBackground(this, QStringLiteral("formGraphicsLarge2"));
    resize(620, 520);
}

qint64 frm_PackageInfo::code() const { return ui::leadingWhole(txt_Code->text()); }

void frm_PackageInfo::startEdit() {
    // A package stored without a code gets the next one, so that it can be updated; the update
    // takes it again under the codes' lock.
    if (code() <= 0)
        txt_Code->setText(QString::number(GetNextPackageCode(db::current())));
}

QList<frame::Check> frm_PackageInfo::saveChecks() {
    using frame::Check;
    // Codes are never typed: a new one is taken again by the insert, one given at Edit by the
    // update, and the stored ones are unique, so only the name can repeat.
    return {Check(code() > 0, QStringLiteral(" Please Enter The Company Code "), txt_Code,
                  QStringLiteral("Save Validation")),
            Check::RequiredFields, Check::UniqueValues};
}

void frm_PackageInfo::updateRecord(db::Connection& c, qint64 key) {
    MasterDataForm::updateRecord(c, key);
    // The update writes no code: one given at Edit to a package stored without it is taken again
    // here, under the lock of the table's codes, and written.
    const QVariant stored = c.scalar(QStringLiteral("SELECT PackageCode FROM Packages WHERE PackageID = ?"), {key});
    if (stored.isNull() || stored.toLongLong() <= 0) {
        const qint64 next = GetNextPackageCode(c);
        c.execute(QStringLiteral("UPDATE Packages SET PackageCode = ? WHERE PackageID = ?"), {next, key});
        txt_Code->setText(QString::number(next));
    }
}

bool frm_PackageInfo::refuseDelete(qint64 key) {
    return refuseWhenUsed(QStringLiteral("gen_ProductsInfo"), QStringLiteral("PackageID"), key,
                          QStringLiteral("This Company is Used in Products Information..."));
}
