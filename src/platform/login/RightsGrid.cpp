/*
 * Shows one rights string as rows of check boxes and reads it back from them. loadObjects has to
 * come first: it builds the rows and fills objectIds_, which maps each row to its position in the
 * string. setLetters then ticks the boxes, and letters() rebuilds the string from their states, so
 * no separate copy of the letters is kept. The flag updating_ separates changes made by code from
 * those made by the user, and only the latter set off the coupling between "Allowed" and the
 * operations.
 */
#include "platform/login/RightsGrid.h"

#include "platform/login/Rights.h"

#include <QHeaderView>
#include <QKeyEvent>

#include <algorithm>

namespace login {

namespace {

// Turns a menu caption into display text: a doubled ampersand stands for a real one, a single one
// marks the shortcut key. The doubled ones are parked as \x01 so that the removal spares them:
// "&Save && Exit" becomes "Save & Exit".
QString plainCaption(QString caption) {
    caption.replace(QLatin1String("&&"), QStringLiteral("\x01"));
    caption.remove(QLatin1Char('&'));
    caption.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    return caption;
}

} // namespace

RightsGrid::RightsGrid(QWidget* parent) : QTableWidget(parent) {
    setObjectName(QStringLiteral("grd_Rights"));
    setColumnCount(ColumnCount);
    setHorizontalHeaderLabels({QStringLiteral("Menu Item"), QStringLiteral("Menu Key"),
                               QStringLiteral("Allowed"), QStringLiteral("Add New"),
                               QStringLiteral("Edit"), QStringLiteral("Delete"),
                               QStringLiteral("Print")});
    verticalHeader()->setVisible(false);
    verticalHeader()->setDefaultSectionSize(22);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // This stops typing into cells; check boxes still answer to clicks, as they depend on the item
    // flags.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    horizontalHeader()->setSectionResizeMode(ColCaption, QHeaderView::Stretch);
    setColumnWidth(ColKey, 190);
    // This loop, like the others that start at ColAllowed or ColAddNew, relies on the check box
    // columns standing last and together in the Column enum.
    for (int c = ColAllowed; c < ColumnCount; ++c)
        setColumnWidth(c, 62);
    // itemChanged fires for changes made by code as well as by the user, which is why
    // onItemChanged tests updating_.
    connect(this, &QTableWidget::itemChanged, this, &RightsGrid::onItemChanged);
}

void RightsGrid::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Space && event->modifiers() == Qt::NoModifier &&
        currentRow() >= 0 && isEnabled()) {
        const int row = currentRow();
        // From the caption or key column (0 or 1) this moves to "Allowed"; a check box column
        // stays as it is.
        const int column = std::max(currentColumn(), static_cast<int>(ColAllowed));
        if (column != currentColumn())
            setCurrentCell(row, column);
        // updating_ is not set here, so the toggle passes through onItemChanged and has the same
        // side effects as a click.
        if (QTableWidgetItem* box = item(row, column);
            box && (box->flags() & Qt::ItemIsUserCheckable) && (box->flags() & Qt::ItemIsEnabled))
            box->setCheckState(box->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
        // The event must not reach the base class as well, whose own handling of Space can toggle
        // a check box a second time.
        event->accept();
        return;
    }
    QTableWidget::keyPressEvent(event);
}

void RightsGrid::loadObjects(db::Connection& connection) {
    updating_ = true;
    const QVector<RightsObject> objects = readRightsObjects(connection);
    // Dropping to zero rows deletes the old items, so nothing from an earlier load survives.
    setRowCount(0);
    objectIds_.clear();
    setRowCount(static_cast<int>(objects.size()));
    for (int row = 0; row < objects.size(); ++row) {
        const RightsObject& o = objects.at(row);
        // Rows and objectIds_ run in parallel. Letters are placed by this id and not by the row
        // number, so gaps in the ids do no harm.
        objectIds_ << o.ObjectId;
        QString caption = plainCaption(o.ObjectName);
        // Separators hold a position in the rights string too, so they get a visible row and are
        // not skipped.
        if (caption.isEmpty() || caption == QLatin1String("-"))
            caption = QStringLiteral("----------");
        auto* captionItem = new QTableWidgetItem(caption);
        captionItem->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        setItem(row, ColCaption, captionItem);
        auto* keyItem = new QTableWidgetItem(o.MenuName);
        keyItem->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        setItem(row, ColKey, keyItem);
        for (int c = ColAllowed; c < ColumnCount; ++c) {
            auto* box = new QTableWidgetItem;
            box->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
            box->setCheckState(Qt::Unchecked);
            setItem(row, c, box);
        }
    }
    updating_ = false;
}

// A missing item counts as unticked, so letterAt gives 'N' for a row outside the grid.
bool RightsGrid::checked(int row, int column) const {
    const QTableWidgetItem* it = item(row, column);
    return it && it->checkState() == Qt::Checked;
}

void RightsGrid::setChecked(int row, int column, bool on) {
    if (QTableWidgetItem* it = item(row, column))
        it->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}

QChar RightsGrid::letterAt(int row) const {
    return rightsLetter(checked(row, ColAllowed), checked(row, ColAddNew), checked(row, ColEdit),
                        checked(row, ColDelete), checked(row, ColPrint));
}

void RightsGrid::setLetterAt(int row, QChar letter) {
    const QString text = DecodeRightsLetter(QString(letter));
    // The earlier value is restored at the end, not simply cleared, so a caller that has already
    // set the flag keeps its guard. The decoded text settles all five boxes, so the coupling is
    // not needed here.
    const bool wasUpdating = updating_;
    updating_ = true;
    setChecked(row, ColAllowed, text.startsWith(QLatin1String("ALLOWED")));
    setChecked(row, ColAddNew, text.contains(QLatin1String("ADD NEW")));
    setChecked(row, ColEdit, text.contains(QLatin1String("EDIT")));
    setChecked(row, ColDelete, text.contains(QLatin1String("DELETE")));
    setChecked(row, ColPrint, text.contains(QLatin1String("PRINT")));
    updating_ = wasUpdating;
}

// Each row is set, also those without a letter, so ticks of a user shown before do not linger.
// With ids 1, 2 and 4, the letters "QB" give the rows 'Q', 'B' and 'N'.
void RightsGrid::setLetters(const QString& letters) {
    for (int row = 0; row < rowCount(); ++row) {
        const int position = objectIds_.value(row);
        setLetterAt(row, position >= 1 && position <= letters.size() ? letters.at(position - 1)
                                                                     : QLatin1Char('N'));
    }
}

QString RightsGrid::letters() const {
    // The length follows the highest id, not the row count: rows with ids 1 and 3 and letters 'A'
    // and 'Q' give "ANQ". An empty grid gives an empty string.
    int length = 0;
    for (int id : objectIds_)
        length = qMax(length, id);
    QString out(length, QLatin1Char('N'));
    for (int row = 0; row < rowCount(); ++row) {
        const int position = objectIds_.value(row);
        if (position >= 1)
            out[position - 1] = letterAt(row);
    }
    return out;
}

int RightsGrid::rowOfKey(const QString& menuKey) const {
    for (int row = 0; row < rowCount(); ++row)
        if (const QTableWidgetItem* it = item(row, ColKey);
            it && it->text().compare(menuKey, Qt::CaseInsensitive) == 0)
            return row;
    return -1;
}

// Keeps the rule that no operation is ticked without "Allowed". letterAt depends on it, since
// rightsLetter answers 'N' for a row that is not allowed and would drop ticked operations.
// Clearing an operation leaves "Allowed" as it is.
void RightsGrid::onItemChanged(QTableWidgetItem* changed) {
    if (updating_ || changed->column() < ColAllowed)
        return;
    // The setChecked calls below emit itemChanged again; the flag makes those nested calls return
    // at once.
    updating_ = true;
    const int row = changed->row();
    if (changed->column() == ColAllowed) {
        if (!checked(row, ColAllowed))
            for (int c = ColAddNew; c < ColumnCount; ++c)
                setChecked(row, c, false);
    } else if (checked(row, changed->column())) {
        setChecked(row, ColAllowed, true);
    }
    updating_ = false;
}

} // namespace login
