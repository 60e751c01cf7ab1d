// The kinds' facts said once: every kind of the list is a Type the documents table takes, each
// window's kind and posting read theirs from it, every document's number shows with its kind's
// prefix from it; and a badly built kind is refused, naming it, when its window is made.
#include "PostingFixture.h"

#include "inventory_master/DocumentKinds.h"
#include "inventory_posting/InventoryDocumentForm.h"
#include "inventory_posting/frm_SalesPending.h"
#include "inventory_posting/frm_SalesStyle1.h"
#include "platform/db/RecordSet.h"

#include <QLineEdit>

#include <memory>
#include <stdexcept>

namespace {

using inventory_master::DocumentKind;
using inventory_master::StockMove;

// An inventory window made over a design of the test's.
class Window : public inventory_posting::InventoryDocumentForm {
public:
    explicit Window(std::unique_ptr<const inventory_posting::InventoryDesign> design)
        : InventoryDocumentForm(std::move(design), nullptr) {}
};

// What a call refuses with, as its std::logic_error words it; empty when it refuses nothing.
template <typename Call> std::string refusalOf(Call call) {
    try {
        call();
    } catch (const std::logic_error& e) {
        return e.what();
    }
    return {};
}

// One document of each kind of the list stored (the documents table's Type check takes each),
// and its number read back with its prefix as the books and the lists show it.
TEST_F(PostingTest, EveryKindIsATypeOfTheDocumentsAndNumbersWithItsPrefix) {
    QStringList expected;
    for (const DocumentKind& k : inventory_master::DocumentKinds()) {
        SCOPED_TRACE(k.type.toStdString());
        owner().execute(
            QStringLiteral("INSERT INTO data_SalesInfo (SalesVNo, SalesDate, SessionID, "
                           "BusinessUnitID, Type) VALUES (7, ?, ?, ?, ?)"),
            {workingDay(), session, branch, k.type});
        expected << k.type + QLatin1Char(' ') + k.numberPrefix + QStringLiteral("7");
        // Each window's kind of that Type, and its posting, stand by these facts.
        EXPECT_EQ(kindOf(k.type).facts().type, k.type);
        EXPECT_EQ(bool(kindOf(k.type).posting), k.posts);
    }
    EXPECT_EQ(expected, (QStringList{"SALES SV-7", "PENDING 7", "PURCHASE PV-7", "PRETURN PR-7",
                                     "SRETURN SR-7", "ISSUE SO-7", "RECEIVE SI-7"}));
    // Every kind, or a party's documents that post alone (any other kind's number NULL).
    for (const bool partyDocuments : {false, true}) {
        db::Statement s(QStringLiteral("SELECT s.Type, "));
        s.add(inventory_master::KindPrefixSql(QStringLiteral("s.Type"), partyDocuments));
        s.add(QStringLiteral(" || CAST(s.SalesVNo AS VARCHAR(20)) AS Number FROM data_SalesInfo s "
                             "ORDER BY s.SalesID"));
        QStringList numbered;
        for (db::RecordSet rs = conn().query(s.sql, s.params); !rs.eof(); rs.moveNext())
            numbered << rs.value(0).toString() + QLatin1Char(' ') +
                            (rs.value(1).isNull() ? QStringLiteral("-") : rs.value(1).toString());
        EXPECT_EQ(numbered, partyDocuments ? QStringList({"SALES SV-7", "PENDING -",
                                                          "PURCHASE PV-7", "PRETURN PR-7",
                                                          "SRETURN SR-7", "ISSUE -", "RECEIVE -"})
                                           : expected);
    }
    EXPECT_EQ(inventory_master::StoreDocumentTypes(), (QVariantList{"ISSUE", "RECEIVE"}));
}

// A list that contradicts itself is refused when it is read, naming the kinds.
TEST(DocumentKinds, AListHoldingAPrefixTwiceOrStockWithoutAPostingIsRefused) {
    const DocumentKind sales{.type = "SALES", .numberPrefix = "SV-"};
    const DocumentKind returns{.type = "SRETURN", .numberPrefix = "SR-", .stock = StockMove::In};
    struct Case {
        QList<DocumentKind> kinds;
        std::string refusal;
    };
    const Case cases[] = {
        {{sales, returns}, ""},
        {{sales,
          returns,
          {.type = "RECEIVE",
           .numberPrefix = "SR-",
           .stock = StockMove::In,
           .storeDocument = true}},
         "the inventory document kinds SRETURN and RECEIVE hold one number prefix SR-"},
        {{sales, {.type = "sales", .numberPrefix = "XS-"}},
         "the inventory document kind sales is listed twice"},
        {{sales, {.type = "ISSUE", .numberPrefix = "SO-", .stock = StockMove::Out, .posts = false}},
         "the inventory document kind ISSUE moves stock but posts nothing"},
        // Two kinds without a prefix hold none.
        {{{.type = "PENDING", .stock = StockMove::None, .posts = false},
          {.type = "HELD", .stock = StockMove::None, .posts = false}},
         ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(refusalOf([&] { inventory_master::CheckedKinds(c.kinds); }), c.refusal);
}

// A window made over a kind its store cannot write is refused then, naming the kind, and never
// reaches a save: a kind that posts without its posting, one with a posting that posts nothing,
// one whose own field stores a column the store writes itself, a Type none of the list names.
TEST(DocumentKinds, ABadlyBuiltKindIsRefusedWhenItsWindowIsMade) {
    using inventory_posting::InventoryKind;
    class OwnRemarks : public inventory_posting::InventoryDesign {
    public:
        explicit OwnRemarks(InventoryKind k) : InventoryDesign(std::move(k)) {}
        QList<frame::FieldSpec> ownFields() const override {
            return {{.name = "txt_OwnRemarks", .length = 20, .column = "remarks"}};
        }
    };
    const auto made = [](InventoryKind kind, bool ownRemarks = false) {
        return refusalOf([&] {
            std::unique_ptr<const inventory_posting::InventoryDesign> design =
                ownRemarks
                    ? std::make_unique<const OwnRemarks>(std::move(kind))
                    : std::make_unique<const inventory_posting::InventoryDesign>(std::move(kind));
            Window window(std::move(design));
        });
    };
    InventoryKind noPosting = inventory_posting::SalesInvoiceKind();
    noPosting.posting = {};
    EXPECT_EQ(made(noPosting),
              "the inventory document kind SALES moves stock but names no posting");
    InventoryKind postedPending = inventory_posting::PendingSaleKind();
    postedPending.posting = inventory_posting::SalesInvoiceKind().posting;
    EXPECT_EQ(made(postedPending),
              "the inventory document kind PENDING posts nothing but names a posting");
    EXPECT_EQ(made(inventory_posting::SalesInvoiceKind(), true),
              "the inventory document kind SALES names the store's column remarks for a field of "
              "its own");
    InventoryKind unknown = inventory_posting::SalesInvoiceKind();
    unknown.type = QStringLiteral("CONSIGN");
    EXPECT_EQ(made(unknown), "the inventory document kind CONSIGN is none of the kinds' list");
    // The program's own kinds are built as their store writes them.
    EXPECT_EQ(made(inventory_posting::SalesInvoiceKind()), "");
}

} // namespace
