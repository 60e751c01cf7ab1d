#pragma once

#include "frame/ReportRegistry.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace parties {

// The party filter panel of the inventory and party reports: the region, area, sector and party
// type combos narrowing the party combo with its code box, and the document filters some of these
// reports add (the document type, the number range, the patient, the user who entered it). It
// gives each report its filters, which the report places in its own order, the parts of its
// criteria text in the report's order and the conditions on the documents and their parties
// (`vw_PartiesInfo`), every value bound.
class PartyFilterPanel {
public:
    // The parts of the criteria text.
    // Patient: the id with the patient's name; PatientNumber: the id alone (" P.ID # : 12").
    enum class Part {
        Region,
        Area,
        Sector,
        PartyType,
        Party,
        Patient,
        Numbers,
        User,
        PatientNumber
    };

    struct Options {
        QString regionCaption = QStringLiteral("Region Title :");
        QString areaCaption = QStringLiteral("Area Title :");
        QString sectorCaption = QStringLiteral("Sector Title :");
        QString partyTypeCaption = QStringLiteral("P.Types :");
        QString partyCaption = QStringLiteral("Party :");
        QString codeBox = QStringLiteral("txt_PCode");
        // The report's party key column, which the party held is compared with.
        QString partyColumn = QStringLiteral("data_SalesInfo.PartyID");
        // The cash (walk-in) party is not offered (the purchases: it is no supplier).
        bool withoutCashParty = false;
        // Only the parties whose sector is no receipt sector (ShowInReceipt = 0), in the list and
        // in the search: the detail ledgers.
        bool outsideReceiptSectors = false;
        // Text typed into the party type combo that names no type stays there (it chooses
        // nothing): the party reports without a party combo.
        bool partyTypeKeepsText = false;
        // The document type list Cbo_Type: its entries and the one chosen first.
        QStringList types{};
        int type = 0;
        QString numberFromCaption = QStringLiteral("From :");
        QString numberToCaption = QStringLiteral("To :");
        QString patientCaption = QStringLiteral("PID# :");
        // The parts of the criteria text in the report's order (the period follows them).
        QList<Part> criteria{};
    };

    explicit PartyFilterPanel(Options options) : options_(std::move(options)) {}

    // The filters, for the report's list in its tab order: region, area and sector, which open
    // every panel's list, then each one by itself.
    QList<frame::ReportSpec::Filter> geography() const { return {region(), area(), sector()}; }
    frame::ReportSpec::Filter region() const;
    frame::ReportSpec::Filter area() const;
    frame::ReportSpec::Filter sector() const;
    frame::ReportSpec::Filter partyType() const;
    frame::ReportSpec::Filter party() const;
    frame::ReportSpec::Filter type() const;
    frame::ReportSpec::Filter numberFrom() const;
    frame::ReportSpec::Filter numberTo() const;
    frame::ReportSpec::Filter patient() const;
    frame::ReportSpec::Filter user() const;

    QList<frame::ReportSpec::Criterion> criteria() const;

    // The conditions of the region, area, sector, party and party type held: on `vw_PartiesInfo`,
    // the party on the report's party key column. They read the party's own columns alone (the
    // region through the party's area), so they hold on documentParty's join as on the view.
    void addPartyConditions(db::Statement& s, const frame::ReportWindow& w) const;
    // " LEFT OUTER JOIN" of a document's party by the key in `partyKey`: its row of
    // gen_PartiesInfo under the name vw_PartiesInfo, so that the party's own columns and the
    // panel's conditions read as on the view. The view itself (a join) on the right of a LEFT
    // JOIN is read whole for every document by an engine without statistics; the table is found
    // by its key. The view's titles of the sector, area and region are not there.
    static QString documentParty(const QString& partyKey);
    // The document number range, the patient id (compared as the text typed, leading zeros
    // kept) and the user who entered the document.
    static void addDocumentConditions(db::Statement& s, const frame::ReportWindow& w);
    // The chosen document type's entry (its text).
    static QString chosenType(const frame::ReportWindow& w);
    // The chosen document type on data_SalesInfo.Type, unless the list's first entry is chosen.
    static void addTypeCondition(db::Statement& s, const frame::ReportWindow& w);
    // The conditions of a report of the documents' lines, in this order: the type, the number
    // range, the patient and the user, the whole days of the period on the document's date, then
    // the party conditions.
    void addDocumentLineConditions(db::Statement& s, const frame::ReportWindow& w) const;

private:
    Options options_;
};

} // namespace parties
