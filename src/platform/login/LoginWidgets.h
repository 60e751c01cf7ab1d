#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QLineEdit;
class QPushButton;
class QTableWidget;
class QVBoxLayout;
class QWidget;

namespace login {

// A masked password box of the login windows.
QLineEdit* makePasswordBox(const QString& name, QWidget* parent);
// A push button that Enter presses while it has the focus (and only then: Enter in a text box
// moves on to the next control, it never presses a button by itself).
QPushButton* makeButton(const QString& name, const QString& caption, QWidget* parent);
// A read-only list of records: whole rows selected one at a time, no row numbers.
QTableWidget* makeListGrid(const QString& name, const QStringList& headers, QWidget* parent);
// The arrangement of the users' and groups' windows: the list on the left; beside it `fields`,
// the record's own, over the rights grid, which takes the height left; under both a row of
// buttons, `leading` on the left and `trailing` on the right.
void arrangeRightsWindow(QWidget* window, QWidget* list, QVBoxLayout* fields, QWidget* rights,
                         const QList<QWidget*>& leading, const QList<QWidget*>& trailing);
// Gives the box the focus with its whole text selected.
void refocus(QLineEdit* box);

} // namespace login
