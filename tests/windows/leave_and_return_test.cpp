// Every data window the program registers, opened from the main window: an entry started (New,
// or Edit on the record shown), every field open for typing typed into, every list chosen, every
// box ticked, every check list marked and a line added where the window takes lines; the user
// then works in another child window and comes back. Every field, mark and line is as it was, and
// the entry is still under way until it is cancelled. A window that lands later is held to this by
// its registration alone.
#include "ProgramFixture.h"

#include "frame/DataForm.h"
#include "frame/DocumentForm.h"
#include "frame/Settings.h"
#include "platform/ui/ChildWindows.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/Modal.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>

#include <memory>

namespace {

// Shown to the user as the window stands: neither it nor a parent up to the window hidden (a
// page of a tab that is not in front still counts).
bool shownInWindow(const QWidget* w, const QWidget* window) {
    for (const QWidget* p = w; p && p != window; p = p->parentWidget()) {
        if (p->isWindow())
            return false;
        if (p->isHidden() && !qobject_cast<const QStackedWidget*>(p->parentWidget()))
            return false;
    }
    return true;
}

// A control inside another one (a combo's or a date box's own line, a combo's list).
bool partOfAnother(const QWidget* w, const QWidget* window) {
    for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
        if (qobject_cast<const QComboBox*>(p) || qobject_cast<const QAbstractSpinBox*>(p))
            return true;
    return false;
}

QString nameOf(const QWidget* w, const QWidget* window) {
    QStringList path;
    for (const QWidget* p = w; p && p != window; p = p->parentWidget())
        path.prepend(p->objectName().isEmpty() ? QString::fromLatin1(p->metaObject()->className()) : p->objectName());
    return path.join(QLatin1Char('/'));
}

// What the window holds for the user: every text, choice, tick, date, mark and line, each under
// the control's name.
QStringList heldValues(QWidget* window) {
    QStringList held;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (partOfAnother(w, window) || !shownInWindow(w, window))
            continue;
        const QString name = nameOf(w, window);
        if (auto* box = qobject_cast<QLineEdit*>(w)) {
            held << name + QStringLiteral(" = ") + box->text();
        } else if (auto* memo = qobject_cast<QPlainTextEdit*>(w)) {
            held << name + QStringLiteral(" = ") + memo->toPlainText();
        } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
            held << name + QStringLiteral(" = %1 [%2]").arg(combo->currentText()).arg(combo->currentIndex());
        } else if (auto* date = qobject_cast<QDateTimeEdit*>(w)) {
            held << name + QStringLiteral(" = ") + date->text();
        } else if (auto* tick = qobject_cast<QAbstractButton*>(w); tick && tick->isCheckable()) {
            held << name + (tick->isChecked() ? QStringLiteral(" = ticked") : QStringLiteral(" = not ticked"));
        } else if (auto* view = qobject_cast<QAbstractItemView*>(w); view && view->model()) {
            const QAbstractItemModel* m = view->model();
            held << name + QStringLiteral(" rows %1").arg(m->rowCount());
            for (int r = 0; r < m->rowCount(); ++r) {
                QStringList cells;
                for (int c = 0; c < m->columnCount(); ++c) {
                    const QModelIndex at = m->index(r, c);
                    QString cell = at.data(Qt::DisplayRole).toString();
                    if (const QVariant mark = at.data(Qt::CheckStateRole); mark.isValid())
                        cell += mark.toInt() == Qt::Checked ? QStringLiteral(" [x]") : QStringLiteral(" [ ]");
                    cells << cell;
                }
                held << name + QStringLiteral(" %1: ").arg(r) + cells.join(QStringLiteral(" | "));
            }
        }
    }
    return held;
}

// A clerk's entry: each field that takes input, in the tab order and then the rest, typed into,
// chosen, ticked or marked; then the line added where the window takes lines.
void typeEverywhere(DataForm* f) {
    QList<QWidget*> fields = f->describedTabOrder();
    for (QWidget* w : f->findChildren<QWidget*>())
        if (!fields.contains(w))
            fields << w;
    const auto takesInput = [f](QWidget* w) { return w->isEnabled() && !partOfAnother(w, f) && shownInWindow(w, f); };
    for (QWidget* w : std::as_const(fields)) {
        if (!takesInput(w))
            continue;
        if (auto* box = qobject_cast<QLineEdit*>(w)) {
            if (box->isReadOnly())
                continue;
            box->setFocus();
            box->selectAll();
            QTest::keyClicks(box, QStringLiteral("7"));
        } else if (auto* memo = qobject_cast<QPlainTextEdit*>(w)) {
            if (memo->isReadOnly())
                continue;
            memo->setFocus();
            QTest::keyClicks(memo, QStringLiteral("noted"));
        } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
            if (combo->count() == 0)
                continue;
            combo->setFocus();
            const int last = combo->count() - 1;
            combo->setCurrentIndex(last);
            Q_EMIT combo->activated(last);
        } else if (auto* date = qobject_cast<QDateTimeEdit*>(w)) {
            date->setFocus();
            date->setDateTime(date->dateTime().addDays(-1));
        } else if (auto* tick = qobject_cast<QCheckBox*>(w)) {
            tick->setFocus();
            tick->click();
        } else if (auto* list = qobject_cast<QListWidget*>(w)) {
            for (int i = 0; i < list->count(); ++i)
                if (list->item(i)->flags() & Qt::ItemIsUserCheckable)
                    list->item(i)->setCheckState(Qt::Checked);
        }
        QCoreApplication::processEvents();
    }
    if (auto* d = dynamic_cast<DocumentForm*>(f); d && d->cmd_AddEntry && d->cmd_AddEntry->isEnabled())
        QTest::mouseClick(d->cmd_AddEntry, Qt::LeftButton);
}

class LeaveAndReturn : public testsupport::ProgramTest {
protected:
    // Shows the window (opened, or brought to the front) as the active child.
    QWidget* show(const QString& name) {
        QWidget* w = main_->ShowChildWindow(name);
        settle();
        return w;
    }
    bool active(QWidget* w) const { return ui::childForm(main_->mdiArea()->activeSubWindow()) == w; }

    // The entry under way is left for `other` and taken up again: nothing it holds changes.
    void leaveAndComeBack(DataForm* f, const QString& name, const QString& other, const char* entry) {
        SCOPED_TRACE(entry);
        const int mode = f->FormMode();
        const QStringList before = heldValues(f);
        QWidget* elsewhere = show(other);
        ASSERT_TRUE(elsewhere && active(elsewhere)) << other.toStdString();
        ASSERT_EQ(show(name), f);
        ASSERT_TRUE(active(f));
        EXPECT_EQ(f->FormMode(), mode);
        const QStringList after = heldValues(f);
        QStringList changed;
        for (const QString& v : before)
            if (!after.contains(v))
                changed << QStringLiteral("was   ") + v;
        for (const QString& v : after)
            if (!before.contains(v))
                changed << QStringLiteral("now   ") + v;
        EXPECT_TRUE(changed.isEmpty()) << changed.join(QLatin1Char('\n')).toStdString();
        // Cancelled, the window browses again.
        messages().answerYes();
        QTest::mouseClick(f->cmd_Close, Qt::LeftButton);
        settle();
        EXPECT_EQ(f->FormMode(), DataForm::ModeBrowse) << messages().texts().join(QStringLiteral(" | ")).toStdString();
    }
};

TEST_F(LeaveAndReturn, EveryDataWindowKeepsTheEntryTheUserLeft) {
    // A search list or a picker the typing opens is closed unanswered.
    ui::ScopedModalHandler closed([](QDialog&) { return int(QDialog::Rejected); });
    // A patient in a stay with one service, for the windows that only change stays.
    conn().execute(QStringLiteral("INSERT INTO gen_PatientsInfo (PatientID, PatientName, Age, Gender, PhoneNo) "
                                  "VALUES (501, 'Amina Bibi', '40', 1, '0300')"));
    const qint64 stay = conn().insertReturningId(
        QStringLiteral("INSERT INTO data_PatientAdmitInfo (AdmitVNo, AdmitDate, SessionID, PatientID, Type, ReadOnly, "
                       "Discount, AdvanceRec) VALUES (1, ?, ?, 501, 'ADMIT', 0, 0, 300)"),
        {QDateTime(gDailyDate, QTime(9, 30)), gCurrentSessionID}, QStringLiteral("AdmitID"));
    conn().execute(QStringLiteral("INSERT INTO data_PatientChargesDetail (AdmitID, ChargesID, ReceiptNo, Amount) "
                                  "VALUES (?, 1, 'dressing', 250)"),
                   {stay});
    int entries = 0;
    for (const std::string& window : testsupport::programWindows()) {
        const QString name = QString::fromStdString(window);
        SCOPED_TRACE(window);
        const bool isData = [&] {
            const std::unique_ptr<QWidget> made(frame::CreateRegisteredWindow(name));
            return dynamic_cast<DataForm*>(made.get()) != nullptr;
        }();
        if (!isData)
            continue;
        auto* f = dynamic_cast<DataForm*>(show(name));
        ASSERT_TRUE(f) << messages().texts().join(QStringLiteral(" | ")).toStdString();
        // The other child window the user goes to meanwhile.
        const QString other = name == QLatin1String("frm_RoomInfo") ? QStringLiteral("frm_SectorInfo")
                                                                    : QStringLiteral("frm_RoomInfo");
        if (f->cmd_New->isEnabled() && f->FormMode() == DataForm::ModeBrowse) {
            QTest::mouseClick(f->cmd_New, Qt::LeftButton);
            settle();
            if (f->FormMode() == DataForm::ModeNew) {
                typeEverywhere(f);
                settle();
                ++entries;
                leaveAndComeBack(f, name, other, "a new entry");
            }
        }
        if (f->cmd_Edit->isEnabled() && f->FormMode() == DataForm::ModeBrowse) {
            messages().answerYes();
            QTest::mouseClick(f->cmd_Edit, Qt::LeftButton);
            settle();
            if (f->FormMode() == DataForm::ModeEdit) {
                typeEverywhere(f);
                settle();
                ++entries;
                leaveAndComeBack(f, name, other, "an edit of the record shown");
            }
        }
        if (f->FormMode() != DataForm::ModeBrowse) {
            messages().answerYes();
            f->cmd_Close->click();
        }
        ui::closeChildWindow(f);
        settle();
    }
    // The parties, patients, cards, receipt books, admissions, bills, lab, vouchers, rooms ...
    EXPECT_GE(entries, 30);
}

} // namespace
