#pragma once

#include <QLocale>
#include <QString>

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace testsupport {

// The language and region of a workstation for the span of a case: the C library's locale, all
// of it, as Qt sets it from the system's at start (so strtod and printf follow it), and Qt's
// default locale, which the boxes ask. Both are as they were again when it ends. A locale the
// machine lacks fails the case, naming what makes it (scripts/install-deps.sh generates those
// the tests use).
class WorkstationLocale {
public:
    // `name` as the system names it: "de_DE.UTF-8".
    explicit WorkstationLocale(const char* name) : qtBefore_(QLocale()) {
        if (const char* now = std::setlocale(LC_ALL, nullptr))
            cBefore_ = now;
        ok_ = std::setlocale(LC_ALL, name) != nullptr;
        if (!ok_) {
            ADD_FAILURE() << "The locale " << name
                          << " is not on this machine: scripts/install-deps.sh generates it "
                             "(Debian package locales, /etc/locale.gen, locale-gen).";
            return;
        }
        QLocale::setDefault(QLocale(QString::fromLatin1(name).section(QLatin1Char('.'), 0, 0)));
    }
    ~WorkstationLocale() {
        std::setlocale(LC_ALL, cBefore_.c_str());
        QLocale::setDefault(qtBefore_);
    }
    WorkstationLocale(const WorkstationLocale&) = delete;
    WorkstationLocale& operator=(const WorkstationLocale&) = delete;

    bool ok() const { return ok_; }

private:
    std::string cBefore_ = "C";
    QLocale qtBefore_;
    bool ok_ = false;
};

} // namespace testsupport
