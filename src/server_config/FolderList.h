#pragma once

#include <QListWidget>
#include <QString>

class QComboBox;

namespace server_config {

// A list of the folders in one folder, with ".." to go up: opening an entry (double click or
// Enter) moves the list into it. Every change of the list's folder is announced, whether it
// came from opening an entry or from setPath.
class FolderList : public QListWidget {
    Q_OBJECT
public:
    explicit FolderList(QWidget* parent = nullptr);

    QString path() const { return path_; }
    void setPath(const QString& path);

signals:
    void pathChanged(const QString& path);

private:
    void fill();
    QString path_;
};

// Fills `drives` with the mounted volumes (their root folders) and chooses the one that holds
// `path`.
void fillDriveList(QComboBox* drives, const QString& path);
// Chooses in `drives` the volume that holds `path`.
void chooseDriveOf(QComboBox* drives, const QString& path);

} // namespace server_config
