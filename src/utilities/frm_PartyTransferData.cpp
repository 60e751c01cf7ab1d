/*
 * Gives one invoice to another party and has its vouchers rebuilt to match. The party can be
 * entered as a code or picked by title, and the two controls are paired so that each follows the
 * other. Once the checks pass, apply() looks up the document by number, session and type, writes
 * the new party, and only then calls the posting class for that type. A missing document or a
 * refused posting is thrown as an exception, so the change of party does not stand alone.
 */
#include "utilities/frm_PartyTransferData.h"

#include "frame/DocumentPosting.h"
#include "frame/FormCycle.h"
#include "frame/LookupCatalogue.h"
#include "frame/SharedLookups.h"
#include "inventory_master/mod_Inv.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"
#include "platform/ui/CodeComboPair.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/Make.h"
#include "search/mod_Search.h"
#include "utilities/TransferDialog.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

namespace {

UtilityDialog::Design partyTransferDesign() {
    UtilityDialog::Design d;
    d.windowName = "frm_PartyTransferData";
    d.caption = QStringLiteral(" Transfer Party Invoices");
    d.heading = QStringLiteral("Transfer Party Invoices");
    d.background = QStringLiteral("formGraphicsMedium");
    d.menuKey = QStringLiteral("mnuTransferPartyInvoices");
    d.status = QStringLiteral("Parties Data Shift...");
    // Alt+T is the menu bar's.
    d.runCaption = QStringLiteral("T&ransfer Data");
    d.prerequisites = {
        "SessionInfo",
        "DailyBalances",
        {QStringLiteral("Accounts"),
         QStringLiteral("No Account No is  Defined. Please First Make At least One Party.")}};
    d.action = QStringLiteral("transferring the party invoice");
    d.size = {520, 280};
    return d;
}

const QString kPartyBreak = QStringLiteral("\r\n");

// The posting of each type offered, and what the window says when it refuses.
struct Reposting {
    // Used three ways: as the text offered in Cbo_Type, as the type in the document lookup, and as
    // the key that selects the posting. A changed spelling therefore changes which documents are
    // found.
    const char* type;
    // Joined by PostingRefusalText with what the posting class itself reports.
    const char* refusal;
};
// The order is tied to the postings array in apply(), which is read with the same index. A row
// added, removed or moved here needs the same change there, or a document is posted by the wrong
// class.
constexpr Reposting kRepostings[] = {
    {"PURCHASE", "Error Found Updating Purchase Account Voucher Transaction...."},
    {"PRETURN", "Error Found Updating P.Return Account Voucher Transaction...."},
    {"SALES", "Error Found Updating Sales Account Voucher Transaction...."},
    {"SRETURN", "Error Found Updating S.Return Account Voucher Transaction...."},
};

} // namespace

frm_PartyTransferData::frm_PartyTransferData(QWidget* parent)
    : UtilityDialog(partyTransferDesign(), parent) {
    dbc_Session = addSessionRow(frame::Lookup::CurrentSessions);
    txt_PartyIDTo = ui::makeLine(this, "txt_PartyIDTo", 12);
    txt_PartyIDTo->setMaximumWidth(100);
    ui::NumericKeyFilter(txt_PartyIDTo);
    dbc_PartyTitleTo = ui::make<ui::DataCombo>(this, "dbc_PartyTitleTo");
    frame::LookupField::bind(dbc_PartyTitleTo, {.entry = frame::Lookup::Parties});
    auto* partyRow = new QHBoxLayout();
    partyRow->addWidget(txt_PartyIDTo);
    partyRow->addWidget(dbc_PartyTitleTo, 1);
    addRow(QStringLiteral("Party To :"), partyRow, "lbl_PartyTo");
    Cbo_Type = ui::make<QComboBox>(this, "Cbo_Type");
    // Filling the list from the table keeps the choice to types that have a posting.
    for (const Reposting& r : kRepostings)
        Cbo_Type->addItem(QLatin1String(r.type));
    addRow(QStringLiteral("Invoice Type :"), Cbo_Type, "lbl_Type");
    txt_VNo = ui::makeLine(this, "txt_VNo", 12);
    txt_VNo->setMaximumWidth(120);
    addRow(QStringLiteral("Invoice No :"), txt_VNo, "lbl_VNo");
    setInputOrder({dbc_Session, txt_PartyIDTo, dbc_PartyTitleTo, Cbo_Type, txt_VNo});

    // These rules translate both ways between the typed code and the combo's key, which is the
    // party's id and not its code.
    ui::CodePairRules rules;
    rules.codeOfChoice = [](const ui::DataCombo* combo) {
        return GetPartyCodeByID(combo->boundId());
    };
    // An unknown code gives an empty string and not "0", so it cannot be taken for a party's key:
    // id 12 gives "12", id 0 gives nothing.
    rules.keyOfCode = [](const QString& code) {
        const qint64 id = GetPartyIDByCode(code);
        return id > 0 ? QString::number(id) : QString();
    };
    rules.enterTarget = txt_VNo;
    // The lookups run from keyboard and selection events, and Qt does not support exceptions
    // passing through its event handling, so a database error is reported here and goes no
    // further.
    rules.guard = [](const std::function<void()>& work) {
        try {
            work();
        } catch (const std::exception& e) {
            formcycle::reportError(QStringLiteral("reading the party"), e);
        }
    };
    ui::CodeComboPair::pair(txt_PartyIDTo, dbc_PartyTitleTo, rules);
    search::ConnectSearchList(
        dbc_PartyTitleTo,
        {.entry = frame::Lookup::Parties, .listWhere = {frame::partiesOfEverySide()}},
        [this] { txt_VNo->setFocus(); });
    // Enter goes on to the next control, as in the data windows.
    ui::KeyboardRules::install(this);
    utilities::EnterGoesTo(txt_VNo, cmd_Transfer);
    // Input order begins at the session, but defaults() has already set that, so the focus starts
    // at the party.
    setActivationFocus(dbc_PartyTitleTo);
}

void frm_PartyTransferData::defaults() {
    // The lists are read again, the party chosen kept while listed; the session and the type go
    // back to their defaults.
    frame::LookupField::refillAll(this);
    // Runs after refillAll(), which keeps choices; this second fill is what puts the session back
    // to its default.
    frame::LookupField::of(dbc_Session)->fill();
    // If the kept party is no longer listed, its code must go too, or the box would show a code
    // with no party chosen beside it.
    if (!dbc_PartyTitleTo->hasChoice())
        txt_PartyIDTo->clear();
    // SALES is the third row of kRepostings, so the index is 2. If the text were missing there,
    // findText() would give -1 and leave the type blank, which checks() refuses.
    Cbo_Type->setCurrentIndex(Cbo_Type->findText(QStringLiteral("SALES")));
}

QList<UtilityDialog::Check> frm_PartyTransferData::checks() {
    using ui::MessageIcon;
    // Each condition is true when the input is wrong, and it is paired with the message to show
    // and the control concerned.
    return {{[this] { return !dbc_PartyTitleTo->hasChoice(); },
             QStringLiteral("Pleases Select A Valid Party Title To Transfer Transactions."),
             MessageIcon::Critical, dbc_PartyTitleTo},
            {[this] { return Cbo_Type->currentText().trimmed().isEmpty(); },
             QStringLiteral("Pleases Select A Valid Invoice Type To Transfer Its Transactions."),
             MessageIcon::Critical, Cbo_Type},
            // A number with a fraction names no invoice: "1.5" must never move invoice 1.
            {[this] {
                 // Written as "not greater than zero", so a value that compares false with
                 // everything, such as NaN, is refused along with 0 and negative numbers; "<= 0"
                 // would let it through.
                 const QString number = txt_VNo->text();
                 return !(ui::leadingNumber(number) > 0) || ui::leadingNumberHasFraction(number);
             },
             QStringLiteral("Pleases Select A Valid Invoice No To Transfer Its Transactions."),
             MessageIcon::Critical, txt_VNo},
            // A number is one document only within its session.
            {[this] { return !dbc_Session->hasChoice(); },
             QStringLiteral("Pleases Select A Valid Session To Transfer Its Transactions."),
             MessageIcon::Critical, dbc_Session}};
}

// Code 12 with the title Party A gives " [ 12  -  Party A ] ". Both the question and the result
// use it, and it reads the controls each time, so they must still hold the chosen party after the
// run.
QString frm_PartyTransferData::party() const {
    return QStringLiteral(" [ ") + ui::plainNumber(ui::leadingNumber(txt_PartyIDTo->text())) +
           QStringLiteral("  -  ") + dbc_PartyTitleTo->currentText().trimmed() +
           QStringLiteral(" ] ");
}

QString frm_PartyTransferData::question() const {
    return QStringLiteral(
               "Are You Sure..... You Want to Transfer All Transaction In Given Criteria ") +
           kPartyBreak + QStringLiteral(" ") + kPartyBreak + QStringLiteral(" To Party  ") +
           party() + QStringLiteral(" ");
}

// Relies on checks() having passed: a party, a type, a whole invoice number and a session are
// taken as present. The order is find, change the party, re-post.
qint64 frm_PartyTransferData::apply(db::Connection& c) {
    const QString type = Cbo_Type->currentText().trimmed();
    const int sessionId = int(dbc_Session->boundId());
    // Found first, so no other document is moved and none is moved without its re-posting.
    const qint64 salesId = inventory_master::GetSalesIDByVoucherNo(
        c, ui::leadingWhole(txt_VNo->text()), sessionId, type);
    // An id of 0 means that no document was found. Nothing has been written yet at this point.
    if (salesId == 0)
        throw db::SaveRefused(
            QStringLiteral("No invoice of that type and number exists in the chosen session."));
    // Has to come before the posting, which reads the document again. Both use the same
    // connection, so the posting sees the new party although the transaction is not yet committed.
    c.execute(QStringLiteral("UPDATE data_SalesInfo SET PartyID = ? WHERE SalesID = ?"),
              {dbc_PartyTitleTo->boundId(), salesId});
    // In the order of the types offered.
    DocumentPosting* const postings[] = {&purchasePosting_, &purchaseReturnPosting_, &salesPosting_,
                                         &salesReturnPosting_};
    // The types in the table are distinct, so one posting at most runs: SRETURN fails the
    // comparison at 0, 1 and 2 and calls salesReturnPosting_ at 3. The comparison stands left of
    // the "&&", so the other classes are not called.
    for (size_t i = 0; i < std::size(kRepostings); ++i) {
        // The class reads the document again, with its new party's account, and says what is
        // missing when it refuses.
        if (type == QLatin1String(kRepostings[i].type) && !postings[i]->UpdateVoucher(c, salesId))
            throw db::SaveRefused(
                PostingRefusalText(QLatin1String(kRepostings[i].refusal), *postings[i]));
    }
    // One document was moved, however many vouchers its posting wrote.
    return 1;
}

QString frm_PartyTransferData::result() const {
    return QStringLiteral(" All The Invoice Transactions In Given Criteria.....") + kPartyBreak +
           QStringLiteral(" ") + kPartyBreak +
           QStringLiteral(" Have Been Successfully Transfered........  ") + kPartyBreak +
           QStringLiteral(" ") + kPartyBreak + QStringLiteral(" To Party ") + party() +
           QStringLiteral("   ");
}
