/*
 * Gives a utility dialog two day pickers, their default days and the checks that keep them within
 * the session. The constructor uses up the captions and keeps just the flag for To's default,
 * which defaults() turns into days counted from gDailyDate. The checks read the pickers when they
 * are run, not when the list is built. A derived dialog reads the days through from() and to() and
 * can append its own checks to the list.
 */
#include "utilities/DateRangeDialog.h"

#include "frame/Settings.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/Make.h"

namespace utilities {

DateRangeDialog::DateRangeDialog(Design design, const Dates& dates, QWidget* parent)
    : UtilityDialog(std::move(design), parent), toIsWorkingDate_(dates.toIsWorkingDate) {
    dtp_From = ui::make<ui::NullableDateBox>(this, "dtp_From");
    dtp_To = ui::make<ui::NullableDateBox>(this, "dtp_To");
    addRow(dates.fromCaption, dtp_From, "lbl_From");
    addRow(dates.toCaption, dtp_To, "lbl_To");
    setInputOrder({dtp_From, dtp_To});
    setActivationFocus(dtp_From);
}

// With a working date of 10 March, From becomes 9 March and To becomes 10 March or 9 March, as the
// flag says.
void DateRangeDialog::defaults() {
    const QDate working = gDailyDate;
    dtp_From->setValue(working.addDays(-1));
    dtp_To->setValue(toIsWorkingDate_ ? working : working.addDays(-1));
}

QDate DateRangeDialog::from() const {
    return dtp_From->value();
}
QDate DateRangeDialog::to() const {
    return dtp_To->value();
}

QString DateRangeDialog::shown(const QDate& day) {
    return ui::formatDate(day);
}

// The missing-day tests must stay first: an invalid QDate sorts before every valid one, so an
// empty picker would otherwise be reported as lying before the session start. Both limits are
// themselves allowed days. From and To are not compared with each other here, so a dialog that
// needs an order or a difference between them has to add that check.
QList<UtilityDialog::Check> DateRangeDialog::checks() {
    using ui::MessageIcon;
    // The pickers and the settings hold days without a time, so they compare as days.
    return {
        {[this] { return !from().isValid(); },
         QStringLiteral("Please Select A Valid Transaction Date..."), MessageIcon::Information,
         dtp_From},
        {[this] { return !to().isValid(); }, QStringLiteral("Transaction To Date is missing..."),
         MessageIcon::Information, dtp_From},
        {[this] { return from() < gSessionFrom; },
         QStringLiteral("From Date Must Be Equal To Current Session Start Date. So! Please Enter a "
                        "Valid Date."),
         MessageIcon::Critical, dtp_From},
        {[this] { return from() > gDailyDate; },
         QStringLiteral("From Date Must Be Equal To Current Date. So! Please Enter a Valid Date."),
         MessageIcon::Critical, dtp_From},
        {[this] { return to() < gSessionFrom; },
         QStringLiteral("Changed To Date Must Be Equal To Current Session Start Date. So! Please "
                        "Enter a Valid Date."),
         MessageIcon::Critical, dtp_To},
        {[this] { return to() > gDailyDate; },
         QStringLiteral(
             "Change To Date Must Be Equal To Current Date. So! Please Enter a Valid Date."),
         MessageIcon::Critical, dtp_To},
    };
}

} // namespace utilities
