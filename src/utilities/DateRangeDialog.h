#pragma once

#include "frame/UtilityDialog.h"

#include <QDate>

namespace ui {
class NullableDateBox;
}

namespace utilities {

// A utility dialog over two days of the current session, From and To: both pickers are set again
// at every activation (From the day before the working date, To as the dialog says), and a run
// refuses a missing day and a day outside the session start and the working date, From first.
class DateRangeDialog : public UtilityDialog {
    Q_OBJECT
public:
    struct Dates {
        QString fromCaption;
        QString toCaption;
        // To's default: the working date, or the day before it as From.
        bool toIsWorkingDate = false;
    };

    ui::NullableDateBox* dtp_From = nullptr;
    ui::NullableDateBox* dtp_To = nullptr;

protected:
    DateRangeDialog(Design design, const Dates& dates, QWidget* parent);

    void defaults() override;
    // The six checks of the two days, in order.
    QList<Check> checks() override;

    QDate from() const;
    QDate to() const;
    // "05-Jan-2025"
    static QString shown(const QDate& day);

private:
    bool toIsWorkingDate_ = false;
};

} // namespace utilities
