#include "platform/db/StoredText.h"

namespace db {

namespace {

// The length of the piece of `text` at `i` that is stored as it is: 1 for a character of the
// first 65,536, 2 for both halves of one beyond; 0 for a NUL or a half alone.
qsizetype storablePiece(const QString& text, qsizetype i) {
    const QChar c = text.at(i);
    if (c.isNull() || c.isLowSurrogate())
        return 0;
    if (!c.isHighSurrogate())
        return 1;
    return i + 1 < text.size() && text.at(i + 1).isLowSurrogate() ? 2 : 0;
}

} // namespace

bool isStorableText(const QString& text) {
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype piece = storablePiece(text, i);
        if (piece == 0)
            return false;
        i += piece;
    }
    return true;
}

QString storableText(const QString& text) {
    if (isStorableText(text))
        return text;
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype piece = storablePiece(text, i);
        out += text.mid(i, piece);
        i += piece > 0 ? piece : 1;
    }
    return out;
}

} // namespace db
