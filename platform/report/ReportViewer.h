#pragma once

#include "platform/report/Document.h"

#include <QAbstractScrollArea>
#include <QColor>
#include <QHash>

#include <memory>

namespace report {

class Report;

// A page viewer: shows one page of a laid-out report at a time, painting only that
// page from its primitive list (no page images are kept), with zoom by page width,
// whole page or a percentage, page navigation and a scroll box around the page.
// It takes no focus: the window around it drives it.
class ReportViewer : public QAbstractScrollArea {
    Q_OBJECT
public:
    enum class ZoomSetting { PageWidth, WholePage, Percentage };

    explicit ReportViewer(QWidget* parent = nullptr);
    ~ReportViewer() override;

    // --- report and pages --------------------------------------------------------
    void setReport(Report* report) { report_ = report; }
    Report* report() const { return report_; }
    // Generates the bound report into the viewer and shows its first page.
    void printToDevices();
    // Shows pages laid out elsewhere, from the first page.
    void setDocument(std::shared_ptr<const Document> doc);
    const Document* document() const { return doc_.get(); }

    int pageCount() const { return doc_ ? doc_->pageCount() : 0; }
    // The page shown, counting from 1; 0 before anything was generated.
    int absolutePageNo() const { return doc_ ? page_ + 1 : 0; }
    void firstPage();
    void priorPage();
    void nextPage();
    void lastPage();
    // Numbers beyond the last page show the last page, below 1 the first.
    void gotoPage(int pageNo);

    // Prints the pages shown on the printer, asking with the print dialog first (the
    // printer setting that directs output to a file skips it). False when cancelled.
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

signals:
    void pageChanged(int absolutePageNo);
    void statusChanged(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void showPage(int index);
    void updateScrollBars();
    QSizeF pageSizePx() const;
    void setStatus(const QString& text);

    Report* report_ = nullptr;
    std::shared_ptr<const Document> doc_;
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
