#pragma once

#include <QPlainTextEdit>

namespace ui {

// A text box of several lines for free remarks: the text wraps and scrolls, but Enter never adds
// a line break (the window's keyboard rules move on to the next control), Tab leaves the box, the
// whole text is selected when the box gets the focus, and the text is held to a maximum length.
class MemoBox : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit MemoBox(QWidget* parent = nullptr);

    int maxLength() const { return maxLength_; }
    // 0: no limit. A longer text, typed, pasted or set, is cut to the limit.
    void setMaxLength(int length);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    void holdToMaxLength();
    int maxLength_ = 0;
};

// A memo box named as its member, holding at most `maxLength` characters, as high as `lines`
// lines of its text.
MemoBox* makeMemo(QWidget* parent, const char* name, int maxLength, int lines);

} // namespace ui
