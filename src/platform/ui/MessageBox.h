#pragma once

#include <QString>
#include <QVector>

#include <deque>
#include <functional>

class QEvent;
class QWidget;

namespace ui {

// The product name: the title of every message box that names none.
QString productName();

enum class MessageIcon { Information, Critical, Question, Exclamation, None };
enum class MessageAnswer { Ok, Yes, No };

// Every message box of the program goes through one service. The program shows real boxes;
// tests install a ScriptedMessages, which records each message and answers questions from a
// queue, so no test ever waits on a modal box.
class MessageService {
public:
    virtual ~MessageService() = default;
    // `question` asks Yes/No (with `defaultAnswer` preselected); otherwise the box has one OK
    // button.
    virtual MessageAnswer show(MessageIcon icon, const QString& text, const QString& title,
                               bool question, QWidget* parent,
                               MessageAnswer defaultAnswer = MessageAnswer::Yes) = 0;
};

// Installs the service every message goes through (nullptr: the real boxes again).
void setMessageService(MessageService* service);
MessageService* messageService();

// An information box: validation messages and refusals.
void msgInformation(const QString& text, const QString& title = QString(),
                    QWidget* parent = nullptr);
// A critical box: delete guards, posting failures and database errors.
void msgCritical(const QString& text, const QString& title = QString(), QWidget* parent = nullptr);
// An exclamation box: warnings that are not refusals.
void msgExclamation(const QString& text, const QString& title = QString(),
                    QWidget* parent = nullptr);
// A box without an icon, only its text and OK.
void msgPlain(const QString& text, const QString& title = QString(), QWidget* parent = nullptr);
// A Yes/No question; true when the answer is Yes.
bool msgQuestion(const QString& text, const QString& title = QString(), QWidget* parent = nullptr,
                 MessageIcon icon = MessageIcon::Question,
                 MessageAnswer defaultAnswer = MessageAnswer::Yes);

// The width a message box takes at least, so that the window manager shows its title whole.
int messageBoxWidthFor(const QString& title);
// True while one of the program's message boxes is open (the stand-in's too).
bool messageBoxOpen();
// How many message boxes the program has shown (the stand-in's too): a caller tells whether what
// it ran said anything.
quint64 messageBoxesShown();

// Returning from a message box is no activation of a window: a window whose activation moves
// the focus (New takes it on every activation) leaves it where the window put it after the box,
// on the field a refusal named, so typing goes on there. A window passes every event here; true
// for the WindowActivate that only ends the visit of a message box opened while it was active.
bool returnsFromMessageBox(QWidget* window, QEvent* event);

// The test stand-in.
class ScriptedMessages : public MessageService {
public:
    struct Message {
        MessageIcon icon;
        QString text;
        QString title;
        bool question;
        MessageAnswer defaultAnswer;
    };

    ScriptedMessages();
    ~ScriptedMessages() override;

    // Queues the answers the next questions get, in order.
    void answer(MessageAnswer a) { answers_.push_back(a); }
    void answerYes() { answer(MessageAnswer::Yes); }
    void answerNo() { answer(MessageAnswer::No); }

    const QVector<Message>& messages() const { return messages_; }
    QStringList texts() const;
    // The last message's text; empty when none was shown.
    QString lastText() const { return messages_.isEmpty() ? QString() : messages_.last().text; }
    // The first line of each message, of the last one: a refusal's own words without the reason
    // and the way on that follow them.
    QStringList firstLines() const;
    QString lastWords() const { return lastText().section(QLatin1Char('\n'), 0, 0); }
    void clear() { messages_.clear(); }
    // Questions that came with no queued answer; a test that expects none checks this is 0.
    int unansweredQuestions() const { return unanswered_; }
    // Each message then takes the activation from the active window while it is shown and gives
    // it back as a real box does on closing: the window is active again only once the events
    // after the box have run, after the code that showed the box has moved the focus.
    void setTakesActivation(bool on) { takesActivation_ = on; }

    MessageAnswer show(MessageIcon icon, const QString& text, const QString& title, bool question,
                       QWidget* parent, MessageAnswer defaultAnswer) override;

    // What every stand-in does with a message shown while a transaction is open on this thread
    // (db::transactionOpenOnThisThread): a real box would make everyone else who writes wait
    // for the person reading it. The test programs make it fail the test; none: it is only
    // recorded like any other.
    static void setShownWhileWriting(std::function<void(const Message&)> fault);

private:
    QVector<Message> messages_;
    std::deque<MessageAnswer> answers_;
    int unanswered_ = 0;
    bool takesActivation_ = false;
    MessageService* previous_ = nullptr;
};

} // namespace ui
