/*
 * Keeps a plain text box within a length limit and gives the keyboard its own rules. Each text
 * change runs back into the same cut, which replaces the text while signals are blocked and then
 * announces the result once itself. Setting a new limit applies that cut to the text already
 * there.
 */
#include "platform/ui/MemoBox.h"

#include "platform/ui/TypedText.h"

#include <QKeyEvent>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>

namespace ui {

MemoBox::MemoBox(QWidget* parent) : QPlainTextEdit(parent) {
    setTabChangesFocus(true);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    connect(this, &QPlainTextEdit::textChanged, this, &MemoBox::holdToMaxLength);
}

void MemoBox::setMaxLength(int length) {
    maxLength_ = qMax(0, length);
    holdToMaxLength();
}

void MemoBox::holdToMaxLength() {
    if (maxLength_ <= 0)
        return;
    const QString text = toPlainText();
    if (text.size() <= maxLength_)
        return;
    // Read before the text is replaced, because setPlainText puts the cursor back at the start.
    const int at = qMin(textCursor().position(), maxLength_);
    {
        const QSignalBlocker block(this);
        setPlainText(leftWhole(text, maxLength_));
    }
    QTextCursor c = textCursor();
    c.setPosition(at);
    setTextCursor(c);
    // Listeners missed the blocked change. This signal also re-enters this method, which returns
    // at the length check because the text now fits.
    Q_EMIT textChanged();
}

void MemoBox::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Not a line break: left to the window, whose keyboard rules move the focus on.
        event->ignore();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void MemoBox::focusInEvent(QFocusEvent* event) {
    QPlainTextEdit::focusInEvent(event);
    // Selected after the mouse press that may follow the focus, which would undo it.
    QTimer::singleShot(0, this, [this] {
        if (hasFocus())
            selectAll();
    });
}

MemoBox* makeMemo(QWidget* parent, const char* name, int maxLength, int lines) {
    auto* box = new MemoBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setMaxLength(maxLength);
    // With a frame of 1, a document margin of 4 and a line spacing of 15, three lines give 2 * (1
    // + 4) + 6 = 16, so 45 + 16 = 61 pixels.
    const int margins = 2 * (box->frameWidth() + int(box->document()->documentMargin())) + 6;
    box->setFixedHeight(lines * box->fontMetrics().lineSpacing() + margins);
    return box;
}

} // namespace ui
