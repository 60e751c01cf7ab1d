// Two workstations at the product classification windows at once: one title saved on both (one
// stores it, the other says it exists and keeps its entry), one code proposed to both (each
// stores its own), and an update or a delete of a record the other workstation deleted meanwhile.
#include "ClassFixture.h"
#include "OtherWorkstation.h"

#include "frame/FieldTable.h"
#include "inventory_master/frm_CategoryInfo.h"
#include "inventory_master/frm_GroupInfo.h"
#include "inventory_master/frm_StoreInfo.h"
#include "inventory_master/frm_UnitsInformation.h"

namespace {

// Drives real master-data forms through button clicks while a second database connection writes to
// the same tables. In the first two tests the other write runs together with the click that saves.
// In the third it finishes before this form acts. Each test then checks the message shown or the
// form mode, along with the rows or record position left behind. cmd_New is pressed both to begin
// an entry and to save it, so what a click does depends on the form's current mode.
class ClassWorkstations : public classtest::ClassTest {};

TEST_F(ClassWorkstations, OneTitleSavedOnTwoWorkstationsIsStoredOnce) {
    // The category row written by the other workstation needs an existing GroupID, so the group is
    // created before the cases are built.
    const QString tablets = QString::number(group(QStringLiteral("Tablets")));
    struct Case {
        const char* name;
        // Returns the common base type so that three different form classes can share one table
        // and one loop body. The lambdas capture this because open is called on the fixture.
        std::function<MasterDataForm*()> open;
        QString table;
        QString insert; // the other workstation's row, titled "Drops"
        QString message;
    };
    const Case cases[] = {
        {"categories", [this] { return static_cast<MasterDataForm*>(open<frm_CategoryInfo>()); },
         QStringLiteral("gen_CategoryInfo"),
         QStringLiteral("INSERT INTO gen_CategoryInfo (CategoryCode, CategoryTitle, Discontinue, "
                        "GroupID) VALUES (7, 'Drops', 0, %1)")
             .arg(tablets),
         QStringLiteral("Category Name or Title Already Exists")},
        {"units", [this] { return static_cast<MasterDataForm*>(open<frm_UnitsInformation>()); },
         QStringLiteral("gen_Units"),
         QStringLiteral("INSERT INTO gen_Units (UnitTitle, UnitCategoryId, Scale, Discontinue) "
                        "VALUES ('Drops', 2, 1, 0)"),
         QStringLiteral("Unit Title Already Exists")},
        {"stores", [this] { return static_cast<MasterDataForm*>(open<frm_StoreInfo>()); },
         QStringLiteral("gen_StoreInfo"),
         QStringLiteral("INSERT INTO gen_StoreInfo (StoreName, BusinessUnitID, Discontinue) VALUES "
                        "('Drops', 1, 0)"),
         QStringLiteral("Store Name or Title Already Exists")},
    };
    // One form instance serves both locking passes of a case. The second pass relies on the first
    // refusal having left the form in ModeNew with its title intact, because nothing is retyped
    // between them.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MasterDataForm* f = c.open();
        click(f->cmd_New);
        // Lower case on purpose: "drops" must collide with the stored "Drops", so the test also
        // covers titles that differ only in case.
        type(f, "txt_Title", QStringLiteral("drops"));
        // findChild returns null on a form that has no scale box, and the step is then skipped.
        if (auto* scale = f->findChild<QLineEdit*>(QStringLiteral("txt_Scale")))
            testsupport::typeInto(scale, QStringLiteral("1"));
        // The other workstation saves the title as this one presses Save; with the lock that
        // every window takes, and without it: the unique index refuses the second row.
        for (const bool locks : {true, false}) {
            SCOPED_TRACE(locks ? "the other takes the lock" : "the other takes no lock");
            // Removes the row stored by the previous pass. Without this the other workstation's
            // own insert would repeat "Drops" and fail on the unique index. The title column has a
            // different name in each table, hence the choice by table.
            owner().execute(QStringLiteral("DELETE FROM ") + c.table + QStringLiteral(" WHERE ") +
                            (c.table == QLatin1String("gen_StoreInfo") ? QStringLiteral("StoreName")
                             : c.table == QLatin1String("gen_Units")
                                 ? QStringLiteral("UnitTitle")
                                 : QStringLiteral("CategoryTitle")) +
                            QStringLiteral(" = 'Drops'"));
            // The check below compares the whole message list, so a message left from the first
            // pass would make the second one fail.
            messages().clear();
            const QString error = testsupport::actWhileAnotherWrites(
                conn().settings(),
                [&](db::Connection& other) {
                    if (locks)
                        frame::LockUniqueValuesAndCodes(other, c.table);
                    other.execute(c.insert);
                },
                [&] { click(f->cmd_New); });
            // An empty error shows that the other workstation's insert went through, so the
            // refusal checked next comes from a real duplicate.
            EXPECT_TRUE(error.isEmpty()) << error.toStdString();
            EXPECT_EQ(messages().texts(), QStringList{c.message});
            EXPECT_EQ(f->FormMode(), DataForm::ModeNew);
            EXPECT_EQ(box(f, "txt_Title")->text(), QStringLiteral("drops"));
        }
        // The last pass leaves the other workstation's "Drops" in place and this form adds
        // nothing, giving 1. For gen_StoreInfo the expected total is 2, as one more store is in
        // the table besides "Drops".
        EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM ") + c.table).toInt(),
                  c.table == QLatin1String("gen_StoreInfo") ? 2 : 1);
        // The form still holds an unsaved entry, so the answer is set before closing.
        messages().answerYes();
        click(f->cmd_Close);
        delete f;
    }
}

TEST_F(ClassWorkstations, OneCodeProposedToTwoWorkstationsIsStoredOnce) {
    auto* f = open<frm_GroupInfo>();
    click(f->cmd_New);
    // With no groups stored the form proposes code 1, the same code the other workstation inserts
    // below. The collision depends on this, so the test stops here if it differs.
    ASSERT_EQ(box(f, "txt_Code")->text(), QStringLiteral("1"));
    type(f, "txt_Title", QStringLiteral("Syrups"));
    // The titles differ, so only the code collides. The form proposed 1 when the entry began, but
    // 1 is taken by the time of the save, and "Syrups" has to be stored with 2.
    const QString error = testsupport::actWhileAnotherWrites(
        conn().settings(),
        [](db::Connection& other) {
            frame::LockUniqueValuesAndCodes(other, QStringLiteral("gen_GroupInfo"));
            other.execute(QStringLiteral("INSERT INTO gen_GroupInfo (GroupCode, GroupTitle, "
                                         "Discontinue) VALUES (1, 'Tablets', 0)"));
        },
        [&] { click(f->cmd_New); });
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    // ModeBrowse means the save was accepted. On failure the last message shown is printed as the
    // reason.
    ASSERT_EQ(f->FormMode(), DataForm::ModeBrowse) << messages().lastText().toStdString();
    EXPECT_EQ(
        value(QStringLiteral("SELECT GroupCode FROM gen_GroupInfo WHERE GroupTitle = 'Syrups'"))
            .toInt(),
        2);
    EXPECT_EQ(
        value(QStringLiteral("SELECT GroupCode FROM gen_GroupInfo WHERE GroupTitle = 'Tablets'"))
            .toInt(),
        1);
}

TEST_F(ClassWorkstations, ARecordDeletedElsewhereIsNeitherUpdatedNorDeleted) {
    const qint64 tablets = group(QStringLiteral("Tablets"));
    const qint64 syrups = group(QStringLiteral("Syrups"));
    auto* f = open<frm_GroupInfo>();
    // The form opens on the group added last. The edit and the other workstation's delete must
    // both hit this record.
    ASSERT_EQ(f->navigation().currentKey, syrups);
    messages().answerYes();
    click(f->cmd_Edit);
    type(f, "txt_Title", QStringLiteral("Syrups and Suspensions"));
    testsupport::OtherWorkstation other(conn().settings(), [syrups](db::Connection& c) {
        c.execute(QStringLiteral("DELETE FROM gen_GroupInfo WHERE GroupID = ?"), {syrups});
    });
    // Waits for the delete to finish, so the save that follows meets a row already gone rather
    // than one being removed.
    ASSERT_TRUE(other.join().isEmpty());
    click(f->cmd_New);
    EXPECT_EQ(
        messages().lastText(),
        QStringLiteral("This Record No Longer Exists. It Was Deleted From Another Workstation."));
    EXPECT_EQ(f->FormMode(), DataForm::ModeEdit); // the entry kept; Cancel shows what is stored
    messages().answerYes();
    // Close during an edit abandons the entry and returns to browsing, and the form stays usable.
    // As "Syrups" is gone, it moves to "Tablets", the one group left.
    f->Close();
    EXPECT_EQ(f->FormMode(), DataForm::ModeBrowse);
    EXPECT_EQ(f->navigation().currentKey, tablets);
    EXPECT_EQ(count(QStringLiteral("gen_GroupInfo")), 1);

    // The group shown is deleted elsewhere before this workstation deletes it.
    testsupport::OtherWorkstation again(conn().settings(), [tablets](db::Connection& c) {
        c.execute(QStringLiteral("DELETE FROM gen_GroupInfo WHERE GroupID = ?"), {tablets});
    });
    ASSERT_TRUE(again.join().isEmpty());
    messages().answerYes();
    click(f->cmd_Delete);
    EXPECT_EQ(
        messages().lastText(),
        QStringLiteral("This Record No Longer Exists. It Was Deleted From Another Workstation."));
    // The refused delete also refreshes the position: with both groups gone, the form shows an
    // empty record set.
    EXPECT_EQ(status(*f), QStringLiteral("Record(s) : 0/0"));
}

} // namespace
