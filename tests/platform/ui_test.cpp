// The message-box service and the modal seam that let tests answer every modal window.
#include "Keyboard.h"
#include "QtPrinters.h"

#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Modal.h"

#include <QApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace {

TEST(MessageService, RecordsMessagesWithIconsAndTheProductTitle) {
    ui::ScriptedMessages messages;
    ui::msgInformation(QStringLiteral("Please Enter Title."));
    ui::msgCritical(QStringLiteral("Record cannot be deleted."), QStringLiteral("Delete"));
    ASSERT_EQ(messages.messages().size(), 2);
    EXPECT_EQ(messages.messages().at(0).icon, ui::MessageIcon::Information);
    EXPECT_EQ(messages.messages().at(0).title, QStringLiteral("Medivane"));
    EXPECT_EQ(messages.messages().at(1).icon, ui::MessageIcon::Critical);
    EXPECT_EQ(messages.messages().at(1).title, QStringLiteral("Delete"));
    EXPECT_EQ(messages.lastText(), QStringLiteral("Record cannot be deleted."));
}

// Answers are used up in the order they were queued: Yes, then No. The third question finds the
// queue empty, gets false and raises the unanswered count from 0 to 1, yet its text is recorded
// like the others.
TEST(MessageService, QuestionsTakeQueuedAnswersAndCountUnansweredOnes) {
    ui::ScriptedMessages messages;
    messages.answerYes();
    messages.answerNo();
    EXPECT_TRUE(ui::msgQuestion(QStringLiteral("Delete?")));
    EXPECT_FALSE(ui::msgQuestion(QStringLiteral("Again?")));
    EXPECT_EQ(messages.unansweredQuestions(), 0);
    EXPECT_FALSE(ui::msgQuestion(QStringLiteral("Unscripted?")));
    EXPECT_EQ(messages.unansweredQuestions(), 1);
    EXPECT_TRUE(messages.messages().at(0).question);
    EXPECT_EQ(messages.texts(), (QStringList{QStringLiteral("Delete?"), QStringLiteral("Again?"),
                                             QStringLiteral("Unscripted?")}));
}

TEST(MessageService, StandInsNestAndRestoreTheirPredecessor) {
    ui::ScriptedMessages outer;
    {
        ui::ScriptedMessages inner;
        ui::msgInformation(QStringLiteral("inner"));
        EXPECT_EQ(inner.messages().size(), 1);
    }
    ui::msgInformation(QStringLiteral("outer"));
    EXPECT_EQ(outer.texts(), QStringList{QStringLiteral("outer")});
}

TEST(MessageService, ABoxShownWhileATransactionIsOpenFailsTheTest) {
    QTemporaryDir dir;
    db::ConnectionSettings settings;
    settings.engine = db::Engine::SQLite;
    settings.database = dir.filePath(QStringLiteral("boxes.db"));
    db::Connection c;
    ASSERT_TRUE(c.open(settings)) << c.lastError().toStdString();
    ui::ScriptedMessages messages;
    ui::msgInformation(QStringLiteral("before"));
    {
        db::Transaction t(c);
        // The macro catches the failure the box raises and passes only if exactly one non-fatal
        // failure containing this text occurs. The box is still recorded, which is why "inside"
        // appears in the texts below.
        EXPECT_NONFATAL_FAILURE(ui::msgCritical(QStringLiteral("inside")),
                                "while a write transaction was open: inside");
    }
    // Rolled back: a box may be shown again.
    ui::msgInformation(QStringLiteral("after"));
    EXPECT_EQ(messages.texts(), (QStringList{QStringLiteral("before"), QStringLiteral("inside"),
                                             QStringLiteral("after")}));
}

TEST(ModalSeam, AHandlerAnswersTheDialogWithoutAnEventLoop) {
    QDialog dialog;
    auto* edit = new QLineEdit(&dialog);
    edit->setObjectName(QStringLiteral("txt_Answer"));
    {
        ui::ScopedModalHandler handler([](QDialog& d) {
            d.findChild<QLineEdit*>(QStringLiteral("txt_Answer"))->setText(QStringLiteral("42"));
            // The cast makes the lambda return an int rather than the dialog's enum type.
            return static_cast<int>(QDialog::Accepted);
        });
        EXPECT_EQ(ui::execModal(dialog), QDialog::Accepted);
        EXPECT_EQ(edit->text(), QStringLiteral("42"));
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
    EXPECT_FALSE(ui::hasModalHandler());
}

// The real box, shown on its own event loop: as wide as its title needs in the title bar, a long
// title as much as a short one, so the window manager never cuts it.
TEST(MessageService, ARealBoxIsWideEnoughForItsTitle) {
    ui::setMessageService(nullptr);
    for (const QString& title :
         {QStringLiteral("Set Administrator Password For The First Login"), QStringLiteral("Ok")}) {
        int width = 0;
        // Must be queued before the message call, which blocks until the box closes; the timer
        // fires inside the box's own event loop.
        QTimer::singleShot(100, [&width] {
            if (QWidget* box = QApplication::activeModalWidget()) {
                // Measured before the key press closes the box. If no modal window is found, width
                // stays 0 and the checks below fail.
                width = box->width();
                testsupport::keyClick(box, Qt::Key_Return);
            }
        });
        ui::msgInformation(QStringLiteral("Done."), title);
        QFont bold = QApplication::font();
        bold.setBold(true);
        // A title 300 pixels wide in bold needs a box of at least 400.
        EXPECT_GE(width, QFontMetrics(bold).horizontalAdvance(title) + 100) << title.toStdString();
        EXPECT_GE(width, ui::messageBoxWidthFor(title)) << title.toStdString();
    }
}

} // namespace
