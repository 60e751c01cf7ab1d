// The probe of the tests' own runs: cases that pass, fail, skip and crash on purpose. It is no
// test of the build (CTest never runs it there): the program test runs its CTest tests in a CTest
// folder of their own (tests/program/ctest_runs_test.cpp) and checks what each way of running them
// reports.
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

TEST(Probe, Passes) {
    EXPECT_EQ(2 + 2, 4);
}

TEST(Probe, Fails) {
    ADD_FAILURE() << "The probe's own failure.";
}

TEST(Probe, Skips) {
    GTEST_SKIP() << "The probe skips.";
}

TEST(Probe, Crashes) {
    std::abort();
}

TEST(ProbeMore, PassesToo) {
    SUCCEED();
}

TEST(ProbeMore, PassesAsWell) {
    SUCCEED();
}

} // namespace
