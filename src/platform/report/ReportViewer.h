#pragma once

#include "platform/report/ReportObject.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QScrollArea;
class QTimer;
class QToolButton;

namespace report {

class PageCanvas;

// The report viewer control: a page preview with page buttons, zoom (page width, 100, 110,
// 120 per cent), print through the printer dialog and "Save as PDF". Report windows embed it;
// frm_ReportViewer holds one filling the window.
class ReportViewer : public QWidget {
    Q_OBJECT
public:
    explicit ReportViewer(QWidget* parent = nullptr);
    ~ReportViewer() override;

    void SetReportSource(const ReportObject& report);
    ReportObject ReportSource() const { return source_; }
    // Lays the report out and shows its first page. A report that cannot be drawn is reported
    // in a message box, the viewer is left empty and the result is false.
    bool ViewReport();
    // Stops reading and laying out the report shown and lets go of it; the viewer is left empty.
    // A report about to be read again calls this first: the reading connections of the one
    // shown, still busy with a long listing, then serve the new reads rather than new ones
    // opened beside them.
    void CloseReport();
    // 1: the whole page width; otherwise a percentage of the printed size (10 to 400).
    void Zoom(int zoom);
    int zoom() const { return zoom_; }

    // The pages of the report shown (waiting for its whole layout).
    int pageCount() const { return rendered_.pageCount(); }
    int currentPage() const; // 1-based; 0 when nothing is shown
    void showPage(int page);
    const RenderedReport& rendered() const { return rendered_; }
    // Screen pixels per twip at the current zoom.
    double scale() const;

    // The Print and Save as PDF buttons. Both print: they serve a user whose rights hold PRINT
    // (setPrintAllowed); without it they stay disabled and refuse (false, nothing printed or
    // saved).
    bool printReport();
    bool saveAsPdf();
    void setPrintAllowed(bool allowed);
    bool printAllowed() const { return printAllowed_; }
    // Ctrl+P prints and Ctrl+S saves as PDF while the focus is anywhere in `scope` (the window
    // the viewer shows its report in) and a report is shown: there the keys are the viewer's,
    // never the main menu's. With `altKeys` its buttons carry Alt keys too ("&Print", "&Save as
    // PDF"), for a window whose other controls claim neither letter.
    void ownPrintKeys(QWidget* scope, bool altKeys);

    QToolButton* cmd_FirstPage;
    QToolButton* cmd_PreviousPage;
    QToolButton* cmd_NextPage;
    QToolButton* cmd_LastPage;
    QLabel* lbl_Page;
    QComboBox* cbo_Zoom;
    QToolButton* cmd_Print;
    QToolButton* cmd_SaveAsPdf;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void applyZoom();
    void followLayout();
    void updatePageLabel();
    void clear();

    ReportObject source_;
    RenderedReport rendered_;
    int zoom_ = 100;
    QScrollArea* scroll_;
    QTimer* progress_ = nullptr;
    PageCanvas* canvas_;
    bool printAllowed_ = true;
};

// The folder "Save as PDF" offers first: the one a report was last saved to on this
// workstation, else the user's documents folder (the home folder when there is none).
QString saveFolder();

// The system's screen width rule: zoom 1 (page width) when the screen is at most 15000 twips
// wide, otherwise the window's own percentage.
int viewerZoom(int windowPercent, int screenWidthTwips);
// The same for the screen this program shows its windows on.
int viewerZoom(int windowPercent);
int screenWidthTwips();

} // namespace report
