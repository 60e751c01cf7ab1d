#pragma once

#include "TestDatabase.h"

#include "platform/ui/Modal.h"

#include <QSize>
#include <QStringList>
#include <QVariant>
#include <QVector>

class QWidget;

namespace searchtest {

// What a search list showed: its caption, font size, size, the columns (field, header, width),
// the text its search box started with and the rows it listed then, and the return values of
// its rows in the order listed.
struct ListSeen {
    int shown = 0;
    QString caption;
    int fontSize = 0;
    QSize size;
    QStringList fields;
    QStringList headers;
    QVector<int> widths;
    QVector<bool> hidden;
    QString startText;
    int startRows = 0;
    QStringList returned;
};

// Answers the next search lists: records what each showed, then types `typed` into its search
// box and chooses the first row whose `field` reads `value` (no row: the list is closed with
// Esc). An empty field chooses nothing and closes the list.
ui::ModalHandler answerList(ListSeen* seen, const QString& field = QString(),
                            const QString& value = QString(), const QString& typed = QString());

// Shows a window, makes it the active window and waits until it is on screen.
void activate(QWidget* window);

// Runs a statement with values on the test database.
void exec(const QString& sql, const QVariantList& params = {});

// Fixture rows shared by the window tests: two current sessions (10 older, 11 newest) and a
// closed one (9); business units 1 "Main Hospital" (seed), 2 "Annexe", 3 "Branch" (3 discontinued).
void addSessionsAndUnits();

} // namespace searchtest
