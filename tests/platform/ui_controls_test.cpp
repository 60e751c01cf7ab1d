// The shared controls and keyboard rules of the data windows, driven offscreen.
#include "Eventually.h"
#include "Keyboard.h"
#include "Mouse.h"
#include "TestDatabase.h"
#include "WorkstationLocale.h"

#include "platform/ui/AmountBox.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/MessageBox.h"

#include <QApplication>
#include <QGlyphRun>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QTextLayout>
#include <QVBoxLayout>

#include <tuple>

namespace {

// A window with six boxes in tab order; box 4 is disabled, box 2 takes no tab focus.
struct SixBoxes {
    QWidget window;
    QVector<QLineEdit*> boxes;
    SixBoxes() {
        auto* layout = new QVBoxLayout(&window);
        for (int i = 0; i < 6; ++i) {
            auto* e = new QLineEdit(QStringLiteral("text %1").arg(i), &window);
            e->setObjectName(QStringLiteral("txt_%1").arg(i));
            layout->addWidget(e);
            boxes << e;
        }
        boxes[4]->setEnabled(false);
        boxes[2]->setFocusPolicy(Qt::ClickFocus);
        window.show();
        QApplication::setActiveWindow(&window);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
};

TEST(KeyboardRules, EnterMovesToTheNextTabStopWithoutWrapping) {
    SixBoxes w;
    ui::KeyboardRules::install(&w.window);
    w.boxes[3]->setFocus();
    testsupport::keyClick(w.boxes[3], Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), w.boxes[5]); // 4 is disabled
    EXPECT_EQ(w.boxes[5]->selectedText(), w.boxes[5]->text());
    testsupport::keyClick(w.boxes[5], Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), w.boxes[5]); // the last stays
    w.boxes[1]->setFocus();
    testsupport::keyClick(w.boxes[1], Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), w.boxes[3]); // 2 is no tab stop
    // From a control that is no tab stop nothing moves.
    w.boxes[2]->setFocus();
    ui::MoveToNextControl(&w.window, w.boxes[2]);
    EXPECT_EQ(QApplication::focusWidget(), w.boxes[2]);
    EXPECT_FALSE(ui::IsTabStopControl(w.boxes[4]));
    // An editable combo is one stop: Enter on it goes on to the next control, not its editor.
    auto* combo = new ui::DataCombo(&w.window);
    auto* after = new QLineEdit(&w.window);
    w.window.layout()->addWidget(combo);
    w.window.layout()->addWidget(after);
    combo->show();
    after->show();
    combo->addItem(QStringLiteral("chosen"), 1);
    combo->setCurrentIndex(0);
    combo->setFocus();
    testsupport::keyClick(combo, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), after);
    EXPECT_FALSE(ui::IsTabStopControl(nullptr));
    // Enter reaches a button and presses it; a disabled one it cannot reach.
    auto* save = new QPushButton(QStringLiteral("&Save"), &w.window);
    auto* cancel = new QPushButton(QStringLiteral("&Cancel"), &w.window);
    w.window.layout()->addWidget(save);
    w.window.layout()->addWidget(cancel);
    save->show();
    cancel->show();
    int saves = 0, cancels = 0;
    QObject::connect(save, &QPushButton::clicked, [&] { ++saves; });
    QObject::connect(cancel, &QPushButton::clicked, [&] { ++cancels; });
    after->setFocus();
    testsupport::keyClick(after, Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), save);
    testsupport::keyClick(save, Qt::Key_Return);
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(cancels, 0);
    EXPECT_EQ(QApplication::focusWidget(), save);
    cancel->setFocus();
    testsupport::keyClick(cancel, Qt::Key_Enter);
    EXPECT_EQ(cancels, 1);
    EXPECT_EQ(saves, 1);
}

// A QLineEdit ignores Enter, so the key travels up to its parents; a parent that is a tab
// stop itself (a tab control) must not move the focus a second time.
TEST(KeyboardRules, EnterInsideATabControlMovesOnce) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* tabs = new QTabWidget(&window);
    auto* page = new QWidget(tabs);
    auto* pageLayout = new QVBoxLayout(page);
    QLineEdit* boxes[3];
    for (QLineEdit*& box : boxes) {
        box = new QLineEdit(page);
        pageLayout->addWidget(box);
    }
    tabs->addTab(page, QStringLiteral("First"));
    layout->addWidget(tabs);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ui::KeyboardRules::install(&window);
    boxes[0]->setFocus();
    testsupport::keyClick(boxes[0], Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), boxes[1]);
    testsupport::keyClick(boxes[1], Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), boxes[2]);
}

TEST(KeyboardRules, NumericBoxesRefuseWhatIsNotANumber) {
    struct Case {
        const char* text;
        const char* typed;
        bool accepted;
    };
    const Case cases[] = {{"12", "3", true},   {"12", ".", true},  {"12.5", ".", false},
                          {"", "-", false},    {"1", ",", false},  {"1", " ", false},
                          {"", "$", false},    {"", "+", false},   {"", "a", false},
                          {"", ".", false},    {"9", "e", false},  {"", "0", true},
                          {"1.5", "e", false}, {"in", "f", false}, {"1", "\xd9\xa3", false}};
    for (const Case& c : cases)
        EXPECT_EQ(ui::NumericKeyAccepts(QString::fromLatin1(c.text), QString::fromLatin1(c.typed)),
                  c.accepted)
            << c.text << " + " << c.typed;

    SixBoxes w;
    ui::KeyboardRules::install(&w.window);
    ui::NumericKeyFilter(w.boxes[0]);
    w.boxes[0]->clear();
    w.boxes[0]->setFocus();
    testsupport::keyClicks(w.boxes[0], QStringLiteral("12a.5-"));
    EXPECT_EQ(w.boxes[0]->text(), QStringLiteral("12.5"));
    testsupport::keyClick(w.boxes[0], Qt::Key_Backspace);
    EXPECT_EQ(w.boxes[0]->text(), QStringLiteral("12."));

    // An amount box of two decimals takes no third one, wherever the caret stands.
    for (const auto& [text, typed, accepted] :
         {std::tuple{"12.5", "0", true}, std::tuple{"12.50", "1", false},
          std::tuple{"12", "3", true}, std::tuple{".25", "5", false}})
        EXPECT_EQ(ui::NumericKeyAccepts(QString::fromLatin1(text), QString::fromLatin1(typed), 2),
                  accepted)
            << text << " + " << typed;
    ui::NumericKeyFilter(w.boxes[1], 2);
    w.boxes[1]->clear();
    w.boxes[1]->setFocus();
    testsupport::keyClicks(w.boxes[1], QStringLiteral("100.255"));
    EXPECT_EQ(w.boxes[1]->text(), QStringLiteral("100.25"));
    w.boxes[1]->setCursorPosition(0);
    testsupport::keyClicks(w.boxes[1], QStringLiteral("9"));
    EXPECT_EQ(w.boxes[1]->text(), QStringLiteral("100.25"));
}

// A signed box (an opening balance, a stock adjustment): the key judged where the caret stands
// or over the selection, a minus only in front, never a blank, plus, comma, dollar or letter.
TEST(KeyboardRules, SignedBoxesTakeAMinusOnlyInFront) {
    SixBoxes w;
    ui::KeyboardRules::install(&w.window);
    QLineEdit* box = w.boxes[0];
    ui::SignedKeyFilter(box);
    box->setFocus();
    const struct {
        const char* before;
        int caret; // -1: the whole text selected
        const char* typed;
        const char* after;
    } cases[] = {
        {"", 0, "-12.5", "-12.5"}, {"12", 2, "-", "12"},   {"12", 0, "-", "-12"},
        {"-12", 0, "-", "-12"},    {"1.5", 3, ".", "1.5"}, {"7", 1, " +$a", "7"},
        {"-3", -1, "4", "4"},      {"25", -1, "-", "-"},   {"-5", 1, "9", "-95"},
    };
    for (const auto& c : cases) {
        box->setText(QString::fromLatin1(c.before));
        if (c.caret < 0)
            box->selectAll();
        else
            box->setCursorPosition(c.caret);
        testsupport::keyClicks(box, QString::fromLatin1(c.typed));
        EXPECT_EQ(box->text(), QString::fromLatin1(c.after))
            << c.before << " @" << c.caret << " + " << c.typed;
    }
    box->setText(QStringLiteral("-1"));
    box->end(false);
    testsupport::keyClick(box, Qt::Key_Backspace);
    EXPECT_EQ(box->text(), QStringLiteral("-"));
}

// Keys typed into a number box, the whole text judged with the key appended at its end whatever
// the caret, or in the place of the selection it replaces: what the box holds afterwards.
TEST(KeyboardRules, NumericBoxKeysAreJudgedOnTheWholeText) {
    SixBoxes w;
    ui::KeyboardRules::install(&w.window);
    QLineEdit* box = w.boxes[0];
    ui::NumericKeyFilter(box);
    box->setFocus();
    const struct {
        const char* before;
        bool selectAll;
        const char* typed;
        const char* after;
    } cases[] = {
        {"", false, "1.5", "1.5"},   {"1.5", false, ".", "1.5"}, // a second point
        {"2.5", true, ".", "2.5"},   {"12.5", true, "3", "3"},   // over a selection
        {"", false, ".5..2", "5.2"}, {"", false, "0.5", "0.5"},  // a point only after a digit
        {"7", false, "-+$ ab", "7"}, {"", false, "-5", "5"},     // never a sign, blank or letter
        {"40", false, "0", "400"},
    };
    for (const auto& c : cases) {
        box->setText(QString::fromUtf8(c.before));
        if (c.selectAll)
            box->selectAll();
        testsupport::keyClicks(box, QString::fromUtf8(c.typed));
        EXPECT_EQ(box->text(), QString::fromUtf8(c.after)) << c.before << " + " << c.typed;
    }
    // The caret at the start changes nothing: "9" before "12." is judged as "12.9".
    box->setText(QStringLiteral("12."));
    box->setCursorPosition(0);
    testsupport::keyClicks(box, QStringLiteral("9"));
    EXPECT_EQ(box->text(), QStringLiteral("912."));
    box->setText(QStringLiteral("1.5"));
    box->setCursorPosition(0);
    testsupport::keyClicks(box, QStringLiteral("."));
    EXPECT_EQ(box->text(), QStringLiteral("1.5"));
    box->end(false);
    testsupport::keyClick(box, Qt::Key_Backspace);
    EXPECT_EQ(box->text(), QStringLiteral("1."));

    // An amount of two decimals typed over, as a box selects it on the focus: the key replaces
    // the selection, whole or in part; the decimals still count.
    ui::NumericKeyFilter(w.boxes[1], 2);
    QLineEdit* amount = w.boxes[1];
    amount->setFocus();
    const struct {
        int start, length;
        const char* typed;
        const char* after;
    } over[] = {{0, 5, "7", "7"},
                {3, 2, "7", "12.7"},
                {3, 2, "755", "12.75"},
                {3, 1, ".", "12.50"},
                {1, 1, "-", "12.50"}};
    for (const auto& c : over) {
        amount->setText(QStringLiteral("12.50"));
        amount->setSelection(c.start, c.length);
        testsupport::keyClicks(amount, QString::fromLatin1(c.typed));
        EXPECT_EQ(amount->text(), QString::fromLatin1(c.after))
            << c.start << "+" << c.length << " " << c.typed;
    }
}

// A comma in a number box is never dropped while the digits after it close up (1234,50 read as
// 123450): where the workstation's language writes decimals after a comma it is the point, and
// so is the keypad's decimal key (a comma on a German keypad) in every language; elsewhere the
// comma is refused in words. A point the number cannot take is refused in words too.
TEST(NumericBoxes, ACommaIsThePointWhereTheLanguageWritesOneAndRefusedInWordsElsewhere) {
    const QString noComma = QStringLiteral(
        "A number is typed without a comma: its decimals follow a point (the keypad's decimal key "
        "types it), and it takes no thousands separator.");
    const QString noPoint = QStringLiteral("A decimal point cannot be typed here: a number takes "
                                           "one point before its decimals, and no thousands "
                                           "separator.");
    const struct {
        const char* locale;
        bool signedBox; // else an amount of two decimals
        const char* before;
        const char* typed;
        bool keypad; // the comma typed on the keypad
        const char* after;
        const QString* told;
    } cases[] = {
        {"de_DE.UTF-8", false, "1234", ",50", false, "1234.50", nullptr},
        {"de_DE.UTF-8", false, "1234", ",", true, "1234.", nullptr},
        {"tr_TR.UTF-8", true, "-12", ",5", false, "-12.5", nullptr},
        {"de_DE.UTF-8", false, "1.23", ",", false, "1.23", &noPoint}, // "1.234,50": grouped
        {"ur_PK.UTF-8", false, "1234", ",", false, "1234", &noComma},
        {"ur_PK.UTF-8", true, "-12", ",", false, "-12", &noComma},
        {"ur_PK.UTF-8", false, "1234", ",", true, "1234.", nullptr},
        {"ur_PK.UTF-8", false, "1234", ".", true, "1234.", nullptr},
    };
    SixBoxes w;
    ui::KeyboardRules::install(&w.window);
    ui::NumericKeyFilter(w.boxes[0], 2);
    ui::SignedKeyFilter(w.boxes[1]);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.locale) + " " + c.before + " + " + c.typed +
                     (c.keypad ? " (keypad)" : ""));
        testsupport::WorkstationLocale language(c.locale);
        ASSERT_TRUE(language.ok());
        ui::ScriptedMessages told;
        QLineEdit* box = w.boxes[c.signedBox ? 1 : 0];
        box->setText(QString::fromLatin1(c.before));
        box->setFocus();
        QCoreApplication::processEvents(); // the box selects its text on the focus
        box->end(false);
        const QString typed = QString::fromLatin1(c.typed);
        testsupport::keyClicks(box, typed.left(1), c.keypad ? Qt::KeypadModifier : Qt::NoModifier);
        testsupport::keyClicks(box, typed.mid(1));
        EXPECT_EQ(box->text(), QString::fromLatin1(c.after));
        EXPECT_EQ(told.texts(), c.told ? QStringList{*c.told} : QStringList());
    }
}

TEST(NumericBoxes, ComputedAmountsAreWrittenAsPlainNumbers) {
    const struct {
        double value;
        const char* text;
    } cases[] = {{0, "0"},
                 {-0.0, "0"},
                 {750.5, "750.5"},
                 {2250, "2250"},
                 {-0.25, "-0.25"},
                 {0.1 + 0.2, "0.3"},
                 {0.00005, "0.00005"},
                 {1e15, "1000000000000000"},
                 {1234567890123456789.0, "1234567890123460000"},
                 {123456.789012345678, "123456.789012346"}};
    for (const auto& c : cases)
        EXPECT_EQ(ui::plainNumber(c.value), QString::fromLatin1(c.text)) << c.text;
    // No locale: a comma locale still gives a point.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German));
    EXPECT_EQ(ui::plainNumber(1.5), QStringLiteral("1.5"));
    QLocale::setDefault(before);
}

// A listener of the typing that cuts the amount back (cash received up to the net) leaves the
// box holding what it shows, though the change of the text typed is told after the cut.
TEST(NumericBoxes, AnAmountCutBackAsItIsTypedHoldsWhatItShows) {
    ui::AmountBox box;
    QObject::connect(&box, &QLineEdit::textEdited, &box, [&box] {
        if (box.value() > 39.5)
            box.setValue(39.5);
    });
    box.show();
    testsupport::keyClicks(&box, QStringLiteral("40"));
    EXPECT_EQ(box.text(), QStringLiteral("39.5"));
    EXPECT_EQ(box.value(), 39.5);
}

TEST(NumericBoxes, ABoxReadsAsTheNumberItsTextBeginsWith) {
    const struct {
        const char* text;
        double value;
    } cases[] = {{"12.5 kg", 12.5}, {" -3", -3}, {"+4", 4}, {".5", 0.5}, {"7.", 7},
                 {"12abc", 12},     {"abc", 0},  {"", 0},   {"- 3", 0},  {"$5", 0}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(ui::leadingNumber(QString::fromLatin1(c.text)), c.value) << c.text;
    // Read as a whole number: the fraction goes, and a long MR number is read exactly.
    const struct {
        const char* text;
        qint64 value;
        bool fraction;
    } wholes[] = {{"12abc", 12, false},
                  {"12.7", 12, true},
                  {"12.", 12, false},
                  {"12.00", 12, false},
                  {" -3", -3, false},
                  {".5", 0, true},
                  {"abc", 0, false},
                  {"", 0, false},
                  {"123456789012345678", 123456789012345678, false}};
    for (const auto& c : wholes) {
        EXPECT_EQ(ui::leadingWhole(QString::fromLatin1(c.text)), c.value) << c.text;
        EXPECT_EQ(ui::leadingNumberHasFraction(QString::fromLatin1(c.text)), c.fraction) << c.text;
    }
}

TEST(LimitLength, AMultiLineBoxDropsWhatGoesBeyondItsLength) {
    QPlainTextEdit box;
    ui::LimitLength(&box, 10);
    box.show();
    testsupport::keyClicks(&box, QStringLiteral("abcdefgh"));
    // Typed in the middle, the characters past the limit are the ones just typed.
    QTextCursor at = box.textCursor();
    at.setPosition(2);
    box.setTextCursor(at);
    testsupport::keyClicks(&box, QStringLiteral("XYZ"));
    EXPECT_EQ(box.toPlainText(), QStringLiteral("abXYcdefgh"));
    box.insertPlainText(QStringLiteral("pasted"));
    EXPECT_EQ(box.toPlainText(), QStringLiteral("abXYcdefgh"));
    // A longer text put in is cut at its end.
    box.setPlainText(QStringLiteral("0123456789ABC"));
    EXPECT_EQ(box.toPlainText(), QStringLiteral("0123456789"));
}

TEST(FlexGridLayout, TriplesMakeColumnsAndZeroWidthHides) {
    ui::FlexGrid grid;
    grid.setRows(5);
    ui::SetGridColumns(&grid, {QStringLiteral("ID"), 0, 1, QStringLiteral("Title"), 3000, 1,
                               QStringLiteral("Amount"), 1200, 7, QStringLiteral("ignored")});
    EXPECT_EQ(grid.cols(), 3);
    EXPECT_EQ(grid.rows(), 1);
    EXPECT_EQ(grid.textMatrix(0, 1), QStringLiteral("Title"));
    EXPECT_TRUE(grid.isColumnHidden(0));
    EXPECT_FALSE(grid.isColumnHidden(1));
    EXPECT_EQ(grid.colWidth(2), 1200);
    grid.addItem(QStringLiteral("7\tCardiology\t1,250.00"));
    EXPECT_EQ(grid.rows(), 2);
    EXPECT_EQ(grid.textMatrix(1, 1), QStringLiteral("Cardiology"));
    EXPECT_TRUE(grid.item(0, 2)->textAlignment() & Qt::AlignRight);
    grid.removeItem(1);
    EXPECT_EQ(grid.rows(), 1);
}

class DataComboTest : public testsupport::DatabaseTest {};

TEST_F(DataComboTest, BoundTextChoosesByKeyAndSearchListsAreAskedFor) {
    QWidget window;
    auto* combo = new ui::DataCombo(&window);
    auto* other = new QPushButton(QStringLiteral("&Close"), &window);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(combo);
    layout->addWidget(other);
    combo->fill(
        conn(),
        QStringLiteral("SELECT AccountNo, AccountTitle FROM Accounts WHERE AccountLevel = ? "
                       "ORDER BY AccountNo"),
        {1}, QStringLiteral("AccountTitle"), QStringLiteral("AccountNo"));
    ASSERT_GT(combo->count(), 2);
    EXPECT_FALSE(combo->hasChoice());
    EXPECT_EQ(combo->BoundText(), QString());

    combo->setBoundText(QStringLiteral("200000"));
    EXPECT_EQ(combo->boundId(), 200000);
    EXPECT_EQ(combo->selectedField(QStringLiteral("AccountNo")).toLongLong(), 200000);
    combo->setBoundText(QStringLiteral("999999"));
    EXPECT_FALSE(combo->hasChoice());
    EXPECT_TRUE(combo->currentText().isEmpty());

    window.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    QSignalSpy spy(combo, &ui::DataCombo::searchRequested);
    combo->setFocus();
    testsupport::keyClick(combo, Qt::Key_Return); // nothing chosen: search list
    EXPECT_EQ(spy.count(), 1);
    combo->setBoundText(QStringLiteral("100000"));
    testsupport::keyClick(combo, Qt::Key_F1);
    EXPECT_EQ(spy.count(), 2);
    testsupport::keyClick(combo, Qt::Key_Return); // a choice: no search list
    EXPECT_EQ(spy.count(), 2);

    // A name typed whole takes its entry without the list: that Enter is the one the list's
    // choice would have taken, so the focus stays, and the next Enter moves on (under the
    // window's keyboard rules), as after a choice in the list.
    ui::KeyboardRules::install(&window);
    combo->clearChoice();
    combo->setFocus();
    const QString name = combo->itemText(1);
    testsupport::keyClicks(combo, name.toLower());
    testsupport::keyClick(combo, Qt::Key_Return);
    EXPECT_EQ(spy.count(), 2) << "no list for a whole name";
    EXPECT_TRUE(combo->hasChoice());
    EXPECT_EQ(combo->currentIndex(), 1);
    EXPECT_EQ(combo->currentText(), name);
    EXPECT_EQ(QApplication::focusWidget(), combo);
    testsupport::keyClick(combo, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), other);
    // A start of a name still asks for the list.
    combo->clearChoice();
    combo->setFocus();
    testsupport::keyClicks(combo, name.left(2));
    testsupport::keyClick(combo, Qt::Key_Return);
    EXPECT_EQ(spy.count(), 3);

    // Typed text that names no item is emptied when the combo loses the focus.
    combo->clearChoice();
    combo->setFocus();
    testsupport::keyClicks(combo, QStringLiteral("zzz no such account"));
    other->setFocus();
    EXPECT_FALSE(combo->hasChoice());
    EXPECT_TRUE(combo->currentText().isEmpty());

    // An empty result clears the list and the text.
    combo->fill(conn(), QStringLiteral("SELECT AccountNo, AccountTitle FROM Accounts WHERE 1 = 0"),
                {}, QStringLiteral("AccountTitle"), QStringLiteral("AccountNo"));
    EXPECT_EQ(combo->count(), 0);
}

TEST(DateBoxFormat, ShowsDayMonthNameYear) {
    ui::DateBox box;
    box.setDate(QDate(2025, 2, 1));
    EXPECT_EQ(box.text(), QStringLiteral("01-Feb-2025"));
    EXPECT_EQ(ui::formatDate(QDate(2024, 12, 31)), QStringLiteral("31-Dec-2024"));
}

// Every month by the program's own name, whatever the locale's data calls it ("Sep", never
// "Sept"): in a date box, a date-and-time box, the text of a date and a moment in a format of
// short and full names, quoted text kept as it stands.
TEST(DateBoxFormat, EveryMonthIsNamedByTheProgramsOwnName) {
    const char* const names[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const char* const full[] = {"January",   "February", "March",    "April",
                                "May",       "June",     "July",     "August",
                                "September", "October",  "November", "December"};
    ui::DateBox date;
    ui::DateTimeBox moment;
    for (int m = 1; m <= 12; ++m) {
        const QString name = QLatin1String(names[m - 1]);
        SCOPED_TRACE(name.toStdString());
        const QDate d(2026, m, 15);
        date.setDate(d);
        EXPECT_EQ(date.text(), QStringLiteral("15-%1-2026").arg(name));
        moment.setDateTime(QDateTime(d, QTime(21, 5, 9)));
        EXPECT_EQ(moment.text(), QStringLiteral("15-%1-2026 09:05:09 PM").arg(name));
        EXPECT_EQ(ui::formatDate(d), QStringLiteral("15-%1-2026").arg(name));
        EXPECT_EQ(ui::formatDate(d, QStringLiteral("dd MMMM yyyy 'MMM' MM")),
                  QStringLiteral("15 %1 2026 MMM %2")
                      .arg(QLatin1String(full[m - 1]))
                      .arg(m, 2, 10, QLatin1Char('0')));
        EXPECT_EQ(
            ui::formatDateTime(QDateTime(d, QTime(8, 30)), QStringLiteral("MMM d yyyy h:mmAP")),
            QStringLiteral("%1 15 2026 8:30AM").arg(name));
    }
}

// Each kind of date box between text boxes: Tab and Shift+Tab take one press per box, Enter
// (the data windows' rule) leaves it whole too, and inside it the arrow keys move between its
// parts and change them.
TEST(DateBoxKeys, TabAndEnterLeaveTheWholeBoxArrowsMoveInsideIt) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* first = new QLineEdit(&window);
    auto* date = new ui::DateBox(&window);
    auto* second = new QLineEdit(&window);
    auto* moment = new ui::DateTimeBox(&window);
    auto* empty = new ui::NullableDateBox(&window);
    auto* last = new QLineEdit(&window);
    empty->setEmpty();
    const QList<QWidget*> order{first, date, second, moment, empty, last};
    for (QWidget* w : order)
        layout->addWidget(w);
    ui::KeyboardRules::install(&window);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    first->setFocus();
    for (int i = 1; i < order.size(); ++i) {
        testsupport::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), order[i]) << "Tab " << i;
    }
    for (int i = int(order.size()) - 2; i >= 0; --i) {
        testsupport::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
        EXPECT_EQ(QApplication::focusWidget(), order[i]) << "Shift+Tab " << i;
    }
    for (QWidget* box : {static_cast<QWidget*>(date), static_cast<QWidget*>(moment),
                         static_cast<QWidget*>(empty)}) {
        box->setFocus();
        testsupport::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), order[order.indexOf(box) + 1])
            << "Enter from " << order.indexOf(box);
    }

    date->setDate(QDate(2025, 2, 1));
    date->setFocus(Qt::TabFocusReason);
    date->setCurrentSection(QDateTimeEdit::DaySection);
    testsupport::keyClick(date, Qt::Key_Up);
    EXPECT_EQ(date->date(), QDate(2025, 2, 2));
    testsupport::keyClick(date, Qt::Key_Right);
    testsupport::keyClick(date, Qt::Key_Right);
    testsupport::keyClick(date, Qt::Key_Right);
    EXPECT_EQ(date->currentSection(), QDateTimeEdit::MonthSection);
    testsupport::keyClick(date, Qt::Key_Up);
    EXPECT_EQ(date->date(), QDate(2025, 3, 2));
    EXPECT_EQ(QApplication::focusWidget(), date);
}

// Typing into the date boxes as a clerk types: digits, or the start of a month's name, where the
// caret stands replace that part of the date; a whole date typed over the selection (or into an
// empty box) is taken on Enter or on leaving the box; a date that cannot be is refused with a
// message naming it, and the box keeps the date it had.
TEST(DateBoxTyping, ThePartAtTheCaretOrAWholeDateIsTakenAndADateThatCannotBeIsRefused) {
    ui::ScriptedMessages messages;
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* other = new QLineEdit(&window);
    auto* date = new ui::DateBox(&window);
    auto* moment = new ui::DateTimeBox(&window);
    auto* empty = new ui::NullableDateBox(&window);
    for (QWidget* w : std::initializer_list<QWidget*>{other, date, moment, empty})
        layout->addWidget(w);
    ui::KeyboardRules::install(&window);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    const QDateTime jan15(QDate(2025, 1, 15), QTime(0, 0));
    const QDateTime feb15(QDate(2025, 2, 15), QTime(0, 0));
    const auto refusal = [](const char* shown) {
        return QStringLiteral("\"%1\" Is Not A Valid Date, So The Date Stays As It Was.\nType "
                              "The Day, The Month And The Year, Such As 05-Jan-2025 Or "
                              "05/01/2025.")
            .arg(QLatin1String(shown));
    };
    constexpr int kEverything = -1; // Ctrl+A before typing
    struct Case {
        const char* name;
        QDateTimeEdit* box;
        QDateTime start; // invalid: the box empty
        int caret;       // where the click left the caret, or kEverything
        const char* typed;
        Qt::Key end; // Qt::Key_unknown: the box left for another
        QDateTime expected;
        QString message{};
    };
    const Case cases[] = {
        {"the day at the caret", date, jan15, 1, "20", Qt::Key_unknown, jan15.addDays(5)},
        {"the month by its number", date, jan15, 4, "3", Qt::Key_unknown, jan15.addMonths(2)},
        {"the month by its name", date, jan15, 4, "dec", Qt::Key_unknown, jan15.addMonths(11)},
        {"a year of four digits", date, jan15, 9, "2024", Qt::Key_unknown, jan15.addYears(-1)},
        {"a year of two digits", date, jan15, 9, "26", Qt::Key_unknown, jan15.addYears(1)},
        {"the 31st of February", date, feb15, 0, "31", Qt::Key_unknown, feb15,
         refusal("31-Feb-2025")},
        // From the month on: the date as the box showed it, the parts as typed (no "0261").
        {"a year of three digits after the month", date, jan15, 4, "2-261", Qt::Key_Return, jan15,
         refusal("15-2-261")},
        {"a whole date and Enter", date, jan15, kEverything, "05-03-2024", Qt::Key_Return,
         QDateTime(QDate(2024, 3, 5), QTime(0, 0))},
        {"a month's name and a short year", date, jan15, kEverything, "5/Mar/25", Qt::Key_Tab,
         QDateTime(QDate(2025, 3, 5), QTime(0, 0))},
        {"September by the program's name", date, jan15, kEverything, "15-Sep-2026", Qt::Key_Return,
         QDateTime(QDate(2026, 9, 15), QTime(0, 0))},
        {"September as a locale shortens it", date, jan15, kEverything, "15-Sept-2026",
         Qt::Key_Return, QDateTime(QDate(2026, 9, 15), QTime(0, 0))},
        {"September's name at the caret", date, jan15, 4, "sep", Qt::Key_unknown,
         jan15.addMonths(8)},
        {"eight digits", date, jan15, kEverything, "15012026", Qt::Key_Return, jan15.addYears(1)},
        {"six digits", date, jan15, kEverything, "050325", Qt::Key_unknown,
         QDateTime(QDate(2025, 3, 5), QTime(0, 0))},
        {"a whole date that cannot be", date, jan15, kEverything, "31-02-2025", Qt::Key_unknown,
         jan15, refusal("31-02-2025")},
        {"a month 13", date, jan15, kEverything, "1.13.2025", Qt::Key_Return, jan15,
         refusal("1.13.2025")},
        {"the hour at the caret", moment, QDateTime(QDate(2025, 1, 15), QTime(15, 4, 5)), 13, "9",
         Qt::Key_unknown, QDateTime(QDate(2025, 1, 15), QTime(21, 4, 5))},
        {"a whole date and time", moment, jan15, kEverything, "1-2-2024 10:15 pm", Qt::Key_Return,
         QDateTime(QDate(2024, 2, 1), QTime(22, 15))},
        {"a date typed into an empty box", empty, QDateTime(), 0, "1-1-2024", Qt::Key_Return,
         QDateTime(QDate(2024, 1, 1), QTime(0, 0))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        other->setFocus();
        if (c.start.isValid())
            c.box->setDateTime(c.start);
        else
            empty->setEmpty();
        auto* edit = c.box->findChild<QLineEdit*>();
        QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(3, edit->height() / 2));
        ASSERT_TRUE(c.box->hasFocus());
        QApplication::processEvents(); // the click's own selection of the day
        if (c.caret == kEverything) {
            testsupport::keyClick(c.box, Qt::Key_A, Qt::ControlModifier);
        } else {
            // A second click, in a box that has the focus, leaves the caret where it lands.
            edit->deselect();
            edit->setCursorPosition(c.caret);
        }
        testsupport::keyClicks(c.box, QLatin1String(c.typed));
        if (c.end == Qt::Key_unknown)
            other->setFocus();
        else
            testsupport::keyClick(c.box, c.end);
        EXPECT_EQ(c.box->dateTime(), c.expected) << c.box->dateTime().toString().toStdString();
        EXPECT_EQ(messages.lastText(), c.message);
        if (!c.message.isEmpty()) {
            EXPECT_EQ(messages.messages().last().title, QStringLiteral("Invalid Date"));
        }
        // A whole date refused as the box is left keeps the focus in the box.
        if (!c.message.isEmpty() && c.caret == kEverything) {
            EXPECT_EQ(QApplication::focusWidget(), c.box);
        }
    }
}

// Types `text` into `box` key by key as a clerk does; should a refusal come before the typing ends,
// its box would take the keys after it, so typing stops at the first message.
void typeUntilRefused(QWidget* box, const ui::ScriptedMessages& messages, const QString& text) {
    for (const QChar c : text) {
        if (!messages.messages().isEmpty())
            return;
        testsupport::keyClicks(box, QString(c));
    }
    if (messages.messages().isEmpty())
        testsupport::keyClick(box, Qt::Key_Return);
}

// A window of date boxes, each after a text box, as a form has them: a date box, a box that may
// be empty, and a button to end on (Show, by its Alt key too).
class DateBoxes : public ::testing::Test {
protected:
    enum class Reached { Enter, Tab, Click, SelectAll, Empty };
    static constexpr Reached kEveryState[] = {Reached::Enter, Reached::Tab, Reached::Click,
                                              Reached::SelectAll, Reached::Empty};
    void SetUp() override {
        auto* layout = new QVBoxLayout(&window);
        for (QWidget* w :
             std::initializer_list<QWidget*>{beforeDate, date, beforeEmpty, empty, last})
            layout->addWidget(w);
        QObject::connect(last, &QPushButton::clicked, [this] { ++shown; });
        ui::KeyboardRules::install(&window);
        window.show();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    // The box reached as `reached` says, holding `start` (the empty box: nothing); the box.
    ui::DateBox* reach(Reached reached, const QDate& start) {
        ui::DateBox* box = reached == Reached::Empty ? empty : date;
        QLineEdit* before = reached == Reached::Empty ? beforeEmpty : beforeDate;
        before->setFocus();
        if (reached == Reached::Empty)
            empty->setEmpty();
        else
            date->setDate(start);
        auto* edit = box->findChild<QLineEdit*>();
        if (reached == Reached::Enter)
            testsupport::keyClick(before, Qt::Key_Return);
        else if (reached == Reached::Click)
            QTest::mouseClick(edit, Qt::LeftButton, {},
                              QPoint(edit->width() / 2, edit->height() / 2));
        else
            testsupport::keyClick(before, Qt::Key_Tab);
        QApplication::processEvents();
        EXPECT_TRUE(box->hasFocus());
        if (reached == Reached::SelectAll)
            testsupport::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        return box;
    }

    ui::ScriptedMessages messages;
    QWidget window;
    QLineEdit* beforeDate = new QLineEdit(&window);
    ui::DateBox* date = new ui::DateBox(&window);
    QLineEdit* beforeEmpty = new QLineEdit(&window);
    ui::NullableDateBox* empty = new ui::NullableDateBox(&window);
    QPushButton* last = new QPushButton(QStringLiteral("&Show"), &window);
    int shown = 0;
};

// A whole date typed as clerks type it, into a date box in each state the box is reached in:
// by Enter or Tab (its day selected), by a click anywhere in it, over Ctrl+A, or empty. The date
// held is the date typed, whatever the separators, leading zeros, month by number or name and
// length of the year; a date that cannot be is refused naming it, the box keeping its date.
TEST_F(DateBoxes, AWholeDateTypedInEveryStateIsTheDateHeld) {
    const QDate start(2025, 1, 15);
    struct Form {
        const char* typed;
        QDate expected;                     // invalid: refused
        const char* shownInParts = nullptr; // the refusal's text where the parts were typed
    };
    const Form forms[] = {
        {"18-11-2026", QDate(2026, 11, 18)},
        {"18/11/2026", QDate(2026, 11, 18)},
        {"18.11.2026", QDate(2026, 11, 18)},
        {"18 11 2026", QDate(2026, 11, 18)},
        {"18-Nov-2026", QDate(2026, 11, 18)},
        {"18 november 2026", QDate(2026, 11, 18)},
        {"18/11/26", QDate(2026, 11, 18)},
        {"18112026", QDate(2026, 11, 18)},
        {"181126", QDate(2026, 11, 18)},
        {"20/11/2026", QDate(2026, 11, 20)},
        {"01-07-2026", QDate(2026, 7, 1)},
        {"01-Jul-2026", QDate(2026, 7, 1)},
        {"1-7-2026", QDate(2026, 7, 1)},
        {"1 July 26", QDate(2026, 7, 1)},
        {"5-3-2027", QDate(2027, 3, 5)},
        {"5/Mar/27", QDate(2027, 3, 5)},
        {"5 - 3 - 2027", QDate(2027, 3, 5)},
        {"29-02-2024", QDate(2024, 2, 29)}, // a day February 2025 lacks, in the year typed after
        {"31-4-2026", QDate(), "31-4-2026"},
        {"31-02-2026", QDate(), "31-02-2026"},
        // A month that cannot be, typed on past: judged when the typing ends, all of it named.
        {"12-13-2026", QDate(), "12-13-2026"},
        {"2026-11-18", QDate(), "2026-11-18"},
        // Digits alone from the day: eight day first, or a refusal naming them.
        {"20261118", QDate(), "20261118"},
        {"2026111", QDate(), "2026111"},
        {"532025", QDate(), "532025"},
    };
    const auto refusal = [](const QString& shown) {
        return QStringLiteral("\"%1\" Is Not A Valid Date, So The Date Stays As It Was.\nType "
                              "The Day, The Month And The Year, Such As 05-Jan-2025 Or "
                              "05/01/2025.")
            .arg(shown);
    };
    for (const Reached reached : kEveryState) {
        for (const Form& f : forms) {
            SCOPED_TRACE(::testing::Message()
                         << "reached " << int(reached) << ", typed \"" << f.typed << "\"");
            messages.clear();
            ui::DateBox* box = reach(reached, start);
            typeUntilRefused(box, messages, QLatin1String(f.typed));
            const bool whole = reached == Reached::SelectAll || reached == Reached::Empty;
            if (f.expected.isValid()) {
                EXPECT_EQ(box->date(), f.expected);
                EXPECT_EQ(messages.lastText(), QString());
                EXPECT_NE(QApplication::focusWidget(), box); // Enter went on
            } else {
                EXPECT_EQ(reached == Reached::Empty ? empty->isEmpty() : box->date() == start, true)
                    << box->date().toString().toStdString();
                EXPECT_EQ(messages.lastText(),
                          refusal(whole ? QLatin1String(f.typed) : QLatin1String(f.shownInParts)));
                EXPECT_EQ(QApplication::focusWidget(), box);
            }
        }
    }
}

// A text that is no date, typed into a date box however it was reached and however the typing
// ends (Enter, Tab, the box left by a click elsewhere, a button's Alt key): the box keeps the date
// it had and the message names exactly what was typed. A year typed first is no date, whether or
// not its digits could be read as one part by part ("2026111": 20 February 6111).
TEST_F(DateBoxes, ATextThatIsNoDateLeavesTheBoxAsItWasAndIsNamedAsTyped) {
    enum class Ends { Enter, Tab, Leave, AltKey };
    const QDate start(2025, 1, 15);
    for (const char* typed : {"20261118", "2026111", "31-02-2026"}) {
        for (const Reached reached : kEveryState) {
            for (const Ends ends : {Ends::Enter, Ends::Tab, Ends::Leave, Ends::AltKey}) {
                SCOPED_TRACE(::testing::Message()
                             << typed << " reached " << int(reached) << ", ended " << int(ends));
                messages.clear();
                shown = 0;
                ui::DateBox* box = reach(reached, start);
                testsupport::keyClicks(box, QLatin1String(typed));
                if (messages.messages().isEmpty()) {
                    if (ends == Ends::Enter)
                        testsupport::keyClick(box, Qt::Key_Return);
                    else if (ends == Ends::Tab)
                        testsupport::keyClick(box, Qt::Key_Tab);
                    else if (ends == Ends::Leave)
                        testsupport::mouseClick(last);
                    else
                        testsupport::keyClick(box, Qt::Key_S, Qt::AltModifier);
                }
                EXPECT_EQ(messages.texts(),
                          QStringList{ui::DateTyping::refusalText(QLatin1String(typed))});
                if (reached == Reached::Empty) {
                    EXPECT_TRUE(empty->isEmpty()) << empty->date().toString().toStdString();
                } else {
                    EXPECT_EQ(date->date(), start) << date->date().toString().toStdString();
                }
                EXPECT_EQ(box->text(),
                          reached == Reached::Empty ? QStringLiteral(" ") : ui::formatDate(start));
                EXPECT_EQ(QApplication::focusWidget(), box);
                // The button clicked does nothing while the date is refused: it is not pressed.
                if (ends == Ends::Leave) {
                    EXPECT_FALSE(last->isDown());
                    EXPECT_EQ(shown, 0);
                }
                // Nor does its Alt key. A shortcut presses its button at once and clicks it a
                // moment later: the press tells here, and the click it brings is waited for, so
                // that it counts in this case and no later one.
                if (ends == Ends::AltKey) {
                    EXPECT_FALSE(last->isDown());
                    if (last->isDown()) {
                        EXPECT_EVENTUALLY(!last->isDown());
                    }
                    EXPECT_EQ(shown, 0);
                }
            }
        }
    }
}

// The date and time box over its parts: AM and PM after the time, 12 AM and 12 PM, a month's name
// that several months start with, and a date typed alone keeping the box's time.
TEST(DateBoxTyping, TheDateAndTimeBoxTakesItsTimeAndKeepsItWhenADateIsTypedAlone) {
    ui::ScriptedMessages messages;
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* before = new QLineEdit(&window);
    auto* moment = new ui::DateTimeBox(&window);
    auto* last = new QLineEdit(&window);
    for (QWidget* w : std::initializer_list<QWidget*>{before, moment, last})
        layout->addWidget(w);
    ui::KeyboardRules::install(&window);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    const QDateTime start(QDate(2025, 1, 15), QTime(9, 30, 45));
    struct Case {
        const char* typed;
        bool selectAll; // over Ctrl+A; otherwise over the day Enter selects
        QDateTime expected;
        const char* refused = nullptr;
    };
    const Case cases[] = {
        {"05-03-2025 10:15 PM", false, QDateTime(QDate(2025, 3, 5), QTime(22, 15, 45))},
        {"05-03-2025 10:15pm", true, QDateTime(QDate(2025, 3, 5), QTime(22, 15))},
        {"1-2-2024 12:05 AM", false, QDateTime(QDate(2024, 2, 1), QTime(0, 5, 45))},
        {"1-2-2024 12:05 PM", false, QDateTime(QDate(2024, 2, 1), QTime(12, 5, 45))},
        {"1-2-2024 12:05 am", true, QDateTime(QDate(2024, 2, 1), QTime(0, 5))},
        {"1-2-2024 12:05 pm", true, QDateTime(QDate(2024, 2, 1), QTime(12, 5))},
        {"5-jun-2025", false, QDateTime(QDate(2025, 6, 5), start.time())},
        {"5-jul-2025", false, QDateTime(QDate(2025, 7, 5), start.time())},
        // A month's name two months start with, typed on past: all that was typed is named.
        {"5 ma 2025", false, start, "5 ma 2025"},
        {"5 may 2025", true, QDateTime(QDate(2025, 5, 5), start.time())},
        {"05/03/2025", true, QDateTime(QDate(2025, 3, 5), start.time())},
        {"05032025", false, QDateTime(QDate(2025, 3, 5), start.time())},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        messages.clear();
        before->setFocus();
        moment->setDateTime(start);
        testsupport::keyClick(before, Qt::Key_Return);
        ASSERT_TRUE(moment->hasFocus());
        if (c.selectAll)
            testsupport::keyClick(moment, Qt::Key_A, Qt::ControlModifier);
        typeUntilRefused(moment, messages, QLatin1String(c.typed));
        EXPECT_EQ(moment->dateTime(), c.expected) << moment->dateTime().toString().toStdString();
        if (c.refused) {
            EXPECT_EQ(messages.lastText(), ui::DateTyping::refusalText(QLatin1String(c.refused)));
        } else {
            EXPECT_EQ(messages.lastText(), QString());
        }
    }
}

} // namespace

namespace {

// Brightness along one row of the window as drawn must never fall back: a picture repeated
// instead of scaled starts dark again at its own width.
void expectNoSeam(QWidget& w) {
    const QImage image = w.grab().toImage();
    const int y = image.height() / 2;
    int previous = -1;
    for (int x = 0; x < image.width(); ++x) {
        const int v = qGray(image.pixel(x, y));
        ASSERT_GE(v, previous - 2) << "seam at x = " << x << " of " << image.width();
        previous = std::max(previous, v);
    }
}

TEST(BackgroundPicture, CoversTheWindowAtEverySizeWithoutASeam) {
    QPixmap picture(100, 50);
    {
        QPainter p(&picture);
        QLinearGradient g(0, 0, 100, 0);
        g.setColorAt(0, Qt::black);
        g.setColorAt(1, Qt::white);
        p.fillRect(picture.rect(), g);
    }
    QWidget w;
    w.resize(250, 120);
    ui::SetBackgroundPicture(&w, picture);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    expectNoSeam(w);
    w.resize(420, 300);
    QCoreApplication::processEvents();
    expectNoSeam(w);
    // The far right lies in the bright part of the one picture, not in a repeat of its dark start.
    EXPECT_GT(qGray(w.grab().toImage().pixel(415, 150)), 128);
}

} // namespace

namespace {

// A name typed in Urdu (or another script of the patients' names) is drawn with real letters:
// some installed font has every one of them, so none shows as an empty box. The set-up script
// installs those fonts (fonts-noto-core).
TEST(Fonts, NamesInTheScriptsOfThePatientsHaveLetters) {
    const QString names[] = {
        QStringLiteral("محمد علی"),    // Urdu
        QStringLiteral("ڈاکٹر عائشہ"), // Urdu letters beyond Arabic
        QStringLiteral("Muhammad Ali"),
    };
    for (const QString& name : names) {
        QTextLayout layout(name, QApplication::font());
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        int glyphs = 0;
        for (const QGlyphRun& run : layout.glyphRuns())
            for (const quint32 index : run.glyphIndexes()) {
                ++glyphs;
                EXPECT_NE(index, 0u)
                    << name.toStdString()
                    << ": a letter has no glyph in any installed font; run scripts/install-deps.sh "
                       "(it installs fonts-noto-core)";
            }
        EXPECT_GT(glyphs, 0) << name.toStdString();
    }
}

} // namespace
