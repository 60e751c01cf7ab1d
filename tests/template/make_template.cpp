// The set-up of every test run: builds the template database that each test copies.
#include "CaseRunner.h"
#include "TestDatabase.h"

#include "Composition.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // The template is the program's database, built with what the program registers.
    hospital::composeProgram();
    try {
        testsupport::prepareTemplate();
    } catch (const db::DbError& e) {
        std::fprintf(stderr, "%s\n%s\n", qPrintable(e.message()), qPrintable(e.sql().left(500)));
        return 1;
    }
    testsupport::beginCTestRun();
    return 0;
}
