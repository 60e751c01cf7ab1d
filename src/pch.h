// Precompiled header shared by every target: the standard library and the Qt modules that
// nearly every translation unit includes. Keep project headers out of it.
#pragma once

#ifdef __cplusplus
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <QtCore>
#include <QtSql>
#include <QtGui>
#include <QtWidgets>
#endif
