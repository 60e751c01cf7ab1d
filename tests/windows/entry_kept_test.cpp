// Every data window the program registers, opened from the main window, keeps an entry under way
// while the user works in another child window: an entry started (New, and Edit on the record
// shown), every field open for typing typed into, every list chosen, every box ticked, every
// check list marked and a line added where the window takes lines. When the user comes back,
// every field, choice, mark and line is as it was and the entry is still under way until it is
// cancelled, also when another workstation added a row to a look-up meanwhile, which is then
// offered. A window that lands later is held to this by its registration alone.
#include "Keyboard.h"
#include "OtherWorkstation.h"
#include "ProgramFixture.h"

#include "frame/DataForm.h"
#include "frame/DocumentForm.h"
#include "frame/LookupCatalogue.h"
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
#include <QTextEdit>

#include <set>

namespace {

// The data windows that open no new entry from the window itself (it changes records made
// elsewhere); every other data window must take one.
const std::set<std::string> kTakesNoNewEntry = {"frm_HospitalServices2", "frm_HospitalServices2A",
                                                "frm_PackageDetail"};

// The receipt books, cards, admissions, bills, lab bookings, panel bills and treatments take a
// shift: each must offer one added elsewhere.
const std::set<std::string> kTakesAShift = {"frm_HospitalServices",
                                            "frm_HospitalServicesB",
                                            "frm_PanelInfo",
                                            "frm_PanelOPD",
                                            "frm_PatientBirthInfo",
                                            "frm_PatientDeathInfo",
                                            "frm_PatientsAdmitInfo",
                                            "frm_PatientsAdmitInfoB",
                                            "frm_PatientsFollowupInfo",
                                            "frm_PatientsTestDetail",
                                            "frm_PatientsTestDetail2",
                                            "frm_PatientsTreatmentInfo",
                                            "frm_ReceiptBookVoucher",
                                            "frm_ReceiptBookVoucher2",
                                            "frm_ReceiptBookVoucher2A",
                                            "frm_ReceiptBookVoucher3",
                                            "frm_ReceiptBookVoucherA",
                                            "frm_ReceiptBookVoucherB"};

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
        path.prepend(p->objectName().isEmpty() ? QString::fromLatin1(p->metaObject()->className())
                                               : p->objectName());
    return path.join(QLatin1Char('/'));
}

// What the window holds for the user: every text, choice (with the key a look-up stores), tick,
// date, mark and line, each under the control's name.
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
        } else if (auto* rich = qobject_cast<QTextEdit*>(w)) {
            held << name + QStringLiteral(" = ") + rich->toPlainText();
        } else if (auto* lookup = qobject_cast<ui::DataCombo*>(w)) {
            held << name + QStringLiteral(" = %1 [%2] #%3")
                               .arg(lookup->currentText())
                               .arg(lookup->currentIndex())
                               .arg(lookup->hasChoice() ? QString::number(lookup->boundId())
                                                        : QString());
        } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
            held << name + QStringLiteral(" = %1 [%2]")
                               .arg(combo->currentText())
                               .arg(combo->currentIndex());
        } else if (auto* date = qobject_cast<QDateTimeEdit*>(w)) {
            held << name + QStringLiteral(" = ") + date->text();
        } else if (auto* tick = qobject_cast<QAbstractButton*>(w); tick && tick->isCheckable()) {
            held << name + (tick->isChecked() ? QStringLiteral(" = ticked")
                                              : QStringLiteral(" = not ticked"));
        } else if (auto* view = qobject_cast<QAbstractItemView*>(w); view && view->model()) {
            const QAbstractItemModel* m = view->model();
            held << name + QStringLiteral(" rows %1").arg(m->rowCount());
            for (int r = 0; r < m->rowCount(); ++r) {
                QStringList cells;
                for (int c = 0; c < m->columnCount(); ++c) {
                    const QModelIndex at = m->index(r, c);
                    QString cell = at.data(Qt::DisplayRole).toString();
                    if (const QVariant mark = at.data(Qt::CheckStateRole); mark.isValid())
                        cell += mark.toInt() == Qt::Checked ? QStringLiteral(" [x]")
                                                            : QStringLiteral(" [ ]");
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
    const auto takesInput = [f](QWidget* w) {
        return w->isEnabled() && !partOfAnother(w, f) && shownInWindow(w, f);
    };
    for (QWidget* w : std::as_const(fields)) {
        if (!takesInput(w))
            continue;
        if (auto* box = qobject_cast<QLineEdit*>(w)) {
            if (box->isReadOnly())
                continue;
            box->setFocus();
            box->selectAll();
            testsupport::keyClicks(box, QStringLiteral("7"));
        } else if (auto* memo = qobject_cast<QPlainTextEdit*>(w)) {
            if (memo->isReadOnly())
                continue;
            memo->setFocus();
            testsupport::keyClicks(memo, QStringLiteral("noted"));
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
    if (auto* d = dynamic_cast<DocumentForm*>(f);
        d && d->cmd_AddEntry && d->cmd_AddEntry->isEnabled())
        QTest::mouseClick(d->cmd_AddEntry, Qt::LeftButton);
}

// The values of `was` that `is` lost and those it gained, one a line; empty when none.
std::string changed(const QStringList& was, const QStringList& is) {
    QStringList out;
    for (const QString& v : was)
        if (!is.contains(v))
            out << QStringLiteral("was   ") + v;
    for (const QString& v : is)
        if (!was.contains(v))
            out << QStringLiteral("now   ") + v;
    return out.join(QLatin1Char('\n')).toStdString();
}

class EntryKept : public testsupport::ProgramTest, public ::testing::WithParamInterface<int> {
protected:
    // Shows the window (opened, or brought to the front) as the active child.
    QWidget* show(const QString& name) {
        QWidget* w = main_->ShowChildWindow(name);
        settle();
        return w;
    }
    bool active(QWidget* w) const {
        return ui::childForm(main_->mdiArea()->activeSubWindow()) == w;
    }

    // The user works in `other` and comes back to `name`: the entry is under way as it was.
    void awayAndBack(DataForm* f, const QString& name, const QString& other,
                     const QStringList& before) {
        const int mode = f->FormMode();
        QWidget* elsewhere = show(other);
        ASSERT_TRUE(elsewhere && active(elsewhere)) << other.toStdString();
        ASSERT_EQ(show(name), f);
        ASSERT_TRUE(active(f));
        EXPECT_EQ(f->FormMode(), mode);
        EXPECT_EQ(changed(before, heldValues(f)), "");
    }

    // Cancelled, the window browses again.
    void cancel(DataForm* f) {
        messages().answerYes();
        QTest::mouseClick(f->cmd_Close, Qt::LeftButton);
        settle();
        EXPECT_EQ(f->FormMode(), DataForm::ModeBrowse)
            << messages().texts().join(QStringLiteral(" | ")).toStdString();
    }

    // A new entry, left twice: once as it is, once while another workstation adds a shift, which
    // the window's shift look-ups then offer with nothing chosen changed.
    void newEntryKept(DataForm* f, const std::string& window, const QString& other) {
        SCOPED_TRACE("a new entry");
        const QString name = QString::fromStdString(window);
        QTest::mouseClick(f->cmd_New, Qt::LeftButton);
        settle();
        ASSERT_EQ(f->FormMode(), DataForm::ModeNew)
            << messages().texts().join(QStringLiteral(" | ")).toStdString();
        typeEverywhere(f);
        settle();
        const QStringList before = heldValues(f);
        awayAndBack(f, name, other, before);
        if (HasFatalFailure())
            return;

        const QString shift = QStringLiteral("Shift Of ") + name;
        show(other);
        testsupport::OtherWorkstation elsewhere(conn().settings(), [&shift](db::Connection& c) {
            c.execute(QStringLiteral("INSERT INTO gen_ShiftInfo (ShiftTitle) VALUES (?)"), {shift});
        });
        ASSERT_EQ(elsewhere.join(), QString());
        ASSERT_EQ(show(name), f);
        EXPECT_EQ(f->FormMode(), DataForm::ModeNew);
        EXPECT_EQ(changed(before, heldValues(f)), "");
        bool offered = false;
        for (const frame::LookupField* l : frame::LookupField::fieldsOf(f)) {
            if (l->source().entry == frame::Lookup::Shifts) {
                EXPECT_GE(l->combo()->findText(shift), 0) << l->combo()->objectName().toStdString();
                offered = true;
            }
        }
        if (kTakesAShift.count(window)) {
            EXPECT_TRUE(offered) << "no shift look-up";
        }
        cancel(f);
    }

    void editKept(DataForm* f, const std::string& window, const QString& other) {
        SCOPED_TRACE("an edit of the record shown");
        messages().answerYes();
        QTest::mouseClick(f->cmd_Edit, Qt::LeftButton);
        settle();
        ASSERT_EQ(f->FormMode(), DataForm::ModeEdit)
            << messages().texts().join(QStringLiteral(" | ")).toStdString();
        typeEverywhere(f);
        settle();
        awayAndBack(f, QString::fromStdString(window), other, heldValues(f));
        cancel(f);
    }
};

TEST_P(EntryKept, EveryDataWindowKeepsTheEntryTheUserLeftAndOffersRowsAddedMeanwhile) {
    // A search list or a picker the typing opens is closed unanswered.
    ui::ScopedModalHandler closed([](QDialog&) { return int(QDialog::Rejected); });
    // A patient in a stay with one service, for the windows that only change stays.
    conn().execute(QStringLiteral(
        "INSERT INTO gen_PatientsInfo (PatientID, PatientName, Age, Gender, PhoneNo) "
        "VALUES (501, 'Amina Bibi', '40', 1, '0300')"));
    const qint64 stay = conn().insertReturningId(
        QStringLiteral("INSERT INTO data_PatientAdmitInfo (AdmitVNo, AdmitDate, SessionID, "
                       "PatientID, Type, ReadOnly, "
                       "Discount, AdvanceRec) VALUES (1, ?, ?, 501, 'ADMIT', 0, 0, 300)"),
        {QDateTime(gDailyDate, QTime(9, 30)), gCurrentSessionID}, QStringLiteral("AdmitID"));
    conn().execute(
        QStringLiteral(
            "INSERT INTO data_PatientChargesDetail (AdmitID, ChargesID, ReceiptNo, Amount) "
            "VALUES (?, 1, 'dressing', 250)"),
        {stay});
    for (const std::string& window : testsupport::dataWindowsOfSlice(GetParam())) {
        SCOPED_TRACE(window);
        const QString name = QString::fromStdString(window);
        auto* f = dynamic_cast<DataForm*>(show(name));
        ASSERT_TRUE(f) << messages().texts().join(QStringLiteral(" | ")).toStdString();
        // The other child window the user goes to meanwhile.
        const QString other = name == QLatin1String("frm_RoomInfo")
                                  ? QStringLiteral("frm_AreaInfo")
                                  : QStringLiteral("frm_RoomInfo");
        const bool takesNew = !kTakesNoNewEntry.count(window);
        EXPECT_EQ(f->cmd_New->isEnabled() && f->FormMode() == DataForm::ModeBrowse, takesNew);
        if (takesNew && f->cmd_New->isEnabled())
            newEntryKept(f, window, other);
        if (f->cmd_Edit->isEnabled() && f->FormMode() == DataForm::ModeBrowse)
            editKept(f, window, other);
        if (f->FormMode() != DataForm::ModeBrowse) {
            messages().answerYes();
            f->cmd_Close->click();
        }
        ui::closeChildWindow(f);
        settle();
        for (QMdiSubWindow* s : main_->mdiArea()->subWindowList())
            if (QWidget* child = ui::childForm(s))
                ui::closeChildWindow(child);
        settle();
    }
}

INSTANTIATE_TEST_SUITE_P(Program, EntryKept, ::testing::Range(0, testsupport::kDataWindowSlices),
                         testsupport::dataWindowSliceName);

} // namespace
