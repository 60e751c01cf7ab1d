// Two workstations at one document at the same moment, for a sales invoice, a purchase invoice
// and a stock voucher: the window here and the store at another workstation, each holding its
// transaction until the other has started. The one that comes second meets what the first left:
// a document deleted meanwhile is refused as gone, one changed meanwhile as changed, nothing of
// the refused one is stored, the entry stays, and the books and the stock's totals agree.
#include "OtherWorkstation.h"
#include "PostingFixture.h"

#include "inventory_master/StockTotals.h"
#include "inventory_posting/InventoryDocumentForm.h"
#include "inventory_posting/StockVouchers.h"
#include "inventory_posting/frm_SalesStyle1.h"
#include "purchases/frm_PurchaseStyle1.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QThread>

#include <atomic>
#include <memory>

namespace {

using testsupport::kChangedElsewhere;
using testsupport::kChangedNotDeleted;
using testsupport::kGoneElsewhere;

// A kind of document and its window.
struct Kind {
    const char* type;
    std::function<inventory_posting::InventoryDocumentForm*()> open;
};

template <typename Window> inventory_posting::InventoryDocumentForm* opened() {
    return testsupport::openShown<Window>();
}

const Kind kKinds[] = {
    {"SALES", opened<inventory_posting::frm_SalesStyle1>},
    {"PURCHASE", opened<purchases::frm_PurchaseStyle1>},
    {"RECEIVE", opened<inventory_posting::frm_StockReceiveStyle1>},
};

// What each side does: the window's Update or Delete, the other workstation's store call.
enum class Act { Update, Delete };

class TwoWorkstations : public PostingTest {
protected:
    void SetUp() override {
        PostingTest::SetUp();
        if (HasFatalFailure())
            return;
        conn().execute(QStringLiteral("UPDATE gen_BusinessUnitsInfo SET Discontinue = 0"));
        conn().execute(QStringLiteral("UPDATE gen_PartiesInfo SET ShowIn = 0, Discontinue = 0"));
        conn().execute(QStringLiteral("UPDATE gen_ProductsInfo SET UnitPrice = 5, SalePrice = 5, "
                                      "Discontinue = 0"));
        stock(productA, 100);
        stock(productB, 100);
        gCheckStockQtyInSales = false;
        gModifyBackDateVouchers = false;
        gAutoPrintSales = false;
        testsupport::grantRights(conn(),
                                 {QStringLiteral("mnuInvSales"), QStringLiteral("mnuInvPurchase"),
                                  QStringLiteral("mnuStockInVoucher")},
                                 QStringLiteral("ADD NEW, EDIT, DELETE, PRINT"));
    }
    void TearDown() override {
        delete w.data();
        PostingTest::TearDown();
    }

    // A document of the kind stored, of product A then product B, and shown in its window.
    qint64 storedAndShown(const Kind& k) {
        inventory_posting::InventoryDocument d = document(QLatin1String(k.type), 20);
        d.lines << inventory_posting::InventoryLine{
            .productId = productB, .quantity = 2, .unitRate = 5};
        d.totalAmount = d.grossAmount = 30;
        if (d.cashReceived > 0)
            d.cashReceived = 30;
        const qint64 id = save(d, classFor(d.kind->type));
        EXPECT_NE(id, 0);
        stored_ = d;
        delete w.data();
        w = k.open();
        w->ShowKey(id);
        EXPECT_EQ(w->navigation().currentKey, id);
        return id;
    }
    // The other workstation's call on its own connection: the document updated with its lines in
    // the other order and its remarks "Theirs", or deleted.
    std::function<void(db::Connection&)> others(Act act, qint64 id) {
        return [this, act, id](db::Connection& c) {
            std::unique_ptr<DocumentPosting> posting = postingOf(stored_.kind->type);
            if (act == Act::Delete) {
                if (!inventory_posting::DeleteDocument(c, id, *stored_.kind, posting.get()))
                    throw std::runtime_error("the other's delete was refused");
                return;
            }
            inventory_posting::InventoryDocument d = stored_;
            std::reverse(d.lines.begin(), d.lines.end());
            d.remarks = QStringLiteral("Theirs");
            if (!inventory_posting::SaveEditedDocument(c, id, d, posting.get()))
                throw std::runtime_error("the other's update was refused");
        };
    }
    static std::unique_ptr<DocumentPosting> postingOf(const QString& type) {
        if (type == QLatin1String("SALES"))
            return std::make_unique<Cls_Sales>();
        if (type == QLatin1String("PURCHASE"))
            return std::make_unique<Cls_Purchase>();
        return std::make_unique<Cls_Issue>();
    }
    // The window's Edit, its remarks "Mine", Update pressed; or its Delete, confirmed.
    void mine(Act act) {
        messages().clear();
        if (act == Act::Delete) {
            messages().answerYes();
            w->Delete();
            return;
        }
        messages().answerYes();
        w->Edit();
        ASSERT_EQ(w->FormMode(), DataForm::ModeEdit) << messages().lastText().toStdString();
        type(testsupport::field<QLineEdit>(w, "txt_Remarks"), QStringLiteral("Mine"));
        click(w->cmd_New);
    }
    // The stored remarks of the document, empty once it is gone.
    QString storedRemarks(qint64 id) {
        return conn()
            .scalar(QStringLiteral("SELECT Remarks FROM data_SalesInfo WHERE SalesID = ?"), {id})
            .toString();
    }
    void expectBooksAgree() {
        EXPECT_EQ(ledger::CheckLedger(conn()), QStringList{});
        EXPECT_EQ(inventory_master::CheckStockDayTotals(conn()), QStringList{});
        EXPECT_EQ(inventory_master::CheckProductRateTotals(conn()), QStringList{});
    }
    // The document's lines, stock rows and voucher lines as stored: those of the other's update.
    void expectTheirs(qint64 id) {
        EXPECT_EQ(storedRemarks(id), QStringLiteral("Theirs"));
        EXPECT_EQ(
            count(QStringLiteral("SELECT COUNT(*) FROM data_SalesDetail WHERE SalesID = ?"), {id}),
            2);
    }

    QPointer<inventory_posting::InventoryDocumentForm> w;
    inventory_posting::InventoryDocument stored_;
};

// The other workstation first: its delete or update holds its transaction until the window's
// save waits for its locks (PostgreSQL), or commits before the window's save starts (SQLite).
// The window's Update or Delete then meets what it left and is refused, the entry kept.
TEST_F(TwoWorkstations, TheSecondOfTwoChangesMeetsTheFirstAndIsRefusedWithNothingOfItStored) {
    const struct {
        const char* name;
        Act other;
        Act mine;
        const QString& told;
    } cases[] = {
        {"a delete, then an update", Act::Delete, Act::Update, kGoneElsewhere},
        {"a delete, then a delete", Act::Delete, Act::Delete, kGoneElsewhere},
        {"an update, then an update", Act::Update, Act::Update, kChangedElsewhere},
        {"an update, then a delete", Act::Update, Act::Delete, kChangedNotDeleted},
    };
    for (const Kind& k : kKinds)
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << k.type << ": " << c.name);
            const qint64 id = storedAndShown(k);
            const QString error = testsupport::actAfterAnotherWrites(conn(), others(c.other, id),
                                                                     [&] { mine(c.mine); });
            EXPECT_EQ(error, QString());
            EXPECT_EQ(messages().lastText(), c.told);
            if (c.other == Act::Delete)
                expectDocumentGone(id, QLatin1String(k.type));
            else
                expectTheirs(id);
            expectBooksAgree();
            if (c.mine == Act::Update) {
                // The entry stays as typed; Cancel shows what is stored now.
                EXPECT_EQ(w->FormMode(), DataForm::ModeEdit);
                EXPECT_EQ(testsupport::field<QLineEdit>(w, "txt_Remarks")->text(),
                          QStringLiteral("Mine"));
                messages().answerYes();
                w->Close();
            }
            EXPECT_EQ(w->FormMode(), DataForm::ModeBrowse);
            if (c.other == Act::Update) {
                EXPECT_EQ(w->navigation().currentKey, id);
                EXPECT_EQ(testsupport::field<QLineEdit>(w, "txt_Remarks")->text(),
                          QStringLiteral("Theirs"));
            } else {
                EXPECT_NE(w->navigation().currentKey, id);
            }
        }
}

// The window first: its delete or update holds its transaction (after its last write, before
// its COMMIT) until the other workstation's store call waits for its locks. The other then meets
// what the window left: an update of the deleted document is refused as gone with nothing
// written, a delete of the updated one takes it whole.
TEST_F(TwoWorkstations, AStoreCallAfterTheWindowsChangeMeetsWhatItLeft) {
    for (const Kind& k : kKinds) {
        SCOPED_TRACE(k.type);
        qint64 id = storedAndShown(k);
        QString error = testsupport::actBeforeAnotherWrites(conn(), others(Act::Update, id),
                                                            [&] { mine(Act::Delete); });
        EXPECT_EQ(error, kGoneElsewhere);
        expectDocumentGone(id, QLatin1String(k.type));
        expectBooksAgree();

        id = storedAndShown(k);
        error = testsupport::actBeforeAnotherWrites(conn(), others(Act::Delete, id),
                                                    [&] { mine(Act::Update); });
        EXPECT_EQ(error, QString());
        EXPECT_EQ(w->FormMode(), DataForm::ModeBrowse) << messages().lastText().toStdString();
        expectDocumentGone(id, QLatin1String(k.type));
        expectBooksAgree();
    }
}

// A line another workstation added to the document meanwhile refuses the window's update: its
// store writes every line as the window holds them, which would drop the other's line.
TEST_F(TwoWorkstations, ALineAddedElsewhereMeanwhileRefusesTheUpdate) {
    const qint64 id = storedAndShown(kKinds[0]);
    messages().answerYes();
    w->Edit();
    ASSERT_EQ(w->FormMode(), DataForm::ModeEdit);
    type(testsupport::field<QLineEdit>(w, "txt_Remarks"), QStringLiteral("Mine"));
    conn().execute(QStringLiteral("INSERT INTO data_SalesDetail (SalesID, ProductID, Quantity, "
                                  "UnitRate, Remarks) VALUES (?, ?, 1, 5, '')"),
                   {id, productB});
    click(w->cmd_New);
    EXPECT_EQ(messages().lastText(), kChangedElsewhere);
    EXPECT_EQ(w->FormMode(), DataForm::ModeEdit);
    EXPECT_EQ(storedRemarks(id), QStringLiteral("Ward 3"));
    EXPECT_EQ(
        count(QStringLiteral("SELECT COUNT(*) FROM data_SalesDetail WHERE SalesID = ?"), {id}), 3);
}

// Another workstation holds the document's lock, or the lock of a product of its lines, and does
// not let go: the window's Update is refused within the lock wait in the save's words, with
// nothing written and the entry kept in its edit; once the lock is gone the same Update saves.
TEST_F(TwoWorkstations, AnUpdateMeetingALockHeldElsewhereIsRefusedInWordsAndSavesOnceItIsGone) {
    const struct {
        const char* name;
        std::function<void(db::Connection&, qint64)> hold;
    } locks[] = {
        {"the document's lock",
         [](db::Connection& c, qint64 id) {
             db::lockStoredRow(c, QStringLiteral("data_SalesInfo"), QStringLiteral("SalesID"), id);
             c.execute(QStringLiteral("UPDATE data_SalesInfo SET Remarks = Remarks WHERE "
                                      "SalesID = ?"),
                       {id});
         }},
        {"a product's lock",
         [this](db::Connection& c, qint64) {
             db::lockRows(c, QStringLiteral("gen_ProductsInfo"), {productB});
             c.execute(QStringLiteral("UPDATE gen_ProductsInfo SET UnitPrice = UnitPrice WHERE "
                                      "ProductID = ?"),
                       {productB});
         }},
    };
    conn().setLockWait(1);
    for (const auto& lock : locks) {
        SCOPED_TRACE(lock.name);
        const qint64 id = storedAndShown(kKinds[0]);
        std::atomic<bool> held{false};
        std::atomic<bool> release{false};
        testsupport::OtherWorkstation other(conn().settings(), [&](db::Connection& c) {
            db::Transaction t(c, db::Transaction::Save);
            lock.hold(c, id);
            held = true;
            while (!release)
                QThread::msleep(5);
        });
        while (!held && !other.done())
            QThread::msleep(5);
        QElapsedTimer waited;
        waited.start();
        mine(Act::Update);
        EXPECT_LT(waited.elapsed(), 4500);
        EXPECT_EQ(messages().lastText(), db::kSaveWaitedTooLong);
        EXPECT_EQ(w->FormMode(), DataForm::ModeEdit);
        EXPECT_EQ(testsupport::field<QLineEdit>(w, "txt_Remarks")->text(), QStringLiteral("Mine"));
        EXPECT_EQ(storedRemarks(id), QStringLiteral("Ward 3"));
        release = true;
        EXPECT_EQ(other.join(), QString());
        click(w->cmd_New);
        EXPECT_EQ(w->FormMode(), DataForm::ModeBrowse) << messages().lastText().toStdString();
        EXPECT_EQ(storedRemarks(id), QStringLiteral("Mine"));
        expectBooksAgree();
    }
}

// An Update that changed nothing keeps the document's lines with their keys, so another
// workstation's edit of the document, open since before it, still saves.
TEST_F(TwoWorkstations, AnUntouchedUpdateLeavesAnotherWorkstationsOpenEditToSave) {
    for (const Kind& k : kKinds) {
        SCOPED_TRACE(k.type);
        const qint64 id = storedAndShown(k);
        const auto lineKeys = [&] {
            QList<qint64> keys;
            for (db::RecordSet rs = conn().query(
                     QStringLiteral("SELECT SalesDetailID FROM data_SalesDetail WHERE SalesID = ? "
                                    "ORDER BY SalesDetailID"),
                     {id});
                 !rs.eof(); rs.moveNext())
                keys << rs.integer(QStringLiteral("SalesDetailID"));
            return keys;
        };
        const QList<qint64> keys = lineKeys();
        std::unique_ptr<inventory_posting::InventoryDocumentForm> theirs(k.open());
        theirs->ShowKey(id);
        messages().answerYes();
        theirs->Edit();
        ASSERT_EQ(theirs->FormMode(), DataForm::ModeEdit);
        type(testsupport::field<QLineEdit>(theirs.get(), "txt_Remarks"), QStringLiteral("Theirs"));

        messages().answerYes();
        w->Edit();
        click(w->cmd_New);
        EXPECT_EQ(w->FormMode(), DataForm::ModeBrowse) << messages().lastText().toStdString();
        EXPECT_EQ(lineKeys(), keys);

        click(theirs->cmd_New);
        EXPECT_EQ(theirs->FormMode(), DataForm::ModeBrowse) << messages().lastText().toStdString();
        EXPECT_EQ(storedRemarks(id), QStringLiteral("Theirs"));
        expectBooksAgree();
    }
}

} // namespace
