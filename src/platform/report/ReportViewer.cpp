#include "platform/report/ReportViewer.h"

#include "platform/registry/Registry.h"
#include "platform/ui/ChildWindows.h"
#include "platform/ui/Make.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Modal.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardPaths>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace report {

namespace {
constexpr int kGap = 16; // pixels around and between pages
// The workstation option that remembers the folder a report was last saved to.
const QString kSaveFolderKey = QStringLiteral("ReportSaveFolder");
} // namespace

// The pages one under the other on a grey desk; only the pages in view are drawn.
class PageCanvas : public QWidget {
public:
    explicit PageCanvas(QWidget* parent) : QWidget(parent) {
        setAttribute(Qt::WA_OpaquePaintEvent);
        setFocusPolicy(Qt::NoFocus);
    }

    void setReport(const RenderedReport* report, double scale) {
        report_ = report;
        scale_ = scale;
        pages_ = report_ ? report_->pagesReady() : 0;
        const QSize page = pagePixels();
        setFixedSize(page.width() + 2 * kGap, pages_ * (page.height() + kGap) + kGap);
        update();
    }

    // The pages the desk has room for.
    int pages() const { return pages_; }

    QSize pagePixels() const {
        if (!report_)
            return {};
        const QSizeF s = report_->pageSize() * scale_;
        return QSize(static_cast<int>(std::ceil(s.width())),
                     static_cast<int>(std::ceil(s.height())));
    }

    int pageTop(int index) const { return kGap + index * (pagePixels().height() + kGap); }

protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter p(this);
        p.fillRect(event->rect(), QColor(0x80, 0x80, 0x80));
        if (!report_)
            return;
        const QSize page = pagePixels();
        const int stride = page.height() + kGap;
        const int first = std::max(0, (event->rect().top() - kGap) / stride);
        const int last =
            std::min(report_->pagesReady() - 1, (event->rect().bottom() - kGap) / stride);
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setRenderHint(QPainter::TextAntialiasing, true);
        for (int i = first; i <= last; ++i) {
            const QRect r(kGap, pageTop(i), page.width(), page.height());
            p.fillRect(r.translated(3, 3), QColor(0x40, 0x40, 0x40));
            p.fillRect(r, Qt::white);
            p.save();
            p.setClipRect(r);
            p.translate(r.topLeft());
            p.scale(scale_, scale_);
            report_->paintPage(p, i);
            p.restore();
        }
    }

private:
    const RenderedReport* report_ = nullptr;
    double scale_ = 1;
    int pages_ = 0;
};

namespace {

// The viewer's keys in the window it shows its report in: while the focus is there (on any of its
// controls, or on no control with the window in front), Ctrl+P and Ctrl+S are claimed before any
// shortcut of the main menu is looked up (the override the focus widget is asked for) and before
// the focus widget takes them as typing (a list's search), then pressed as the viewer's Print and
// Save as PDF. Before a report is shown they print nothing and still are not the menu's: a clerk
// pressing Ctrl+P over a report window means its report.
class PrintKeys : public QObject {
public:
    PrintKeys(QWidget* scope, ReportViewer* viewer)
        : QObject(viewer), scope_(scope), viewer_(viewer) {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<const QKeyEvent*>(event);
        if (key->modifiers() != Qt::ControlModifier ||
            (key->key() != Qt::Key_P && key->key() != Qt::Key_S))
            return false;
        // With the focus on no control at all and the window in front, the keys are still its own.
        auto* w = qobject_cast<const QWidget*>(ui::keysTarget(watched));
        if (!w || !scope_ || (w != scope_ && !scope_->isAncestorOf(w)))
            return false;
        event->accept();
        if (event->type() == QEvent::KeyPress && viewer_->pageCount() > 0) {
            // A user without the right to print has the buttons disabled, and the keys do nothing.
            QToolButton* button =
                key->key() == Qt::Key_P ? viewer_->cmd_Print : viewer_->cmd_SaveAsPdf;
            if (button->isEnabled())
                button->click();
        }
        return true;
    }

private:
    QPointer<QWidget> scope_;
    ReportViewer* viewer_;
};

QToolButton* makeButton(QWidget* parent, const char* name, const QString& text,
                        QStyle::StandardPixmap icon, const QString& tip) {
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(text);
    b->setToolTip(tip);
    b->setAutoRaise(true);
    if (icon != QStyle::SP_CustomBase) {
        b->setIcon(parent->style()->standardIcon(icon));
        b->setToolButtonStyle(text.isEmpty() ? Qt::ToolButtonIconOnly
                                             : Qt::ToolButtonTextBesideIcon);
    }
    return b;
}

} // namespace

ReportViewer::ReportViewer(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("CRViewer"));
    auto* bar = ui::make<QWidget>(this, "ViewerBar");
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(4, 2, 4, 2);
    row->setSpacing(2);
    cmd_FirstPage = makeButton(bar, "cmd_FirstPage", QString(), QStyle::SP_MediaSkipBackward,
                               QStringLiteral("First Page"));
    cmd_PreviousPage = makeButton(bar, "cmd_PreviousPage", QString(), QStyle::SP_MediaSeekBackward,
                                  QStringLiteral("Previous Page"));
    lbl_Page = ui::make<QLabel>(bar, "lbl_Page");
    lbl_Page->setMinimumWidth(110);
    lbl_Page->setAlignment(Qt::AlignCenter);
    cmd_NextPage = makeButton(bar, "cmd_NextPage", QString(), QStyle::SP_MediaSeekForward,
                              QStringLiteral("Next Page"));
    cmd_LastPage = makeButton(bar, "cmd_LastPage", QString(), QStyle::SP_MediaSkipForward,
                              QStringLiteral("Last Page"));
    cbo_Zoom = ui::make<QComboBox>(bar, "cbo_Zoom");
    cbo_Zoom->addItem(QStringLiteral("Page Width"), 1);
    cbo_Zoom->addItem(QStringLiteral("100%"), 100);
    cbo_Zoom->addItem(QStringLiteral("110%"), 110);
    cbo_Zoom->addItem(QStringLiteral("120%"), 120);
    cbo_Zoom->setToolTip(QStringLiteral("Zoom"));
    cmd_Print = makeButton(bar, "cmd_Print", QStringLiteral("Print"),
                           QStyle::SP_FileDialogDetailedView, QStringLiteral("Print the report"));
    cmd_SaveAsPdf =
        makeButton(bar, "cmd_SaveAsPdf", QStringLiteral("Save as PDF"), QStyle::SP_DialogSaveButton,
                   QStringLiteral("Save the report as a PDF file"));
    row->addWidget(cmd_FirstPage);
    row->addWidget(cmd_PreviousPage);
    row->addWidget(lbl_Page);
    row->addWidget(cmd_NextPage);
    row->addWidget(cmd_LastPage);
    row->addSpacing(12);
    row->addWidget(cbo_Zoom);
    row->addSpacing(12);
    row->addWidget(cmd_Print);
    row->addWidget(cmd_SaveAsPdf);
    row->addStretch(1);

    scroll_ = ui::make<QScrollArea>(this, "PreviewArea");
    scroll_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    scroll_->setBackgroundRole(QPalette::Dark);
    canvas_ = new PageCanvas(scroll_);
    scroll_->setWidget(canvas_);
    scroll_->setWidgetResizable(false);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(scroll_, 1);

    connect(cmd_FirstPage, &QToolButton::clicked, this, [this] { showPage(1); });
    connect(cmd_PreviousPage, &QToolButton::clicked, this, [this] { showPage(currentPage() - 1); });
    connect(cmd_NextPage, &QToolButton::clicked, this, [this] { showPage(currentPage() + 1); });
    connect(cmd_LastPage, &QToolButton::clicked, this,
            [this] { showPage(rendered_.pagesReady()); });
    connect(cbo_Zoom, &QComboBox::activated, this,
            [this](int index) { Zoom(cbo_Zoom->itemData(index).toInt()); });
    connect(cmd_Print, &QToolButton::clicked, this, [this] { printReport(); });
    connect(cmd_SaveAsPdf, &QToolButton::clicked, this, [this] { saveAsPdf(); });
    connect(scroll_->verticalScrollBar(), &QScrollBar::valueChanged, this,
            [this] { updatePageLabel(); });
    progress_ = new QTimer(this);
    progress_->setInterval(150);
    connect(progress_, &QTimer::timeout, this, &ReportViewer::followLayout);
    clear();
}

ReportViewer::~ReportViewer() = default;

void ReportViewer::SetReportSource(const ReportObject& report) {
    source_ = report;
}

void ReportViewer::clear() {
    if (progress_)
        progress_->stop();
    rendered_ = RenderedReport();
    canvas_->setReport(nullptr, 1);
    for (QWidget* w :
         {static_cast<QWidget*>(cmd_FirstPage), static_cast<QWidget*>(cmd_PreviousPage),
          static_cast<QWidget*>(cmd_NextPage), static_cast<QWidget*>(cmd_LastPage),
          static_cast<QWidget*>(cmd_Print), static_cast<QWidget*>(cmd_SaveAsPdf)})
        w->setEnabled(false);
    updatePageLabel();
}

void ReportViewer::CloseReport() {
    // Every stream stops at once, the layout with them; their readers are free once the last
    // of them is let go of.
    source_.stopReading();
    clear();
    source_ = ReportObject();
}

bool ReportViewer::ViewReport() {
    if (source_.isNull()) {
        clear();
        return false;
    }
    try {
        // Laid out in the background: the first page shows as soon as it is laid out, the
        // others follow while the user reads it (a report of one page is complete with it).
        rendered_ = source_.renderInBackground();
        rendered_.waitForPage(0);
        if (rendered_.pagesReady() == 0 && !rendered_.error().isEmpty())
            throw ReportError(rendered_.error());
    } catch (const ReportError& e) {
        clear();
        ui::msgCritical(e.message(), QString(), this);
        return false;
    } catch (const std::exception& e) {
        clear();
        ui::msgCritical(QString::fromStdString(e.what()), QString(), this);
        return false;
    }
    for (QWidget* w :
         {static_cast<QWidget*>(cmd_FirstPage), static_cast<QWidget*>(cmd_PreviousPage),
          static_cast<QWidget*>(cmd_NextPage), static_cast<QWidget*>(cmd_LastPage)})
        w->setEnabled(true);
    cmd_Print->setEnabled(printAllowed_);
    cmd_SaveAsPdf->setEnabled(printAllowed_);
    applyZoom();
    showPage(1);
    if (!rendered_.isComplete())
        progress_->start();
    return true;
}

void ReportViewer::followLayout() {
    // More pages are ready: the desk grows, the label counts them; at the end a failed layout
    // is reported.
    const bool complete = rendered_.isComplete();
    if (complete)
        progress_->stop();
    const int page = currentPage();
    canvas_->setReport(rendered_.pagesReady() ? &rendered_ : nullptr, scale());
    if (page > 0)
        showPage(page);
    updatePageLabel();
    if (complete && !rendered_.error().isEmpty())
        ui::msgCritical(rendered_.error(), QString(), this);
}

void ReportViewer::Zoom(int zoom) {
    zoom_ = zoom == 1 ? 1 : std::clamp(zoom, 10, 400);
    int index = cbo_Zoom->findData(zoom_);
    if (index < 0) {
        cbo_Zoom->addItem(QStringLiteral("%1%").arg(zoom_), zoom_);
        index = cbo_Zoom->count() - 1;
    }
    cbo_Zoom->setCurrentIndex(index);
    const int page = currentPage();
    applyZoom();
    if (page > 0)
        showPage(page);
}

double ReportViewer::scale() const {
    if (rendered_.pagesReady() == 0)
        return 1;
    if (zoom_ == 1) {
        const int width = scroll_->viewport()->width() - 2 * kGap - 1;
        return std::max(0.01, width / rendered_.pageSize().width());
    }
    return zoom_ / 100.0 * logicalDpiX() / 1440.0;
}

void ReportViewer::applyZoom() {
    // At page width the page always fits across; a horizontal bar would only take room.
    scroll_->setHorizontalScrollBarPolicy(zoom_ == 1 ? Qt::ScrollBarAlwaysOff
                                                     : Qt::ScrollBarAsNeeded);
    canvas_->setReport(rendered_.pagesReady() ? &rendered_ : nullptr, scale());
    updatePageLabel();
}

void ReportViewer::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (zoom_ == 1 && rendered_.pagesReady()) {
        const int page = currentPage();
        applyZoom();
        showPage(page);
    }
}

int ReportViewer::currentPage() const {
    const int pages = rendered_.pagesReady();
    if (pages == 0)
        return 0;
    const int stride = canvas_->pagePixels().height() + kGap;
    const int y = scroll_->verticalScrollBar()->value() +
                  std::min(stride / 3, scroll_->viewport()->height() / 3);
    return std::clamp(y / std::max(1, stride) + 1, 1, pages);
}

void ReportViewer::showPage(int page) {
    const int pages = rendered_.pagesReady();
    if (pages == 0)
        return;
    // Pages laid out since the desk last grew are there to be turned to at once.
    if (canvas_->pages() != pages)
        canvas_->setReport(&rendered_, scale());
    page = std::clamp(page, 1, pages);
    scroll_->verticalScrollBar()->setValue(canvas_->pageTop(page - 1) - kGap / 2);
    updatePageLabel();
}

void ReportViewer::updatePageLabel() {
    const int pages = rendered_.pagesReady();
    const int page = currentPage();
    if (!pages)
        lbl_Page->setText(QString());
    else if (rendered_.isComplete())
        lbl_Page->setText(QStringLiteral("Page %1 of %2").arg(page).arg(pages));
    else if (!rendered_.rowsKnown()) // how many rows are to come is not known yet
        lbl_Page->setText(QStringLiteral("Page %1 of %2+").arg(page).arg(pages));
    else
        lbl_Page->setText(QStringLiteral("Page %1 of %2+ (%3%)")
                              .arg(page)
                              .arg(pages)
                              .arg(qRound(rendered_.progress() * 100)));
    if (pages) {
        cmd_FirstPage->setEnabled(page > 1);
        cmd_PreviousPage->setEnabled(page > 1);
        cmd_NextPage->setEnabled(page < pages);
        cmd_LastPage->setEnabled(page < pages);
    }
}

void ReportViewer::setPrintAllowed(bool allowed) {
    printAllowed_ = allowed;
    const bool shown = rendered_.pagesReady() > 0;
    cmd_Print->setEnabled(allowed && shown);
    cmd_SaveAsPdf->setEnabled(allowed && shown);
}

void ReportViewer::ownPrintKeys(QWidget* scope, bool altKeys) {
    new PrintKeys(scope, this);
    ui::claimMenuKeys(scope,
                      {QKeySequence(Qt::CTRL | Qt::Key_P), QKeySequence(Qt::CTRL | Qt::Key_S)});
    if (altKeys) {
        cmd_Print->setText(QStringLiteral("&Print"));
        cmd_SaveAsPdf->setText(QStringLiteral("&Save as PDF"));
    }
    cmd_Print->setToolTip(QStringLiteral("Print the report (Ctrl+P)"));
    cmd_SaveAsPdf->setToolTip(QStringLiteral("Save the report as a PDF file (Ctrl+S)"));
}

bool ReportViewer::printReport() {
    return printAllowed_ && printWithDialog(rendered_, this);
}

bool ReportViewer::saveAsPdf() {
    // A PDF file is a print as much as paper is.
    if (!printAllowed_ || rendered_.pageCount() == 0)
        return false;
    QFileDialog dialog(this, QStringLiteral("Save as PDF"));
    dialog.setObjectName(QStringLiteral("SaveAsPdfDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(QStringLiteral("PDF files (*.pdf)"));
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    // A path is typed whole into the name box: no completion list pops up over it while a
    // folder's names are read, which took the focus (and the letters typed meanwhile) away.
    if (auto* nameBox = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
        nameBox->setCompleter(nullptr);
    const QString title = source_.ReportTitle().trimmed();
    const QString name = title.isEmpty() ? source_.layoutName() : title;
    dialog.setDirectory(saveFolder());
    dialog.selectFile(QDir(saveFolder()).filePath(name + QStringLiteral(".pdf")));
    if (ui::execModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    QString path = dialog.selectedFiles().first();
    if (!path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
        path += QStringLiteral(".pdf");
    registry::SaveSetting(kSaveFolderKey, QFileInfo(path).absolutePath());
    if (!writePdf(rendered_, path, name)) {
        ui::msgCritical(QStringLiteral("The report could not be saved to %1.")
                            .arg(QDir::toNativeSeparators(path)),
                        QStringLiteral("Save as PDF"), this);
        return false;
    }
    return true;
}

QString saveFolder() {
    const QString last = registry::GetSetting(kSaveFolderKey).toString();
    if (!last.isEmpty() && QFileInfo(last).isDir())
        return last;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return !documents.isEmpty() && QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

int viewerZoom(int windowPercent, int screenWidthTwips) {
    return screenWidthTwips <= 15000 ? 1 : windowPercent;
}

int screenWidthTwips() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return 0;
    const double dpi = screen->logicalDotsPerInchX() > 0 ? screen->logicalDotsPerInchX() : 96.0;
    return static_cast<int>(std::lround(screen->geometry().width() * 1440.0 / dpi));
}

int viewerZoom(int windowPercent) {
    return viewerZoom(windowPercent, screenWidthTwips());
}

} // namespace report
