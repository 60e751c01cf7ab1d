#include "ledger/frm_SessionClosing.h"

#include "frame/Settings.h"
#include "frame/WindowDress.h"
#include "ledger/Sessions.h"
#include "platform/db/Connection.h"
#include "platform/ui/ChildWindows.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MessageBox.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>

namespace {

MasterDataForm::Options sessionOptions() {
    MasterDataForm::Options o;
    o.tableName = QStringLiteral("SessionInfo");
    o.keyColumn = QStringLiteral("SessionID");
    o.master.list = {
        {QStringLiteral("SessionID"), QStringLiteral("id")},
        {QStringLiteral("SessionTitle"), QStringLiteral("Session Title"), 2200},
        {QStringLiteral("SessionFrom"), QStringLiteral("Date From"), 1200, 4,
         frame::FieldKind::Date},
        {QStringLiteral("SessionTo"), QStringLiteral("Date To"), 1200, 4, frame::FieldKind::Date}};
    return o;
}

} // namespace

frm_SessionClosing::frm_SessionClosing(QWidget* parent) : MasterDataForm(sessionOptions(), parent) {
    setObjectName(QStringLiteral("frm_SessionClosing"));
    setWindowTitle(QStringLiteral(" Sessions Information"));
    using frame::Input;
    declare({{.name = "txt_SessionTitle",
              .into = &txt_SessionTitle,
              .column = "SessionTitle",
              .caption = "Session Title :",
              .required = " Please Enter The Session Title ",
              .unique = "This Session Title Already Exists",
              .title = QString()},
             {.input = Input::Date,
              .name = "dtp_DateFrom",
              .into = &dtp_DateFrom,
              .column = "SessionFrom",
              .caption = "Starting Date :",
              .enterTo = "dtp_DateTo"},
             {.input = Input::Date,
              .name = "dtp_DateTo",
              .into = &dtp_DateTo,
              .column = "SessionTo",
              .caption = "Ending Date :",
              .saveOnEnter = true},
             {.input = Input::Check,
              .name = "Chk_CurrentSession",
              .column = "CurrentSession",
              .caption = "Current",
              .role = frame::Role::ShowOnly}});
    // A confirmed Cancel leaves the user ready for the next session start.
    describe(
        {.heading = QStringLiteral("Sessions Information"), .focus = {.afterCancel = cmd_New}});

    frame::setDesktopBackground(entryArea(), QStringLiteral("formGraphicsLarge"));

    // Deleting a session is not offered: its vouchers, balances and documents would lose their
    // session.
    disconnect(cmd_Delete, &QPushButton::clicked, this, nullptr);
    resize(520, 460);
}

void frm_SessionClosing::showEvent(QShowEvent* event) {
    MasterDataForm::showEvent(event);
    // The two dates keep their width; the title takes what the window has over.
    QHeaderView* header = Grid->horizontalHeader();
    if (header->count() > 1 && header->sectionResizeMode(1) != QHeaderView::Stretch) {
        header->setStretchLastSection(false);
        header->setSectionResizeMode(1, QHeaderView::Stretch);
    }
}

// The new-session defaults: the day after the working date for a year.
void frm_SessionClosing::clearRecord() {
    dtp_DateFrom->setDate(gDailyDate.addDays(1));
    dtp_DateTo->setDate(gDailyDate.addDays(365));
}

QList<frame::Check> frm_SessionClosing::saveChecks() {
    return {frame::Check::RequiredFields, frame::Check::step([this] {
                return ledger::CheckSessionDates(dtp_DateFrom->date(), dtp_DateTo->date(),
                                                 dtp_DateFrom);
            })};
}

void frm_SessionClosing::save() {
    if (FormMode() != ModeNew) {
        MasterDataForm::save();
        return;
    }
    // Saving a new session starts it, in a transaction of its own.
    bool checked = false;
    guarded(QStringLiteral("checking the session"),
            [&] { checked = passChecks(saveChecks() << frame::Check::UniqueValues); });
    // A failed start has shown its reason and left the window in its new-session mode.
    if (!checked || !ledger::StartNewSession(frame::cleanText(txt_SessionTitle->text()),
                                             dtp_DateFrom->date(), dtp_DateTo->date()))
        return;
    guarded(QStringLiteral("reading the sessions"), [this] { browseNewest(); });
    ui::msgInformation(QStringLiteral(
        "Congratulations..., New Accounting Session Has Been Successfully Started..."));
    ui::closeChildWindow(this);
}
