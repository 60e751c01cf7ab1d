/*
 * Lists the folders inside one folder and finds the mounted volume a path lies on. FolderList
 * keeps its place as an absolute, cleaned path; each entry carries its full target in
 * Qt::UserRole, and opening one passes that to setPath(), which refills the list before it emits
 * pathChanged. The drive functions keep no state beyond the combo they fill.
 */
#include "server_config/FolderList.h"

#include <QComboBox>
#include <QDir>
#include <QStorageInfo>

namespace server_config {

FolderList::FolderList(QWidget* parent) : QListWidget(parent) {
    path_ = QDir::cleanPath(QDir::currentPath());
    // Calls fill() and not setPath(), as nobody can be connected to pathChanged yet.
    fill();
    connect(this, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        if (item)
            setPath(item->data(Qt::UserRole).toString());
    });
}

void FolderList::setPath(const QString& path) {
    path_ = QDir::cleanPath(QDir(path).absolutePath());
    fill();
    emit pathChanged(path_);
}

void FolderList::fill() {
    clear();
    QDir dir(path_);
    if (!dir.isRoot()) {
        auto* up = new QListWidgetItem(QStringLiteral(".."), this);
        QDir parent(path_);
        parent.cdUp();
        up->setData(Qt::UserRole, parent.absolutePath());
    }
    const QStringList names =
        dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QString& name : names) {
        auto* item = new QListWidgetItem(name, this);
        item->setData(Qt::UserRole, dir.absoluteFilePath(name));
    }
    if (count() > 0)
        setCurrentRow(0);
}

void fillDriveList(QComboBox* drives, const QString& path) {
    drives->clear();
    QStringList roots;
    const auto volumes = QStorageInfo::mountedVolumes();
    for (const QStorageInfo& v : volumes)
        if (v.isValid())
            roots << v.rootPath();
    // The root folder is always offered, also where it is no mount of its own (a chroot).
    roots << QDir::rootPath();
    roots.removeDuplicates();
    roots.sort();
    drives->addItems(roots);
    chooseDriveOf(drives, path);
}

void chooseDriveOf(QComboBox* drives, const QString& path) {
    const QString clean = QDir::cleanPath(path);
    int best = -1;
    qsizetype bestLength = -1;
    for (int i = 0; i < drives->count(); ++i) {
        const QString root = drives->itemText(i);
        // The added slash keeps "/mnt/a" from holding "/mnt/ab"; "/" is tested apart, since "//"
        // starts no cleaned path. The longest root wins: for "/mnt/a/x", "/mnt/a" (6) beats "/"
        // (1).
        const bool holds = root == QLatin1String("/") || clean == root ||
                           clean.startsWith(root + QLatin1Char('/'));
        if (holds && root.size() > bestLength) {
            best = i;
            bestLength = root.size();
        }
    }
    if (best >= 0)
        drives->setCurrentIndex(best);
}

} // namespace server_config
