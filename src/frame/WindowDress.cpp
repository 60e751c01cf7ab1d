#include "frame/WindowDress.h"

#include "frame/frm_Main.h"
#include "platform/ui/FormHelpers.h"

#include <QLabel>

namespace frame {

QLabel* makeCaptionLabel(QWidget* window, const QString& text) {
    auto* label = new QLabel(text, window);
    label->setObjectName(QStringLiteral("lbl_Caption"));
    QFont f = label->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.4);
    label->setFont(f);
    return label;
}

void setDesktopBackground(QWidget* window, const QString& imageKey) {
    frm_Main* main = frm_Main::instance();
    if (!main)
        return;
    ui::SetBackgroundPicture(window, main->img_Desktop.picture(imageKey));
}

} // namespace frame
