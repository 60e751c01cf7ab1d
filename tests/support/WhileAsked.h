#pragma once

#include "platform/ui/MessageBox.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <utility>

namespace testsupport {

// A stand-in of the message boxes that answers every question Yes (and every other box OK),
// keeps their texts, and, while the first question after `whileAsked` was set is read, runs it:
// what another workstation does between a window's question and its save. Set it with
// ui::setMessageService and put the fixture's stand-in back afterwards.
class WhileAsked : public ui::MessageService {
public:
    std::function<void()> whileAsked;
    QStringList texts;
    ui::MessageAnswer show(ui::MessageIcon, const QString& text, const QString&, bool question,
                           QWidget*, ui::MessageAnswer) override {
        texts << text;
        if (question && whileAsked)
            std::exchange(whileAsked, {})();
        return question ? ui::MessageAnswer::Yes : ui::MessageAnswer::Ok;
    }
};

} // namespace testsupport
