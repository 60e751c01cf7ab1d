#include "staff/frm_StaffGroupInfo.h"

#include "blocks/CodeBlock.h"
#include "frame/WindowDress.h"
#include "ledger/Lookups.h"
#include "platform/db/Connection.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/Make.h"
#include "platform/ui/MessageBox.h"
#include "frame/LookupCatalogue.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace {

MasterDataForm::Options staffGroupOptions() {
    MasterDataForm::Options o;
    o.tableName = QStringLiteral("gen_StaffGroups");
    o.keyColumn = QStringLiteral("StaffGroupID");
    o.menuKey = QStringLiteral("mnuStaffGroupInfo");
    o.master.list = {{QStringLiteral("StaffGroupID"), QStringLiteral("ID")},
                     {QStringLiteral("StaffGroupTitle"), QStringLiteral("Staff Group Type"), 3700},
                     {QStringLiteral("Remarks"), QStringLiteral("Remarks")}};
    o.cancelShowsNewest = false;
    return o;
}

// A typed account number as a whole number; 0 for anything else.
qint64 staffGroupAccountValue(const QLineEdit* box) { return ui::leadingWhole(box->text()); }

} // namespace

frm_StaffGroupInfo::frm_StaffGroupInfo(QWidget* parent) : MasterDataForm(staffGroupOptions(), parent) {
    setObjectName(QStringLiteral("frm_StaffGroupInfo"));
    setWindowTitle(QStringLiteral(" Staff Groups Information"));
    // The parent: a heading of the chart (a General account without a parent), the first chosen,
    // picked for a new group only; New starts from the parent of the group shown.
    parent_ = new blocks::CodeBlock(
        this, blocks::ChartRoots({.box = "txt_ParentAccountNo",
                                  .combo = "dbc_AccountTitle",
                                  .column = QStringLiteral("ParentAccount"),
                                  .kept = true}));
    txt_ParentAccountNo = parent_->box();
    dbc_AccountTitle = parent_->combo();
    txt_AccountNo = ui::make<QLineEdit>(this, "txt_AccountNo");
    txt_AccountTitle = ui::make<QLineEdit>(this, "txt_AccountTitle");
    chk_discontinue = ui::make<QCheckBox>(this, "chk_discontinue", QStringLiteral("Discontinue"));
    txt_Name = ui::make<QLineEdit>(this, "txt_Name");
    txt_Remarks = ui::makeRemarks(this, "txt_Remarks", 100, 60);
    txt_ParentAccountNo->setMaximumWidth(110);
    txt_AccountNo->setMaxLength(10);
    txt_AccountNo->setMaximumWidth(110);
    ui::NumericKeyFilter(txt_AccountNo);
    txt_AccountTitle->setReadOnly(true);
    txt_AccountTitle->setEnabled(false);
    txt_AccountTitle->setFocusPolicy(Qt::NoFocus);
    txt_Name->setMaxLength(50);
    // The control account is checked first (saveChecks), then the title.
    using frame::FieldKind;
    setFields({{QStringLiteral("ParentAccount"), txt_ParentAccountNo, FieldKind::OptionalNumber},
               {QStringLiteral("AssociatedAccouunt"), txt_AccountNo, FieldKind::OptionalNumber},
               {QStringLiteral("StaffGroupTitle"), txt_Name, FieldKind::CleanText,
                QStringLiteral(" Please Enter The Staff Group Type Title "),
                QStringLiteral("Staff Group Type Title Already Exists")},
               {QStringLiteral("Remarks"), txt_Remarks, FieldKind::CleanText},
               // New groups take the table's 0; the window never changes the flag.
               {QStringLiteral("Discontinue"), chk_discontinue, FieldKind::Flag, {}, {},
                QStringLiteral("Save Validation"), true}});
    // New starts from the accounts of the group shown.
    setKeptOnClear({txt_ParentAccountNo, txt_AccountNo});
    using frame::Cell;
    describe({.heading = QStringLiteral("Staff Groups Information"),
              .rows = {{{"Parent A/c :", txt_ParentAccountNo}, {dbc_AccountTitle}},
                       {{"Account No :", txt_AccountNo}, {txt_AccountTitle}},
                       {{"", chk_discontinue}},
                       {Cell("Staff Group Title :", txt_Name).enterTo(txt_Remarks)},
                       {Cell("Remarks :", txt_Remarks).saveOnEnter()}},
              .focus = {.afterNew = txt_Name, .afterEdit = txt_Name}});

    connect(txt_AccountNo, &QLineEdit::textChanged, this, &frm_StaffGroupInfo::showAccountTitle);

    frame::setDesktopBackground(this, QStringLiteral("formGraphicsMedium2"));
    resize(520, 520);
}

db::Statement frm_StaffGroupInfo::baseStatement() const {
    return db::Statement(QStringLiteral("SELECT StaffGroupID, StaffGroupTitle, Remarks, Discontinue, AssociatedAccouunt, "
                                        "ParentAccount FROM gen_StaffGroups WHERE (gen_StaffGroups.Discontinue=0)"));
}

QList<frame::Check> frm_StaffGroupInfo::saveChecks() {
    // The employees' accounts are opened under the control account: it must be a heading.
    const qint64 account = staffGroupAccountValue(txt_AccountNo);
    const auto general = [account] {
        return account > 0 && db::current()
                                      .scalar(QStringLiteral("SELECT COUNT(*) FROM Accounts WHERE AccountNo = ? AND "
                                                             "AccountNature = 'General'"),
                                              {account}, 0)
                                      .toLongLong() > 0;
    };
    return {{general, QStringLiteral("Please Select a Proper Account No for This Staff Group Type...."),
             txt_ParentAccountNo},
            frame::Check::RequiredFields};
}

void frm_StaffGroupInfo::showAccountTitle() {
    guarded(QStringLiteral("reading the account"), [this] {
        txt_AccountTitle->setText(ledger::GetAccountTitle(db::current(), staffGroupAccountValue(txt_AccountNo)));
    });
}

