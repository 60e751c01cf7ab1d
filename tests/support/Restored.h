#pragma once

#include "platform/db/Backup.h"

#include <gtest/gtest.h>

namespace testsupport {

// A restore done, as an assertion's result: the words of one that was not done otherwise.
inline ::testing::AssertionResult restored(const db::RestoreOutcome& outcome) {
    if (outcome.done())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << outcome.words.toStdString();
}

// What the administrator asks of a restore where the database was lost whole: the backup's own
// users' rights, login names and passwords taken.
inline db::RestoreOptions takingFilesUsers() {
    db::RestoreOptions options;
    options.takeFilesUsers = true;
    return options;
}

} // namespace testsupport
