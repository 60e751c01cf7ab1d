/*
 * Supplies ready-made settings for data windows: the message that goes with a required table, the
 * texts and switches of a document window, and the rules that keep a line grid's last lines in
 * view. forDocument() starts from a default FormOptions and sets the fields listed there, taking
 * the cancel settings from cancelAsDocument(), so whatever neither of them names keeps its
 * default.
 */
#include "frame/FormOptions.h"

#include <QHash>

namespace frame {

Prerequisite::Prerequisite(const QString& table) : table(table) {
    static const QHash<QString, QString> messages{
        {QStringLiteral("sessioninfo"),
         QStringLiteral("No Accounting Session is Strarted. Please First Strart A New Session.")},
        {QStringLiteral("dailybalances"),
         QStringLiteral("No Accounting Date is Strarted. Please First Strart A New Date.")},
        {QStringLiteral("gen_businessunitsinfo"),
         QStringLiteral(
             "No Business Unit is Defined. Please First Make At least one Business Unit.")},
        {QStringLiteral("gen_storeinfo"),
         QStringLiteral("No Store is Defined. Please First Make At least one Store.")},
        {QStringLiteral("gen_partiesinfo"),
         QStringLiteral("No Party is Defined. Please First Make At least One Party.")},
        {QStringLiteral("accounts"),
         QStringLiteral("No Account No is  Defined. Please First Make At least One Account.")},
        {QStringLiteral("employees"),
         QStringLiteral("No Salesman is Defined. Please First Make At least One Salesman.")},
        {QStringLiteral("gen_productsinfo"),
         QStringLiteral("No Product is Defined. Please First Make At least One Product.")},
    };
    // Matched in lower case, so the keys above have to be lower case too: "Accounts" finds the
    // accounts text. An unlisted table leaves the message empty.
    message = messages.value(table.toLower());
}

FormOptions FormOptions::forDocument() {
    FormOptions o;
    o.navigationButtons = true;
    o.searchButton = true;
    o.searchWhenEmpty = true;
    o.loadingText = QStringLiteral("Please wait while loading Products Information");
    o.counterText = QStringLiteral("Record:%1/%2");
    // One arg() call fills both places, since it replaces each occurrence of the same marker: 8
    // gives Record:8/8.
    o.newCounterText = QStringLiteral("Record:%1/%1");
    o.noRecordTitle = QStringLiteral("Edit Validation");
    o.editQuestion = {QStringLiteral("Are you sure you want to Edit this Record..."), QString(),
                      ui::MessageIcon::Information, ui::MessageAnswer::Yes};
    o.cancelAsDocument();
    o.openEntryTitle = QString();
    o.checkReferences = false;
    o.retryOnDuplicate = true;
    // A document's delete leaves the main window usable; its saves and updates disable it.
    o.deleteDisablesMainWindow = false;
    o.print.button = true;
    o.print.styles = {QStringLiteral("Style-1"), QStringLiteral("Style-2")};
    o.print.autoPrint = true;
    return o;
}

// Touches the cancel question and cancelShowsNewest alone, so it can be applied to options already
// filled in.
void FormOptions::cancelAsDocument() {
    cancelQuestion = {QStringLiteral("Cancel the Current Voucher???"),
                      QStringLiteral("Voucher Cancellation"), ui::MessageIcon::Question,
                      ui::MessageAnswer::No};
    cancelShowsNewest = false;
}

FormOptions::Document::LineGrid
FormOptions::Document::LineGrid::lastLinesInView(const LastLines& rules) {
    LineGrid g;
    g.rules = true;
    g.eachLine = rules.eachLine;
    // back lies two below from, so a browseFrom of 10 gives 8.
    g.browse = {.from = rules.browseFrom, .back = rules.browseFrom - 2};
    g.entry = {.from = rules.entryFrom, .back = rules.entryFrom - 2};
    // Copied, so entry has to be set first.
    g.added = g.entry;
    g.browseHeight = rules.browseHeight;
    g.entryHeight = rules.entryHeight;
    g.captionPercent = rules.captionPercent;
    return g;
}

} // namespace frame
