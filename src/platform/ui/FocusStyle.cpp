/*
 * Outlines focused push buttons and combo boxes in blue by wrapping the application's style in a
 * proxy. Each drawing override copies the option, adds the keyboard-focus flag and lets the base
 * style paint before the outline goes on top. Other elements, and those without focus, pass
 * straight through.
 */
#include "platform/ui/FocusStyle.h"

#include <QApplication>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>

namespace ui {

namespace {

const QColor kFocusBlue(0x1d, 0x5f, 0xc4);

class FocusShownStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
        // The cast gives null for a null option or another option type, so the state is read only
        // from a real button option.
        if (!button || !(option->state & State_HasFocus)) {
            QProxyStyle::drawControl(element, option, painter, widget);
            return;
        }
        // The base style marks the focus only after a key moved it: marked whatever moved it.
        QStyleOptionButton marked(*button);
        marked.state |= State_KeyboardFocusChange;
        QProxyStyle::drawControl(element, &marked, painter, widget);
        // Check boxes and radio buttons share this option type but get only the flag; a button's
        // bevel and label are separate elements, so the outline is drawn once.
        if (element == CE_PushButton)
            frame(painter, option->rect, 1.5);
    }

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                            QPainter* painter, const QWidget* widget) const override {
        const auto* combo = qstyleoption_cast<const QStyleOptionComboBox*>(option);
        if (control != CC_ComboBox || !combo || !(option->state & State_HasFocus)) {
            QProxyStyle::drawComplexControl(control, option, painter, widget);
            return;
        }
        QStyleOptionComboBox marked(*combo);
        marked.state |= State_KeyboardFocusChange;
        QProxyStyle::drawComplexControl(control, &marked, painter, widget);
        frame(painter, option->rect, 1.0);
    }

private:
    static void frame(QPainter* painter, const QRect& rect, qreal inset) {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(QPen(kFocusBlue, 2));
        painter->setBrush(Qt::NoBrush);
        // The 2-wide pen straddles its path: inset 1.0 paints from 0 to 2 inside the edge, 1.5
        // from 0.5 to 2.5, so neither is clipped.
        painter->drawRoundedRect(QRectF(rect).adjusted(inset, inset, -inset, -inset), 3, 3);
        painter->restore();
    }
};

} // namespace

// The proxy owns the style it wraps and the application owns the proxy.
void ApplyFocusStyle(QApplication& app) {
    // A fresh copy of the style in use: the application deletes the style it replaces.
    app.setStyle(new FocusShownStyle(QStyleFactory::create(QApplication::style()->name())));
}

} // namespace ui
