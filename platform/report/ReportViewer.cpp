/*
 * Draws one page at a time from one of two sources: a layout that is still growing, or a document
 * handed in whole. While layout_ exists it hides doc_, and starting either source drops the other,
 * so status, zoom and painting can all go through document() and pageCount(). Pages are produced
 * by a timer between events or, when a caller needs one that is missing, by waitForPage; whichever
 * reaches the end calls layoutFinishedOrFailed. Navigation and zoom change the state and ask for a
 * repaint, and paintEvent does the drawing.
 */
#include "platform/report/ReportViewer.h"

#include "platform/report/Devices.h"
#include "platform/report/Layout.h"
#include "platform/report/PagePainter.h"
#include "platform/report/Report.h"

#include <QElapsedTimer>
#include <QPainter>
#include <QPrinter>
#include <QScrollBar>
#include <QTimer>

#include <climits>
#include <utility>

namespace report {

ReportViewer::ReportViewer(QWidget* parent) : QAbstractScrollArea(parent)
{
    setFocusPolicy(Qt::NoFocus);
    // The viewport is a widget of its own, so it needs the policy set as well.
    viewport()->setFocusPolicy(Qt::NoFocus);
    pageColor_ = palette().color(QPalette::Base);
    background_ = palette().color(QPalette::Dark);
    verticalScrollBar()->setSingleStep(lineStep_);
    horizontalScrollBar()->setSingleStep(lineStep_);
    backgroundLayout_ = new QTimer(this);
    // With interval 0 the timer fires once the pending window events are handled, so layout yields
    // to the user. It stays stopped until printToDevices has its first page.
    backgroundLayout_->setInterval(0);
    connect(backgroundLayout_, &QTimer::timeout, this, [this] { layOutInBackground(); });
}

// Defined here because the header only forward-declares IncrementalLayout, and unique_ptr needs
// the complete type to delete it.
ReportViewer::~ReportViewer() = default;

const Document* ReportViewer::document() const { return layout_ ? &layout_->document() : doc_.get(); }

int ReportViewer::pageCount() const
{
    if (layout_) return layout_->pagesDone();
    return doc_ ? doc_->pageCount() : 0;
}

bool ReportViewer::layoutComplete() const { return !layout_ || layout_->finished(); }

// Drops the running layout with its pages and any error not yet rethrown. A pointer obtained from
// document() while layout_ was set is invalid afterwards.
void ReportViewer::stopLayout()
{
    backgroundLayout_->stop();
    layout_.reset();
    layoutError_ = nullptr;
}

void ReportViewer::printToDevices()
{
    if (!report_) throw ReportError(QStringLiteral("O visualizador não tem relatório."));
    stopLayout();
    doc_.reset();
    paints_.clear();
    pagesAtFirstPaint_ = 0;
    page_ = 0;
    layout_ = std::make_unique<IncrementalLayout>(*report_);
    try {
        waitForPage(0);
    } catch (...) {
        // A failed or cancelled first page leaves no half-started layout: document() is null
        // again, since doc_ was cleared above.
        stopLayout();
        throw;
    }
    showFirstPageFromTheTop();
    if (!layout_->finished()) backgroundLayout_->start();
    else emit layoutEnded();
}

void ReportViewer::waitForPage(int index)
{
    // index counts from 0, so page index exists once pagesDone() is greater than it: index 4 needs
    // 5 pages done.
    if (!layout_ || layout_->finished() || index < layout_->pagesDone()) return;
    // The hook (the window's progress) is told before every step and once after the
    // last, so that a cancel during that step is not missed.
    const auto wait = [&] {
        for (;;) {
            tellPageHook(layout_->pagesDone() + 1);
            if (layout_->finished() || index < layout_->pagesDone()) break;
            layout_->step();
        }
    };
    if (waitScope_) waitScope_(wait);
    else wait();
    // An exception leaving the wait skips this, so layout_ and the timer stay as they were and a
    // running background layout can go on later.
    if (layout_->finished()) layoutFinishedOrFailed();
}

// No page count exceeds INT_MAX, so the wait ends only when the layout is finished.
void ReportViewer::completeLayout() { waitForPage(INT_MAX); }

void ReportViewer::layOutInBackground()
{
    if (!layout_ || layout_->finished()) {
        backgroundLayout_->stop();
        return;
    }
    const int before = layout_->pagesDone();
    QElapsedTimer slice;
    slice.start();
    try {
        // The clock is read after a step, so each turn makes at least one step, and a long step
        // can overrun the slice.
        while (layout_->step() && slice.elapsed() < kBackgroundSliceMs) {
        }
    } catch (...) {
        // Kept for rethrowLayoutError, because an exception must not pass through Qt's event loop.
        layoutError_ = std::current_exception();
    }
    if (layout_->finished()) {
        layoutFinishedOrFailed();
    } else if (layout_->pagesDone() != before) {
        // The page shown prints the count so far ("Página 1 de 37..."): it grows with it.
        viewport()->update();
        setStatus(statusFor(page_));
    }
}

void ReportViewer::layoutFinishedOrFailed()
{
    backgroundLayout_->stop();
    // The page shown now carries its final page count.
    viewport()->update();
    setStatus(statusFor(page_));
    // Emitted last, so that listeners already find the timer stopped and the status updated.
    emit layoutEnded();
}

void ReportViewer::rethrowLayoutError()
{
    // The exchange clears the field before throwing, so a second call does nothing.
    if (layoutError_) std::rethrow_exception(std::exchange(layoutError_, nullptr));
}

// Empty without pages; with index 2 and 12 pages so far it gives "Página 3 de 12...", and the dots
// go when the layout is complete.
QString ReportViewer::statusFor(int index) const
{
    if (pageCount() == 0) return {};
    const QString count = QString::number(pageCount()) + (layoutComplete() ? QString() : QStringLiteral("..."));
    return QStringLiteral("Página %1 de %2").arg(index + 1).arg(count);
}

void ReportViewer::setDocument(std::shared_ptr<const Document> doc)
{
    stopLayout();
    doc_ = std::move(doc);
    paints_.clear();
    pagesAtFirstPaint_ = 0;
    page_ = 0;
    showFirstPageFromTheTop();
}

void ReportViewer::showFirstPageFromTheTop()
{
    // The ranges come first because the position setters clamp to them, and the new paper may
    // differ in size.
    updateScrollBars();
    setVerticalPosition(0);
    setHorizontalPosition(0);
    viewport()->update();
    setStatus(statusFor(0));
    emit pageChanged(absolutePageNo());
}

void ReportViewer::showPage(int index)
{
    if (!document() || pageCount() == 0) return;
    // Waiting comes before clamping, so a page still to come is not cut to the count so far.
    // Asking for index 49 of a report that ends at 37 pages shows index 36.
    waitForPage(std::max(index, 0));
    index = std::clamp(index, 0, pageCount() - 1);
    const bool changed = index != page_;
    page_ = index;
    setVerticalPosition(0);
    viewport()->update();
    setStatus(statusFor(page_));
    if (changed) emit pageChanged(absolutePageNo());
}

void ReportViewer::firstPage() { showPage(0); }
void ReportViewer::priorPage() { showPage(page_ - 1); }
void ReportViewer::nextPage() { showPage(page_ + 1); }
void ReportViewer::lastPage() { showPage(pageCount() - 1); }
void ReportViewer::gotoPage(int pageNo) { showPage(pageNo - 1); }

bool ReportViewer::hasPage(int pageNo)
{
    if (!document() || pageNo < 1) return false;
    waitForPage(pageNo - 1);
    return pageNo <= pageCount();
}

bool ReportViewer::print()
{
    if (!document()) return false;
    // Every page is printed: the rest is laid out first.
    completeLayout();
    // Taken after completeLayout, so the dialog gets the final page count.
    const Document& doc = *document();
    QPrinter printer(QPrinter::HighResolution);
    PageSetup paper;
    paper.width = toMm(doc.paperWidth);
    paper.height = toMm(doc.paperHeight);
    if (!choosePrinter(printer, paper, true, this, pageCount())) return false;
    const auto paint = [&] { printDocument(doc, printer); };
    if (printScope_) printScope_(paint);
    else paint();
    return true;
}

void ReportViewer::setZoomSetting(ZoomSetting zoom)
{
    zoom_ = zoom;
    updateScrollBars();
    viewport()->update();
}

void ReportViewer::setZoomPercentage(int percent)
{
    // At least 1, which keeps the scale above zero.
    percent_ = std::max(1, percent);
    setZoomSetting(ZoomSetting::Percentage);
}

// A viewport 900 pixels wide with a dead space of 30 leaves 840, so paper 210 mm wide gets 4
// pixels per mm at page width. WholePage takes the smaller of the two ratios so both sides fit.
// Percentage ignores the viewport: 100 at 96 dpi gives about 3.78.
double ReportViewer::pixelsPerMm() const
{
    const Document* doc = document();
    const double paperW = doc ? toMm(doc->paperWidth) : 210.0;
    const double paperH = doc ? toMm(doc->paperHeight) : 297.0;
    // At least 1 pixel, so a viewport smaller than its dead space cannot give a zero or negative
    // scale.
    const double roomW = std::max(1, viewport()->width() - 2 * deadSpace_);
    const double roomH = std::max(1, viewport()->height() - 2 * deadSpace_);
    switch (zoom_) {
    case ZoomSetting::PageWidth: return roomW / paperW;
    case ZoomSetting::WholePage: return std::min(roomW / paperW, roomH / paperH);
    case ZoomSetting::Percentage: break;
    }
    return percent_ / 100.0 * logicalDpiX() / 25.4;
}

QSizeF ReportViewer::pageSizePx() const
{
    const Document* doc = document();
    if (!doc) return {};
    const double s = pixelsPerMm();
    return {toMm(doc->paperWidth) * s, toMm(doc->paperHeight) * s};
}

void ReportViewer::setDeadSpace(int pixels)
{
    deadSpace_ = std::max(0, pixels);
    updateScrollBars();
    viewport()->update();
}

void ReportViewer::setPageColor(const QColor& c)
{
    pageColor_ = c;
    viewport()->update();
}

void ReportViewer::setBackgroundColor(const QColor& c)
{
    background_ = c;
    viewport()->update();
}

// The range is what does not fit: a page 1188 pixels high plus twice 30 in a viewport of 648
// scrolls from 0 to 600. Must run after a change of document, zoom, dead space or viewport size.
void ReportViewer::updateScrollBars()
{
    const QSizeF page = pageSizePx();
    const int contentW = static_cast<int>(std::ceil(page.width())) + 2 * deadSpace_;
    const int contentH = static_cast<int>(std::ceil(page.height())) + 2 * deadSpace_;
    const QSize room = viewport()->size();
    horizontalScrollBar()->setRange(0, std::max(0, contentW - room.width()));
    horizontalScrollBar()->setPageStep(room.width());
    verticalScrollBar()->setRange(0, std::max(0, contentH - room.height()));
    verticalScrollBar()->setPageStep(room.height());
}

int ReportViewer::verticalPosition() const { return verticalScrollBar()->value(); }
void ReportViewer::setVerticalPosition(int pos) { verticalScrollBar()->setValue(std::clamp(pos, 0, verticalMaximum())); }
int ReportViewer::verticalMaximum() const { return verticalScrollBar()->maximum(); }
int ReportViewer::horizontalPosition() const { return horizontalScrollBar()->value(); }
void ReportViewer::setHorizontalPosition(int pos) { horizontalScrollBar()->setValue(std::clamp(pos, 0, horizontalMaximum())); }
int ReportViewer::horizontalMaximum() const { return horizontalScrollBar()->maximum(); }
int ReportViewer::clientHeight() const { return viewport()->height(); }

void ReportViewer::scrollPageUp()
{
    // Ten steps are 160 pixels and the setter clamps, so from 100 this stops at 0 and the next
    // call turns the page.
    if (verticalPosition() != 0) {
        setVerticalPosition(verticalPosition() - 10 * lineStep_);
    } else {
        priorPage();
        // Must follow priorPage, which scrolls to the top.
        setVerticalPosition(verticalMaximum());
    }
}

void ReportViewer::scrollPageDown()
{
    // A page that fits whole has maximum 0, so the first call already turns the page.
    if (verticalPosition() != verticalMaximum()) {
        setVerticalPosition(verticalPosition() + 10 * lineStep_);
    } else {
        nextPage();
        setVerticalPosition(0);
    }
}

void ReportViewer::setStatus(const QString& text)
{
    // Unchanged text emits nothing, so callers may set the status freely.
    if (text == status_) return;
    status_ = text;
    emit statusChanged(status_);
}

void ReportViewer::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    // In the fitting zooms the page size follows the viewport, so the ranges change with it.
    updateScrollBars();
}

void ReportViewer::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), background_);
    if (!document() || pageCount() == 0) return;
    // Before painting, so the page is drawn with the page count known so far.
    if (layout_) layout_->provisionalTexts(page_);
    const QSizeF page = pageSizePx();
    const double roomW = viewport()->width();
    // A page narrower than the viewer is centred; a wider one scrolls.
    const double left = page.width() + 2 * deadSpace_ <= roomW ? (roomW - page.width()) / 2.0
                                                               : deadSpace_ - horizontalPosition();
    const double top = deadSpace_ - verticalPosition();
    const QRectF paper(left, top, page.width(), page.height());
    painter.fillRect(paper, pageColor_);
    // Keeps items that reach past the paper off the background.
    painter.setClipRect(paper);
    PagePainter(*document(), painter, pixelsPerMm(), paper.topLeft()).paint(page_);
    // 0 can mean "not painted yet" because pageCount() is at least 1 here.
    if (page_ == 0 && pagesAtFirstPaint_ == 0) pagesAtFirstPaint_ = pageCount();
    ++paints_[page_ + 1];
}

} // namespace report
