// Every data window the program registers, opened from the main window, keeps the pattern's
// keyboard and captions: its tab order is the order of its description (exceptions included),
// Esc closes it while browsing and cancels an entry, and each navigation and command button
// carries its caption with its mnemonic. A window that lands later is held to this by its
// registration alone.
#include "Keyboard.h"
#include "ProgramFixture.h"

#include "WindowDriving.h"
#include "frame/DataForm.h"
#include "frame/DocumentForm.h"
#include "frame/Settings.h"
#include "platform/ui/DataCombo.h"

#include <QApplication>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>

#include <algorithm>
#include <functional>
#include <memory>

#include "platform/ui/ChildWindows.h"

namespace {

// The controls of `order` that take the focus, as Tab takes them from the first of them.
QStringList chainOf(const QList<QWidget*>& order) {
    QList<QWidget*> stops;
    for (QWidget* w : order)
        if (w->focusPolicy() != Qt::NoFocus)
            stops << w;
    QStringList names;
    if (stops.isEmpty())
        return names;
    QWidget* w = stops.first();
    for (int i = 0; i < 5000 && names.size() < stops.size(); ++i, w = w->nextInFocusChain())
        if (stops.contains(w) && !names.contains(w->objectName()))
            names << w->objectName();
    return names;
}

QStringList namesOf(const QList<QWidget*>& order) {
    QStringList names;
    for (QWidget* w : order)
        if (w->focusPolicy() != Qt::NoFocus)
            names << w->objectName();
    return names;
}

class DataWindows : public testsupport::ProgramTest {
protected:
    static void esc(QWidget* on) {
        on->setFocus();
        testsupport::keyClick(on, Qt::Key_Escape);
        settle();
    }

    // The pattern's keys and captions in one data window, which the last check closes.
    void check(DataForm* f) {
        const QList<QWidget*> order = f->describedTabOrder();
        ASSERT_FALSE(order.isEmpty());
        EXPECT_EQ(chainOf(order).join(QLatin1Char(' ')).toStdString(),
                  namesOf(order).join(QLatin1Char(' ')).toStdString());

        const std::pair<QPushButton*, const char*> captions[] = {
            {f->cmd_First, "&First"},   {f->cmd_Previous, "Pre&vious"}, {f->cmd_Next, "Ne&xt"},
            {f->cmd_Last, "&Last"},     {f->cmd_New, "&New"},           {f->cmd_Edit, "&Edit"},
            {f->cmd_Delete, "&Delete"}, {f->cmd_Close, "&Close"},       {f->cmd_Search, "Searc&h"},
            {f->cmd_Print, "&Print"}};
        for (const auto& [button, caption] : captions) {
            if (button) {
                EXPECT_EQ(button->text(), QLatin1String(caption))
                    << button->objectName().toStdString();
            }
        }
        if (auto* d = dynamic_cast<DocumentForm*>(f)) {
            EXPECT_EQ(d->cmd_GO->text(), QStringLiteral("&Go"));
        }
        // The buttons take the tab order in the order of their row: the moves, New, Edit,
        // Delete, Search, Print, Close.
        QList<QWidget*> rowOrder;
        for (QPushButton* b :
             {f->cmd_First, f->cmd_Previous, f->cmd_Next, f->cmd_Last, f->cmd_New, f->cmd_Edit,
              f->cmd_Delete, f->cmd_Search, f->cmd_Print, f->cmd_Close})
            if (b)
                rowOrder << b;
        EXPECT_EQ(chainOf(rowOrder), namesOf(rowOrder));

        // Esc while entering asks the cancel question: No keeps the entry, Yes ends it.
        if (f->cmd_New->isEnabled()) {
            QTest::mouseClick(f->cmd_New, Qt::LeftButton);
            settle();
            EXPECT_EQ(f->FormMode(), DataForm::ModeNew)
                << messages().texts().join(QStringLiteral(" | ")).toStdString();
            if (f->FormMode() == DataForm::ModeNew) {
                const qsizetype asked = messages().messages().size();
                messages().answerNo();
                esc(QApplication::focusWidget() && f->isAncestorOf(QApplication::focusWidget())
                        ? QApplication::focusWidget()
                        : f->cmd_Close);
                if (messages().messages().size() == asked) {
                    // The counter windows: Esc from a field moves on and asks nothing; Close
                    // itself, with the focus on it, asks.
                    EXPECT_EQ(f->FormMode(), DataForm::ModeNew);
                    esc(f->cmd_Close);
                }
                ASSERT_GT(messages().messages().size(), asked);
                EXPECT_TRUE(messages().messages().last().question);
                EXPECT_TRUE(QStringList({QStringLiteral("Do you want to Cancel Current Operation"),
                                         QStringLiteral("Cancel the Current Voucher???")})
                                .contains(messages().lastText()))
                    << messages().lastText().toStdString();
                EXPECT_EQ(f->FormMode(), DataForm::ModeNew);
                messages().answerYes();
                esc(f->cmd_Close);
                EXPECT_EQ(f->FormMode(), DataForm::ModeBrowse);
            }
        }
        // Esc while browsing closes the window.
        ASSERT_EQ(f->FormMode(), DataForm::ModeBrowse);
        QPointer<QMdiSubWindow> frame = ui::childFrame(f);
        QPointer<DataForm> alive = f;
        esc(f->cmd_Close);
        EXPECT_TRUE(alive.isNull() || !alive->isVisible());
        EXPECT_TRUE(frame.isNull() || !frame->isVisible());
    }
};

class EveryDataWindow : public DataWindows, public ::testing::WithParamInterface<int> {};

TEST_P(EveryDataWindow, TabsAsDescribedCarriesTheCaptionsAndTakesEsc) {
    for (const std::string& name : testsupport::dataWindowsOfSlice(GetParam())) {
        SCOPED_TRACE(name);
        QPointer<QWidget> w = main_->ShowChildWindow(QString::fromStdString(name));
        settle();
        ASSERT_TRUE(w && w->isVisible())
            << messages().texts().join(QStringLiteral(" | ")).toStdString();
        check(dynamic_cast<DataForm*>(w.data()));
        if (w)
            ui::closeChildWindow(w);
        settle();
    }
}

INSTANTIATE_TEST_SUITE_P(Program, EveryDataWindow,
                         ::testing::Range(0, testsupport::kDataWindowSlices),
                         testsupport::dataWindowSliceName);

// The parties, patients, cards, receipt books, admissions, rooms, staff, sessions ...: the slices
// above miss none of them.
TEST_F(DataWindows, TheSlicesTakeEveryDataWindowOnce) {
    std::vector<std::string> sliced;
    for (int slice = 0; slice < testsupport::kDataWindowSlices; ++slice)
        for (const std::string& name : testsupport::dataWindowsOfSlice(slice))
            sliced.push_back(name);
    std::sort(sliced.begin(), sliced.end());
    EXPECT_EQ(sliced, testsupport::programDataWindows());
    EXPECT_GE(sliced.size(), 20u);
}

// The save checks are one list in each window's order, the pattern's named checks among the
// window's own: a table of windows and the check each reports first for an entry that fails it
// and passes every check before it.
TEST_F(DataWindows, EachWindowReportsItsFirstFailingCheckInItsOwnOrder) {
    conn().execute(QStringLiteral(
        "INSERT INTO gen_PatientsInfo (PatientID, PatientName, Age, Gender, NICNo, PhoneNo, "
        "Address) VALUES (2, 'Bilal Ahmed', '30', 1, '35202', '0300', 'Street 4')"));
    conn().execute(QStringLiteral(
        "INSERT INTO Accounts (AccountNo, AccountTitle, AccountType, AccountNature, "
        "ParentAccount, AccountLevel) VALUES (210001, 'Dr. Amina Khan', 'LIABILITIES', "
        "'Detail', 210000, 3)"));
    const qint64 doctor = conn().insertReturningId(
        QStringLiteral("INSERT INTO gen_PartiesInfo (PartyTitle, SectorID, PartyTypeID, AccountNo) "
                       "VALUES ('Dr. Amina Khan', 3, 2, 210001)"),
        {}, QStringLiteral("PartyID"));
    const auto box = [](DataForm* f, const char* name) {
        return f->findChild<QLineEdit*>(QLatin1String(name));
    };
    const auto combo = [](DataForm* f, const char* name) {
        return f->findChild<ui::DataCombo*>(QLatin1String(name));
    };
    const auto dated = [](DataForm* f, const QDate& d) {
        static_cast<DocumentForm*>(f)->dtp_Date->setDate(d);
    };
    // A receipt that passes the window's own checks.
    const auto receipt = [&](DataForm* f) {
        testsupport::typeInto(box(f, "txt_PatientID"), QStringLiteral("2"));
        combo(f, "dbc_Accountof")->setBoundText(QString::number(doctor));
        combo(f, "dbc_Receipt")->setBoundText(QStringLiteral("3"));
        testsupport::typeInto(box(f, "txt_Amount"), QStringLiteral("100"));
    };
    struct Case {
        const char* window;
        std::function<void(DataForm*)> entry;
        const char* message;
        const char* title = nullptr; // the refusal's title, where it is checked
    };
    const Case cases[] = {
        // The number and the session start, the pattern's, come before the window's patient,
        // under the program's title in a hospital document.
        {"frm_ReceiptBookVoucherA",
         [&](DataForm* f) { box(f, "txt_VNo")->setText(QStringLiteral("0")); },
         "Invalid or Missing V.No.", "Medivane"},
        {"frm_ReceiptBookVoucherA", [&](DataForm* f) { dated(f, gSessionFrom.addDays(-1)); },
         "Entry Date Can't Less Than Current Session Start Date...", "Medivane"},
        {"frm_PatientsTestDetail2",
         [&](DataForm* f) { box(f, "txt_VNo")->setText(QStringLiteral("0")); },
         "Invalid or Missing V.No.", "Medivane"},
        {"frm_PatientsTreatmentInfo", [&](DataForm* f) { dated(f, gSessionFrom.addDays(-1)); },
         "Entry Date Can't Less Than Current Session Start Date...", "Medivane"},
        // The account vouchers' under their titles.
        {"frm_CashPaymentVoucher",
         [&](DataForm* f) { box(f, "txt_VNo")->setText(QStringLiteral("0")); },
         "Invalid or Missing V.No.", "Saving Validation"},
        {"frm_CashPaymentVoucher", [&](DataForm* f) { dated(f, gSessionFrom.addDays(-1)); },
         "Entry Date Can't Less Than Current Session Start Date...", "Date Missing"},
        {"frm_ReceiptBookVoucherA", [](DataForm*) {}, "Invalid or Missing Patient ID"},
        // The date limit, the pattern's, comes after all the window's own checks.
        {"frm_ReceiptBookVoucherA",
         [&](DataForm* f) {
             receipt(f);
             testsupport::typeInto(box(f, "txt_Concession"), QStringLiteral("120"));
             dated(f, gSessionTo.addDays(1));
         },
         "Concession Can't Be Greater Than Amount..."},
        {"frm_ReceiptBookVoucherA",
         [&](DataForm* f) {
             receipt(f);
             dated(f, gSessionTo.addDays(1));
         },
         "Entry Date Can't Greater then Current Session End Date..."},
        {"frm_PatientBirthInfo",
         [&](DataForm* f) { testsupport::typeInto(box(f, "txt_PatientID"), QStringLiteral("2")); },
         "On Account of ( Doctor Name ) is missing..."},
        {"frm_PatientsAdmitInfo", [](DataForm*) {}, "Patient Name is missing..."},
        // The window's own number check before the required fields, the pattern's.
        {"frm_PatientsInfo", [&](DataForm* f) { box(f, "txt_PatientID")->clear(); },
         "Invalid or Missing Patient ID"},
        {"frm_PatientsInfo", [](DataForm*) {}, "Patient Name is missing..."},
        // The parent account of the window's own before the required title.
        {"frm_PartyTypeInfo",
         [&](DataForm* f) {
             combo(f, "dbc_AccountTitle")->clearChoice();
             box(f, "txt_ParentAccountNo")->clear();
         },
         "Please Select a Proper Parent Account for This Party Type...."},
        {"frm_SectorInfo", [](DataForm*) {}, " Please Enter The Sector Title "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        SCOPED_TRACE(c.message);
        QPointer<QWidget> w = main_->ShowChildWindow(QLatin1String(c.window));
        settle();
        auto* f = dynamic_cast<DataForm*>(w.data());
        ASSERT_TRUE(f) << messages().texts().join(QStringLiteral(" | ")).toStdString();
        QTest::mouseClick(f->cmd_New, Qt::LeftButton);
        ASSERT_EQ(f->FormMode(), DataForm::ModeNew)
            << messages().texts().join(QStringLiteral(" | ")).toStdString();
        c.entry(f);
        messages().clear();
        QTest::mouseClick(f->cmd_New, Qt::LeftButton);
        EXPECT_EQ(messages().firstLines().value(0).toStdString(), c.message);
        if (c.title && !messages().messages().isEmpty()) {
            EXPECT_EQ(messages().messages().first().title.toStdString(), c.title);
        }
        EXPECT_EQ(f->FormMode(), DataForm::ModeNew);
        messages().answerYes();
        f->Close();
        ui::closeChildWindow(f);
        settle();
    }
}

} // namespace
