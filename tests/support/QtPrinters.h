#pragma once

// How GoogleTest prints the Qt values a failing assertion compares: a QString as its text (as a
// std::string is printed, quoted and escaped), a QVariant as its type and value, a QDate as the
// date. Found by the argument's namespace (Qt's, the global one), so every test program that
// sees this header prints them so; a QStringList or a list of QVariants prints each element so.
#include <QDate>
#include <QString>
#include <QVariant>

#include <gtest/gtest.h>

#include <ostream>
#include <string>

inline void PrintTo(const QString& text, std::ostream* os) {
    *os << ::testing::PrintToString(text.toStdString());
}

inline void PrintTo(const QDate& date, std::ostream* os) {
    *os << (date.isNull()     ? std::string("QDate()")
            : !date.isValid() ? std::string("QDate(invalid)")
                              : date.toString(Qt::ISODate).toStdString());
}

inline void PrintTo(const QVariant& value, std::ostream* os) {
    if (!value.isValid()) {
        *os << "QVariant()";
        return;
    }
    *os << "QVariant(" << value.metaType().name() << ", ";
    if (value.isNull())
        *os << "NULL";
    else if (value.metaType().id() == QMetaType::QString)
        PrintTo(value.toString(), os);
    else if (value.metaType().id() == QMetaType::QDate)
        PrintTo(value.toDate(), os);
    else if (value.canConvert<QString>())
        *os << value.toString().toStdString();
    else
        *os << "...";
    *os << ")";
}
