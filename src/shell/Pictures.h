#pragma once

#include <QHash>
#include <QPixmap>
#include <QString>
#include <QStringList>

// Pictures kept by key, as the main window hands them out to the windows that ask for one.
class ImageList {
public:
    void add(const QString& key, const QPixmap& picture) {
        if (!keys_.contains(key))
            keys_ << key;
        pictures_.insert(key, picture);
    }
    // A null picture when there is none with the key.
    QPixmap picture(const QString& key) const { return pictures_.value(key); }
    bool contains(const QString& key) const { return pictures_.contains(key); }
    const QStringList& keys() const { return keys_; }

private:
    QStringList keys_;
    QHash<QString, QPixmap> pictures_;
};

// The main window's built-in background.
QPixmap BuiltInBackground();
// The window backgrounds by key: reportGraphics, formGraphicsLarge, formGraphicsLarge2,
// formGraphicsMedium, formGraphicsMedium2, formGraphicsMedium3, formGraphicsSmall.
ImageList DesktopPictures();
// The splash and about windows' picture.
QPixmap ProductPicture(int size);
// A toolbar picture: a rounded tile in `color` with `glyph` on it.
QPixmap ToolbarPicture(const QString& glyph, const QColor& color);
