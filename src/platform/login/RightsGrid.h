#pragma once

#include <QTableWidget>

namespace db {
class Connection;
}

namespace login {

// The grid of the rights windows: one row per rights object (in ObjectId order) with check boxes
// for "Allowed" and the four operations; it reads and gives a rights string of one letter per
// position. Ticking an operation ticks "Allowed"; clearing "Allowed" clears the operations.
class RightsGrid : public QTableWidget {
    Q_OBJECT
public:
    enum Column {
        ColCaption,
        ColKey,
        ColAllowed,
        ColAddNew,
        ColEdit,
        ColDelete,
        ColPrint,
        ColumnCount
    };

    explicit RightsGrid(QWidget* parent = nullptr);

    // Fills the rows from sec_RightsObjects; every row starts with "N".
    void loadObjects(db::Connection& connection);

    // Shows the letters (position p on the row of ObjectId p; missing letters as "N").
    void setLetters(const QString& letters);
    // One letter per position up to the highest ObjectId; positions without a row stay "N".
    QString letters() const;

    // The row of a menu key (without regard to case), -1 when none.
    int rowOfKey(const QString& menuKey) const;
    QChar letterAt(int row) const;
    void setLetterAt(int row, QChar letter);

protected:
    // Space ticks or clears the right of the current cell ("Allowed" where the current cell is
    // the row's caption or key), so that a user's rights are set by the arrows and Space alone.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void onItemChanged(QTableWidgetItem* item);
    bool checked(int row, int column) const;
    void setChecked(int row, int column, bool on);

    QVector<int> objectIds_;
    bool updating_ = false;
};

} // namespace login
