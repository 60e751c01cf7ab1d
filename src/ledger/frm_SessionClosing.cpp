#include "ledger/frm_SessionClosing.h"

#include "frame/FormCycle.h"
#include "frame/Settings.h"
#include "ledger/Sessions.h"
#include "frame/WindowDress.h"
#include "platform/db/Connection.h"
#include "platform/db/RecordSet.h"
#include "platform/ui/ChildWindows.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MessageBox.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFormLayout>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

MasterDataForm::Options frm_SessionClosing::sessionOptions() {
    Options o;
    o.gridName = QStringLiteral("Grid");
    o.tableName = QStringLiteral("SessionInfo");
    o.keyColumn = QStringLiteral("SessionID");
    return o;
}

frm_SessionClosing::frm_SessionClosing(QWidget* parent) : MasterDataForm(sessionOptions(), parent) {
    setObjectName(QStringLiteral("frm_SessionClosing"));
    setWindowTitle(QStringLiteral(" Sessions Information"));

    lbl_Caption = frame::makeCaptionLabel(this, QStringLiteral("Sessions Information"));
    if (auto* v = qobject_cast<QVBoxLayout*>(layout()))
        v->insertWidget(0, lbl_Caption);

    auto* form = new QFormLayout(fieldsFrame());
    txt_SessionTitle = new QLineEdit(fieldsFrame());
    txt_SessionTitle->setObjectName(QStringLiteral("txt_SessionTitle"));
    dtp_DateFrom = new ui::DateBox(fieldsFrame());
    dtp_DateFrom->setObjectName(QStringLiteral("dtp_DateFrom"));
    dtp_DateTo = new ui::DateBox(fieldsFrame());
    dtp_DateTo->setObjectName(QStringLiteral("dtp_DateTo"));
    Chk_CurrentSession = new QCheckBox(QStringLiteral("Current"), fieldsFrame());
    Chk_CurrentSession->setObjectName(QStringLiteral("Chk_CurrentSession"));
    Chk_CurrentSession->setEnabled(false);
    form->addRow(QStringLiteral("Session Title :"), txt_SessionTitle);
    form->addRow(QStringLiteral("Starting Date :"), dtp_DateFrom);
    form->addRow(QStringLiteral("Ending Date :"), dtp_DateTo);
    form->addRow(QString(), Chk_CurrentSession);

    frame::setDesktopBackground(fieldsFrame(), QStringLiteral("formGraphicsLarge"));

    Grid = grd_List; // the pattern's list grid, named Grid

    // Saving a new session starts it with its own transaction and closes the window; deleting a
    // session is not offered (its vouchers, balances and documents would lose their session).
    disconnect(cmd_New, &QPushButton::clicked, this, &MasterDataForm::New);
    connect(cmd_New, &QPushButton::clicked, this, &frm_SessionClosing::cmd_New_Click);
    disconnect(cmd_Delete, &QPushButton::clicked, this, &MasterDataForm::Delete);
    // A confirmed Cancel leaves the user ready for the next session start.
    connect(cmd_Close, &QPushButton::clicked, this, [this] {
        if (FormMode() == ModeBrowse && cmd_New->isEnabled())
            cmd_New->setFocus();
    });

    dtp_DateFrom->installEventFilter(this);
    dtp_DateTo->installEventFilter(this);
    resize(520, 460);
}

QString frm_SessionClosing::baseStatement() const {
    return QStringLiteral("SELECT     SessionID, SessionTitle,  SessionFrom, SessionTo, CurrentSession ") +
           QStringLiteral(" From SessionInfo");
}

QVariantList frm_SessionClosing::gridLayout() const {
    return {QStringLiteral("id"), 0, 1, QStringLiteral("Session Title"), 2200, 1,
            QStringLiteral("Date From"), 1500, 4, QStringLiteral("Date To"), 1500, 4};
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

void frm_SessionClosing::addListRow(const db::RecordSet& row) {
    const int r = Grid->rows();
    Grid->setRows(r + 1);
    Grid->setTextMatrix(r, 0, row.text(QStringLiteral("SessionID")));
    Grid->setTextMatrix(r, 1, row.text(QStringLiteral("SessionTitle")));
    Grid->setTextMatrix(r, 2, ui::formatDate(row.date(QStringLiteral("SessionFrom"))));
    Grid->setTextMatrix(r, 3, ui::formatDate(row.date(QStringLiteral("SessionTo"))));
}

void frm_SessionClosing::showFields(const db::RecordSet& r) {
    txt_SessionTitle->setText(r.text(QStringLiteral("SessionTitle")));
    const QDate today = QDate::currentDate();
    dtp_DateFrom->setDate(r.isNull(QStringLiteral("SessionFrom")) ? today : r.date(QStringLiteral("SessionFrom")));
    dtp_DateTo->setDate(r.isNull(QStringLiteral("SessionTo")) ? today : r.date(QStringLiteral("SessionTo")));
    Chk_CurrentSession->setChecked(r.flag(QStringLiteral("CurrentSession")));
}

// The new-session defaults: the day after the working date for a year.
void frm_SessionClosing::clearFields() {
    txt_SessionTitle->clear();
    dtp_DateFrom->setDate(gDailyDate.addDays(1));
    dtp_DateTo->setDate(gDailyDate.addDays(365));
    Chk_CurrentSession->setChecked(false);
}

void frm_SessionClosing::enableFields(bool enabled) {
    txt_SessionTitle->setEnabled(enabled);
    dtp_DateFrom->setEnabled(enabled);
    dtp_DateTo->setEnabled(enabled);
    Chk_CurrentSession->setEnabled(false);
}

QWidget* frm_SessionClosing::firstField() const { return txt_SessionTitle; }

bool frm_SessionClosing::validate() {
    if (cleanText(txt_SessionTitle->text()).isEmpty()) {
        ui::msgInformation(QStringLiteral(" Please Enter The Session Title "));
        if (txt_SessionTitle->isEnabled())
            txt_SessionTitle->setFocus();
        return false;
    }
    return ledger::CheckSessionDates(dtp_DateFrom->date(), dtp_DateTo->date(), dtp_DateFrom);
}

QList<MasterDataForm::UniqueField> frm_SessionClosing::uniqueFields() const {
    return {{QStringLiteral("SessionTitle"), txt_SessionTitle, QStringLiteral("This Session Title Already Exists")}};
}

qint64 frm_SessionClosing::insertRecord(db::Connection& c) {
    return ledger::InsertNewSession(c, txt_SessionTitle->text(), dtp_DateFrom->date(), dtp_DateTo->date());
}

void frm_SessionClosing::updateRecord(db::Connection& c, qint64 key) {
    c.execute(QStringLiteral("UPDATE SessionInfo SET SessionTitle = ?, SessionFrom = ?, SessionTo = ? "
                             "WHERE SessionID = ?"),
              {cleanText(txt_SessionTitle->text()), dtp_DateFrom->date(), dtp_DateTo->date(), key});
}

void frm_SessionClosing::cmd_New_Click() {
    if (FormMode() == ModeNew)
        saveNewSession();
    else
        New();
}

void frm_SessionClosing::saveNewSession() {
    const QString title = cleanText(txt_SessionTitle->text());
    try {
        if (!validate())
            return;
        const int same = formcycle::conn()
                             .scalar(QStringLiteral("SELECT COUNT(*) FROM SessionInfo WHERE SessionTitle = ?"),
                                     {title}, 0)
                             .toInt();
        if (same > 0) {
            ui::msgInformation(QStringLiteral("This Session Title Already Exists"),
                               QStringLiteral("Repetation Discouraged"));
            txt_SessionTitle->setFocus();
            return;
        }
    } catch (const std::exception& e) {
        formcycle::reportError(QStringLiteral("checking the session"), e);
        return;
    }
    // A failed start has shown its reason and left the window in its new-session mode.
    if (!ledger::StartNewSession(title, dtp_DateFrom->date(), dtp_DateTo->date()))
        return;
    started_ = true;
    ShowKey(NavNewest);
    ui::msgInformation(QStringLiteral("Congratulations..., New Accounting Session Has Been Successfully Started..."));
    ui::closeChildWindow(this);
}

bool frm_SessionClosing::eventFilter(QObject* watched, QEvent* event) {
    if ((watched == dtp_DateFrom || watched == dtp_DateTo) && event->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(event)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            QWidget* next = watched == dtp_DateFrom ? static_cast<QWidget*>(dtp_DateTo) : cmd_New;
            if (next->isEnabled())
                next->setFocus();
            return true;
        }
    }
    return MasterDataForm::eventFilter(watched, event);
}

void frm_SessionClosing::closeEvent(QCloseEvent* event) {
    // A started session ends the window's life whatever mode it was saved from.
    if (started_) {
        QWidget::closeEvent(event);
        return;
    }
    MasterDataForm::closeEvent(event);
}
