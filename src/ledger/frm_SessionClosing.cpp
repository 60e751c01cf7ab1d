#include "ledger/frm_SessionClosing.h"

#include "frame/Settings.h"
#include "frame/WindowDress.h"
#include "ledger/Sessions.h"
#include "platform/db/Connection.h"
#include "platform/ui/ChildWindows.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/Make.h"
#include "platform/ui/MessageBox.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>

namespace {

MasterDataForm::Options sessionOptions() {
    MasterDataForm::Options o;
    o.tableName = QStringLiteral("SessionInfo");
    o.keyColumn = QStringLiteral("SessionID");
    o.gridName = QStringLiteral("Grid");
    o.list = {{QStringLiteral("SessionID"), QStringLiteral("id")},
              {QStringLiteral("SessionTitle"), QStringLiteral("Session Title"), 2200},
              {QStringLiteral("SessionFrom"), QStringLiteral("Date From"), 1200, 4, frame::FieldKind::Date},
              {QStringLiteral("SessionTo"), QStringLiteral("Date To"), 1200, 4, frame::FieldKind::Date}};
    return o;
}

} // namespace

frm_SessionClosing::frm_SessionClosing(QWidget* parent) : MasterDataForm(sessionOptions(), parent) {
    setObjectName(QStringLiteral("frm_SessionClosing"));
    setWindowTitle(QStringLiteral(" Sessions Information"));
    setCaption(QStringLiteral("Sessions Information"));

    QWidget* area = fieldsFrame();
    auto* form = new QFormLayout(area);
    txt_SessionTitle = ui::make<QLineEdit>(area, "txt_SessionTitle");
    dtp_DateFrom = ui::make<ui::DateBox>(area, "dtp_DateFrom");
    dtp_DateTo = ui::make<ui::DateBox>(area, "dtp_DateTo");
    Chk_CurrentSession = ui::make<QCheckBox>(area, "Chk_CurrentSession", QStringLiteral("Current"));
    Chk_CurrentSession->setEnabled(false);
    form->addRow(QStringLiteral("Session Title :"), txt_SessionTitle);
    form->addRow(QStringLiteral("Starting Date :"), dtp_DateFrom);
    form->addRow(QStringLiteral("Ending Date :"), dtp_DateTo);
    form->addRow(QString(), Chk_CurrentSession);
    using frame::FieldKind;
    setFields({{QStringLiteral("SessionTitle"), txt_SessionTitle, FieldKind::CleanText,
                QStringLiteral(" Please Enter The Session Title "), QStringLiteral("This Session Title Already Exists"),
                QString()},
               {QStringLiteral("SessionFrom"), dtp_DateFrom, FieldKind::Date},
               {QStringLiteral("SessionTo"), dtp_DateTo, FieldKind::Date},
               {QStringLiteral("CurrentSession"), Chk_CurrentSession, FieldKind::Flag, {}, {}, {}, true}});
    setEnterTarget(dtp_DateFrom, dtp_DateTo);
    setEnterTarget(dtp_DateTo, cmd_New);

    frame::setDesktopBackground(fieldsFrame(), QStringLiteral("formGraphicsLarge"));
    Grid = grd_List; // the pattern's list grid, named Grid

    // Deleting a session is not offered: its vouchers, balances and documents would lose their
    // session.
    disconnect(cmd_Delete, &QPushButton::clicked, this, nullptr);
    // A confirmed Cancel leaves the user ready for the next session start.
    connect(cmd_Close, &QPushButton::clicked, this, [this] {
        if (FormMode() == ModeBrowse && cmd_New->isEnabled())
            cmd_New->setFocus();
    });
    resize(520, 460);
}

// The new-session defaults: the day after the working date for a year.
void frm_SessionClosing::clearRecord() {
    dtp_DateFrom->setDate(gDailyDate.addDays(1));
    dtp_DateTo->setDate(gDailyDate.addDays(365));
}

bool frm_SessionClosing::validate() {
    return ledger::CheckSessionDates(dtp_DateFrom->date(), dtp_DateTo->date(), dtp_DateFrom);
}

void frm_SessionClosing::save() {
    if (FormMode() != ModeNew) {
        MasterDataForm::save();
        return;
    }
    // Saving a new session starts it, in a transaction of its own.
    bool checked = false;
    guarded(QStringLiteral("checking the session"), [&] {
        checked = fieldTable().checkRequired() && validate() &&
                  fieldTable().checkUnique(db::current(), QStringLiteral("SessionInfo"), QStringLiteral("SessionID"),
                                           0, QStringLiteral("Repetation Discouraged"));
    });
    // A failed start has shown its reason and left the window in its new-session mode.
    if (!checked || !ledger::StartNewSession(frame::cleanText(txt_SessionTitle->text()), dtp_DateFrom->date(), dtp_DateTo->date()))
        return;
    guarded(QStringLiteral("reading the sessions"), [this] { browseNewest(); });
    ui::msgInformation(QStringLiteral("Congratulations..., New Accounting Session Has Been Successfully Started..."));
    ui::closeChildWindow(this);
}
