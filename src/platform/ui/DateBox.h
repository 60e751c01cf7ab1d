#pragma once

#include <QDateEdit>

namespace ui {

// The date picker of the data windows: dd-MMM-yyyy with English month names on every
// workstation, and a calendar to pick from.
class DateBox : public QDateEdit {
    Q_OBJECT
public:
    explicit DateBox(QWidget* parent = nullptr);
};

// "05-Jan-2025": the system's way of showing a date.
QString formatDate(const QDate& date);

} // namespace ui
