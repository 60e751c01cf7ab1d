// Precompiled header of the test programs: the libraries' one and GoogleTest. Qt Test stays out:
// it reads macros that differ per test program (its source and build folders), which would make
// one shared header invalid for all of them.
#pragma once

#ifdef __cplusplus
#include "../src/pch.h"

#include <QApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#endif
