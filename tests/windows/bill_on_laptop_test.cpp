// The discharge bills as a clerk sees them on a laptop, opened from the main window maximized on
// a 1366x768 and a 1024x768 screen: the grid bill's charge grid shows a good many lines whole and
// keeps the newest of them in view, loaded with a stored bill or added while entering; each of
// the bills' patient captions stands before its own box.
#include "ProgramFixture.h"

#include "bill_fixed/frm_HospitalServicesB.h"
#include "bill_grid/frm_HospitalServices.h"
#include "frame/LineModel.h"
#include "frame/Settings.h"
#include "platform/ui/DataCombo.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <string>

namespace {

// The lines of the grid in view whole, in their order (1 the first line).
QList<int> wholeLines(const frame::LineGrid* grid) {
    QList<int> whole;
    for (int r = 0; r < grid->model()->rowCount(); ++r)
        if (grid->viewport()->rect().contains(grid->visualRect(grid->model()->index(r, 0))))
            whole << r + 1;
    return whole;
}

// The caption label standing for `box`.
QLabel* captionOf(QWidget* window, QWidget* box) {
    for (QLabel* label : window->findChildren<QLabel*>())
        if (label->buddy() == box && label->isVisible())
            return label;
    return nullptr;
}

class BillOnALaptop : public testsupport::LaptopTest {
protected:
    QWidget* open() {
        QWidget* w = main_->ShowChildWindow(windowName());
        settle();
        return w;
    }
};

using GridBillOnALaptop = BillOnALaptop;

TEST_P(GridBillOnALaptop, ShowsEightChargeLinesWholeAndTheNewestInView) {
    // A stored bill of 30 charge lines, the most a load brings in.
    conn().execute(
        QStringLiteral("INSERT INTO gen_PatientsInfo (PatientID, PatientName, Age, Gender) "
                       "VALUES (701, 'Amina Bibi', '40', 1)"));
    const qint64 bill = conn().insertReturningId(
        QStringLiteral("INSERT INTO data_PatientAdmitInfo (AdmitVNo, AdmitDate, SessionID, "
                       "PatientID, Type, ReadOnly) "
                       "SELECT 1, ?, MAX(SessionID), 701, 'DISCHARGE', 0 FROM SessionInfo"),
        {QDateTime(gDailyDate, QTime(9, 30))}, QStringLiteral("AdmitID"));
    for (int i = 1; i <= 30; ++i) {
        const qint64 charge = conn().insertReturningId(
            QStringLiteral("INSERT INTO gen_ChargesInfo (ChargesTitle, Discontinue) VALUES (?, 0)"),
            {QStringLiteral("Charge %1").arg(i)}, QStringLiteral("ChargesID"));
        conn().execute(
            QStringLiteral(
                "INSERT INTO data_PatientChargesDetail (AdmitID, ChargesID, ReceiptNo, Amount, "
                "AmountP) VALUES (?, ?, '', ?, 0)"),
            {bill, charge, i * 100});
    }
    auto* f = qobject_cast<frm_HospitalServices*>(open());
    ASSERT_TRUE(f);
    ASSERT_EQ(f->GridChrg->rows(), 31);
    const QList<int> shown = wholeLines(f->GridChrg);
    EXPECT_GE(shown.size(), 8);
    EXPECT_EQ(shown.value(shown.size() - 1), 30) << "the newest line is out of view";

    // A new bill's lines as Load adds them, one by one: the newest always in view.
    messages().answerYes();
    f->cmd_New->click();
    settle();
    ASSERT_EQ(f->FormMode(), DataForm::ModeNew);
    for (int i = 1; i <= 20; ++i) {
        f->AddChargeRow(i, QStringLiteral("Charge %1").arg(i), i * 10, QString(), QVariant());
        ASSERT_TRUE(wholeLines(f->GridChrg).contains(i)) << "line " << i << " added out of view";
    }
    EXPECT_GE(wholeLines(f->GridChrg).size(), 8);
    messages().answerYes();
    f->cmd_Close->click();
    settle();
}

INSTANTIATE_TEST_SUITE_P(Program, GridBillOnALaptop,
                         ::testing::Combine(::testing::Values(std::string("frm_HospitalServices")),
                                            ::testing::Values(0, 1)),
                         testsupport::laptopCaseName);

using BillPatientRowOnALaptop = BillOnALaptop;

// The grid bill's captions name each its own box, "MR #" the number, "Patient Name" the name
// after it, Load after the name; the fixed-field bill's one caption stands before the number for
// both.
TEST_P(BillPatientRowOnALaptop, EachCaptionStandsBeforeItsOwnBox) {
    QWidget* w = open();
    ASSERT_TRUE(w);
    auto* fields = dynamic_cast<patients::PatientFields*>(w);
    auto* stay = dynamic_cast<admissions::StayDocument*>(w);
    ASSERT_TRUE(fields && stay);
    const bool grid = windowName() == QStringLiteral("frm_HospitalServices");
    const auto left = [w](const QWidget* c) { return c->mapTo(w, QPoint(0, 0)).x(); };
    const auto right = [w](const QWidget* c) { return c->mapTo(w, QPoint(c->width(), 0)).x(); };
    const auto middle = [w](const QWidget* c) {
        return c->mapTo(w, QPoint(0, c->height() / 2)).y();
    };

    QLabel* number = captionOf(w, fields->txt_PatientID);
    ASSERT_TRUE(number);
    EXPECT_EQ(number->text(), grid ? QStringLiteral("MR #") : QStringLiteral("Patient ID- Name :"));
    EXPECT_LE(right(number), left(fields->txt_PatientID));
    QLabel* name = captionOf(w, fields->dbc_Patient);
    if (grid) {
        ASSERT_TRUE(name);
        EXPECT_EQ(name->text(), QStringLiteral("Patient Name"));
        EXPECT_LE(right(fields->txt_PatientID), left(name));
        EXPECT_LE(right(name), left(fields->dbc_Patient));
        EXPECT_EQ(middle(name), middle(fields->dbc_Patient));
    } else {
        EXPECT_FALSE(name);
        EXPECT_LE(right(fields->txt_PatientID), left(fields->dbc_Patient));
    }
    EXPECT_EQ(middle(number), middle(fields->txt_PatientID));
    EXPECT_EQ(middle(fields->txt_PatientID), middle(fields->dbc_Patient));
    EXPECT_LE(right(fields->dbc_Patient), left(stay->Cmd_Load));
}

INSTANTIATE_TEST_SUITE_P(Program, BillPatientRowOnALaptop,
                         ::testing::Combine(::testing::Values(std::string("frm_HospitalServices"),
                                                              std::string("frm_HospitalServicesB")),
                                            ::testing::Values(0, 1)),
                         testsupport::laptopCaseName);

} // namespace
