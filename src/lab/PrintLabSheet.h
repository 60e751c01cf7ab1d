#pragma once

#include "platform/report/PrintRoutine.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>

// The lab sheet of a booking, the printed result report handed to the patient, as both lab
// windows print it: the result entry window one row per result line, the booking window one row
// per booking; the result lines go to the layout's subreport "rpt_TestA.rpt" in either case. It
// reads no window: the caller passes what its controls hold.
class PrintLabSheet {
public:
    enum class Variant { ResultEntry, Booking };

    // What a style writes into formula fields 1 to 5: the heading (the company name and the
    // letter-head footer, empty under "Hide Heading", with the validity text) or four empty
    // texts, then the signature or a number as the table says.
    enum class Fields { Heading, Cleared };
    struct Style {
        QString item;           // as the style list shows it
        QString layout;         // the layout's name without rpt_
        bool composite = false; // the numbers carry the prefix and the report date's year
        Fields fields = Fields::Heading;
        QVariantList after; // fields 4 and on, after the heading or the clearing
    };
    // The styles of a window's list, by position.
    static QList<Style> styles(Variant variant);
    static QStringList styleItems(Variant variant);

    struct Request {
        qint64 patientTestID = 0;
        int style = 0; // the position in the window's style list
        QDateTime reportDate =
            QDateTime(); // the year of the composite numbers and the current results' heading
        QString room = QString(); // the patient's current room as the window shows it
        bool hideHeading = false;
        bool hidePrevious = false;
    };
    PrintLabSheet(Variant variant, Request request)
        : variant_(variant), request_(std::move(request)) {}

    // The print job: the main statement and the subreport's, the layout, the title, the formula
    // fields and the margins the settings ask for; the caller adds "Auto Print" and the rights.
    report::PrintJob job() const;

    // A booking's number as a composite sheet prints it: "125-KLV-2024".
    static QString compositeNumber(qint64 number, const QString& prefix, const QDate& reportDate);

private:
    QString mainStatement(QVariantList* params) const;
    QString subreportStatement() const;

    Variant variant_;
    Request request_;
};
