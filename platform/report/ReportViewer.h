#pragma once

#include "platform/report/Document.h"

#include <QAbstractScrollArea>
#include <QColor>
#include <QHash>

#include <exception>
#include <functional>
#include <memory>

class QTimer;

namespace report {

class IncrementalLayout;
class Report;

// A page viewer: shows one page of a laid-out report at a time, painting only that
// page from its primitive list (no page images are kept), with zoom by page width,
// whole page or a percentage, page navigation and a scroll box around the page.
// It takes no focus: the window around it drives it.
//
// A report bound with setReport is laid out page by page: the first page shows as soon
// as it is laid out, the others follow between the window's events while the user
// reads ("Página 1 de 37..." until the count is final). Going to a page not laid out
// yet waits for it inside the wait scope the window gives (its progress and cancel).
class ReportViewer : public QAbstractScrollArea {
    Q_OBJECT
public:
    enum class ZoomSetting { PageWidth, WholePage, Percentage };

    explicit ReportViewer(QWidget* parent = nullptr);
    ~ReportViewer() override;

    // --- report and pages --------------------------------------------------------
    void setReport(Report* report) { report_ = report; }
    Report* report() const { return report_; }
    // Starts laying the bound report out, waits for its first page and shows it; the
    // other pages follow in the background.
    void printToDevices();
    // Shows pages laid out elsewhere, from the first page.
    void setDocument(std::shared_ptr<const Document> doc);
    const Document* document() const;

    // Pages laid out so far (all of them once the layout is complete).
    int pageCount() const;
    // True when every page is laid out (or nothing is being laid out).
    bool layoutComplete() const;
    // Lays out every remaining page now (inside the wait scope).
    void completeLayout();
    // Runs a wait for pages not laid out yet: the window shows its progress around it
    // (and may end it by throwing). Without one the viewer just waits.
    using WaitScope = std::function<void(const std::function<void()>& wait)>;
    void setWaitScope(WaitScope scope) { waitScope_ = std::move(scope); }
    // Runs the printing of the pages in the same way: the window shows its progress around
    // it and may stop it by throwing (nothing is then printed: see the output hook).
    void setPrintScope(WaitScope scope) { printScope_ = std::move(scope); }
    // Time given to the background layout per turn of the event loop.
    static constexpr int kBackgroundSliceMs = 15;

    // The page shown, counting from 1; 0 before anything was generated.
    int absolutePageNo() const { return document() ? page_ + 1 : 0; }
    void firstPage();
    void priorPage();
    void nextPage();
    void lastPage();
    // Numbers beyond the last page show the last page, below 1 the first.
    void gotoPage(int pageNo);
    // Whether the report has this page, once it is laid out (waited for in the wait scope)
    // or the layout has ended without it.
    bool hasPage(int pageNo);

    // Prints the pages shown on the printer, asking with the print dialog first (the
    // printer setting that directs output to a file skips it). False when the dialog is
    // cancelled; a print stopped in the print scope throws what the scope threw.
    bool print();

    // --- zoom ----------------------------------------------------------------------
    ZoomSetting zoomSetting() const { return zoom_; }
    void setZoomSetting(ZoomSetting zoom);
    int zoomPercentage() const { return percent_; }
    // Sets the zoom setting to Percentage at that size (100: the paper's real size).
    void setZoomPercentage(int percent);
    // Device pixels per millimetre of paper at the current zoom.
    double pixelsPerMm() const;

    // --- appearance ----------------------------------------------------------------
    int deadSpace() const { return deadSpace_; }
    void setDeadSpace(int pixels);
    void setPageColor(const QColor& c);
    void setBackgroundColor(const QColor& c);

    // --- scroll box (pixels) -------------------------------------------------------
    int verticalPosition() const;
    void setVerticalPosition(int pos);   // kept within 0..verticalMaximum()
    int verticalMaximum() const;         // the scroll range less the client height
    int horizontalPosition() const;
    void setHorizontalPosition(int pos);
    int horizontalMaximum() const;
    int lineIncrement() const { return lineStep_; }
    int clientHeight() const;
    // Page Up: up ten lines, or at the top, the bottom of the prior page.
    void scrollPageUp();
    // Page Down: down ten lines, or at the bottom, the top of the next page.
    void scrollPageDown();

    QString statusText() const { return status_; }

    // How often a page (counting from 1) was painted since the document was set.
    int paintCount(int pageNo) const { return paints_.value(pageNo); }
    int paintedPages() const { return static_cast<int>(paints_.size()); }
    // Pages laid out when page 1 was first painted (0 before that).
    int pagesDoneAtFirstPaint() const { return pagesAtFirstPaint_; }

    // Throws the error that ended the background layout, if any (once).
    void rethrowLayoutError();

signals:
    void pageChanged(int absolutePageNo);
    void statusChanged(const QString& text);
    // The background layout came to its end (complete, or stopped by an error).
    void layoutEnded();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The first page, scrolled to its top-left corner, with its status.
    void showFirstPageFromTheTop();
    void showPage(int index);
    void waitForPage(int index);
    void layOutInBackground();
    void layoutFinishedOrFailed();
    void stopLayout();
    QString statusFor(int index) const;
    void updateScrollBars();
    QSizeF pageSizePx() const;
    void setStatus(const QString& text);

    Report* report_ = nullptr;
    std::shared_ptr<const Document> doc_;
    std::unique_ptr<IncrementalLayout> layout_;
    QTimer* backgroundLayout_ = nullptr;
    WaitScope waitScope_;
    WaitScope printScope_;
    std::exception_ptr layoutError_;
    int pagesAtFirstPaint_ = 0;
    int page_ = 0;
    ZoomSetting zoom_ = ZoomSetting::PageWidth;
    int percent_ = 100;
    int deadSpace_ = 30;
    int lineStep_ = 16;
    QColor pageColor_;
    QColor background_;
    QString status_;
    QHash<int, int> paints_;
};

} // namespace report
