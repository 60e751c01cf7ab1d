#include "staff/frm_StaffGroupInfo.h"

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
qint64 staffGroupAccountValue(const QLineEdit* box) { return ui::leadingWhole(box->text()); }

} // namespace

frm_StaffGroupInfo::frm_StaffGroupInfo(QWidget* parent) : MasterDataForm(staffGroupOptions(), parent) {
    setObjectName(QStringLiteral("frm_StaffGroupInfo"));
    setWindowTitle(QStringLiteral(" Staff Groups Information"));
    // The control account is checked first (saveChecks), then the title. New starts from the
    // accounts of the group shown. The parent's list: the headings of the chart (General accounts
    // without a parent), the first chosen.
    using frame::Input;
    declare({{.input = Input::Number, .name = "txt_ParentAccountNo", .into = &txt_ParentAccountNo, .length = 10,
              .column = "ParentAccount", .caption = "Parent A/c :", .save = frame::FieldKind::OptionalNumber,
              .kept = true},
             {.input = Input::Lookup, .name = "dbc_AccountTitle", .into = &dbc_AccountTitle, .cell = {.beside = true},
              .lookup = {.entry = frame::Lookup::GeneralAccounts, .where = {{QStringLiteral("ParentAccount"), 0}}},
              .start = frame::LookupField::Start::FirstRow},
             {.input = Input::Number, .name = "txt_AccountNo", .into = &txt_AccountNo, .length = 10,
              .column = "AssociatedAccouunt", .caption = "Account No :", .save = frame::FieldKind::OptionalNumber,
              .kept = true},
             {.name = "txt_AccountTitle", .into = &txt_AccountTitle, .cell = {.beside = true}},
             // New groups take the table's 0; the window never changes the flag.
             {.input = Input::Check, .name = "chk_discontinue", .column = "Discontinue", .caption = "Discontinue",
              .role = frame::Role::ShowOnly},
             {.name = "txt_Name", .length = 50, .column = "StaffGroupTitle", .caption = "Staff Group Title :",
              .enterTo = "txt_Remarks", .required = " Please Enter The Staff Group Type Title ",
              .unique = "Staff Group Type Title Already Exists"},
             {.input = Input::Remarks, .name = "txt_Remarks", .length = 100, .column = "Remarks", .caption = "Remarks :",
              .saveOnEnter = true, .lines = 3}});
    for (QLineEdit* box : {txt_ParentAccountNo, txt_AccountNo})
        box->setMaximumWidth(110);
    txt_AccountTitle->setReadOnly(true);
    txt_AccountTitle->setEnabled(false);
    txt_AccountTitle->setFocusPolicy(Qt::NoFocus);
    describe({.heading = QStringLiteral("Staff Groups Information"),
              .focus = {.afterNew = field("txt_Name"), .afterEdit = field("txt_Name")}});

    connect(txt_AccountNo, &QLineEdit::textChanged, this, &frm_StaffGroupInfo::showAccountTitle);
    connect(dbc_AccountTitle, &ui::DataCombo::choiceChanged, this, &frm_StaffGroupInfo::parentChosen);
    connect(txt_ParentAccountNo, &QLineEdit::textEdited, this, &frm_StaffGroupInfo::parentTyped);

    frame::setDesktopBackground(this, QStringLiteral("formGraphicsMedium2"));
    resize(520, 520);
}

db::Statement frm_StaffGroupInfo::baseStatement() const {
    return db::Statement(QStringLiteral("SELECT StaffGroupID, StaffGroupTitle, Remarks, Discontinue, AssociatedAccouunt, "
                                        "ParentAccount FROM gen_StaffGroups WHERE (gen_StaffGroups.Discontinue=0)"));
}

void frm_StaffGroupInfo::showRecord(const db::RecordSet& record) {
    const QVariant parentAccount = record.value(QStringLiteral("ParentAccount"));
    if (parentAccount.isNull())
        dbc_AccountTitle->clearChoice();
    else
        dbc_AccountTitle->setBoundText(QString::number(parentAccount.toLongLong()));
}

void frm_StaffGroupInfo::enableFields(bool enabled) {
    // The parent is chosen once, when the group is made.
    const bool parentOpen = enabled && FormMode() == ModeNew;
    txt_ParentAccountNo->setEnabled(parentOpen);
    dbc_AccountTitle->setEnabled(parentOpen);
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

void frm_StaffGroupInfo::parentChosen() {
    if (FormMode() == ModeBrowse || typingParent_)
        return;
    guarded(QStringLiteral("reading the account"), [this] {
        txt_ParentAccountNo->setText(
            dbc_AccountTitle->hasChoice() ? ledger::GetAccountNoText(db::current(), dbc_AccountTitle->boundId()) : QString());
    });
}

void frm_StaffGroupInfo::parentTyped() {
    const QString typed = txt_ParentAccountNo->text().trimmed();
    if (typed.isEmpty()) {
        typingParent_ = true;
        dbc_AccountTitle->clearChoice();
        typingParent_ = false;
        return;
    }
    typingParent_ = true;
    guarded(QStringLiteral("reading the account"), [&] {
        dbc_AccountTitle->setBoundText(ledger::GetAccountNoText(db::current(), typed.toLongLong()));
    });
    typingParent_ = false;
}
