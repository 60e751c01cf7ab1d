// Precompiled header of the test programs: the libraries' one, GoogleTest and Qt Test.
#pragma once

#ifdef __cplusplus
#include "../src/pch.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include "support/QtPrinters.h"
#endif
