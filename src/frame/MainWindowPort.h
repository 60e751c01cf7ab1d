#pragma once

#include <QPixmap>
#include <QString>

namespace frame {

// What the windows ask of the main window: its pictures by key, its status panels, its toolbar.
// The main window offers itself here while it exists; a window without one (in a test, before
// log-on) gets nothing: no picture, no panel text.
class MainWindowPort {
public:
    virtual ~MainWindowPort() = default;
    // A picture of the main window's image list (img_Desktop); null when there is none.
    virtual QPixmap desktopPicture(const QString& key) const = 0;
    // Status panels, numbered from 1 (2: the date and the report progress).
    virtual QString panelText(int panel) const = 0;
    virtual void setPanelText(int panel, const QString& text) = 0;
    virtual void setToolbarShown(bool shown) = 0;
    // The menu key whose rights a window follows, by the window's name: the menu item that opens
    // it; empty for a window no menu item opens.
    virtual QString rightsKeyOf(const QString& windowName) const = 0;
};

// The main window; nullptr while there is none.
MainWindowPort* mainWindowPort();
void setMainWindowPort(MainWindowPort* port);

} // namespace frame
