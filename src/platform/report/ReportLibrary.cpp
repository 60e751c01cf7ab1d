/*
 * Finds report layouts by name in an ordered list of folders and hands out report objects built on
 * them. The first folder that holds the file wins, and the parsed layout stays cached, so later
 * opens of that name share it without touching the disk.
 */
#include "platform/report/ReportLibrary.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace report {

ReportLibrary& ReportLibrary::instance() {
    static ReportLibrary library;
    return library;
}

ReportLibrary::ReportLibrary() {
    folders_ << QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("reports"))
             << QStringLiteral(MEDIVANE_SOURCE_DIR "/reports");
}

void ReportLibrary::setLayoutFolders(const QStringList& folders) {
    folders_ = folders;
    // A name may lead to another file in the new folders, so cached layouts must go. Report
    // objects already opened keep theirs through their own shared pointer.
    cache_.clear();
}

ReportObject ReportLibrary::open(const QString& name) {
    auto it = cache_.constFind(name);
    if (it == cache_.constEnd()) {
        const QString file = QStringLiteral("rpt_%1.json").arg(name);
        QString path;
        for (const QString& folder : std::as_const(folders_)) {
            const QString candidate = QDir(folder).filePath(file);
            if (QFileInfo::exists(candidate)) {
                path = candidate;
                break;
            }
        }
        if (path.isEmpty())
            throw ReportError(
                QStringLiteral(
                    "The report layout \"rpt_%1\" is not installed (%2 looked for in %3).")
                    .arg(name, file, folders_.join(QStringLiteral(", "))));
        // A load that throws inserts nothing, so the next open tries the file again.
        it = cache_.insert(name, loadLayoutFile(path, QStringLiteral("rpt_") + name));
    }
    return ReportObject(it.value());
}

QStringList ReportLibrary::layouts() const {
    QStringList names;
    for (const QString& folder : std::as_const(folders_)) {
        const QStringList files =
            QDir(folder).entryList({QStringLiteral("rpt_*.json")}, QDir::Files, QDir::Name);
        for (const QString& file : files) {
            // Cuts the prefix "rpt_": "rpt_Stock.json" gives "Stock", the name open() takes.
            const QString name = QFileInfo(file).completeBaseName().mid(4);
            if (!names.contains(name))
                names << name;
        }
    }
    names.sort();
    return names;
}

QStringList ReportLibrary::deliveredLayouts() {
    ReportLibrary& lib = instance();
    const QStringList saved = lib.folders_;
    // A temporary library supplies the default folders; layouts() never reads the cache, so
    // swapping folders leaves it valid.
    lib.folders_ = ReportLibrary().folders_;
    const QStringList names = lib.layouts();
    lib.folders_ = saved;
    return names;
}

} // namespace report
