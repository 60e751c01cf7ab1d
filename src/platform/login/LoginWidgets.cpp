/*
 * Builds the controls that the login windows share, so that they look alike and treat the Enter
 * key alike. Each maker sets the object name and gives the widget to `parent`, which then owns it.
 * makeButton ties in the EnterPresses filter, and arrangeRightsWindow lays out widgets that its
 * caller has already made.
 */
#include "platform/login/LoginWidgets.h"

#include "platform/login/Password.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace login {

namespace {

// Clicks an enabled button when Return or the keypad's Enter reaches it. The key is then consumed,
// so the dialog does not act on it too; other events go on to the button as usual.
class EnterPresses : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                if (auto* button = qobject_cast<QPushButton*>(watched);
                    button && button->isEnabled()) {
                    button->click();
                    return true;
                }
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

QLineEdit* makePasswordBox(const QString& name, QWidget* parent) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setEchoMode(QLineEdit::Password);
    // The same limit as for stored passwords, 20 characters, so what can be set can also be typed.
    box->setMaxLength(kPasswordLength);
    box->setMinimumWidth(220);
    return box;
}

QPushButton* makeButton(const QString& name, const QString& caption, QWidget* parent) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter in a text box
    // would then press one.
    button->setAutoDefault(false);
    button->setDefault(false);
    button->setMinimumWidth(90);
    // The button is the filter's parent, so the filter lives exactly as long as it is needed.
    button->installEventFilter(new EnterPresses(button));
    return button;
}

QTableWidget* makeListGrid(const QString& name, const QStringList& headers, QWidget* parent) {
    auto* grid = new QTableWidget(parent);
    grid->setObjectName(name);
    grid->setColumnCount(static_cast<int>(headers.size()));
    grid->setHorizontalHeaderLabels(headers);
    grid->verticalHeader()->setVisible(false);
    grid->verticalHeader()->setDefaultSectionSize(22);
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    return grid;
}

void refocus(QLineEdit* box) {
    // With the old text selected, the next typing replaces it.
    box->setFocus();
    box->selectAll();
}

void arrangeRightsWindow(QWidget* window, QWidget* list, QVBoxLayout* fields, QWidget* rights,
                         const QList<QWidget*>& leading, const QList<QWidget*>& trailing) {
    fields->addWidget(rights, 1);
    auto* top = new QHBoxLayout;
    top->addWidget(list);
    top->addLayout(fields, 1);
    auto* buttons = new QHBoxLayout;
    for (QWidget* button : leading)
        buttons->addWidget(button);
    // The stretch takes the spare width and so pushes the trailing buttons to the right edge.
    buttons->addStretch();
    for (QWidget* button : trailing)
        buttons->addWidget(button);
    // Installs itself on the window, which must have no layout yet; the inner layouts pass into
    // its ownership.
    auto* layout = new QVBoxLayout(window);
    layout->addLayout(top, 1);
    layout->addLayout(buttons);
}

} // namespace login
