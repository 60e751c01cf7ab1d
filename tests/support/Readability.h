#pragma once

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QHash>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionButton>
#include <QWidget>

#include <algorithm>
#include <cmath>

// How a field's text reads as drawn: the part of the field that shows text, painted, with its
// commonest colour taken as the base and the pixel farthest from it as the text.
struct DrawnText {
    QRgb base = 0;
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
    out.base = base;
    out.baseLuminance = relativeLuminance(base);
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        const double l = relativeLuminance(it.key());
        const double ratio =
            (std::max(l, out.baseLuminance) + 0.05) / (std::min(l, out.baseLuminance) + 0.05);
        out.contrast = std::max(out.contrast, ratio);
    }
    return out;
}

// The text a field shows, for telling the fields that show something from the empty ones.
inline QString shownFieldText(QWidget* field) {
    if (auto* box = qobject_cast<QLineEdit*>(field))
        return box->text();
    if (auto* list = qobject_cast<QComboBox*>(field))
        return list->currentText();
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(field))
        return spin->text();
    if (auto* memo = qobject_cast<QPlainTextEdit*>(field))
        return memo->toPlainText();
    return QString();
}

// The fields of `window` that show a value but take no typing (disabled, or read-only) must
// read clearly and alike: text at 4.5:1 at least on a light base, one base for every text and
// date box, and that base set apart from the base of `editable`, a box open for typing. The
// problems found, one line each; `measured` counts the fields looked at.
inline QStringList shownOnlyFieldProblems(QWidget* window, QWidget* editable,
                                          int* measured = nullptr) {
    QStringList problems;
    const DrawnText open = drawnText(editable);
    QHash<QRgb, QString> boxBases;
    int count = 0;
    for (QWidget* field : window->findChildren<QWidget*>()) {
        const bool kind = qobject_cast<QLineEdit*>(field) || qobject_cast<QComboBox*>(field) ||
                          qobject_cast<QAbstractSpinBox*>(field) ||
                          qobject_cast<QPlainTextEdit*>(field);
        if (!kind || !field->isVisible() || shownFieldText(field).trimmed().isEmpty())
            continue;
        // The inner editor of a list or date box is measured with its owner.
        if (qobject_cast<QComboBox*>(field->parentWidget()) ||
            qobject_cast<QAbstractSpinBox*>(field->parentWidget()))
            continue;
        const auto* box = qobject_cast<QLineEdit*>(field);
        if (field->isEnabled() && !(box && box->isReadOnly()))
            continue;
        ++count;
        const DrawnText drawn = drawnText(field);
        const QString name = field->objectName();
        if (drawn.contrast < 4.5)
            problems << QStringLiteral("%1: text at %2:1").arg(name).arg(drawn.contrast, 0, 'f', 1);
        if (drawn.baseLuminance < 0.6)
            problems << QStringLiteral("%1: a dark base (luminance %2)")
                            .arg(name)
                            .arg(drawn.baseLuminance, 0, 'f', 2);
        if (open.baseLuminance - drawn.baseLuminance < 0.1)
            problems
                << QStringLiteral(
                       "%1: its base (luminance %2) is hardly apart from an editable box's (%3)")
                       .arg(name)
                       .arg(drawn.baseLuminance, 0, 'f', 2)
                       .arg(open.baseLuminance, 0, 'f', 2);
        if (qobject_cast<QLineEdit*>(field) || qobject_cast<QAbstractSpinBox*>(field))
            boxBases.insert(drawn.base, name);
    }
    if (boxBases.size() > 1)
        problems << QStringLiteral("the text and date boxes have %1 different bases: %2")
                        .arg(boxBases.size())
                        .arg(QStringList(boxBases.values()).join(QStringLiteral(", ")));
    if (measured)
        *measured = count;
    return problems;
}
