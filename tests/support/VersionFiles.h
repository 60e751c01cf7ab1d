#pragma once

#include "platform/db/Connection.h"
#include "platform/db/SchemaLoader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace testsupport {

// The folder of the delivered files of schema version `version` (below the delivered one, whose
// files are in `deliveredDir`) put together in `into` from the files each earlier version kept
// (tests/database/versions/README.md): the server wizard's database folder of a program of that
// version, with as many steps as the version counts (the loader records their number as the
// version it builds). The tests and the benches build a genuine database of that version from
// it. Throws DbError.
inline QString filesOfVersion(const QString& deliveredDir, int version, const QTemporaryDir& into) {
    const QStringList steps = db::SchemaLoader::steps(deliveredDir);
    if (version < 0 || version >= steps.size())
        throw db::DbError(QStringLiteral("No earlier schema version %1 is kept.").arg(version),
                          QString());
    if (!into.isValid())
        throw db::DbError(
            QStringLiteral("Cannot make a folder for the files of schema version %1.").arg(version),
            QString());
    const QString kept = QStringLiteral(MEDIVANE_SOURCE_DIR "/tests/database");
    QStringList layers{kept + QStringLiteral("/before-versions")};
    for (int v = 1; v <= version; ++v)
        layers << kept + QStringLiteral("/versions/%1").arg(v);
    const auto place = [&](const QString& from, const QString& to) {
        QDir().mkpath(QFileInfo(to).absolutePath());
        QFile::remove(to);
        if (!QFile::copy(from, to))
            throw db::DbError(QStringLiteral("Cannot copy %1 to %2.").arg(from, to), QString());
    };
    for (const QString& layer : layers)
        for (const char* part : {"schema", "seed"})
            for (const QFileInfo& f : QDir(layer + QLatin1Char('/') + QLatin1String(part))
                                          .entryInfoList({QStringLiteral("*.sql")}, QDir::Files))
                place(f.filePath(),
                      into.filePath(QLatin1String(part) + QLatin1Char('/') + f.fileName()));
    for (int i = 0; i < version; ++i)
        place(steps.at(i),
              into.filePath(QStringLiteral("steps/") + QFileInfo(steps.at(i)).fileName()));
    return into.path();
}

} // namespace testsupport
