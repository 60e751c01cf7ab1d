/*
 * Builds the form for moving one record's transactions to another and turns the user's input into
 * SQL conditions and message texts. The constructor links the controls: number box and title combo
 * fill each other, and a change of From sets To. defaults() puts the form back at activation,
 * checks() tests the two records, and a derived dialog then takes fromKey(), toKey() and
 * criteria() for its statements. What differs between kinds of record comes from record_, which
 * the callbacks keep using as long as the dialog lives.
 */
#include "utilities/TransferDialog.h"

#include "frame/FormCycle.h"
#include "frame/Settings.h"
#include "frame/WindowKeys.h"
#include "platform/ui/CodeComboPair.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/Make.h"
#include "search/mod_Search.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

namespace utilities {

namespace {

const QString kTransferBreak = QStringLiteral("\r\n");

} // namespace

// The test runs at the key press through the captured pointer, so `to` must live as long as the
// key rule on `from`.
void EnterGoesTo(QWidget* from, QWidget* to) {
    // A disabled run button leaves Enter to the dialog's keys.
    frame::applyKeys(
        from,
        {.enter = {{.field = from, .to = to, .passesWhen = [to] { return !to->isEnabled(); }}}});
}

TransferDialog::TransferDialog(Design design, Record record, QWidget* parent)
    : UtilityDialog(std::move(design), parent), record_(std::move(record)) {
    // The parameter has been moved from by now, so everything from here on must read the member.
    const Record& r = record_;
    dbc_Session = addSessionRow(frame::Lookup::CurrentSessions);

    // The box and combo parameters are references to the member pointers, so one lambda builds
    // both rows and fills the right members.
    const auto recordRow = [this](const QString& caption, const char* boxName,
                                  const char* comboName, const char* labelName, QLineEdit*& box,
                                  ui::DataCombo*& combo) {
        box = ui::makeLine(this, boxName, 12);
        box->setMaximumWidth(100);
        combo = ui::make<ui::DataCombo>(this, comboName);
        frame::LookupField::bind(combo, record_.rows);
        auto* row = new QHBoxLayout();
        row->addWidget(box);
        row->addWidget(combo, 1);
        addRow(caption, row, labelName);
        search::ConnectSearchList(combo, record_.rows);
    };
    recordRow(r.fromCaption, "txt_AccountNo", "dbc_AccountTitle", "lbl_AccountFrom", txt_AccountNo,
              dbc_AccountTitle);
    recordRow(r.toCaption, "txt_AccountNoTo", "dbc_AccountTitleTo", "lbl_AccountTo",
              txt_AccountNoTo, dbc_AccountTitleTo);

    dtp_From = ui::make<ui::NullableDateBox>(this, "dtp_From");
    dtp_To = ui::make<ui::NullableDateBox>(this, "dtp_To");
    addRow(QStringLiteral("Date From :"), dtp_From, "lbl_DateFrom");
    addRow(QStringLiteral("To :"), dtp_To, "lbl_DateTo");
    // This list is both the tab order and the source of the last input, which gets its Enter rule
    // further down. A new input has to be added before setInputOrder() is called.
    QList<QWidget*> inputs{dbc_Session,     txt_AccountNo,      dbc_AccountTitle,
                           txt_AccountNoTo, dbc_AccountTitleTo, dtp_From,
                           dtp_To};
    // Without entry types Cbo_DrOrCr stays null, so code that touches it must test it first, as
    // defaults() does.
    if (r.entryTypes) {
        Cbo_DrOrCr = ui::make<QComboBox>(this, "Cbo_DrOrCr");
        Cbo_DrOrCr->addItems(
            {QStringLiteral("ALL"), QStringLiteral("Debit"), QStringLiteral("Credit")});
        addRow(QStringLiteral("Entry Type (Debit or Credit) :"), Cbo_DrOrCr, "lbl_EntryType");
        inputs << Cbo_DrOrCr;
    }
    setInputOrder(inputs);

    // Each number box and the title combo of its row feed each other; only a listed record is
    // chosen by its number.
    const auto pair = [this](QLineEdit* box, ui::DataCombo* combo, QWidget* enterTarget) {
        // The rules hold callbacks that run long after the constructor has ended, so they capture
        // the dialog and none of the constructor's locals.
        ui::CodePairRules rules;
        rules.codeOfChoice = [this](const ui::DataCombo* c) {
            return record_.codeOfKey(c->boundId());
        };
        rules.keyOfCode = [this](const QString& code) {
            // A number with a fraction ("120101.5") names no record.
            if (ui::leadingNumberHasFraction(code))
                return QString();
            // The pair works with keys as text: key 57 becomes "57", while 0 or less becomes an
            // empty string, meaning that no record is chosen.
            const qint64 key = record_.keyOfCode(code);
            return key > 0 ? QString::number(key) : QString();
        };
        rules.enterTarget = enterTarget;
        // Looking up a number or code can throw. The error is reported here because an exception
        // must not travel out through Qt's event handling.
        rules.guard = [](const std::function<void()>& work) {
            try {
                work();
            } catch (const std::exception& e) {
                formcycle::reportError(QStringLiteral("reading the record"), e);
            }
        };
        ui::CodeComboPair::pair(box, combo, rules);
    };
    pair(txt_AccountNo, dbc_AccountTitle, cmd_Transfer);
    pair(txt_AccountNoTo, dbc_AccountTitleTo, dtp_From);

    // From sets To: cleared with it, pulled up to a later From, else the working date.
    connect(dtp_From, &ui::NullableDateBox::valueChanged, this, [this] {
        // With a working date of 31 March and From set to 5 March, a To of 1 March becomes 5
        // March, but a To of 20 March becomes 31 March rather than staying. A To picked before
        // From is therefore lost. Only From's signal is connected here, so setting To does not
        // start this handler again.
        const QDate from = dtp_From->value();
        const QDate to = dtp_To->value();
        if (!from.isValid())
            dtp_To->setEmpty();
        else if (to.isValid() && from > to)
            dtp_To->setValue(from);
        else
            dtp_To->setValue(gDailyDate);
    });
    // Enter goes on to the next control, as in the data windows.
    ui::KeyboardRules::install(this);
    // The last input is Cbo_DrOrCr with entry types and dtp_To without them.
    EnterGoesTo(inputs.last(), cmd_Transfer);
    setActivationFocus(dbc_AccountTitle);
}

void TransferDialog::defaults() {
    // The lists are read again, the records chosen kept while listed; the session and the dates
    // go back to their defaults.
    frame::LookupField::refillAll(this);
    // The refill above keeps choices, so the session list needs a fill of its own to return to its
    // default.
    frame::LookupField::of(dbc_Session)->fill();
    // A record that has left the list takes its number with it; otherwise the box would show a
    // number with no record chosen beside it.
    for (auto [box, combo] : {std::pair{txt_AccountNo, dbc_AccountTitle},
                              std::pair{txt_AccountNoTo, dbc_AccountTitleTo}})
        if (!combo->hasChoice())
            box->clear();
    // From goes first because its change handler may write To; setting To afterwards makes sure it
    // ends at the working date.
    dtp_From->setValue(gSessionFrom);
    dtp_To->setValue(gDailyDate);
    if (Cbo_DrOrCr)
        Cbo_DrOrCr->setCurrentIndex(0);
}

qint64 TransferDialog::fromKey() const {
    return dbc_AccountTitle->boundId();
}
qint64 TransferDialog::toKey() const {
    return dbc_AccountTitleTo->boundId();
}

// The comparison of the keys stands after the two choice tests, so that two empty combos are
// reported as a missing record and not as the same record twice.
QList<UtilityDialog::Check> TransferDialog::checks() {
    return {{[this] { return !dbc_AccountTitle->hasChoice(); }, record_.fromRefusal,
             ui::MessageIcon::Critical, dbc_AccountTitle},
            {[this] { return !dbc_AccountTitleTo->hasChoice(); }, record_.toRefusal,
             ui::MessageIcon::Critical, dbc_AccountTitleTo},
            {[this] { return fromKey() == toKey(); }, record_.sameRefusal,
             ui::MessageIcon::Critical, dbc_AccountTitleTo}};
}

// The column names are placed into the text as they are, so they must come from code and never
// from input; the days and the session are bound. Values are appended in the order of their
// question marks, so the caller must add the values of any earlier placeholders first and put this
// text after them.
QString TransferDialog::criteria(const QString& sessionColumn, const QString& dateColumn,
                                 QVariantList& values) const {
    QString sql;
    if (dbc_Session->hasChoice()) {
        sql += QStringLiteral(" AND %1 = ?").arg(sessionColumn);
        values << dbc_Session->boundId();
    }
    const QDate from = dtp_From->value();
    if (from.isValid()) {
        // From 1 March to 31 March becomes >= 1 March and < 1 April. With To empty, From 1 March
        // alone becomes >= 1 March and < 2 March. A To before From matches no row.
        const QDate to = dtp_To->value().isValid() ? dtp_To->value() : from;
        // Whole days: a stored time never drops a row of the last day.
        sql += QStringLiteral(" AND %1 >= ? AND %1 < ?").arg(dateColumn);
        values << from << to.addDays(1);
    }
    return sql;
}

// The number is taken from the box and the title from the combo, so the text is right only while
// the two belong to the same record.
QString TransferDialog::named(const QLineEdit* box, const ui::DataCombo* combo) const {
    return QStringLiteral(" [ ") + ui::plainNumber(ui::leadingNumber(box->text())) +
           QStringLiteral("  -  ") + combo->currentText().trimmed() + QStringLiteral(" ] ");
}

QString TransferDialog::question() const {
    return QStringLiteral(
               "Are You Sure..... You Want to Transfer All Transaction In Given Criteria ") +
           kTransferBreak + QStringLiteral(" ") + kTransferBreak + record_.questionOf +
           named(txt_AccountNo, dbc_AccountTitle) + QStringLiteral(" ") + kTransferBreak +
           QStringLiteral(" ") + kTransferBreak + record_.questionTo +
           named(txt_AccountNoTo, dbc_AccountTitleTo) + QStringLiteral(" ");
}

// Reads the boxes at the moment of the call, like question(). It has to be called before the
// dialog is reset or its records are changed, or it would name others than those moved.
QString TransferDialog::result() const {
    return record_.resultOpening + kTransferBreak + QStringLiteral(" ") + kTransferBreak +
           record_.resultOf + named(txt_AccountNo, dbc_AccountTitle) + QStringLiteral("  ") +
           kTransferBreak + QStringLiteral("  ") + kTransferBreak +
           QStringLiteral(" Have Been Successfully Transfered........  ") + kTransferBreak +
           QStringLiteral(" ") + kTransferBreak + record_.questionTo +
           named(txt_AccountNoTo, dbc_AccountTitleTo) + QStringLiteral("   ");
}

} // namespace utilities
