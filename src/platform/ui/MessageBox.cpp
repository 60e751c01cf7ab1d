/*
 * Turns each request for a message into one call on the installed service, which either runs a
 * real modal box or records the message and answers from a queue. The helpers fill in a missing
 * title and pass through one function that counts the boxes shown and those still open. Windows
 * use the open count when they are deactivated, to recognise their next activation as the return
 * from a box. The counters and the installed service are plain globals without locking, so all of
 * this belongs on the GUI thread.
 */
#include "platform/ui/MessageBox.h"

#include "platform/db/Transaction.h"
#include "platform/ui/Modal.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QPointer>
#include <QVariant>

namespace ui {

namespace {

class RealMessages : public MessageService {
public:
    MessageAnswer show(MessageIcon icon, const QString& text, const QString& title, bool question,
                       QWidget* parent, MessageAnswer defaultAnswer) override {
        // Without a parent the box belongs to the window active at this moment, so it opens over
        // the window the user is working in.
        QMessageBox box(parent ? parent : QApplication::activeWindow());
        box.setWindowTitle(title);
        box.setText(text);
        switch (icon) {
        case MessageIcon::Information:
            box.setIcon(QMessageBox::Information);
            break;
        case MessageIcon::Critical:
            box.setIcon(QMessageBox::Critical);
            break;
        case MessageIcon::Question:
            box.setIcon(QMessageBox::Question);
            break;
        case MessageIcon::Exclamation:
            box.setIcon(QMessageBox::Warning);
            break;
        case MessageIcon::None:
            box.setIcon(QMessageBox::NoIcon);
            break;
        }
        if (question) {
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
            box.setDefaultButton(defaultAnswer == MessageAnswer::No ? QMessageBox::No
                                                                    : QMessageBox::Yes);
        } else {
            box.setStandardButtons(QMessageBox::Ok);
        }
        // The window manager cuts a title wider than the box ("Set Admini...r Password"): the
        // box is made as wide as its title needs.
        if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
            const QMargins m = grid->contentsMargins();
            // The spacer sits inside the grid's margins, so they come off the wanted width. It
            // goes in a new last row across all columns, where its minimum width widens the whole
            // box without adding height of its own.
            const int wide = messageBoxWidthFor(title) - m.left() - m.right();
            grid->addItem(new QSpacerItem(wide, 0, QSizePolicy::Minimum, QSizePolicy::Minimum),
                          grid->rowCount(), 0, 1, grid->columnCount());
        }
        // Must exist before exec(), since it notes the control that has the focus now. Its
        // destructor gives the focus back after the box has closed, on either return below.
        const FocusKeeper keep;
        const int r = box.exec();
        if (!question)
            return MessageAnswer::Ok;
        // Whatever is not an explicit Yes counts as No, so closing the box with Escape never
        // confirms anything.
        return r == QMessageBox::Yes ? MessageAnswer::Yes : MessageAnswer::No;
    }
};

RealMessages gReal;
// Null stands for gReal. The pointer is not owned: whoever installs a service keeps it alive until
// another one is set.
MessageService* gService = nullptr;
// A count and not a flag, because a real box runs an event loop in which a second box can open.
// Closing the inner one takes it from 2 to 1, and the outer one still counts as open.
int gOpenBoxes = 0;
quint64 gBoxesShown = 0;

const char* const kLeftForBox = "medivaneLeftForMessageBox";

// Every box goes through here, so a window can tell a box's visit from the user's switch.
MessageAnswer showBox(MessageIcon icon, const QString& text, const QString& title, bool question,
                      QWidget* parent, MessageAnswer defaultAnswer = MessageAnswer::Yes) {
    // Only ever grows, so a caller compares the value before and after an action to learn whether
    // a box appeared.
    ++gBoxesShown;
    // Raised before the service runs, so the count is already above 0 when the box deactivates the
    // window beneath it. The destructor lowers it after the return value is computed, and also
    // when show() throws.
    struct Open {
        Open() { ++gOpenBoxes; }
        ~Open() { --gOpenBoxes; }
    } open;
    return messageService()->show(icon, text, title, question, parent, defaultAnswer);
}

QString titleOr(const QString& title) {
    return title.isEmpty() ? productName() : title;
}

} // namespace

QString productName() {
    return QStringLiteral("Medivane");
}

int messageBoxWidthFor(const QString& title) {
    // The title bar's font is the window manager's, often bold and larger than the program's:
    // the title's width in the program's bold font and a fifth more, beside the bar's icon and
    // its buttons.
    QFont bold = QApplication::font();
    bold.setBold(true);
    // A title 200 pixels wide in bold gives 200 * 6 / 5 + 160 = 400. Multiplying first matters in
    // integer arithmetic, since 6 / 5 alone would be 1.
    return QFontMetrics(bold).horizontalAdvance(title) * 6 / 5 + 160;
}

void setMessageService(MessageService* service) {
    gService = service;
}

MessageService* messageService() {
    return gService ? gService : &gReal;
}

void msgInformation(const QString& text, const QString& title, QWidget* parent) {
    showBox(MessageIcon::Information, text, titleOr(title), false, parent);
}

void msgCritical(const QString& text, const QString& title, QWidget* parent) {
    showBox(MessageIcon::Critical, text, titleOr(title), false, parent);
}

void msgPlain(const QString& text, const QString& title, QWidget* parent) {
    showBox(MessageIcon::None, text, titleOr(title), false, parent);
}

void msgExclamation(const QString& text, const QString& title, QWidget* parent) {
    showBox(MessageIcon::Exclamation, text, titleOr(title), false, parent);
}

bool msgQuestion(const QString& text, const QString& title, QWidget* parent, MessageIcon icon,
                 MessageAnswer defaultAnswer) {
    return showBox(icon, text, titleOr(title), true, parent, defaultAnswer) == MessageAnswer::Yes;
}

bool messageBoxOpen() {
    return gOpenBoxes > 0;
}

quint64 messageBoxesShown() {
    return gBoxesShown;
}

// The deactivation stores on the window whether a box was open at that moment, and the next
// activation reads it. A window left for another program stores false, so coming back to it counts
// as a real activation. The window has to pass in both kinds of event, or the stored answer is
// missing or stale.
bool returnsFromMessageBox(QWidget* window, QEvent* event) {
    if (event->type() == QEvent::WindowDeactivate) {
        window->setProperty(kLeftForBox, messageBoxOpen());
        return false;
    }
    if (event->type() != QEvent::WindowActivate)
        return false;
    const bool back = window->property(kLeftForBox).toBool();
    // Cleared once used, so a later activation is not taken for the same return.
    window->setProperty(kLeftForBox, false);
    return back;
}

ScriptedMessages::ScriptedMessages() : previous_(gService) {
    setMessageService(this);
}

ScriptedMessages::~ScriptedMessages() {
    // If another service has been installed since, that one stays in place.
    if (gService == this)
        setMessageService(previous_);
}

QStringList ScriptedMessages::texts() const {
    QStringList out;
    for (const Message& m : messages_)
        out << m.text;
    return out;
}

QStringList ScriptedMessages::firstLines() const {
    QStringList out;
    for (const Message& m : messages_)
        out << m.text.section(QLatin1Char('\n'), 0, 0);
    return out;
}

namespace {

std::function<void(const ScriptedMessages::Message&)>& shownWhileWriting() {
    static std::function<void(const ScriptedMessages::Message&)> fault;
    return fault;
}

} // namespace

void ScriptedMessages::setShownWhileWriting(std::function<void(const Message&)> fault) {
    shownWhileWriting() = std::move(fault);
}

MessageAnswer ScriptedMessages::show(MessageIcon icon, const QString& text, const QString& title,
                                     bool question, QWidget*, MessageAnswer defaultAnswer) {
    // Recorded before anything else, so the callback below can be handed the last entry. The
    // default answer is only noted here and does not decide what is returned.
    messages_.push_back({icon, text, title, question, defaultAnswer});
    if (shownWhileWriting() && db::transactionOpenOnThisThread())
        shownWhileWriting()(messages_.last());
    if (takesActivation_) {
        // A window of its own stands for the box: it becomes the active window while "shown";
        // the window that was active is asked back without waiting, as after a real box.
        const QPointer<QWidget> previous = QApplication::activeWindow();
        {
            QWidget box;
            box.setWindowTitle(title);
            box.resize(200, 80);
            box.show();
            box.activateWindow();
            QElapsedTimer waited;
            waited.start();
            // Events are processed until the window is active, for at most two seconds, so a
            // platform that never activates it cannot hang the test.
            while (QApplication::activeWindow() != &box && waited.elapsed() < 2000)
                QApplication::processEvents();
        }
        // The pointer is null if that window was destroyed while events ran. The activation is
        // only requested here, with no events processed afterwards.
        if (previous)
            previous->activateWindow();
    }
    // A message with only an OK button leaves the queue untouched, so queued answers match up with
    // questions alone.
    if (!question)
        return MessageAnswer::Ok;
    if (answers_.empty()) {
        // No answer was scripted: count it and say No, the answer that changes nothing.
        ++unanswered_;
        return MessageAnswer::No;
    }
    const MessageAnswer a = answers_.front();
    answers_.pop_front();
    return a;
}

} // namespace ui
