/*
 * Paints the shell's backgrounds, product picture and toolbar tiles in code and hands out shared
 * copies. Single pictures go through drawnOnce, which looks them up by key in DrawnPictures and
 * paints on a miss; the keyed desktop backgrounds are painted together on the first request. Both
 * caches sit in one object owned by the application object, which must therefore exist before a
 * picture is asked for.
 */
#include "shell/Pictures.h"

#include <QCoreApplication>
#include <QHash>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace {

// Drawing the pictures takes longer than building the windows that show them, and every main
// window of a program shows the same ones: each is drawn once and then shared (a copy of a
// QPixmap shares its pixels). The pictures live as long as the application object, so none
// outlives the window system.
class DrawnPictures : public QObject {
public:
    using QObject::QObject;
    QHash<QString, QPixmap> pictures;
    ImageList desktop;
    bool desktopDrawn = false;

    static DrawnPictures& instance() {
        static const QString name = QStringLiteral("medivane-drawn-pictures");
        QCoreApplication* app = QCoreApplication::instance();
        // The class has no Q_OBJECT macro, so findChild cannot look for its type; the search goes
        // by name, and the cast holds only while no other direct child of the application carries
        // that name.
        auto* drawn =
            static_cast<DrawnPictures*>(app->findChild<QObject*>(name, Qt::FindDirectChildrenOnly));
        if (!drawn) {
            drawn = new DrawnPictures(app);
            // Without the name the next call would not find this object and would start another,
            // empty cache.
            drawn->setObjectName(name);
        }
        return *drawn;
    }
};

// The picture under `key`, drawn by `draw` the first time.
template <typename Draw> QPixmap drawnOnce(const QString& key, Draw draw) {
    // The key must spell out everything the drawing depends on, since a hit returns the stored
    // picture without calling `draw`.
    QHash<QString, QPixmap>& pictures = DrawnPictures::instance().pictures;
    const auto found = pictures.constFind(key);
    if (found != pictures.constEnd())
        return *found;
    const QPixmap picture = draw();
    pictures.insert(key, picture);
    return picture;
}

// The product's mark: a rounded white cross.
void drawCross(QPainter& p, const QRectF& r, const QColor& color) {
    // Each bar is a third of the width thick: a 300 wide square gives bars of 100 with corner
    // radius 25. The bars are centred only if `r` is square, because the horizontal one is also
    // placed by `arm`.
    const qreal arm = r.width() / 3.0;
    QPainterPath path;
    // The bars overlap in the middle; the default odd-even rule would leave a hole there.
    path.setFillRule(Qt::WindingFill);
    path.addRoundedRect(QRectF(r.left() + arm, r.top(), arm, r.height()), arm / 4, arm / 4);
    path.addRoundedRect(QRectF(r.left(), r.top() + arm, r.width(), arm), arm / 4, arm / 4);
    p.fillPath(path.simplified(), color);
}

QPixmap formBackground(QSize size, const QColor& top, const QColor& bottom) {
    QPixmap pm(size);
    QPainter p(&pm);
    // The gradient's axis leans to the right by 0.3 of the width, so the shading runs slightly
    // diagonally.
    QLinearGradient g(0, 0, size.width() * 0.3, size.height());
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.fillRect(pm.rect(), g);
    // A faint mark in the lower right corner keeps the controls readable.
    const int s = qMin(size.width(), size.height()) / 4;
    // The offset of 1.3 sides leaves a margin of 0.3 sides: at 900 x 650 the mark is 162 wide,
    // starts at x = 689.4 and ends 48.6 before the right edge.
    drawCross(p, QRectF(size.width() - s * 1.3, size.height() - s * 1.3, s, s),
              QColor(255, 255, 255, 70));
    return pm;
}

} // namespace

QPixmap BuiltInBackground() {
    return drawnOnce(QStringLiteral("background"), [] {
        const QSize size(1600, 1000);
        QPixmap pm(size);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        QLinearGradient g(0, 0, 0, size.height());
        g.setColorAt(0, QColor(0x0d, 0x3b, 0x57));
        g.setColorAt(1, QColor(0x1b, 0x6f, 0x80));
        p.fillRect(pm.rect(), g);
        // Centred at (1120, 350) with radius 800; the last stop is fully transparent, so nothing
        // is added beyond the circle.
        QRadialGradient glow(size.width() * 0.7, size.height() * 0.35, size.width() * 0.5);
        glow.setColorAt(0, QColor(255, 255, 255, 40));
        glow.setColorAt(1, QColor(255, 255, 255, 0));
        p.fillRect(pm.rect(), glow);
        drawCross(p, QRectF(size.width() * 0.62, size.height() * 0.2, 300, 300),
                  QColor(255, 255, 255, 45));
        QFont f(QStringLiteral("Sans Serif"));
        f.setPixelSize(96);
        f.setBold(true);
        p.setFont(f);
        p.setPen(QColor(255, 255, 255, 60));
        // Both text lines end at x = 1488, 0.93 of the width. This box starts at y = 620 and the
        // smaller line's at 730, so the two boxes overlap by 10 pixels.
        p.drawText(QRectF(0, size.height() * 0.62, size.width() * 0.93, 120),
                   Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("Medivane"));
        f.setPixelSize(34);
        f.setBold(false);
        p.setFont(f);
        p.drawText(QRectF(0, size.height() * 0.62 + 110, size.width() * 0.93, 50),
                   Qt::AlignRight | Qt::AlignVCenter,
                   QStringLiteral("Hospital Management and Accounting"));
        return pm;
    });
}

ImageList DesktopPictures() {
    DrawnPictures& drawn = DrawnPictures::instance();
    if (drawn.desktopDrawn)
        return drawn.desktop;
    // A reference, so the pictures go into the cached list itself; the return hands out a copy,
    // and a key added to that copy does not reach the cache.
    ImageList& list = drawn.desktop;
    list.add(QStringLiteral("reportGraphics"),
             formBackground(QSize(900, 650), QColor(0xe8, 0xf0, 0xf7), QColor(0xb9, 0xcf, 0xe4)));
    list.add(QStringLiteral("formGraphicsLarge"),
             formBackground(QSize(1000, 720), QColor(0xea, 0xf4, 0xf1), QColor(0xb7, 0xd8, 0xcf)));
    list.add(QStringLiteral("formGraphicsLarge2"),
             formBackground(QSize(1000, 720), QColor(0xf1, 0xf0, 0xf8), QColor(0xcc, 0xc8, 0xe6)));
    list.add(QStringLiteral("formGraphicsMedium"),
             formBackground(QSize(760, 540), QColor(0xea, 0xf4, 0xf1), QColor(0xbf, 0xdc, 0xd4)));
    list.add(QStringLiteral("formGraphicsMedium2"),
             formBackground(QSize(760, 540), QColor(0xf7, 0xf3, 0xe8), QColor(0xe2, 0xd6, 0xb5)));
    list.add(QStringLiteral("formGraphicsMedium3"),
             formBackground(QSize(760, 540), QColor(0xe8, 0xf0, 0xf7), QColor(0xc3, 0xd6, 0xea)));
    list.add(QStringLiteral("formGraphicsSmall"),
             formBackground(QSize(480, 340), QColor(0xf0, 0xf4, 0xf8), QColor(0xcd, 0xdb, 0xe8)));
    // Set only after the last picture is in, so the early return above hands out a complete list.
    drawn.desktopDrawn = true;
    return list;
}

QPixmap ProductPicture(int size) {
    // The size is part of the key, so each size is painted afresh instead of being scaled from
    // another.
    return drawnOnce(QStringLiteral("product %1").arg(size), [size] {
        QPixmap pm(size, size);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        QLinearGradient g(0, 0, size, size);
        g.setColorAt(0, QColor(0x1b, 0x6f, 0x80));
        g.setColorAt(1, QColor(0x0d, 0x3b, 0x57));
        p.setBrush(g);
        p.setPen(Qt::NoPen);
        p.drawRoundedRect(QRectF(0, 0, size, size), size / 6.0, size / 6.0);
        // The cross takes the middle 60 percent: for size 100 it spans 20 to 80 with bars 20
        // thick.
        drawCross(p, QRectF(size * 0.2, size * 0.2, size * 0.6, size * 0.6), Qt::white);
        return pm;
    });
}

QPixmap ToolbarPicture(const QString& glyph, const QColor& color) {
    // The colour is written with its alpha, so tiles that differ only in opacity get separate
    // entries. Capturing by reference is enough because drawnOnce runs the lambda before it
    // returns and does not keep it.
    return drawnOnce(QStringLiteral("toolbar %1 %2").arg(glyph, color.name(QColor::HexArgb)), [&] {
        const int size = 32;
        QPixmap pm(size, size);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        QLinearGradient g(0, 0, 0, size);
        g.setColorAt(0, color.lighter(135));
        g.setColorAt(1, color.darker(115));
        p.setBrush(g);
        p.setPen(QPen(color.darker(150), 1));
        // The half-pixel inset puts the 1 pixel outline on whole pixels: its centre runs from 1.5
        // to 30.5, so it covers 1 to 31 and is not cut off at the edge.
        p.drawRoundedRect(QRectF(1.5, 1.5, size - 3, size - 3), 6, 6);
        QFont f(QStringLiteral("Sans Serif"));
        f.setBold(true);
        // Longer glyph texts get a smaller font to fit the 32 pixel tile: two characters use 14
        // pixels, three use 10.
        f.setPixelSize(glyph.size() > 2 ? 10 : 14);
        p.setFont(f);
        p.setPen(Qt::white);
        p.drawText(QRectF(0, 0, size, size), Qt::AlignCenter, glyph);
        return pm;
    });
}
