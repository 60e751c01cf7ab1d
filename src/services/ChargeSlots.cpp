/*
 * Strips blanks before the pattern is checked, so "1 2" passes as "12", and a blank text gives an
 * empty string, not nullopt.
 */
#include "services/ChargeSlots.h"

#include <QRegularExpression>

namespace services {

std::optional<QString> CleanChargesIDString(const QString& typed) {
    QString compact = typed;
    compact.remove(QRegularExpression(QStringLiteral("\\s")));
    if (compact.isEmpty())
        return QString();
    static const QRegularExpression ids(QStringLiteral("^[0-9]+(,[0-9]+)*$"));
    if (!ids.match(compact).hasMatch())
        return std::nullopt;
    return compact;
}

} // namespace services
