/*
 * Lists and edits the staff groups that are not discontinued. The options name the table and the
 * list's columns, and the constructor ties the boxes to their fields: the parent account's box and
 * combo come from a CodeBlock, the others from declare, and describe lays both out together. A
 * change of the account number refreshes the title shown beside it. On a save, saveChecks asks the
 * chart of accounts whether that number belongs to a General account, ahead of the required
 * fields.
 */
#include "staff/frm_StaffGroupInfo.h"

#include "blocks/CodeBlock.h"
#include "frame/WindowDress.h"
#include "ledger/Lookups.h"
#include "platform/db/Connection.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/FormHelpers.h"

#include <QLineEdit>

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
qint64 staffGroupAccountValue(const QLineEdit* box) {
    return ui::leadingWhole(box->text());
}

} // namespace

frm_StaffGroupInfo::frm_StaffGroupInfo(QWidget* parent)
    : MasterDataForm(staffGroupOptions(), parent) {
    setObjectName(QStringLiteral("frm_StaffGroupInfo"));
    setWindowTitle(QStringLiteral(" Staff Groups Information"));
    // The parent: a heading of the chart (a General account without a parent), the first chosen,
    // picked for a new group only. The control account is checked first (saveChecks), then the
    // title. New starts from the accounts of the group shown.
    parent_ =
        new blocks::CodeBlock(this, blocks::ChartRoots({.box = "txt_ParentAccountNo",
                                                        .combo = "dbc_AccountTitle",
                                                        .column = QStringLiteral("ParentAccount"),
                                                        .kept = true}));
    txt_ParentAccountNo = parent_->box();
    dbc_AccountTitle = parent_->combo();
    // The code block makes this box, so it is not among the declared fields below and its column
    // is tied to it here.
    setFields(
        {{QStringLiteral("ParentAccount"), txt_ParentAccountNo, frame::FieldKind::OptionalNumber}});
    setKeptOnClear({txt_ParentAccountNo});
    using frame::Input;
    // The column name is spelled as baseStatement selects it; the two must stay the same.
    declare({{.input = Input::Number,
              .name = "txt_AccountNo",
              .into = &txt_AccountNo,
              .length = 10,
              .column = "AssociatedAccouunt",
              .caption = "Account No :",
              .save = frame::FieldKind::OptionalNumber,
              .kept = true},
             {.name = "txt_AccountTitle", .into = &txt_AccountTitle, .cell = {.beside = true}},
             // New groups take the table's 0; the window never changes the flag.
             {.input = Input::Check,
              .name = "chk_discontinue",
              .column = "Discontinue",
              .caption = "Discontinue",
              .role = frame::Role::ShowOnly},
             {.name = "txt_Name",
              .length = 50,
              .column = "StaffGroupTitle",
              .caption = "Staff Group Title :",
              .enterTo = "txt_Remarks",
              .required = " Please Enter The Staff Group Type Title ",
              .unique = "Staff Group Type Title Already Exists"},
             {.input = Input::Remarks,
              .name = "txt_Remarks",
              .length = 100,
              .column = "Remarks",
              .caption = "Remarks :",
              .saveOnEnter = true,
              .lines = 3}});
    for (QLineEdit* box : {txt_ParentAccountNo, txt_AccountNo})
        box->setMaximumWidth(110);
    // The title is derived from the number in txt_AccountNo and has no column of its own.
    // Read-only, disabled and out of the tab order, it cannot be typed into; showAccountTitle
    // fills it.
    txt_AccountTitle->setReadOnly(true);
    txt_AccountTitle->setEnabled(false);
    txt_AccountTitle->setFocusPolicy(Qt::NoFocus);
    // The parent's row is written out by hand because declaredRows covers the declared fields
    // alone; it goes first, above the control account.
    QList<frame::Row> rows{{{"Parent A/c :", txt_ParentAccountNo}, {dbc_AccountTitle}}};
    rows << declaredRows();
    describe({.heading = QStringLiteral("Staff Groups Information"),
              .rows = rows,
              .focus = {.afterNew = field("txt_Name"), .afterEdit = field("txt_Name")}});

    // textChanged also fires when the program sets the text, so the title follows a record being
    // shown as well as a number being typed.
    connect(txt_AccountNo, &QLineEdit::textChanged, this, &frm_StaffGroupInfo::showAccountTitle);

    frame::setDesktopBackground(this, QStringLiteral("formGraphicsMedium2"));
    resize(520, 520);
}

// Groups flagged Discontinue are left out here. The columns selected must include those the
// constructor ties to its fields.
db::Statement frm_StaffGroupInfo::baseStatement() const {
    return db::Statement(QStringLiteral(
        "SELECT StaffGroupID, StaffGroupTitle, Remarks, Discontinue, AssociatedAccouunt, "
        "ParentAccount FROM gen_StaffGroups WHERE (gen_StaffGroups.Discontinue=0)"));
}

// The account number is read once, when the list is built, and the lambda keeps that value for its
// query.
QList<frame::Check> frm_StaffGroupInfo::saveChecks() {
    // The employees' accounts are opened under the control account: it must be a heading.
    const qint64 account = staffGroupAccountValue(txt_AccountNo);
    // An empty box gives 0 and fails on the first test, without a query. A number above 0 passes
    // when the chart holds it as a General account: a Detail account's number counts 0 rows and is
    // refused.
    const auto general = [account] {
        return account > 0 &&
               db::current()
                       .scalar(
                           QStringLiteral("SELECT COUNT(*) FROM Accounts WHERE AccountNo = ? AND "
                                          "AccountNature = 'General'"),
                           {account}, 0)
                       .toLongLong() > 0;
    };
    // The control account is made beforehand in the chart of accounts, as a heading (General).
    return {{general,
             QStringLiteral("Please Select a Proper Account No for This Staff Group Type....\n"
                            "It Must Be A General Account Made First In General > Chart of "
                            "Accounts."),
             txt_ParentAccountNo},
            frame::Check::RequiredFields};
}

// Runs at each change of the text, so typing 1200 looks up 1, 12, 120 and then 1200; the title
// left standing is that of the last one.
void frm_StaffGroupInfo::showAccountTitle() {
    guarded(QStringLiteral("reading the account"), [this] {
        txt_AccountTitle->setText(
            ledger::GetAccountTitle(db::current(), staffGroupAccountValue(txt_AccountNo)));
    });
}
