#pragma once

#include <QMessageLogContext>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <mutex>

namespace testsupport {

// What the program and Qt's drivers write to the error output (qDebug, qWarning, qCritical)
// while one lives, kept instead of printed: a test reads what a user's terminal or log would
// have shown. One at a time.
class KeptWarnings {
public:
    KeptWarnings() {
        std::lock_guard<std::mutex> lock(mutex());
        active() = this;
        previous_ = qInstallMessageHandler(&KeptWarnings::keep);
    }
    ~KeptWarnings() {
        std::lock_guard<std::mutex> lock(mutex());
        qInstallMessageHandler(previous_);
        active() = nullptr;
    }
    KeptWarnings(const KeptWarnings&) = delete;
    KeptWarnings& operator=(const KeptWarnings&) = delete;

    QStringList lines() const {
        std::lock_guard<std::mutex> lock(mutex());
        return lines_;
    }

private:
    static void keep(QtMsgType, const QMessageLogContext&, const QString& text) {
        std::lock_guard<std::mutex> lock(mutex());
        if (active())
            active()->lines_ << text;
    }
    static std::mutex& mutex() {
        static std::mutex m;
        return m;
    }
    static KeptWarnings*& active() {
        static KeptWarnings* a = nullptr;
        return a;
    }

    QtMessageHandler previous_ = nullptr;
    QStringList lines_;
};

} // namespace testsupport
