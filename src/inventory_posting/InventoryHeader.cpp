#include "inventory_posting/InventoryHeader.h"

#include "blocks/CodeBlock.h"
#include "frame/Settings.h"
#include "inventory_posting/InventoryDesign.h"
#include "inventory_posting/InventoryDocumentForm.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace inventory_posting {

namespace {

using Parties = InventoryDesign::Parties;

// The document's own parties: never the workstation's cash party, or for a counter kind only it.
QList<frame::LookupNarrowing> partyNarrowing(const InventoryDesign& design) {
    const int leftOut = design.kind().partyShowInLeftOut;
    switch (design.parties()) {
    case Parties::CashPartyOnly:
        return {{QStringLiteral("PartyID"), design.cashPartyId()}};
    case Parties::WithCashParty:
        return {{QStringLiteral("ShowIn"), leftOut, true}};
    case Parties::Own:
        break;
    }
    return {{QStringLiteral("ShowIn"), leftOut, true},
            {QStringLiteral("PartyID"), design.cashPartyId(), true}};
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

} // namespace

// The party condition of the kind's documents, its value bound.
void addPartyCondition(db::Statement& s, const InventoryDesign& design) {
    if (design.parties() == Parties::WithCashParty)
        return;
    s.add(design.parties() == Parties::CashPartyOnly ? QStringLiteral(" AND PartyID = ?")
                                                     : QStringLiteral(" AND PartyID <> ?"),
          {design.cashPartyId()});
}

InventoryHeader::InventoryHeader(InventoryDocumentForm& window)
    : w_(window), design_(window.design()), kind_(window.kind()) {}

void InventoryHeader::declare(bool withParty) {
    using frame::FieldKind;
    using frame::Input;
    const frame::Place elsewhere{.elsewhere = true};
    if (withParty)
        declareParty();
    w_.declare({{.name = "txt_Remarks",
                 .into = &w_.txt_Remarks,
                 .length = 100,
                 .column = "Remarks",
                 .caption = "Remarks",
                 .cell = elsewhere,
                 .save = FieldKind::Text}});
    w_.proposeRemarksIn(w_.txt_Remarks);
    // The number to fill from stays through a clear unless the kind empties it (clearRecord);
    // New empties it.
    if (!kind_.fillsFrom.isEmpty())
        w_.declare({{.input = design_.fillNumberDigitsOnly() ? Input::Number : Input::Line,
                     .name = "txt_SVNo",
                     .into = &w_.txt_SVNo,
                     .length = 10,
                     .cell = elsewhere,
                     .kept = true}});
}

void InventoryHeader::declareParty() {
    using frame::FieldKind;
    const frame::Place elsewhere{.elsewhere = true};
    // With the patient's id box the name is his, looked up, and the id is what is stored.
    using Customer = InventoryDesign::Customer;
    if (design_.customer() != Customer::Typed)
        w_.declare(
            {{.name = "txt_CustomerName",
              .into = &w_.txt_CustomerName,
              .length = 100,
              .caption = kind_.customerCaption,
              .cell = elsewhere,
              .role = design_.customer() == Customer::PatientOrTyped ? frame::Role::Entered
                                                                     : frame::Role::Computed}});
    else
        w_.declare({{.name = "txt_CustomerName",
                     .into = &w_.txt_CustomerName,
                     .length = 100,
                     .column = "CustomerName",
                     .caption = kind_.customerCaption,
                     .cell = elsewhere,
                     .save = FieldKind::Text}});
    // The customer by code, list or F1; the balance of a party picked in the combo.
    using Figure = InventoryDesign::PartyFigure;
    party_ = new blocks::CodeBlock(
        &w_,
        blocks::Parties({.box = "txt_PartyCode",
                         .combo = "dbc_Party",
                         // The counter's lbl_Balance is the change due, not the party's balance.
                         .caption = design_.partyFigure() == Figure::None ? nullptr : "lbl_Balance",
                         .captionText = QStringLiteral("Balance"),
                         .codeLength = 6,
                         .rows = {.entry = frame::Lookup::Parties,
                                  .where = partyNarrowing(design_),
                                  .listWhere = partySides(kind_.partySearchKinds)},
                         .start = frame::LookupField::Start::FirstRow,
                         // No balance: a figure of nothing.
                         .figure = design_.partyFigure() == Figure::Blank
                                       ? [](db::Connection&, qint64) { return QString(); }
                                       : std::function<QString(db::Connection&, qint64)>(),
                         .figureWhenPicked = true,
                         // On to the field after the party: the customer's name where
                         // it follows, else the remarks.
                         .next = [w = &w_, toName = design_.customerAfterParty()]() -> QWidget* {
                             return toName ? static_cast<QWidget*>(w->txt_CustomerName)
                                           : w->txt_Remarks;
                         },
                         .column = QStringLiteral("PartyID"),
                         .pick = design_.parties() == Parties::CashPartyOnly
                                     ? blocks::CodeBlock::Pick::Never
                                     : blocks::CodeBlock::Pick::Entering,
                         .missing = kind_.messages.partyMissing,
                         .title = kind_.messages.savingTitle}));
    w_.txt_PartyCode = party_->box();
    w_.dbc_Party = party_->combo();
    w_.lbl_Balance = party_->caption();
}

frame::Cell InventoryHeader::cell() {
    using frame::Cell;
    const auto above = [this](const char* name) { return w_.cell(name).above(); };
    const auto absent = [] { return Cell::space(); };
    HeaderCells cells{.code = party_ ? party_->codeCell(QStringLiteral("Code")).above() : absent(),
                      .party = party_ ? party_->comboCell(QStringLiteral("Party Name")).above()
                                      : absent(),
                      .figure = party_ ? party_->captionCell() : absent(),
                      .customer = w_.txt_CustomerName ? above("txt_CustomerName") : absent(),
                      .remarks = above("txt_Remarks"),
                      .remarksBox = w_.txt_Remarks};
    if (w_.txt_SVNo)
        cells.fillNumber = Cell(kind_.fillNumberCaption, w_.txt_SVNo).above();
    if (w_.txt_PID)
        cells.patient << above("txt_PID");
    if (w_.lbl_PtBalance)
        cells.patient << Cell::label(w_.lbl_PtBalance);
    if (w_.dbc_Package)
        cells.package << above("dbc_Package").span(2) << Cell(w_.cmd_Package);
    if (w_.txt_PVNo)
        cells.pending << Cell("Pending #", w_.txt_PVNo).above() << Cell(w_.Cmd_Pending);
    return design_.header(cells);
}

} // namespace inventory_posting
