#pragma once

#include "PostingFixture.h"

// A document window's search and New without a session: the search window (of `caption`)
// shows the chosen document the window lists; a choice it does not list keeps the document
// shown and says so; with no session chosen New refuses and the window stays in browse.
inline void expectSearchChoicesAndNewWithoutSession(DocumentForm* f, ui::ScriptedMessages& messages,
                                                    const QString& caption, qint64 listed,
                                                    qint64 unlisted) {
    EXPECT_EQ(chooseInSearch(f, QVariant(listed)), caption);
    EXPECT_EQ(f->navigation().currentKey, listed);
    messages.clear();
    chooseInSearch(f, QVariant(unlisted));
    EXPECT_EQ(f->navigation().currentKey, listed);
    EXPECT_EQ(messages.lastText(), QStringLiteral("Sorry.. Voucher No Not Found..."));
    f->dbc_Session->clearChoice();
    messages.clear();
    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    EXPECT_EQ(messages.lastText(), QStringLiteral("Please Select The Session"));
    EXPECT_EQ(f->FormMode(), DataForm::ModeBrowse);
}
