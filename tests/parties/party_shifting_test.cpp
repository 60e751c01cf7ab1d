// The party area and sector shifting window driven offscreen: its prerequisites in order, the
// area emptying the sector, the code box choosing only parties in use, the shift of the two
// geography columns alone with its question and message, the choices kept over an activation
// and the rights the Transfer button follows.
#include "PartyFixture.h"
#include "WindowDriving.h"
#include "WorkingDay.h"

#include "parties/frm_PartyAreaSectorChange.h"
#include "platform/ui/DataCombo.h"

#include <QApplication>
#include <QPointer>
#include <QPushButton>

namespace {

// Each test starts with an open working day and the party Mover in the clinics sector, and has a
// discontinued area and sector to shift it to. window_ follows the window under test, which may
// delete itself after a successful shift.
class PartyShifting : public partytest::PartyTest {
protected:
    void SetUp() override {
        PartyTest::SetUp();
        // A fatal failure in the base SetUp returns only from that function, so it has to be asked
        // for here before the connection is used.
        if (HasFatalFailure())
            return;
        // The window closes itself without an accounting session and date, so both are opened
        // before a test shows it.
        testsupport::openWorkingDay(
            conn(), {.date = gDailyDate, .title = QStringLiteral("Session 1"), .sessionId = 1});
        north_ = conn().insertReturningId(
            QStringLiteral("INSERT INTO gen_AreaInfo (AreaTitle, RegionID, Discontinue, "
                           "Remarks) VALUES ('North', 1, 1, '')"),
            {}, QStringLiteral("AreaID"));
        // The area comes first because the sector stores its key. The sector's control account
        // differs from Mover's, which lets the shift test show that the account does not move with
        // the party.
        far_ = sector(QStringLiteral("Far"), north_, kConsultantsControl);
        conn().execute(
            QStringLiteral("UPDATE gen_SectorInfo SET Discontinue = 1 WHERE SectorID = ?"), {far_});
        mover_ = party(QStringLiteral("Mover"), 1, clinics_, kClinicsControl + 1, kClinicsControl);
    }
    void TearDown() override {
        // The QPointer is null when the window is already gone, and deleting null does nothing. A
        // window left open is removed before the fixture is taken down.
        delete window_.data();
        PartyTest::TearDown();
    }
    // The window is made active and its events are processed before it is returned, because the
    // tests check and move the keyboard focus.
    frm_PartyAreaSectorChange* open() {
        auto* w = testsupport::openShown<frm_PartyAreaSectorChange>();
        QApplication::setActiveWindow(w);
        QCoreApplication::processEvents();
        window_ = w;
        return w;
    }
    static void choose(ui::DataCombo* combo, const QString& title) {
        const int i = combo->findText(title);
        // A missing title ends only this helper, not the calling test, which goes on with the
        // failure recorded.
        ASSERT_GE(i, 0) << title.toStdString();
        combo->setCurrentIndex(i);
    }
    static void typeCode(frm_PartyAreaSectorChange* w, const QString& code) {
        w->txt_PCode->setFocus();
        testsupport::typeInto(w->txt_PCode, code);
    }
    static QStringList listed(const ui::DataCombo* combo) {
        QStringList items;
        for (int i = 0; i < combo->count(); ++i)
            items << combo->itemText(i);
        return items;
    }
    static void click(QPushButton* b) { QTest::mouseClick(b, Qt::LeftButton); }
    // Every column of the party, as text.
    QStringList partyRow(qint64 id) {
        db::RecordSet r =
            row(QStringLiteral("SELECT * FROM gen_PartiesInfo WHERE PartyID = ?"), {id});
        QStringList values;
        for (int c = 0; c < r.fieldCount(); ++c)
            values << r.fieldName(c) + QLatin1Char('=') + r.value(c).toString();
        return values;
    }

    qint64 north_ = 0;
    qint64 far_ = 0;
    qint64 mover_ = 0;
    QPointer<frm_PartyAreaSectorChange> window_;
};

// The tables are emptied from the last prerequisite to the first. With only the parties gone their
// message appears; once the date is gone as well, the date message replaces it, and finally the
// session message replaces both.
TEST_F(PartyShifting, ClosesAtTheFirstMissingPrerequisiteSessionThenDateThenParties) {
    struct Case {
        const char* emptied;
        const char* message;
    };
    // Each table emptied in turn, on top of the ones before: the earlier check always wins.
    const Case cases[] = {
        {"gen_PartiesInfo", "No Party is  Defined. Please First Make At least One Party."},
        {"DailyBalances", "No Accounting Date is Strarted. Please First Strart A New Date."},
        {"SessionInfo", "No Accounting Session is Strarted. Please First Strart A New Session."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.emptied);
        conn().execute(QStringLiteral("DELETE FROM %1").arg(QLatin1String(c.emptied)));
        messages().clear();
        // Shown only: the window closes itself before it could be made active.
        QPointer<frm_PartyAreaSectorChange> w = new frm_PartyAreaSectorChange();
        w->show();
        EXPECT_EQ(messages().texts(), QStringList{QLatin1String(c.message)});
        EXPECT_TRUE(testsupport::closedItself(w));
    }
}

TEST_F(PartyShifting, AShiftChangesTheAreaAndSectorAloneAndTheWindowCloses) {
    auto* w = open();
    EXPECT_EQ(w->windowTitle(), QStringLiteral(" Party Area Sector Shifting"));
    EXPECT_EQ(w->StatusBar1->currentMessage(), QStringLiteral("Party Data Shifting..."));
    EXPECT_FALSE(w->dbc_Area->hasChoice());
    EXPECT_FALSE(w->dbc_Party->hasChoice());
    EXPECT_TRUE(w->dbc_Party->hasFocus());
    // Discontinued areas and sectors are offered; without an area every sector is.
    EXPECT_EQ(listed(w->dbc_Area), (QStringList{"General", "North"}));
    EXPECT_EQ(listed(w->dbc_Sector),
              (QStringList{"Clinics", "Consultants", "Customers", "Doctors", "Far", "Suppliers"}));

    // Clinics belongs to General, so the change to North must empty the sector and leave only
    // North's own sector in the list.
    choose(w->dbc_Area, QStringLiteral("General"));
    choose(w->dbc_Sector, QStringLiteral("Clinics"));
    choose(w->dbc_Area, QStringLiteral("North"));
    EXPECT_FALSE(w->dbc_Sector->hasChoice());
    EXPECT_EQ(w->dbc_Sector->currentText(), QString());
    EXPECT_EQ(listed(w->dbc_Sector), QStringList{QStringLiteral("Far")});
    typeCode(w, QString::number(kClinicsControl + 1));
    ASSERT_EQ(w->dbc_Party->currentText(), QStringLiteral("Mover"));

    // One refused transfer: arrange changes the window's choices, then the click must give this
    // message alone, with no question before it.
    struct Refusal {
        const char* name;
        std::function<void()> arrange;
        QString message;
    };
    // Each case starts from the state the one before left. The first has an area and a party but
    // no sector. The second adds the sector and types a code that no party has. The third clears
    // the area while the party is still missing, so the area is checked before the party.
    const Refusal refusals[] = {
        {"no sector after the area changed", [] {},
         QStringLiteral("Pleases Select a Valid Sector Title...")},
        {"no party",
         [&] {
             choose(w->dbc_Sector, QStringLiteral("Far"));
             typeCode(w, QStringLiteral("999"));
         },
         QStringLiteral("Pleases Select A Valid Party To Shifts Its Area And Sector.")},
        {"no area", [&] { w->dbc_Area->clearChoice(); },
         QStringLiteral("Pleases Select a Valid Area Title...")},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.name);
        r.arrange();
        messages().clear();
        click(w->cmd_Transfer);
        EXPECT_EQ(messages().texts(), QStringList{r.message});
        EXPECT_EQ(messages().messages().last().icon, ui::MessageIcon::Critical);
    }

    // Area before sector, because changing the area empties the sector. The snapshot is then taken
    // with everything chosen, and the next three transfers are measured against it.
    choose(w->dbc_Area, QStringLiteral("North"));
    choose(w->dbc_Sector, QStringLiteral("Far"));
    typeCode(w, QString::number(kClinicsControl + 1));
    const QStringList before = partyRow(mover_);

    // No changes nothing and leaves the window with its choices.
    messages().clear();
    messages().answerNo();
    click(w->cmd_Transfer);
    EXPECT_EQ(messages().lastText(),
              QStringLiteral("Are You Sure..... You Want to Change The All Transaction Of Given "
                             "Party in Selected Area And Sector..."));
    EXPECT_EQ(partyRow(mover_), before);
    ASSERT_FALSE(window_.isNull());
    EXPECT_EQ(w->dbc_Party->currentText(), QStringLiteral("Mover"));

    // A shift the database refuses reports the error and no success; the window stays usable.
    // As the schema's owner: the workstations' role may not change the schema.
    owner().execute(QStringLiteral("ALTER TABLE gen_PartiesInfo RENAME TO gen_PartiesInfoAway"));
    messages().clear();
    messages().answerYes();
    click(w->cmd_Transfer);
    // As the schema's owner: the workstations' role may not change the schema.
    owner().execute(QStringLiteral("ALTER TABLE gen_PartiesInfoAway RENAME TO gen_PartiesInfo"));
    // The question and the error, with no success message after them.
    ASSERT_EQ(messages().messages().size(), 2);
    EXPECT_EQ(messages().messages().last().icon, ui::MessageIcon::Critical);
    EXPECT_NE(messages().lastText(), QString());
    EXPECT_NE(messages().messages().last().title, QStringLiteral("Shifting Data Confirmation"));
    ASSERT_FALSE(window_.isNull());
    EXPECT_TRUE(w->cmd_Transfer->isEnabled());
    EXPECT_TRUE(w->cmd_Close->isEnabled());
    EXPECT_EQ(partyRow(mover_), before);

    messages().clear();
    messages().answerYes();
    click(w->cmd_Transfer);
    ASSERT_EQ(messages().messages().size(), 2);
    const ui::ScriptedMessages::Message done = messages().messages().last();
    EXPECT_EQ(
        done.text,
        QStringLiteral(
            " All The Party Transactions In Given Criteria.....\r\n \r\n Of  Party   [ 130001  -  "
            "Mover ]   \r\n  \r\n Have Been Successfully Shifted..."));
    EXPECT_EQ(done.title, QStringLiteral("Shifting Data Confirmation"));
    QStringList after = partyRow(mover_);
    // The expected row is the old one with two values replaced, so a change in another column
    // fails the comparison too. The prefix includes the equals sign, so only the column of exactly
    // that name matches, and the name is kept as the database spells it.
    QStringList expected = before;
    for (QString& v : expected) {
        if (v.startsWith(QLatin1String("AreaID="), Qt::CaseInsensitive))
            v = v.section(QLatin1Char('='), 0, 0) + QLatin1Char('=') + QString::number(north_);
        if (v.startsWith(QLatin1String("SectorID="), Qt::CaseInsensitive))
            v = v.section(QLatin1Char('='), 0, 0) + QLatin1Char('=') + QString::number(far_);
    }
    EXPECT_EQ(after, expected);
    // The account stays under the control account of the sector it was opened in.
    EXPECT_EQ(value(QStringLiteral("SELECT ParentAccount FROM Accounts WHERE AccountNo = ?"),
                    {kClinicsControl + 1})
                  .toLongLong(),
              kClinicsControl);
    // The closed window is deleted through a posted event, which is delivered here explicitly
    // since the test does not return to an event loop. w must not be used after this.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window_.isNull());
}

TEST_F(PartyShifting, ADiscontinuedPartyIsNeitherListedNorChosenByItsCode) {
    party(QStringLiteral("Gone"), 1, clinics_, kClinicsControl + 2, 0, 1);
    auto* w = open();
    EXPECT_EQ(listed(w->dbc_Party), (QStringList{"Mover", "NET CASH SALE"}));
    // The code belongs to an existing party, yet typing it chooses nothing because that party is
    // discontinued.
    typeCode(w, QString::number(kClinicsControl + 2));
    EXPECT_FALSE(w->dbc_Party->hasChoice());
    // The code follows the party the combo chose, and empties with it.
    w->dbc_Party->setFocus();
    // Here the choice runs the other way, from the combo to the code box.
    choose(w->dbc_Party, QStringLiteral("Mover"));
    EXPECT_EQ(w->txt_PCode->text(), QString::number(kClinicsControl + 1));
    w->dbc_Party->clearChoice();
    EXPECT_EQ(w->txt_PCode->text(), QString());
}

TEST_F(PartyShifting, AnActivationReadsTheListsAgainAndKeepsTheChoicesStillListed) {
    auto* w = open();
    choose(w->dbc_Area, QStringLiteral("North"));
    choose(w->dbc_Sector, QStringLiteral("Far"));
    // As the party search list leaves it: a party chosen in the combo.
    w->dbc_Party->setBoundText(QString::number(mover_));
    // Added after the window has read its lists, so it can appear at the end only if the
    // activation reads them again.
    party(QStringLiteral("Newcomer"), 1, clinics_, kClinicsControl + 3);
    QEvent activate(QEvent::WindowActivate);
    // The event is sent straight to the window, so the reload does not depend on a real change of
    // the active window. Reading the area list again must not empty the sector, as choosing
    // another area would.
    QCoreApplication::sendEvent(w, &activate);
    EXPECT_EQ(w->dbc_Area->currentText(), QStringLiteral("North"));
    EXPECT_EQ(w->dbc_Sector->currentText(), QStringLiteral("Far"));
    EXPECT_EQ(w->dbc_Party->currentText(), QStringLiteral("Mover"));
    EXPECT_EQ(w->txt_PCode->text(), QString::number(kClinicsControl + 1));
    EXPECT_TRUE(listed(w->dbc_Party).contains(QStringLiteral("Newcomer")));
}

TEST_F(PartyShifting, TransferFollowsTheMenuItemsRightToEdit) {
    const struct {
        char letter;
        bool enabled;
    } cases[] = {{'A', false}, {'B', false}, {'C', true}, {'Q', true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.letter);
        // The string has one letter for each main menu item, all the same, so the result does not
        // depend on the item's position. It is written before the window opens, and each letter
        // gets a new window.
        login::writeRightsLetters(owner(), 1,
                                  QString(menu::mainMenuItems().size(), QLatin1Char(c.letter)));
        auto* w = open();
        EXPECT_EQ(w->cmd_Transfer->isEnabled(), c.enabled);
        // Deleting the window also clears window_, so TearDown has nothing left to delete.
        delete w;
    }
}

} // namespace
