#pragma once

#include <QCheckBox>
#include <QColor>
#include <QHash>
#include <QImage>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionButton>
#include <QWidget>

#include <algorithm>
#include <cmath>

// How a field's text reads as drawn: the part of the field that shows text, painted, with its
// commonest colour taken as the base and the pixel farthest from it as the text.
struct DrawnText {
    double baseLuminance = 0;
    double contrast = 0; // 1 (none) to 21 (black on white)
};

inline double relativeLuminance(QRgb c) {
    const auto channel = [](int v) {
        const double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(c)) + 0.7152 * channel(qGreen(c)) + 0.0722 * channel(qBlue(c));
}

inline DrawnText drawnText(QWidget* field) {
    // The text area only: a box's frame or a check box's square must not stand in for the text.
    QWidget* painted = field;
    QRect area;
    if (auto* box = qobject_cast<QCheckBox*>(field)) {
        QStyleOptionButton opt;
        opt.initFrom(box);
        opt.text = box->text();
        area = box->style()->subElementRect(QStyle::SE_CheckBoxContents, &opt, box);
    } else {
        if (!qobject_cast<QLineEdit*>(field))
            if (auto* inner = field->findChild<QLineEdit*>())
                painted = inner;
        area = painted->rect().adjusted(4, 4, -4, -4);
    }
    const QImage image = painted->grab(area).toImage();
    QHash<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ++counts[image.pixel(x, y)];
    QRgb base = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most) {
            most = it.value();
            base = it.key();
        }
    DrawnText out;
    out.baseLuminance = relativeLuminance(base);
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        const double l = relativeLuminance(it.key());
        const double ratio = (std::max(l, out.baseLuminance) + 0.05) / (std::min(l, out.baseLuminance) + 0.05);
        out.contrast = std::max(out.contrast, ratio);
    }
    return out;
}
