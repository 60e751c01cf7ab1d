#pragma once

#include "frame/ReportRegistry.h"
#include "platform/db/Connection.h"
#include "platform/db/RecordSet.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/DateBox.h"

#include <QDate>
#include <QStringList>

// What the inventory report tests read of a report window and set in it.
namespace reportrows {

// The rows the window's statement reads, each as its columns joined by "|": numbers as numbers,
// other values as text, NULL as "-".
inline QStringList rows(db::Connection& connection, const frame::ReportWindow* w,
                        const QStringList& columns) {
    const auto s = w->BuildStatement();
    db::RecordSet rs = connection.query(s.sql, s.params);
    QStringList out;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        QStringList values;
        for (const QString& c : columns) {
            bool number = false;
            const double value = rs.value(c).toString().toDouble(&number);
            values << (rs.isNull(c) ? QStringLiteral("-")
                       : number     ? QString::number(value)
                                    : rs.text(c));
        }
        out << values.join(QLatin1Char('|'));
    }
    return out;
}

// Chooses the row with key `id` of a look-up; 0 clears the choice.
inline void choose(ui::DataCombo* combo, qint64 id) {
    combo->setBoundText(id ? QString::number(id) : QString());
}

inline void period(frame::ReportWindow* w, const QDate& from, const QDate& to) {
    w->dtp_From->setDate(from);
    w->dtp_To->setDate(to);
}

} // namespace reportrows
