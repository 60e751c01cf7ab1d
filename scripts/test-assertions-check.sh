#!/usr/bin/env bash
# Checks that the tests use GoogleTest's assertions only: QtTest's verifying macros report to
# QtTest's own runner, which a GoogleTest case never runs under, so inside a case a failing one
# is counted as passed (and its waiting forms return early). Prints where one is used and fails.
# tests/support/Eventually.h waits for a condition with GoogleTest's assertions instead.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
pattern='\b(QCOMPARE|QVERIFY|QTRY_[A-Z_]+|QFAIL|QSKIP|QEXPECT_FAIL|QFETCH|QVERIFY2|QVERIFY_THROWS_[A-Z_]+|QFINDTESTDATA)\b'
found="$(git ls-files -z 'tests/*.cpp' 'tests/*.h' | xargs -0 grep -nE "$pattern" || true)"
if [ -n "$found" ]; then
  echo "QtTest's verifying macros used in tests/ (a failure there passes the GoogleTest case):" >&2
  echo "$found" >&2
  echo "Use GoogleTest's assertions, and EXPECT_EVENTUALLY ... of tests/support/Eventually.h to wait." >&2
  exit 1
fi
echo "The tests use GoogleTest's assertions only."
# Keys reach the windows as a keyboard sends them (tests/support/Keyboard.h: through the
# platform's path, where the shortcut override and the shortcut map see them); QTest's keys sent
# straight to a widget skip that path, so a case typing with them can pass where a real key fails.
keys='QTest::(keyClick|keyClicks|keyPress|keyRelease|keyEvent|keySequence|sendKeyEvent|simulateEvent)\b'
found="$(git ls-files -z 'tests/*.cpp' 'tests/*.h' | grep -zv -e '^tests/support/Keyboard.h$' -e '^tests/program/driver/' |
  xargs -0 grep -nE "$keys" || true)"
if [ -n "$found" ]; then
  echo "QTest's keys sent straight to a widget in tests/ (they skip the platform's path):" >&2
  echo "$found" >&2
  echo "Use testsupport::keyClick and keyClicks of tests/support/Keyboard.h." >&2
  exit 1
fi
echo "The tests type through the platform's path only."
