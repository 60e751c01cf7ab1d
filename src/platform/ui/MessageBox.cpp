#include "platform/ui/MessageBox.h"

#include <QApplication>
#include <QMessageBox>

namespace ui {

namespace {

class RealMessages : public MessageService {
public:
    MessageAnswer show(MessageIcon icon, const QString& text, const QString& title, bool question,
                       QWidget* parent, MessageAnswer defaultAnswer) override {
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
        }
        if (question) {
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
            box.setDefaultButton(defaultAnswer == MessageAnswer::No ? QMessageBox::No
                                                                    : QMessageBox::Yes);
        } else {
            box.setStandardButtons(QMessageBox::Ok);
        }
        const int r = box.exec();
        if (!question)
            return MessageAnswer::Ok;
        return r == QMessageBox::Yes ? MessageAnswer::Yes : MessageAnswer::No;
    }
};

RealMessages gReal;
MessageService* gService = nullptr;

QString titleOr(const QString& title) { return title.isEmpty() ? productName() : title; }

} // namespace

QString productName() { return QStringLiteral("Medivane"); }

void setMessageService(MessageService* service) { gService = service; }

MessageService* messageService() { return gService ? gService : &gReal; }

void msgInformation(const QString& text, const QString& title, QWidget* parent) {
    messageService()->show(MessageIcon::Information, text, titleOr(title), false, parent);
}

void msgCritical(const QString& text, const QString& title, QWidget* parent) {
    messageService()->show(MessageIcon::Critical, text, titleOr(title), false, parent);
}

void msgExclamation(const QString& text, const QString& title, QWidget* parent) {
    messageService()->show(MessageIcon::Exclamation, text, titleOr(title), false, parent);
}

bool msgQuestion(const QString& text, const QString& title, QWidget* parent, MessageIcon icon,
                 MessageAnswer defaultAnswer) {
    return messageService()->show(icon, text, titleOr(title), true, parent, defaultAnswer) ==
           MessageAnswer::Yes;
}

ScriptedMessages::ScriptedMessages() : previous_(gService) { setMessageService(this); }

ScriptedMessages::~ScriptedMessages() {
    if (gService == this)
        setMessageService(previous_);
}

QStringList ScriptedMessages::texts() const {
    QStringList out;
    for (const Message& m : messages_)
        out << m.text;
    return out;
}

MessageAnswer ScriptedMessages::show(MessageIcon icon, const QString& text, const QString& title,
                                     bool question, QWidget*, MessageAnswer defaultAnswer) {
    messages_.push_back({icon, text, title, question, defaultAnswer});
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
