#pragma once

#include <QDeadlineTimer>
#include <QTest>

#include <gtest/gtest.h>

// Waiting for what a window does a moment later (a queued call, a search window's answer taken
// at the next activation, a file system model filling), with GoogleTest's own assertions: the
// condition is looked at again, the window events running between looks, until it holds or the
// deadline passes, and then asserted once more, so that a failure names the condition (and, for
// the comparisons, both values) and counts as the case's failure.
namespace testsupport {

// How long a condition is waited for unless the caller says otherwise.
inline constexpr int kEventuallyMs = 10000;

// True as soon as `condition()` holds, false when it still does not at `timeoutMs`.
template <typename Condition>
bool eventually(Condition&& condition, int timeoutMs = kEventuallyMs) {
    QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QTest::qWait(10);
    }
    return true;
}

} // namespace testsupport

#define EXPECT_EVENTUALLY(condition)                                                               \
    EXPECT_TRUE(::testsupport::eventually([&] { return bool(condition); }))                        \
        << "still false after " << ::testsupport::kEventuallyMs << " ms: " #condition
#define ASSERT_EVENTUALLY(condition)                                                               \
    ASSERT_TRUE(::testsupport::eventually([&] { return bool(condition); }))                        \
        << "still false after " << ::testsupport::kEventuallyMs << " ms: " #condition
// Waits until `actual == expected`, then compares them as EXPECT_EQ / ASSERT_EQ do.
#define EXPECT_EVENTUALLY_EQ(actual, expected)                                                     \
    do {                                                                                           \
        ::testsupport::eventually([&] { return (actual) == (expected); });                         \
        EXPECT_EQ(actual, expected)                                                                \
            << "after waiting up to " << ::testsupport::kEventuallyMs << " ms";                    \
    } while (false)
#define ASSERT_EVENTUALLY_EQ(actual, expected)                                                     \
    do {                                                                                           \
        ::testsupport::eventually([&] { return (actual) == (expected); });                         \
        ASSERT_EQ(actual, expected)                                                                \
            << "after waiting up to " << ::testsupport::kEventuallyMs << " ms";                    \
    } while (false)
