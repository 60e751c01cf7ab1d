// The look-up lists as shared models: a window's fields over one catalogue entry read it once
// per round and share it, a save in one window makes the list another window shows read again,
// and a return to a window while it is entering offers the rows another workstation added while
// every chosen key, mark and typed text stays as it was.
#include "OtherWorkstation.h"
#include "TestDatabase.h"
#include "WindowDriving.h"

#include "frame/MasterDataForm.h"
#include "platform/db/RecordSet.h"
#include "platform/ui/DataCombo.h"

#include <QListWidget>
#include <QPushButton>
#include <QTest>

namespace {

using frame::Input;
using frame::Lookup;

// The shifts: a title alone, saved as any master record.
class ShiftsForm : public MasterDataForm {
public:
    ShiftsForm() : MasterDataForm(opts(), nullptr) {
        declare({{.name = "txt_Name",
                  .column = "ShiftTitle",
                  .caption = "Shift :",
                  .required = "No title"}});
        describe({});
    }

private:
    static Options opts() {
        Options o;
        o.tableName = QStringLiteral("gen_ShiftInfo");
        o.keyColumn = QStringLiteral("ShiftID");
        o.master.list = {{QStringLiteral("ShiftID"), QStringLiteral("id")},
                         {QStringLiteral("ShiftTitle"), QStringLiteral("Shift"), 3000}};
        return o;
    }
};

// A rooms window that also offers the shifts twice, the parties (a name box), and the rated lab
// tests as a check list: the window's own controls beside its fields.
class EntryForm : public MasterDataForm {
public:
    EntryForm() : MasterDataForm(opts(), nullptr) {
        declare({{.name = "txt_Title", .length = 50, .column = "RoomTitle", .caption = "Room :"},
                 {.input = Input::Lookup,
                  .name = "dbc_Morning",
                  .caption = "Morning :",
                  .lookup = {.entry = Lookup::Shifts}},
                 {.input = Input::Lookup,
                  .name = "dbc_Evening",
                  .caption = "Evening :",
                  .lookup = {.entry = Lookup::Shifts},
                  .start = frame::LookupField::Start::Nothing},
                 {.input = Input::Lookup,
                  .name = "dbc_Party",
                  .caption = "Party :",
                  .lookup = {.entry = Lookup::Parties}}});
        field<ui::DataCombo>("dbc_Party")->setFreeText(true);
        tests = new QListWidget(this);
        tests->setObjectName(QStringLiteral("Lst_Test"));
        frame::CheckListField::bind(tests, {.entry = Lookup::RatedTests});
        describe({.rows = declaredRows() << frame::Row{{"Tests :", tests}}});
    }
    QListWidget* tests = nullptr;

private:
    static Options opts() {
        Options o;
        o.tableName = QStringLiteral("gen_RoomInfo");
        o.keyColumn = QStringLiteral("RoomID");
        o.master.list = {{QStringLiteral("RoomID"), QStringLiteral("id")},
                         {QStringLiteral("RoomTitle"), QStringLiteral("Room"), 3000}};
        return o;
    }
};

class SharedLookups : public testsupport::DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        if (HasFatalFailure())
            return;
        conn().execute(QStringLiteral("DELETE FROM gen_ShiftInfo"));
        for (const char* shift : {"Morning", "Evening"})
            conn().execute(QStringLiteral("INSERT INTO gen_ShiftInfo (ShiftTitle) VALUES (?)"),
                           {QLatin1String(shift)});
        for (const char* test : {"Sugar", "Urea"})
            conn().execute(
                QStringLiteral("INSERT INTO gen_TestsInfo (TestTitle, TestRate) VALUES (?, 100)"),
                {QLatin1String(test)});
    }
    void TearDown() override {
        testsupport::deleteWindows(windows_);
        DatabaseTest::TearDown();
    }
    template <typename W> W* openWindow() {
        W* w = testsupport::openShown<W>();
        windows_ << w;
        w->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w));
        return w;
    }
    static ui::DataCombo* combo(QWidget* w, const char* name) {
        return testsupport::field<ui::DataCombo>(w, name);
    }
    static int row(const QListWidget* list, const QString& text) {
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->text().startsWith(text))
                return i;
        return -1;
    }
    QList<QPointer<QWidget>> windows_;
};

TEST_F(SharedLookups, AWindowsFieldsShareOneModelReadOncePerRound) {
    auto* w = openWindow<EntryForm>();
    const frame::LookupModel* morning = frame::LookupField::of(combo(w, "dbc_Morning"))->model();
    ASSERT_NE(morning, nullptr);
    EXPECT_EQ(frame::LookupField::of(combo(w, "dbc_Evening"))->model(), morning);
    EXPECT_EQ(morning->reads(), 1);
    // Each starts as its field says: the first shift, or none.
    EXPECT_EQ(combo(w, "dbc_Morning")->currentText(), QStringLiteral("Morning"));
    EXPECT_FALSE(combo(w, "dbc_Evening")->hasChoice());
    // The user comes back: one more reading for both.
    ASSERT_TRUE(testsupport::comeBackTo(w));
    EXPECT_EQ(frame::LookupField::of(combo(w, "dbc_Evening"))->model(), morning);
    EXPECT_EQ(morning->reads(), 2);
}

TEST_F(SharedLookups,
       ASaveElsewhereAndAnotherWorkstationsRowsAreOfferedOnReturnAndNothingChosenChanges) {
    auto* w = openWindow<EntryForm>();
    QTest::mouseClick(w->cmd_New, Qt::LeftButton);
    ASSERT_EQ(w->FormMode(), DataForm::ModeNew);
    // An entry under way: a shift chosen, a name typed, a test marked, a text begun in a list.
    combo(w, "dbc_Evening")
        ->setCurrentIndex(combo(w, "dbc_Evening")->findText(QStringLiteral("Evening")));
    testsupport::typeInto(testsupport::field<QLineEdit>(w, "txt_Title"),
                          QStringLiteral("Ward Seven"));
    combo(w, "dbc_Party")->setEditText(QStringLiteral("A New Party"));
    w->tests->item(row(w->tests, QStringLiteral("Urea")))->setCheckState(Qt::Checked);
    combo(w, "dbc_Morning")->setFocus();
    combo(w, "dbc_Morning")->setEditText(QStringLiteral("Mor"));
    const frame::LookupModel* shifts = frame::LookupField::of(combo(w, "dbc_Morning"))->model();

    // A shift saved in another window of this workstation: the shared list is read again at its
    // next use; another workstation adds a lab test.
    auto* s = openWindow<ShiftsForm>();
    QTest::mouseClick(s->cmd_New, Qt::LeftButton);
    testsupport::typeInto(testsupport::field<QLineEdit>(s, "txt_Name"), QStringLiteral("Night"));
    QTest::mouseClick(s->cmd_New, Qt::LeftButton);
    ASSERT_EQ(s->FormMode(), DataForm::ModeBrowse) << messages().lastText().toStdString();
    EXPECT_TRUE(shifts->stale());
    EXPECT_EQ(combo(w, "dbc_Evening")->findText(QStringLiteral("Night")),
              -1); // not while the user is away
    testsupport::OtherWorkstation other(conn().settings(), [](db::Connection& c) {
        c.execute(QStringLiteral(
            "INSERT INTO gen_TestsInfo (TestTitle, TestRate) VALUES ('Lipid Profile', 900)"));
    });
    ASSERT_EQ(other.join(), QString());

    // Back in the entry: both rows offered, nothing the user did changed.
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    EXPECT_EQ(w->FormMode(), DataForm::ModeNew);
    EXPECT_GE(combo(w, "dbc_Evening")->findText(QStringLiteral("Night")), 0);
    EXPECT_GE(row(w->tests, QStringLiteral("Lipid Profile")), 0);
    EXPECT_EQ(combo(w, "dbc_Evening")->currentText(), QStringLiteral("Evening"));
    EXPECT_EQ(testsupport::field<QLineEdit>(w, "txt_Title")->text(), QStringLiteral("Ward Seven"));
    EXPECT_EQ(combo(w, "dbc_Party")->currentText(), QStringLiteral("A New Party"));
    EXPECT_FALSE(combo(w, "dbc_Party")->hasChoice());
    EXPECT_EQ(combo(w, "dbc_Morning")->currentText(), QStringLiteral("Mor"));
    EXPECT_EQ(w->tests->item(row(w->tests, QStringLiteral("Urea")))->checkState(), Qt::Checked);
    EXPECT_EQ(w->tests->item(row(w->tests, QStringLiteral("Sugar")))->checkState(), Qt::Unchecked);
    EXPECT_EQ(frame::CheckListField::of(w->tests)->marked().size(), 1);
    messages().answerYes();
    w->Close();
}

} // namespace
