#pragma once

#include <QString>

namespace db {

// A text either engine stores as it is: no NUL (PostgreSQL refuses a text that holds one, SQLite
// cuts it there) and no half of a character (one of the two UTF-16 halves of a character beyond
// the first 65,536, an emoji for instance, without the other: PostgreSQL would store "?" and
// SQLite invalid UTF-8).
bool isStorableText(const QString& text);

// `text` without its NULs and halves of characters.
QString storableText(const QString& text);

} // namespace db
