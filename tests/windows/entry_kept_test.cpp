// Every data window the program registers keeps an entry under way while the user is in another
// window: each box typed into, each choice, check box and check list mark, and the lines stand as
// they were when the user comes back, also when another workstation added a row to a look-up
// meanwhile, which is then offered. A window that lands later is held to this by its
// registration alone.
#include "OtherWorkstation.h"
#include "ProgramFixture.h"
#include "WindowDriving.h"

#include "frame/DataForm.h"
#include "frame/LookupCatalogue.h"
#include "platform/ui/ChildWindows.h"
#include "platform/ui/DataCombo.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>

namespace {

// A control the user enters into: named, shown, enabled and not a part of another control (a
// combo's or a date box's own text box).
bool entered(const QWidget* w, const QWidget* window) {
    if (w->objectName().isEmpty() || w->objectName().startsWith(QLatin1String("qt_")) || !w->isVisibleTo(window) ||
        !w->isEnabled())
        return false;
    for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
        if (qobject_cast<const QComboBox*>(p) || qobject_cast<const QAbstractSpinBox*>(p))
            return false;
    return true;
}

// What the window holds, control by control: texts, choices (the key too), check marks, dates and
// the lines of its grids.
QStringList held(const QWidget* window) {
    QStringList out;
    for (const QWidget* w : window->findChildren<QWidget*>()) {
        if (!entered(w, window) && !qobject_cast<const QAbstractItemView*>(w))
            continue;
        const QString name = w->objectName() + QLatin1String(": ");
        if (const auto* box = qobject_cast<const QLineEdit*>(w)) {
            out << name + box->text();
        } else if (const auto* combo = qobject_cast<const ui::DataCombo*>(w)) {
            out << name + combo->currentText() + QLatin1String(" #") +
                       (combo->hasChoice() ? QString::number(combo->boundId()) : QString());
        } else if (const auto* list = qobject_cast<const QComboBox*>(w)) {
            out << name + list->currentText();
        } else if (const auto* check = qobject_cast<const QAbstractButton*>(w)) {
            if (check->isCheckable())
                out << name + QString::number(check->isChecked());
        } else if (const auto* date = qobject_cast<const QDateTimeEdit*>(w)) {
            out << name + date->dateTime().toString(Qt::ISODate);
        } else if (const auto* memo = qobject_cast<const QPlainTextEdit*>(w)) {
            out << name + memo->toPlainText();
        } else if (const auto* rich = qobject_cast<const QTextEdit*>(w)) {
            out << name + rich->toPlainText();
        } else if (const auto* marks = qobject_cast<const QListWidget*>(w)) {
            QStringList marked;
            for (int i = 0; i < marks->count(); ++i)
                if (marks->item(i)->checkState() == Qt::Checked)
                    marked << marks->item(i)->text();
            out << name + marked.join(QLatin1Char('|'));
        } else if (const auto* view = qobject_cast<const QAbstractItemView*>(w); view && view->model() &&
                                                                                 !w->objectName().isEmpty()) {
            const QAbstractItemModel* m = view->model();
            for (int r = 0; r < m->rowCount(); ++r) {
                QStringList cells;
                for (int c = 0; c < m->columnCount(); ++c)
                    cells << m->index(r, c).data().toString();
                out << name + QString::number(r) + QLatin1String(": ") + cells.join(QLatin1Char('|'));
            }
        }
    }
    return out;
}

// An entry as a user makes it: a key typed into every box, the last row of every list chosen,
// every check box turned, every row of every check list marked.
void enterInto(QWidget* window) {
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!entered(w, window))
            continue;
        if (auto* box = qobject_cast<QLineEdit*>(w)) {
            if (!box->isReadOnly()) {
                box->setFocus();
                QTest::keyClicks(box, QStringLiteral("7"));
            }
        } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
            if (combo->count() > 0)
                combo->setCurrentIndex(combo->count() - 1);
        } else if (auto* check = qobject_cast<QCheckBox*>(w)) {
            check->toggle();
        } else if (auto* marks = qobject_cast<QListWidget*>(w)) {
            for (int i = 0; i < marks->count(); ++i)
                if (marks->item(i)->flags() & Qt::ItemIsUserCheckable)
                    marks->item(i)->setCheckState(Qt::Checked);
        }
    }
}

// The controls whose state differs between two readings of held(), as "was -> is".
std::string changed(const QStringList& was, const QStringList& is) {
    QStringList out;
    for (const QString& s : was)
        if (!is.contains(s))
            out << s;
    out << QStringLiteral("->");
    for (const QString& s : is)
        if (!was.contains(s))
            out << s;
    return out.join(QStringLiteral(" ; ")).toStdString();
}

class EntryKept : public testsupport::ProgramTest {
protected:
    QWidget* show(const QString& name) {
        QWidget* w = main_->ShowChildWindow(name);
        settle();
        return w;
    }
};

TEST_F(EntryKept, EveryDataWindowKeepsAnEntryWhileTheUserIsAwayAndOffersRowsAddedMeanwhile) {
    int entries = 0;
    int offered = 0;
    for (const std::string& name : testsupport::programDataWindows()) {
        SCOPED_TRACE(name);
        QPointer<QWidget> shown = show(QString::fromStdString(name));
        auto* f = dynamic_cast<DataForm*>(shown.data());
        ASSERT_TRUE(f) << messages().texts().join(QStringLiteral(" | ")).toStdString();
        if (!f->cmd_New || !f->cmd_New->isEnabled()) {
            ui::closeChildWindow(f);
            settle();
            continue;
        }
        QTest::mouseClick(f->cmd_New, Qt::LeftButton);
        settle();
        ASSERT_EQ(f->FormMode(), DataForm::ModeNew) << messages().texts().join(QStringLiteral(" | ")).toStdString();
        ++entries;
        enterInto(f);
        settle();
        const QStringList before = held(f);
        const QString elsewhere = name == "frm_RoomInfo" ? QStringLiteral("frm_AreaInfo") : QStringLiteral("frm_RoomInfo");

        // Away in another window and back.
        show(elsewhere);
        show(QString::fromStdString(name));
        ASSERT_EQ(ui::childForm(main_->mdiArea()->activeSubWindow()), f);
        EXPECT_EQ(f->FormMode(), DataForm::ModeNew);
        EXPECT_EQ(changed(before, held(f)), "->");

        // Away again while another workstation adds a shift: offered, nothing chosen changes.
        show(elsewhere);
        const QString shift = QStringLiteral("Shift Of ") + QString::fromStdString(name);
        testsupport::OtherWorkstation other(conn().settings(), [&shift](db::Connection& c) {
            c.execute(QStringLiteral("INSERT INTO gen_ShiftInfo (ShiftTitle) VALUES (?)"), {shift});
        });
        ASSERT_EQ(other.join(), QString());
        show(QString::fromStdString(name));
        EXPECT_EQ(f->FormMode(), DataForm::ModeNew);
        EXPECT_EQ(changed(before, held(f)), "->");
        for (const frame::LookupField* l : frame::LookupField::fieldsOf(f)) {
            if (l->source().entry == frame::Lookup::Shifts) {
                EXPECT_GE(l->combo()->findText(shift), 0) << l->combo()->objectName().toStdString();
                ++offered;
            }
        }

        messages().answerYes();
        QTest::mouseClick(f->cmd_Close, Qt::LeftButton);
        settle();
        EXPECT_EQ(f->FormMode(), DataForm::ModeBrowse) << messages().texts().join(QStringLiteral(" | ")).toStdString();
        ui::closeChildWindow(f);
        settle();
        for (const char* other : {"frm_RoomInfo", "frm_AreaInfo"})
            for (QMdiSubWindow* s : main_->mdiArea()->subWindowList())
                if (QWidget* child = ui::childForm(s); child && child->objectName() == QLatin1String(other))
                    ui::closeChildWindow(child);
        settle();
    }
    // The parties, patients, cards, receipt books, admissions, bills, vouchers, staff ...
    EXPECT_GE(entries, 20);
    // The receipt books, admissions, cards, bills and treatments take a shift.
    EXPECT_GE(offered, 5);
}

} // namespace
