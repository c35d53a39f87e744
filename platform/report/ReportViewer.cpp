#include "platform/report/ReportViewer.h"

#include "platform/report/Devices.h"
#include "platform/report/PagePainter.h"
#include "platform/report/Report.h"

#include <QPainter>
#include <QPrinter>
#include <QScrollBar>

namespace report {

ReportViewer::ReportViewer(QWidget* parent) : QAbstractScrollArea(parent)
{
    setFocusPolicy(Qt::NoFocus);
    viewport()->setFocusPolicy(Qt::NoFocus);
    pageColor_ = palette().color(QPalette::Base);
    background_ = palette().color(QPalette::Dark);
    verticalScrollBar()->setSingleStep(lineStep_);
    horizontalScrollBar()->setSingleStep(lineStep_);
}

ReportViewer::~ReportViewer() = default;

void ReportViewer::printToDevices()
{
    if (!report_) throw ReportError(QStringLiteral("O visualizador não tem relatório."));
    setDocument(std::make_shared<const Document>(report_->generate()));
}

void ReportViewer::setDocument(std::shared_ptr<const Document> doc)
{
    doc_ = std::move(doc);
    paints_.clear();
    page_ = 0;
    updateScrollBars();
    setVerticalPosition(0);
    setHorizontalPosition(0);
    viewport()->update();
    setStatus(pageCount() > 0 ? QStringLiteral("Página %1 de %2").arg(1).arg(pageCount()) : QString());
    emit pageChanged(absolutePageNo());
}

void ReportViewer::showPage(int index)
{
    if (!doc_ || pageCount() == 0) return;
    index = std::clamp(index, 0, pageCount() - 1);
    const bool changed = index != page_;
    page_ = index;
    setVerticalPosition(0);
    viewport()->update();
    setStatus(QStringLiteral("Página %1 de %2").arg(page_ + 1).arg(pageCount()));
    if (changed) emit pageChanged(absolutePageNo());
}

void ReportViewer::firstPage() { showPage(0); }
void ReportViewer::priorPage() { showPage(page_ - 1); }
void ReportViewer::nextPage() { showPage(page_ + 1); }
void ReportViewer::lastPage() { showPage(pageCount() - 1); }
void ReportViewer::gotoPage(int pageNo) { showPage(pageNo - 1); }

bool ReportViewer::print()
{
    if (!doc_) return false;
    QPrinter printer(QPrinter::HighResolution);
    PageSetup paper;
    paper.width = toMm(doc_->paperWidth);
    paper.height = toMm(doc_->paperHeight);
    if (!choosePrinter(printer, paper, true, this, pageCount())) return false;
    printDocument(*doc_, printer);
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
    percent_ = std::max(1, percent);
    setZoomSetting(ZoomSetting::Percentage);
}

double ReportViewer::pixelsPerMm() const
{
    const double paperW = doc_ ? toMm(doc_->paperWidth) : 210.0;
    const double paperH = doc_ ? toMm(doc_->paperHeight) : 297.0;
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
    if (!doc_) return {};
    const double s = pixelsPerMm();
    return {toMm(doc_->paperWidth) * s, toMm(doc_->paperHeight) * s};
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
    if (verticalPosition() != 0) {
        setVerticalPosition(verticalPosition() - 10 * lineStep_);
    } else {
        priorPage();
        setVerticalPosition(verticalMaximum());
    }
}

void ReportViewer::scrollPageDown()
{
    if (verticalPosition() != verticalMaximum()) {
        setVerticalPosition(verticalPosition() + 10 * lineStep_);
    } else {
        nextPage();
        setVerticalPosition(0);
    }
}

void ReportViewer::setStatus(const QString& text)
{
    if (text == status_) return;
    status_ = text;
    emit statusChanged(status_);
}

void ReportViewer::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
}

void ReportViewer::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), background_);
    if (!doc_ || pageCount() == 0) return;
    const QSizeF page = pageSizePx();
    const double roomW = viewport()->width();
    // A page narrower than the viewer is centred; a wider one scrolls.
    const double left = page.width() + 2 * deadSpace_ <= roomW ? (roomW - page.width()) / 2.0
                                                               : deadSpace_ - horizontalPosition();
    const double top = deadSpace_ - verticalPosition();
    const QRectF paper(left, top, page.width(), page.height());
    painter.fillRect(paper, pageColor_);
    painter.setClipRect(paper);
    PagePainter(*doc_, painter, pixelsPerMm(), paper.topLeft()).paint(page_);
    ++paints_[page_ + 1];
}

} // namespace report
