// What a clerk pastes into a box is what is stored, on both engines: a NUL is left out before it
// reaches a statement, and a box's length never cuts a character in half; a text that holds
// either and reaches the database by another way is refused in words, nothing stored.
#include "GeographyFixture.h"
#include "Keyboard.h"
#include "WindowDriving.h"

#include "parties/frm_RegionInfo.h"
#include "platform/db/Transaction.h"
#include "platform/ui/MemoBox.h"

#include <QApplication>
#include <QClipboard>
#include <QPlainTextEdit>
#include <QTest>

namespace {

const QString kEmoji = QString::fromUtf8("\xF0\x9F\x98\x80"); // two UTF-16 halves

// Pasted as a keyboard does: Ctrl+V into the box that has the focus.
void paste(QWidget* box, const QString& text) {
    QApplication::clipboard()->setText(text);
    box->setFocus();
    testsupport::keyClick(box, Qt::Key_V, Qt::ControlModifier);
}

class TypedText : public geographytest::GeographyTest {};

TEST_F(TypedText, ANulIsLeftOutAndABoxsLengthLeavesACharacterOutWhole) {
    auto* f = open<frm_RegionInfo>();
    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    auto* title = testsupport::field<QLineEdit>(f, "txt_Name");
    auto* remarks = testsupport::field<QLineEdit>(f, "txt_Remarks");
    ASSERT_EQ(remarks->maxLength(), 100);
    paste(title, QStringLiteral("North") + QChar(0) + QStringLiteral("ern"));
    EXPECT_EQ(title->text(), QStringLiteral("Northern"));
    // The emoji's first half would be the 100th unit: it is left out whole.
    const QString ninetyNine(99, QLatin1Char('a'));
    paste(remarks, ninetyNine + kEmoji + QStringLiteral("b"));
    EXPECT_EQ(remarks->text(), ninetyNine);
    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    EXPECT_TRUE(messages().texts().isEmpty()) << messages().lastText().toStdString();
    const db::RecordSet rs = conn().query(QStringLiteral(
        "SELECT RegionTitle, Remarks FROM gen_RegionInfo WHERE RegionTitle = 'Northern'"));
    ASSERT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs.text(QStringLiteral("Remarks")), ninetyNine);

    // A whole emoji that fits is kept.
    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    paste(title, QStringLiteral("East ") + kEmoji);
    EXPECT_EQ(title->text(), QStringLiteral("East ") + kEmoji);
    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM gen_RegionInfo WHERE RegionTitle = ?"),
                    {QStringLiteral("East ") + kEmoji})
                  .toInt(),
              1);
    f->close();
}

TEST_F(TypedText, ABoxOfSeveralLinesDropsThemAsWell) {
    ui::MemoBox memo;
    memo.setMaxLength(5);
    memo.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&memo));
    paste(&memo, QStringLiteral("ab") + QChar(0) + QStringLiteral("cd") + kEmoji);
    EXPECT_EQ(memo.toPlainText(), QStringLiteral("abcd"));
    QPlainTextEdit plain;
    plain.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&plain));
    paste(&plain, QStringLiteral("x") + QChar(0) + QStringLiteral("y") + kEmoji.left(1));
    EXPECT_EQ(plain.toPlainText(), QStringLiteral("xy"));
}

TEST_F(TypedText, ATextHoldingEitherIsRefusedInWordsByTheDatabaseLayer) {
    for (const QString& text : {QStringLiteral("South") + QChar(0) + QStringLiteral("ern"),
                                QStringLiteral("West") + kEmoji.left(1)}) {
        try {
            db::Transaction tx(conn(), db::Transaction::Save);
            conn().execute(QStringLiteral("INSERT INTO gen_RegionInfo (RegionTitle) VALUES (?)"),
                           {text});
            tx.commit();
            ADD_FAILURE() << "stored";
        } catch (const db::SaveRefused& e) {
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("The text \"")))
                << e.message().toStdString();
            EXPECT_TRUE(
                e.message().contains(QStringLiteral("holds a character that cannot be stored")));
        }
    }
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM gen_RegionInfo WHERE RegionTitle LIKE "
                                   "'South%' OR RegionTitle LIKE 'West%'"))
                  .toInt(),
              0);
}

} // namespace
