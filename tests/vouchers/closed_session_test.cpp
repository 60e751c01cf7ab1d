// A closed session stays closed in every voucher window: an edit, a delete and a new voucher
// that meet a session start (another workstation's, this one's) write nothing and say so, New
// follows the current session, and every closed session's closings stay its next session's
// openings; a save and a start at the same moment are either carried or refused, on both
// engines.
#include "SessionStart.h"
#include "VoucherFixture.h"
#include "WhileAsked.h"

#include "vouchers_bank/BankVoucherWindows.h"

#include <functional>

namespace {

using vouchers::frm_BankPaymentVoucher;
using vouchers::frm_BankReceiptVoucher;

constexpr qint64 kReceivable = 120005;
constexpr qint64 kCash = 110001;
constexpr qint64 kBank = 130001;

class ClosedSessionVouchers : public VoucherTest {
protected:
    void SetUp() override {
        VoucherTest::SetUp();
        if (HasFatalFailure())
            return;
        owner().execute(QStringLiteral(
            "INSERT INTO Accounts (AccountNo, AccountTitle, AccountType, AccountNature, "
            "ParentAccount, AccountLevel) VALUES (120005, 'Receivable A', 'ASSESTS', 'Detail', "
            "120000, 3), (130000, 'Banks', 'ASSESTS', 'General', 100000, 2), "
            "(130001, 'B Bank', 'ASSESTS', 'Detail', 130000, 3)"));
        // In the settings row, which a refusal loads again: the banks' heading. The main unit's
        // cash account, an asset: the sessions close without a result.
        testsupport::asOwner(conn(), [](db::Connection& owner) {
            owner.execute(QStringLiteral("UPDATE gen_AppConfig SET BanksAccount = 130000"));
        });
        gBanksAccount = 130000;
        gMyBusinessUnitID = 1;
        testsupport::sessionKeysAfterStored(conn());
        // Every account the vouchers name has its opening row, as the windows that open
        // accounts give them one.
        ledger::sp_InsertIntoSessionBalances(owner(), day.session);
        testsupport::grantRights(conn(),
                                 {QStringLiteral("mnuAccCPV"), QStringLiteral("mnuAccCRV"),
                                  QStringLiteral("mnuAccJV"), QStringLiteral("mnuBPVoucher"),
                                  QStringLiteral("mnuBRVoucher"),
                                  QStringLiteral("mnuUtil_Session")},
                                 testsupport::kAllRights, kUser);
    }

    // A voucher window of one kind and a voucher of `amount` on the receivable typed into it.
    struct Kind {
        const char* name;
        std::function<AccountVoucherWindow*(ClosedSessionVouchers&)> open;
        std::function<void(AccountVoucherWindow*, const char* amount)> type;
    };
    static QList<Kind> kinds() {
        const auto oneSided = [](AccountVoucherWindow* w, const char* amount) {
            addLine(w, kReceivable, amount);
        };
        const auto bank = [](AccountVoucherWindow* w, const char* amount) {
            if (!w->dbc_BankAccount->hasChoice())
                w->dbc_BankAccount->setBoundText(QString::number(kBank));
            addLine(w, kReceivable, amount);
        };
        const auto journal = [](AccountVoucherWindow* w, const char* amount) {
            w->Cbo_DrorCr->setCurrentText(QStringLiteral("Dr"));
            addLine(w, kReceivable, amount);
            w->Cbo_DrorCr->setCurrentText(QStringLiteral("Cr"));
            addLine(w, kCash, amount);
        };
        return {
            {"cash receipt",
             [](ClosedSessionVouchers& t) { return t.openWindow<frm_CashReceiptVoucher>(); },
             oneSided},
            {"cash payment",
             [](ClosedSessionVouchers& t) { return t.openWindow<frm_CashPaymentVoucher>(); },
             oneSided},
            {"bank receipt",
             [](ClosedSessionVouchers& t) { return t.openWindow<frm_BankReceiptVoucher>(); }, bank},
            {"bank payment",
             [](ClosedSessionVouchers& t) { return t.openWindow<frm_BankPaymentVoucher>(); }, bank},
            {"journal", [](ClosedSessionVouchers& t) { return t.openWindow<frm_JournalVoucher>(); },
             journal},
        };
    }

    // A new voucher typed and saved; its key.
    qint64 saveNew(AccountVoucherWindow* w, const Kind& kind, const char* amount) {
        click(w->cmd_New);
        kind.type(w, amount);
        return save(w);
    }
    int vouchers() {
        return conn().scalar(QStringLiteral("SELECT COUNT(*) FROM Voucher"), {}, 0).toInt();
    }
    QString title(qint64 session) {
        return conn()
            .scalar(QStringLiteral("SELECT SessionTitle FROM SessionInfo WHERE SessionID = ?"),
                    {session})
            .toString();
    }
    // The next session, started at another workstation.
    qint64 startElsewhere(const QString& title) {
        return testsupport::startSessionElsewhere(conn(), title, day.from);
    }
};

// In every voucher window, another workstation's start meets an edit under way (Update refused,
// the remark not written), then Edit and Delete of the closed session's vouchers (refused before
// their questions), a delete whose question is open while the start commits (refused inside its
// transaction), and a voucher typed in New before the start (refused); nothing is written, the
// settings are loaded again at the first refusal, New then works in the new session, and every
// closed session's closings are its next session's openings.
TEST_F(ClosedSessionVouchers, AnotherWorkstationsStartLeavesEveryVoucherOfTheClosedSessionAsItIs) {
    int round = 0;
    for (const Kind& kind : kinds()) {
        SCOPED_TRACE(kind.name);
        const auto next = [&] { return QStringLiteral("Session %1").arg(++round); };
        AccountVoucherWindow* w = kind.open(*this);
        const qint64 session = gCurrentSessionID;
        const qint64 a = saveNew(w, kind, "100");
        const qint64 b = saveNew(w, kind, "40");
        ASSERT_NE(a, b);
        const QString remarks = header(a, "Remarks");

        // An edit under way when the session is closed.
        ASSERT_TRUE(w->navigation().currentKey == b);
        click(w->cmd_Previous);
        ASSERT_EQ(w->navigation().currentKey, a);
        messages().answerYes();
        click(w->cmd_Edit);
        ASSERT_EQ(w->FormMode(), DataForm::ModeEdit);
        testsupport::typeInto(w->txt_RemarksMaster, QStringLiteral("changed"));
        const qint64 second = startElsewhere(next());
        messages().clear();
        click(w->cmd_New);
        EXPECT_EQ(messages().lastText(),
                  testsupport::closedSessionChange(title(session), title(second)));
        EXPECT_EQ(w->FormMode(), DataForm::ModeEdit);
        EXPECT_EQ(header(a, "Remarks"), remarks);
        EXPECT_EQ(gCurrentSessionID, second) << "the settings loaded again";
        messages().answerYes();
        click(w->cmd_Close);

        // Edit and Delete of a voucher of the closed session.
        click(w->cmd_Next);
        ASSERT_EQ(w->navigation().currentKey, b);
        testsupport::expectEditAndDeleteRefused(w, messages(), title(session), title(second));

        // New works in the new session; its voucher deleted while the next start commits.
        const int before = vouchers();
        const qint64 c = saveNew(w, kind, "30");
        EXPECT_EQ(header(c, "SessionID").toLongLong(), second);
        EXPECT_EQ(header(c, "VoucherNo").section(QLatin1Char('-'), 1), QStringLiteral("1"));
        qint64 third = 0;
        testsupport::WhileAsked asked;
        asked.whileAsked = [&] { third = startElsewhere(next()); };
        ui::setMessageService(&asked);
        click(w->cmd_Delete);
        ui::setMessageService(&messages());
        EXPECT_EQ(asked.texts.value(1),
                  testsupport::closedSessionDelete(title(second), title(third)));
        EXPECT_EQ(vouchers(), before + 1);

        // A voucher typed before the start and saved after it.
        click(w->cmd_New);
        ASSERT_EQ(w->FormMode(), DataForm::ModeNew);
        EXPECT_EQ(w->dbc_Session->boundId(), third);
        kind.type(w, "25");
        const qint64 fourth = startElsewhere(next());
        messages().clear();
        click(w->cmd_New);
        EXPECT_EQ(messages().lastText(),
                  testsupport::closedSessionNewDocument(title(third), title(fourth)));
        EXPECT_EQ(w->FormMode(), DataForm::ModeNew);
        EXPECT_EQ(vouchers(), before + 1);
        messages().answerYes();
        click(w->cmd_Close);
        EXPECT_EQ(testsupport::carriedApart(conn()), QString());
        delete w;
    }
}

// This workstation's own start, from the sessions window's operation, with the window open on a
// voucher of the session it closes: from the working day and from the day after (the sessions
// window's default), back dates allowed and locked. Edit and Delete are refused for the session
// (before any date check), nothing is written, New works in the new session without a word, and
// the closings stay the openings.
TEST_F(ClosedSessionVouchers, ThisWorkstationsStartLeavesTheVoucherShownAsItIs) {
    const struct {
        int firstDayAfter; // days after the working day
        bool backDates;
    } cases[] = {{0, true}, {0, false}, {1, true}, {1, false}};
    int round = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "first day +" << c.firstDayAfter << ", back dates " << c.backDates);
        // A session from the year's first day, current in the settings.
        startElsewhere(QStringLiteral("Year %1").arg(round));
        ASSERT_TRUE(LoadApplicationSettings());
        auto* w = openWindow<frm_CashReceiptVoucher>();
        const qint64 session = gCurrentSessionID;
        const Kind kind = kinds().front();
        const qint64 shown = saveNew(w, kind, "100");
        const QDate first = gDailyDate.addDays(c.firstDayAfter);
        ASSERT_TRUE(ledger::StartNewSession(QStringLiteral("Own %1").arg(++round), first,
                                            first.addDays(364)));
        const qint64 started = gCurrentSessionID;
        ASSERT_NE(started, session);
        gModifyBackDateVouchers = c.backDates;
        ASSERT_EQ(w->navigation().currentKey, shown);
        testsupport::expectEditAndDeleteRefused(w, messages(), title(session), title(started));
        EXPECT_EQ(header(shown, "SessionID").toLongLong(), session);
        messages().clear();
        click(w->cmd_New);
        EXPECT_EQ(messages().texts(), QStringList{});
        EXPECT_EQ(w->dbc_Session->boundId(), started);
        messages().answerYes();
        click(w->cmd_Close);
        EXPECT_EQ(testsupport::carriedApart(conn()), QString());
        delete w;
    }
}

// A save and another workstation's start at the same moment, through the cash receipt window's
// Save, 20 times each way: the save that holds the session first is committed and carried (the
// start waits for it), the one that comes second waits for the start and is refused; every run
// within the lock wait, and the closings are the openings after each.
TEST_F(ClosedSessionVouchers, ASaveAndAStartAtOnceAreCarriedOrRefused) {
    auto* w = openWindow<frm_CashReceiptVoucher>();
    const Kind kind = kinds().front();
    int round = 0;
    for (const bool saveFirst : {true, false}) {
        for (int run = 0; run < 20; ++run) {
            SCOPED_TRACE(testing::Message()
                         << (saveFirst ? "save first" : "start first") << ", run " << run);
            click(w->cmd_New);
            ASSERT_EQ(w->FormMode(), DataForm::ModeNew);
            const qint64 session = w->dbc_Session->boundId();
            ASSERT_EQ(session, gCurrentSessionID);
            kind.type(w, "70");
            const int before = vouchers();
            const QString started = QStringLiteral("Race %1").arg(++round);
            messages().clear();
            EXPECT_EQ(testsupport::saveBesideAStart(conn(), saveFirst, session, started, day.from,
                                                    [&] { click(w->cmd_New); }),
                      QString());
            if (saveFirst) {
                EXPECT_EQ(w->FormMode(), DataForm::ModeBrowse)
                    << messages().lastText().toStdString();
                EXPECT_EQ(vouchers(), before + 1);
                EXPECT_EQ(header(w->navigation().currentKey, "SessionID").toLongLong(), session);
            } else {
                EXPECT_EQ(messages().lastText(),
                          testsupport::closedSessionNewDocument(title(session), started));
                EXPECT_EQ(vouchers(), before);
                messages().answerYes();
                click(w->cmd_Close);
            }
            EXPECT_EQ(testsupport::carriedApart(conn()), QString());
            // The next run works in the session just started.
            LoadApplicationSettings();
        }
    }
}

} // namespace
