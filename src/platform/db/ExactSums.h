#pragma once

struct sqlite3;

namespace db {

// SQLite keeps an amount column (NUMERIC(19,4)) that holds a fraction as a binary double, so
// its own SUM adds binary approximations: 0.10 + 0.20 - 0.30 is -5.55e-17 there, and 100.10 +
// 200.20 is 300.29999999999995, where PostgreSQL's numeric gives 0 and 300.3000. The program's
// SQLite connections replace sum(), total() and avg() (as aggregates and as window functions)
// by exact ones: each value is taken to the four decimals the schema keeps (as the ledger's
// totals take it: halves to the even digit of the decimal it reads as), the values are added as
// whole ten-thousandths, and the total is the double nearest to that exact decimal. So every
// SUM of every statement and view is exact with nothing written for it, and two totals that are
// equal in decimals are equal doubles, so `SUM(a) - SUM(b) <> 0` and `SUM(a) > SUM(b)` judge as
// PostgreSQL does. What stays binary is arithmetic of three or more amounts outside a sum
// (`a + b - c`): a statement that compares such an expression rounds it first, ROUND(expr, 4),
// which tests/database/exact_amounts_test.cpp looks for in every statement and view.
//
// As SQLite's own: sum() of integers alone is an integer (an error when it overflows), of
// anything else a double, Null over no value; total() always a double, 0.0 over no value; avg()
// a double, Null over no value. A value beyond what a double carries to the ten-thousandth (far
// beyond every amount stored) is taken as near as a double carries it; a value that is not a
// finite number makes the result that value, as SQLite's sum gives it.
//
// Registered on each connection as it opens; another program opening the file (the sqlite3
// shell) reads the same views with SQLite's binary sums.
bool RegisterExactSums(sqlite3* handle);

} // namespace db
