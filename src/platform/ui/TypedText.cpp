#include "platform/ui/TypedText.h"

#include "platform/db/StoredText.h"

#include <QApplication>
#include <QEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QValidator>

namespace ui {

namespace {

// Where `position` of `text` lands once its unstorable pieces are left out.
int positionInStorable(const QString& text, int position) {
    return static_cast<int>(
        db::storableText(text.left(qBound(0, position, static_cast<int>(text.size())))).size());
}

// A one-line box's rule: what is typed, pasted or set goes in without its NULs and halves of
// characters (among them the half its length left of a character cut at the end).
class StorableTextValidator : public QValidator {
public:
    using QValidator::QValidator;

    State validate(QString& input, int& pos) const override {
        if (!db::isStorableText(input)) {
            pos = positionInStorable(input, pos);
            input = db::storableText(input);
        }
        return Acceptable;
    }
};

// The same for a box of several lines, which has no validator: the text mended as soon as it
// changed, the cursor where it was.
void keepStorable(QPlainTextEdit* box) {
    QObject::connect(box, &QPlainTextEdit::textChanged, box, [box] {
        const QString text = box->toPlainText();
        if (db::isStorableText(text))
            return;
        const int position = positionInStorable(text, box->textCursor().position());
        box->setPlainText(db::storableText(text));
        QTextCursor cursor = box->textCursor();
        cursor.setPosition(qMin(position, static_cast<int>(box->toPlainText().size())));
        box->setTextCursor(cursor);
    });
}

// Gives every text box its rule when it is first polished (before it is first shown).
class TypedTextRules : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Polish || watched->property(kRuled).toBool())
            return false;
        if (auto* line = qobject_cast<QLineEdit*>(watched)) {
            watched->setProperty(kRuled, true);
            if (!line->validator())
                line->setValidator(new StorableTextValidator(line));
        } else if (auto* lines = qobject_cast<QPlainTextEdit*>(watched)) {
            watched->setProperty(kRuled, true);
            keepStorable(lines);
        }
        return false;
    }

private:
    static constexpr const char* kRuled = "medivaneTypedTextRule";
};

} // namespace

QString leftWhole(const QString& text, qsizetype length) {
    if (length >= text.size())
        return text;
    qsizetype cut = qMax<qsizetype>(0, length);
    if (cut > 0 && text.at(cut - 1).isHighSurrogate() && text.at(cut).isLowSurrogate())
        --cut;
    return text.left(cut);
}

void ApplyTypedTextRules(QApplication& app) {
    static constexpr const char* kApplied = "medivaneTypedTextRules";
    if (app.property(kApplied).toBool())
        return;
    app.setProperty(kApplied, true);
    app.installEventFilter(new TypedTextRules(&app));
}

} // namespace ui
