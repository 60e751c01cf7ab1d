/*
 * Replaces the lines on screen with those of a stored document or a package, and for a document
 * found by its typed number copies the header as well. Both stored sources end in fillLinesFrom,
 * which reads the detail rows and adds them to the emptied model, while package rows become lines
 * directly. The database is only read. In the full fill the lookup comes before any change, then
 * the header, then the lines.
 */
#include "inventory_posting/DocumentFill.h"

#include "blocks/CodeBlock.h"
#include "frame/LineModel.h"
#include "inventory_posting/DocumentHeader.h"
#include "inventory_posting/InventoryHeader.h"
#include "inventory_posting/InventoryKind.h"
#include "inventory_posting/PartFields.h"
#include "inventory_posting/PartLines.h"
#include "platform/db/Connection.h"
#include "platform/db/RecordSet.h"
#include "platform/ui/AmountBox.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/MessageBox.h"

#include <QLineEdit>

#include <cmath>
#include <utility>

namespace inventory_posting {

DocumentFill::DocumentFill(PartFields& fields, PartLines& lines, const InventoryKind& kind,
                           const InventoryHeader& header)
    : fields_(fields), lines_(lines), kind_(kind), header_(header) {}

// A disabled control is passed over and the focus stays put; the name must be that of a control
// the window has.
void DocumentFill::focusOn(const char* name) const {
    auto* control = fields_.field<QWidget>(name);
    if (control->isEnabled())
        control->setFocus();
}

void DocumentFill::FillFromDocument() {
    auto* number = fields_.find<QLineEdit>("txt_SVNo");
    // A window without the number box, or a document that is not being entered, is left untouched
    // and without a message.
    if (!number || !fields_.entering())
        return;
    const auto refuse = [number](const QString& text) {
        ui::msgInformation(text);
        if (number->isEnabled())
            number->setFocus();
    };
    const double typed = ui::leadingNumber(number->text());
    if (typed <= 0) {
        refuse(QStringLiteral("Invalid Voucher No..."));
        return;
    }
    auto* session = fields_.field<ui::DataCombo>("dbc_Session");
    fields_.guarded(QStringLiteral("filling the document"), [&] {
        db::Connection& c = db::current();
        // Numbers are whole: a number with a fraction is no document's.
        db::RecordSet from =
            typed != std::floor(typed)
                ? db::RecordSet()
                : c.query(QStringLiteral("SELECT SalesID, %1, CustomerName FROM data_SalesInfo "
                                         "WHERE SalesVNo = ? AND Type = ? AND SessionID = ? "
                                         "ORDER BY SalesID")
                              .arg(HeaderColumnNames()),
                          {qint64(typed), kind_.fillsFrom, session->boundId()});
        // A typed 12.5 arrives here with the empty set; cast to an integer it would have matched
        // document 12. No field has changed yet, so a refusal keeps what was entered. If several
        // documents share the number, the lowest SalesID is taken.
        if (from.isEmpty()) {
            refuse(QStringLiteral("Sorry.. Voucher No Not Found..."));
            return;
        }
        from.moveFirst();
        // The header, as the other document holds it (an empty column empties its field); the
        // date, the remarks and the number stay this document's.
        const DocumentHeader other = ReadDocumentHeader(from);
        session->setBoundText(QString::number(other.sessionId));
        // The unit list is optional, and a NULL unit was read as 0, which means no choice and not
        // an id to select.
        if (auto* unit = fields_.find<ui::DataCombo>("dbc_BusinessUnit")) {
            if (other.businessUnitId == 0)
                unit->clearChoice();
            else
                unit->setBoundText(QString::number(other.businessUnitId));
        }
        header_.party()->show(other.partyId);
        // With the patient's id box the customer is the id, his name and balance following it.
        auto* patient = fields_.find<QLineEdit>("txt_PID");
        (patient ? patient : fields_.field<QLineEdit>("txt_CustomerName"))
            ->setText(from.text(QStringLiteral("CustomerName")));
        using H = DocumentHeader;
        // HeaderColumnOf turns each member into its column name for the null test. The test needs
        // the record set because the struct holds 0 both for NULL and for a stored 0: a NULL
        // expense empties its box, a stored 0 is set as 0.
        for (const auto& [box, member] :
             {std::pair{"txt_Expense", &H::expense}, std::pair{"txt_GrossAmount", &H::grossAmount},
              std::pair{"txt_SpecicalDisc", &H::specialDiscount},
              std::pair{"txt_CashPaid", &H::cashReceived}}) {
            auto* amount = fields_.field<ui::AmountBox>(box);
            if (from.isNull(QLatin1String(HeaderColumnOf(member).name)))
                amount->clearValue();
            else
                amount->setValue(other.*member);
        }
        // Its lines in place of every line shown, each at its own quantity and rate.
        fillLinesFrom(c, from.integer(QStringLiteral("SalesID")));
        focusOn("cmd_New");
    });
}

// The rows are read before the model is cleared, so a query that throws clears nothing here. The
// inner join drops a stored line whose product is no longer on file, so fewer lines may come than
// the document holds.
int DocumentFill::fillLinesFrom(db::Connection& c, qint64 salesId) {
    const db::RecordSet rows = c.query(
        QStringLiteral(
            "SELECT d.ProductID, g.ProductCode, g.ProductTitle, d.Remarks, d.Quantity, d.UnitRate "
            "FROM data_SalesDetail d INNER JOIN gen_ProductsInfo g ON g.ProductID = d.ProductID "
            "WHERE d.SalesID = ? ORDER BY d.SalesDetailID"),
        {salesId});
    frame::LineModel& model = lines_.model();
    model.clear();
    const QString rate = kind_.rateBoxes.value(0).column;
    const bool remarked = kind_.hasRemarks();
    db::RecordSet row = rows;
    for (row.moveFirst(); !row.eof(); row.moveNext()) {
        frame::Line line = model.blank({{"ProductID", row.integer(QStringLiteral("ProductID"))},
                                        {"ProductCode", row.text(QStringLiteral("ProductCode"))},
                                        {"ProductTitle", row.text(QStringLiteral("ProductTitle"))},
                                        {"Quantity", row.number(QStringLiteral("Quantity"))}});
        if (remarked)
            line.set(QStringLiteral("Remarks"), row.text(QStringLiteral("Remarks")));
        line.set(rate, row.number(QStringLiteral("UnitRate")));
        // A quantity of 2.5 at 1.333 gives 3.3325 here, not 3.33.
        line.set(QStringLiteral("Amount"),
                 row.number(QStringLiteral("Quantity")) * row.number(QStringLiteral("UnitRate")));
        lines_.add(line);
    }
    return int(model.count());
}

// The loop removes from the end and relies on each removal lowering the count. A salesId of 0 or
// less stops at the emptied lines, and the focus moves only when lines came.
int DocumentFill::fillFromPending(db::Connection& c, qint64 salesId) {
    // The lines shown go first, and the totals with them, whether or not the invoice has any.
    while (lines_.model().count() > 0)
        lines_.remove(int(lines_.model().count()) - 1);
    const int count = salesId > 0 ? fillLinesFrom(c, salesId) : 0;
    if (count > 0)
        focusOn("txt_ProductCode");
    return count;
}

void DocumentFill::fillFromPackage(const db::RecordSet& rows) {
    // Every line entered so far gives way to the package's, which pass no line check.
    frame::LineModel& model = lines_.model();
    model.clear();
    db::RecordSet each = rows;
    for (each.moveFirst(); !each.eof(); each.moveNext())
        lines_.add(model.fromRow(each));
    // Unlike the pending fill, this moves the focus even when the package brought no rows.
    focusOn("txt_ProductCode");
}

} // namespace inventory_posting
