// Fields declared once, proved with a small rooms window: each declaration makes its control
// (named, of its kind and length), places it with its caption (two groups side by side, a field
// beside another, check boxes in a strip, a caption over its field), binds its look-up, and the
// pattern checks the required fields in the order declared, refuses a repeated title and an
// amount beyond the box's limit, writes back a locked flag as shown, carries a kept field over
// to New, starts a cleared box with its text and keeps a stored key its list no longer offers
// (never carried over to New, forgotten once the user edits the combo).
#include "Keyboard.h"
#include "TestDatabase.h"
#include "WindowDriving.h"

#include "frame/MasterDataForm.h"
#include "platform/db/RecordSet.h"
#include "platform/ui/AmountBox.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/MemoBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

using frame::Input;

class DeclaredRoomsForm : public MasterDataForm {
public:
    DeclaredRoomsForm() : MasterDataForm(roomOptions(), nullptr) {
        declare({{.name = "txt_Title",
                  .into = &txt_Title,
                  .length = 50,
                  .column = "RoomTitle",
                  .caption = "Room Title :",
                  .label = "lbl_Title",
                  .required = " Please Enter The Charges Title ",
                  .unique = "Charges Title Already Exists"},
                 {.input = Input::Lookup,
                  .name = "dbc_Group",
                  .column = "GID",
                  .caption = "Room Type :",
                  .cell = {.row = 3},
                  .required = "Please Select a Room Type",
                  .kept = true,
                  .lookup = {.entry = frame::Lookup::RoomGroups},
                  .keepsUnlisted = true},
                 {.input = Input::Whole,
                  .name = "txt_DefaultRate",
                  .length = 7,
                  .column = "DefaultRate",
                  .caption = "Hospital Rate :",
                  .cell = {.row = 1}},
                 {.input = Input::Amount,
                  .name = "txt_PRate",
                  .column = "PRate",
                  .caption = "Panel Rate :",
                  .cell = {.beside = true},
                  .save = frame::FieldKind::Amount},
                 {.input = Input::Check,
                  .name = "chk_Shown",
                  .caption = "Shown",
                  .cell = {.row = 2, .strip = true}},
                 {.input = Input::Check,
                  .name = "chk_discontinue",
                  .column = "Discontinue",
                  .caption = "Discontinue",
                  .cell = {.row = 2, .strip = true},
                  .role = frame::Role::Locked},
                 {.input = Input::Memo,
                  .name = "txt_Remarks",
                  .length = 100,
                  .column = "Remarks",
                  .caption = "Remarks",
                  .cell = {.group = 1, .above = true},
                  .saveOnEnter = true,
                  .cleared = "None",
                  .lines = 2}});
        describe({.heading = QStringLiteral("Rooms")});
    }
    QLineEdit* txt_Title = nullptr;

private:
    static Options roomOptions() {
        Options o;
        o.tableName = QStringLiteral("gen_RoomInfo");
        o.keyColumn = QStringLiteral("RoomID");
        o.master.list = {{QStringLiteral("RoomID"), QStringLiteral("id")},
                         {QStringLiteral("RoomTitle"), QStringLiteral("Title"), 3000}};
        return o;
    }
};

class FieldDeclaration : public testsupport::DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        if (HasFatalFailure())
            return;
        owner().execute(QStringLiteral("DELETE FROM gen_RoomInfo"));
        owner().execute(QStringLiteral("DELETE FROM Groups WHERE Type = 2"));
        ward_ = group(QStringLiteral("Ward"));
        room_ = group(QStringLiteral("Private"));
        owner().execute(
            QStringLiteral(
                "INSERT INTO gen_RoomInfo (RoomTitle, GID, Discontinue) VALUES ('Ward 1', ?, 1)"),
            {ward_});
        f_ = testsupport::openShown<DeclaredRoomsForm>();
    }
    void TearDown() override {
        delete f_;
        DatabaseTest::TearDown();
    }
    qint64 group(const QString& name) {
        // The groups' keys are given, not generated.
        const qint64 id =
            conn()
                .scalar(QStringLiteral("SELECT COALESCE(MAX(GID), 0) + 1 FROM Groups"), {}, 1)
                .toLongLong();
        owner().execute(QStringLiteral("INSERT INTO Groups (GID, GName, Type) VALUES (?, ?, 2)"),
                        {id, name});
        return id;
    }
    template <typename T> T* field(const char* name) { return testsupport::field<T>(f_, name); }
    void typeOver(QLineEdit* box, const QString& text) {
        box->setFocus();
        box->selectAll();
        testsupport::keyClick(box, Qt::Key_Backspace);
        testsupport::keyClicks(box, text);
    }
    void save() {
        messages().clear();
        QTest::mouseClick(f_->cmd_New, Qt::LeftButton);
    }
    db::RecordSet newest() {
        return conn().query(QStringLiteral("SELECT * FROM gen_RoomInfo ORDER BY RoomID DESC"));
    }

    qint64 ward_ = 0;
    qint64 room_ = 0;
    DeclaredRoomsForm* f_ = nullptr;
};

TEST_F(FieldDeclaration, EachDeclarationMakesItsControlAndPlacesItWithItsCaption) {
    // The control of each kind under its name, with its length; the window's handle to it.
    ASSERT_NE(f_->txt_Title, nullptr);
    EXPECT_EQ(field<QLineEdit>("txt_Title"), f_->txt_Title);
    EXPECT_EQ(f_->txt_Title->maxLength(), 50);
    EXPECT_EQ(field<ui::MemoBox>("txt_Remarks")->maxLength(), 100);
    EXPECT_NE(field<ui::AmountBox>("txt_PRate"), nullptr);
    EXPECT_NE(field<ui::DataCombo>("dbc_Group"), nullptr);
    EXPECT_EQ(field<QCheckBox>("chk_discontinue")->text(), QStringLiteral("Discontinue"));
    // Its look-up is filled at the first activation.
    EXPECT_GE(field<ui::DataCombo>("dbc_Group")->findText(QStringLiteral("Private")), 0);
    // The caption is the field's buddy, named where it was asked to be.
    auto* label = f_->findChild<QLabel*>(QStringLiteral("lbl_Title"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QStringLiteral("Room Title :"));
    EXPECT_EQ(label->buddy(), f_->txt_Title);

    // Rows as declared: the panel rate beside the hospital rate, the two flags side by side, the
    // type on the row after them; the remarks in a second group to the right, its caption over it.
    const auto at = [this](const char* name) { return field<QWidget>(name)->mapTo(f_, QPoint()); };
    EXPECT_EQ(at("txt_PRate").y(), at("txt_DefaultRate").y());
    EXPECT_GT(at("txt_PRate").x(), at("txt_DefaultRate").x());
    EXPECT_EQ(at("chk_Shown").y(), at("chk_discontinue").y());
    EXPECT_LT(at("txt_Title").y(), at("txt_DefaultRate").y());
    EXPECT_LT(at("chk_discontinue").y(), at("dbc_Group").y());
    EXPECT_GT(at("txt_Remarks").x(), at("txt_Title").x() + f_->txt_Title->width() / 2);
    QLabel* remarks = nullptr;
    for (QLabel* l : f_->findChildren<QLabel*>())
        if (l->buddy() == field<QWidget>("txt_Remarks"))
            remarks = l;
    ASSERT_NE(remarks, nullptr);
    EXPECT_LT(remarks->mapTo(f_, QPoint()).y(), at("txt_Remarks").y());
    // The tab order follows the cells: the first group's rows, then the second group.
    EXPECT_EQ(testsupport::tabOrder(f_->txt_Title, {"txt_Title", "txt_DefaultRate", "txt_PRate",
                                                    "chk_Shown", "dbc_Group", "txt_Remarks"}),
              (QStringList{"txt_Title", "txt_DefaultRate", "txt_PRate", "chk_Shown", "dbc_Group",
                           "txt_Remarks"}));
}

TEST_F(FieldDeclaration, ThePatternChecksReadsAndWritesTheDeclaredFields) {
    QTest::mouseClick(f_->cmd_New, Qt::LeftButton);
    ASSERT_EQ(f_->FormMode(), DataForm::ModeNew);
    // A cleared box starts with its text; a locked flag is shown, never entered.
    EXPECT_EQ(field<ui::MemoBox>("txt_Remarks")->toPlainText(), QStringLiteral("None"));
    EXPECT_FALSE(field<QCheckBox>("chk_discontinue")->isEnabled());
    EXPECT_TRUE(field<QCheckBox>("chk_Shown")->isEnabled()); // a control of the window's own

    // The required fields in the order declared: the title before the type.
    field<ui::DataCombo>("dbc_Group")->clearChoice();
    save();
    EXPECT_EQ(messages().texts(), QStringList{QStringLiteral(" Please Enter The Charges Title ")});
    EXPECT_EQ(QApplication::focusWidget(), f_->txt_Title);
    typeOver(f_->txt_Title, QStringLiteral(" Ward 1 "));
    save();
    EXPECT_EQ(messages().texts(), QStringList{QStringLiteral("Please Select a Room Type")});
    field<ui::DataCombo>("dbc_Group")->setBoundText(QString::number(room_));
    save();
    EXPECT_EQ(messages().texts(), QStringList{QStringLiteral("Charges Title Already Exists")});

    // The amount box takes two decimals and refuses what the ledger cannot hold, by its caption.
    typeOver(f_->txt_Title, QStringLiteral("Suite"));
    auto* rate = field<ui::AmountBox>("txt_PRate");
    typeOver(rate, QStringLiteral("1250.755"));
    EXPECT_EQ(rate->text(), QStringLiteral("1250.75"));
    rate->setValue(1e16);
    EXPECT_EQ(rate->text(), QStringLiteral("10000000000000000"));
    save();
    EXPECT_EQ(messages().texts(),
              QStringList{QStringLiteral("The Panel Rate is too large to be stored.")});
    EXPECT_EQ(QApplication::focusWidget(), rate);
    typeOver(rate, QStringLiteral("1250.5"));
    typeOver(field<QLineEdit>("txt_DefaultRate"), QStringLiteral("900."));
    EXPECT_EQ(field<QLineEdit>("txt_DefaultRate")->text(),
              QStringLiteral("900")); // a whole number takes no point
    save();
    ASSERT_EQ(f_->FormMode(), DataForm::ModeBrowse) << messages().lastText().toStdString();
    db::RecordSet r = newest();
    EXPECT_EQ(r.text(QStringLiteral("RoomTitle")), QStringLiteral("Suite"));
    EXPECT_EQ(r.integer(QStringLiteral("GID")), room_);
    EXPECT_DOUBLE_EQ(r.number(QStringLiteral("PRate")), 1250.5);
    EXPECT_EQ(r.integer(QStringLiteral("DefaultRate")), 900);
    EXPECT_EQ(r.text(QStringLiteral("Remarks")), QStringLiteral("None"));
    EXPECT_EQ(r.integer(QStringLiteral("Discontinue")), 0);
    EXPECT_EQ(rate->text(), QStringLiteral("1250.5"));

    // New carries the kept type over.
    QTest::mouseClick(f_->cmd_New, Qt::LeftButton);
    EXPECT_EQ(field<ui::DataCombo>("dbc_Group")->boundId(), room_);
    EXPECT_TRUE(f_->txt_Title->text().isEmpty());
    messages().answerYes();
    f_->Close();
}

TEST_F(FieldDeclaration, AStoredKeyTheListNoLongerOffersIsKeptUntilTheUserChoosesAnother) {
    // The first room's type is no longer offered: shown as none, written back as stored; the
    // locked flag too.
    const qint64 first = newest().integer(QStringLiteral("RoomID"));
    owner().execute(QStringLiteral("UPDATE Groups SET Type = 9 WHERE GID = ?"), {ward_});
    delete f_;
    f_ = testsupport::openShown<DeclaredRoomsForm>();
    auto* type = field<ui::DataCombo>("dbc_Group");
    f_->ShowKey(first);
    EXPECT_FALSE(type->hasChoice());
    EXPECT_TRUE(field<QCheckBox>("chk_discontinue")->isChecked());
    const auto stored = [&](const char* column) {
        return conn()
            .query(QStringLiteral("SELECT * FROM gen_RoomInfo WHERE RoomID = ?"), {first})
            .integer(column);
    };
    // Left alone, the stored type fills the required field and stays.
    messages().answerYes();
    QTest::mouseClick(f_->cmd_Edit, Qt::LeftButton);
    typeOver(f_->txt_Title, QStringLiteral("Ward One"));
    save();
    ASSERT_EQ(f_->FormMode(), DataForm::ModeBrowse) << messages().lastText().toStdString();
    EXPECT_EQ(stored("GID"), ward_);
    EXPECT_EQ(stored("Discontinue"), 1);
    // New, which carries the type over, is offered none: a new room must choose one.
    QTest::mouseClick(f_->cmd_New, Qt::LeftButton);
    typeOver(f_->txt_Title, QStringLiteral("Ward Two"));
    messages().clear();
    save();
    EXPECT_EQ(messages().lastText(), QStringLiteral("Please Select a Room Type"));
    messages().answerYes();
    QTest::mouseClick(f_->cmd_Close, Qt::LeftButton);
    f_->ShowKey(first);
    // The user's own edit of the combo forgets the stored type: typed in and emptied, none.
    messages().answerYes();
    QTest::mouseClick(f_->cmd_Edit, Qt::LeftButton);
    type->setFocus();
    testsupport::keyClick(type, Qt::Key_W);
    testsupport::keyClick(type, Qt::Key_Backspace);
    messages().clear();
    save();
    EXPECT_EQ(messages().lastText(), QStringLiteral("Please Select a Room Type"));
    EXPECT_EQ(f_->FormMode(), DataForm::ModeEdit);
    // A type the user picks is stored.
    messages().answerYes();
    QTest::mouseClick(f_->cmd_Edit, Qt::LeftButton);
    type->setBoundText(QString::number(room_));
    save();
    ASSERT_EQ(f_->FormMode(), DataForm::ModeBrowse) << messages().lastText().toStdString();
    EXPECT_EQ(stored("GID"), room_);
}

} // namespace
