#include "inventory_posting/InventoryHeader.h"

#include "blocks/CodeBlock.h"
#include "frame/Settings.h"
#include "inventory_posting/InventoryDocumentForm.h"

#include <QLabel>
#include <QLineEdit>

namespace inventory_posting {

namespace {

// The document's own parties: never the workstation's cash party, or for a counter kind only it.
QList<frame::LookupNarrowing> partyNarrowing(const InventoryKind& kind) {
    if (kind.cashPartyOnly)
        return {{QStringLiteral("PartyID"), kind.cashPartyId()}};
    if (!kind.cashPartyLeftOut)
        return {{QStringLiteral("ShowIn"), kind.partyShowInLeftOut, true}};
    return {{QStringLiteral("ShowIn"), kind.partyShowInLeftOut, true}, {QStringLiteral("PartyID"), kind.cashPartyId(), true}};
}

// The search lists' narrowing to the parties of these sides (ShowIn); none: every party.
QList<frame::LookupNarrowing> partySides(const QList<int>& sides) {
    QVariantList values;
    for (int side : sides)
        values << side;
    if (values.isEmpty())
        return {};
    return {{.column = QStringLiteral("ShowIn"), .anyOf = values}};
}

// Whether the customer's name follows the party in the header's order: in every header but the
// plain invoice's, whose name stands on the first row, unless the kind moves it after the party.
bool customerAfterParty(const InventoryKind& kind) {
    return kind.customerAfterParty || kind.counter.patientBox || kind.counter.packages || !kind.fillsFrom.isEmpty();
}

} // namespace

// The party condition of the kind's documents, its value bound.
void addPartyCondition(db::Statement& s, const InventoryKind& kind) {
    if (!kind.cashPartyOnly && !kind.cashPartyLeftOut)
        return;
    s.add(kind.cashPartyOnly ? QStringLiteral(" AND PartyID = ?") : QStringLiteral(" AND PartyID <> ?"),
          {kind.cashPartyId()});
}

InventoryHeader::InventoryHeader(InventoryDocumentForm& window) : w_(window), kind_(window.kind()) {}

void InventoryHeader::declare() {
    using frame::FieldKind;
    using frame::Input;
    const frame::Place elsewhere{.elsewhere = true};
    if (!kind_.storeDocument)
        declareParty();
    w_.declare({{.name = "txt_Remarks", .into = &w_.txt_Remarks, .length = 100, .column = "Remarks", .caption = "Remarks",
                 .cell = elsewhere, .save = FieldKind::Text}});
    w_.proposeRemarksIn(w_.txt_Remarks);
    // The number to fill from stays through a clear unless the kind empties it (clearRecord);
    // New empties it.
    if (!kind_.fillsFrom.isEmpty())
        w_.declare({{.input = kind_.fillNumberFiltered ? Input::Number : Input::Line, .name = "txt_SVNo",
                     .into = &w_.txt_SVNo, .length = 10, .cell = elsewhere, .kept = true}});
}

void InventoryHeader::declareParty() {
    using frame::FieldKind;
    const frame::Place elsewhere{.elsewhere = true};
    // With the patient's id box the name is his, looked up, and the id is what is stored.
    if (kind_.counter.patientBox)
        w_.declare({{.name = "txt_CustomerName", .into = &w_.txt_CustomerName, .length = 100,
                     .caption = kind_.customerCaption, .cell = elsewhere,
                     .role = kind_.counter.nameTyped ? frame::Role::Entered : frame::Role::Computed}});
    else
        w_.declare({{.name = "txt_CustomerName", .into = &w_.txt_CustomerName, .length = 100, .column = "CustomerName",
                     .caption = kind_.customerCaption, .cell = elsewhere, .save = FieldKind::Text}});
    // The customer by code, list or F1; the balance of a party picked in the combo.
    party_ = new blocks::CodeBlock(
        &w_, blocks::Parties({.box = "txt_PartyCode",
                               .combo = "dbc_Party",
                               // The counter's lbl_Balance is the change due, not the party's balance.
                               .caption = kind_.counter.changeDue ? nullptr : "lbl_Balance",
                               .captionText = QStringLiteral("Balance"),
                               .codeLength = 6,
                               .rows = {.entry = frame::Lookup::Parties,
                                        .where = partyNarrowing(kind_),
                                        .listWhere = partySides(kind_.partySearchKinds)},
                               .start = frame::LookupField::Start::FirstRow,
                               // No balance: a figure of nothing.
                               .figure = kind_.partyBalanceShown
                                             ? std::function<QString(db::Connection&, qint64)>()
                                             : [](db::Connection&, qint64) { return QString(); },
                               .figureWhenPicked = true,
                               // On to the field after the party: the customer's name where
                               // it follows, else the remarks.
                               .next = [w = &w_, toName = customerAfterParty(kind_)]() -> QWidget* {
                                   return toName ? static_cast<QWidget*>(w->txt_CustomerName) : w->txt_Remarks;
                               },
                               .column = QStringLiteral("PartyID"),
                               .pick = kind_.counter.fixedParty ? blocks::CodeBlock::Pick::Never
                                                                : blocks::CodeBlock::Pick::Entering,
                               .missing = kind_.messages.partyMissing,
                               .title = kind_.messages.savingTitle}));
    w_.txt_PartyCode = party_->box();
    w_.dbc_Party = party_->combo();
    w_.lbl_Balance = party_->caption();
}

frame::Cell InventoryHeader::cell() {
    using frame::Cell;
    using frame::Slot;
    if (w_.txt_PID && w_.txt_SVNo) {
        // A return filled from an invoice: the remarks after the business unit, the invoice's
        // number before the document's own; then the party with its balance and the patient.
        frame::Row second{party_->codeCell(QStringLiteral("Code")).above(),
                          party_->comboCell(QStringLiteral("Party Name")).above().span(2), party_->captionCell(),
                          w_.cell("txt_PID").above()};
        if (w_.lbl_PtBalance)
            second << Cell::label(w_.lbl_PtBalance);
        second << w_.cell("txt_CustomerName").above().span(2);
        return Cell::group({{Cell("Session", Slot::Session).above(), Cell("Business Unit", Slot::BusinessUnit).above(),
                             w_.cell("txt_Remarks").above().span(2), Cell("Date :", Slot::Date).above(),
                             Cell(kind_.fillNumberCaption, w_.txt_SVNo).above(), Cell("V.N&o :", Slot::Number).above()},
                            second})
            .named("Frame2");
    }
    if (kind_.counter.patientBox || kind_.counter.packages) {
        // The document's place and number with the package, then the party, the remarks and
        // the patient.
        frame::Row first{Cell("Session", Slot::Session).above(), Cell("Business Unit", Slot::BusinessUnit).above(),
                         Cell("Date :", Slot::Date).above(), Cell("V.N&o :", Slot::Number).above()};
        if (w_.dbc_Package)
            first << w_.cell("dbc_Package").above().span(2) << Cell(w_.cmd_Package);
        if (w_.txt_PVNo)
            first << Cell("Pending #", w_.txt_PVNo).above() << Cell(w_.Cmd_Pending);
        frame::Row second{party_->codeCell(QStringLiteral("Code")).above(),
                          party_->comboCell(QStringLiteral("Party Name")).above(), w_.cell("txt_Remarks").above()};
        if (w_.txt_PID)
            second << w_.cell("txt_PID").above();
        if (w_.lbl_PtBalance)
            second << Cell::label(w_.lbl_PtBalance);
        second << w_.cell("txt_CustomerName").above().span(2);
        return Cell::group({first, second}).named("Frame2");
    }
    if (w_.txt_SVNo) {
        // A return filled from an invoice: the party after the date, then the invoice's number
        // before the return's own, the customer's name and the remarks.
        return Cell::group({{Cell("Session", Slot::Session).above(), Cell("Business Unit", Slot::BusinessUnit).above(),
                             Cell("Date :", Slot::Date).above(), party_->codeCell(QStringLiteral("Code")).above(),
                             party_->comboCell(QStringLiteral("Party Name")).above().span(2), party_->captionCell()},
                            {Cell(kind_.fillNumberCaption, w_.txt_SVNo).above(), Cell("V.N&o :", Slot::Number).above(),
                             w_.cell("txt_CustomerName").above().span(2), w_.cell("txt_Remarks").above().span(3)}})
            .named("Frame2");
    }
    if (kind_.storeDocument)
        return Cell::group({{Cell("Session :", Slot::Session).above(), Cell("Business Unit :", Slot::BusinessUnit).above(),
                             Cell("Date :", Slot::Date).above(), Cell("V.N&o :", Slot::Number).above(),
                             Cell("Description :", w_.field("txt_Remarks")).above().span(2)}})
            .named("Frame2");
    // The document's place and number, then the party with its balance and the remarks; the
    // customer's name on the first row, or after the party where Enter takes it there.
    frame::Row place{Cell("Session", Slot::Session).above(), Cell("Business Unit", Slot::BusinessUnit).above(),
                     Cell("Date :", Slot::Date).above(), Cell("V.N&o :", Slot::Number).above()};
    frame::Row partyRow{party_->codeCell(QStringLiteral("Code")).above(),
                        party_->comboCell(QStringLiteral("Party Name")).above().span(2), party_->captionCell()};
    (kind_.customerAfterParty ? partyRow : place) << w_.cell("txt_CustomerName").above().span(2);
    if (kind_.customerAfterParty)
        place << Cell::space(); // the number keeps its width
    partyRow << w_.cell("txt_Remarks").above().span(2);
    return Cell::group({place, partyRow}).named("Frame2");
}

} // namespace inventory_posting
