#pragma once

#include "frame/ReportRegistry.h"

#include <QList>
#include <QString>

namespace inventory_reports {

// The product movement listings: the document lines of one movement kind of a pair, product by
// product, for a period. One description per window; the check box picks the kind.
struct MovementListing {
    QString name;
    QString caption;
    QString heading;
    QString check; // the check box's name
    QString checkText;
    QString tickedKind; // data_SalesInfo.Type listed while the box is ticked
    QString plainKind;  // ... while it is not
    QString tickedTitle;
    QString plainTitle;
    bool byDate = true; // rows of one product by document date
};

const QList<MovementListing>& MovementListings();
frame::ReportSpec MovementListingReport(const MovementListing& listing);

} // namespace inventory_reports
