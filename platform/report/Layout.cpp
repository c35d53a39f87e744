/*
 * Turns a report definition and its rows into pages of positioned primitives. runReport walks the
 * rows and decides which bands print, measure turns a band into primitives relative to its own
 * top, and place puts them at y_, opening pages as the body fills. The page being laid out stays a
 * plain list that can still be cut and moved; it is packed into the document when the next page
 * starts or the layout ends. Page counts are filled in last. The incremental variant runs the same
 * engine inside a Fiber that pauses between pages.
 */
#include "platform/report/Layout.h"

#include "platform/db/StatementWait.h"
#include "platform/format/DisplayFormat.h"
#include "platform/report/Fiber.h"
#include "platform/report/TextMetrics.h"

#include <QScopeGuard>

#include <algorithm>
#include <deque>
#include <map>
#include <optional>
#include <unordered_map>
#include <utility>

namespace report {

namespace {

// A function-local static: built on first use and shared by all layouts in the process.
PageHook& pageHook()
{
    static PageHook hook;
    return hook;
}

// A band measured and ready to place: primitives with y from the band's top.
struct Measured {
    std::vector<Primitive> primitives;
    Unit height = 0;
    std::vector<Item*> subReports;
};

// Where a keep-together group began: the page, the first primitive and the height.
struct Mark {
    int page = 0;
    size_t index = 0;
    // moveKeptGroup compares this with bodyTop_ to tell whether a new page would give the group
    // more room.
    Unit y = 0;
};

// How much of a report's pages stays uncompressed.
constexpr size_t kPlainPageBytes = size_t{8} << 20;

// How far a primitive reaches below its y, which place uses to tell what fits. A negative h of a
// line counts as 0.
Unit extentOf(const Primitive& p) { return p.kind == Primitive::Kind::Line ? std::max<Unit>(p.h, 0) : p.h; }

class Engine {
public:
    explicit Engine(Report& root) : root_(root), metrics_(TextMetrics::instance()) {}

    // Moves the document out, so an engine is good for one run.
    Document run()
    {
        fill();
        return std::move(doc_);
    }

    // Lays the whole report out into document(); `pageFinished` (when set) is told each
    // time a page is complete but for its late texts, before the next one begins.
    void fill()
    {
        const PageSetup& ps = root_.page;
        doc_.paperWidth = mm(ps.width);
        doc_.paperHeight = mm(ps.height);
        // Taken once, so every page prints the same time.
        printTime_ = root_.printTime.isValid() ? root_.printTime : QDateTime::currentDateTime();
        // The root's beforePrint has to come before startPage, which already prints the page
        // header; runReport skips it for the root.
        if (root_.beforePrint) root_.beforePrint();
        startPage();
        runReport(root_, mm(ps.marginLeft), true);
        finishPage();
        // No further page start will pack the last page, and late texts are written into packed
        // lists, so packing stands between the footer and resolveLateTexts.
        packPage();
        resolveLateTexts();
    }

    std::function<void()> pageFinished;
    Document& document() { return doc_; }

    // Late texts of one page with the page count given as text.
    void resolveLate(int page, const QString& count)
    {
        PrimitiveList& list = doc_.pages[static_cast<size_t>(page)].primitives;
        for (size_t k = 0; k < list.lateTexts().size(); ++k) {
            switch (list.lateTexts()[k].late) {
            case Primitive::NotLate: break;
            case Primitive::LatePageNumber: list.setLateText(k, QString::number(page + 1)); break;
            case Primitive::LatePageCount: list.setLateText(k, count); break;
            case Primitive::LatePageSet: list.setLateText(k, root_.pageSetFormat.arg(page + 1).arg(count)); break;
            }
        }
    }

private:
    // --- pages ---------------------------------------------------------------------

    // The page being laid out, as a plain list the engine may cut and move; packed into
    // the document once finished (a finished page never changes but for its late texts).
    struct OpenPage {
        std::vector<Primitive> primitives;
    };
    OpenPage& page() { return open_; }

    void packPage()
    {
        PrimitiveList& list = doc_.pages.back().primitives;
        // The characters are counted first so that the list can reserve room for primitives and
        // text in one go.
        qsizetype chars = 0;
        for (const Primitive& p : open_.primitives) chars += p.text.size();
        list.reserve(open_.primitives.size(), chars);
        for (const Primitive& p : open_.primitives) list.push_back(p);
        // The first pages stay plain, up to a few megabytes: compressing them would cost
        // more than a short report's whole layout, and reading them costs nothing.
        const size_t bytes = list.memoryBytes();
        const bool plain = plainBytes_ + bytes <= kPlainPageBytes;
        list.freeze(!plain);
        // Going over the limit once closes the plain set. With 7 MiB held, a 2 MiB page is
        // compressed and the sum jumps to the limit plus one, so even a small later page no longer
        // stays plain.
        plainBytes_ = plain ? plainBytes_ + bytes : kPlainPageBytes + 1; // the rest compressed
        open_.primitives.clear();
    }

    int pageIndex() const { return doc_.pageCount() - 1; }
    // False right after startPage, even under a page header or repeated group headers, since
    // bodyTop_ is set below them. place relies on this not to open page after page for a band that
    // fits on none.
    bool pageHasBody() const { return y_ > bodyTop_; }

    // Packs the old page before adding the new one, because packPage writes to the document's last
    // page. pageFinished may suspend the whole layout here, so the old page has to be packed by
    // then.
    void startPage()
    {
        if (doc_.pageCount() > 0) {
            packPage();
            if (pageFinished) pageFinished();
        }
        // The hook gets the number, counted from 1, of the page about to begin.
        if (const PageHook& hook = pageHook()) hook(doc_.pageCount() + 1);
        doc_.pages.emplace_back();
        const PageSetup& ps = root_.page;
        y_ = mm(ps.marginTop);
        bodyBottom_ = mm(ps.height - ps.marginBottom);
        // The footer takes its declared height, whatever measure makes of it: 297 mm of paper, a
        // 10 mm margin and a 12 mm footer end the body at 275 mm.
        if (root_.pageFooter.visible) bodyBottom_ -= mm(root_.pageFooter.height);
        Band& header = root_.pageHeader;
        if (header.beforePrint) header.beforePrint();
        if (header.visible) {
            Measured m = measure(root_, header, mm(ps.marginLeft));
            append(m.primitives, y_);
            y_ += m.height;
            if (header.afterPrint) header.afterPrint();
        }
        reprintOpenHeaders();
        bodyTop_ = y_;
    }

    // The headers of the groups that run on to this page, outermost first, as the groups
    // ask (Group::reprintHeader); a header that moves to this page with a kept group is
    // not printed twice.
    void reprintOpenHeaders()
    {
        for (const OpenGroup& g : openGroups_) {
            Band& header = g.group->header;
            if (!g.group->reprintHeader || !header.visible) continue;
            if (moving_ && g.page == moving_->page && g.index >= moving_->index) continue;
            continuing_ = true;
            // The guard resets the flag even when measure throws; left set, later bands would
            // print their continuation items.
            const auto done = qScopeGuard([this] { continuing_ = false; });
            Measured m = measure(*g.report, header, g.x);
            append(m.primitives, y_);
            y_ += m.height;
        }
    }

    void finishPage()
    {
        const PageSetup& ps = root_.page;
        Band& footer = root_.pageFooter;
        if (footer.beforePrint) footer.beforePrint();
        if (footer.visible) {
            Measured m = measure(root_, footer, mm(ps.marginLeft));
            append(m.primitives, mm(ps.height - ps.marginBottom) - mm(footer.height));
            if (footer.afterPrint) footer.afterPrint();
        }
    }

    void newPage()
    {
        // The footer goes first, since startPage packs the page and clears the open list.
        finishPage();
        startPage();
    }

    void append(std::vector<Primitive>& prims, Unit top)
    {
        auto& out = page().primitives;
        out.reserve(out.size() + prims.size());
        for (Primitive& p : prims) {
            p.y += top;
            out.push_back(std::move(p));
        }
    }

    // Moves the open keep-together group that began on this page, below the page's
    // first line, to a new page. False when there is none.
    bool moveKeptGroup()
    {
        // Marks run outermost first, so the largest group that can move does. A group already at
        // bodyTop_ is passed over: a new page would give it no more room, and place would repeat
        // the move for ever. An inner group further down may still qualify on the next try.
        for (Mark* m : marks_) {
            if (m->page != pageIndex() || m->y <= bodyTop_) continue;
            auto& prims = page().primitives;
            // The tail is taken off before newPage, which packs whatever is left on the page.
            std::vector<Primitive> tail(std::make_move_iterator(prims.begin() + static_cast<std::ptrdiff_t>(m->index)),
                                        std::make_move_iterator(prims.end()));
            prims.erase(prims.begin() + static_cast<std::ptrdiff_t>(m->index), prims.end());
            // Copied because the loop over marks_ below also rewrites m itself.
            const int oldPage = pageIndex();
            const size_t oldIndex = m->index;
            const Unit oldMarkY = m->y;
            const Unit oldY = y_;
            moving_ = Moving{oldPage, oldIndex};
            newPage();
            moving_.reset();
            // Distance the moved part shifts, negative when it goes up. A group marked at 200000
            // with y_ at 260000, landing on a page whose body starts at 30000, shifts by -170000
            // and leaves y_ at 90000.
            const Unit shift = y_ - oldMarkY;
            const size_t base = page().primitives.size();
            // Groups and marks that began inside the tail follow it: with oldIndex 40 and 3
            // primitives already on the new page, index 45 becomes 8.
            for (OpenGroup& o : openGroups_) {
                if (o.page == oldPage && o.index >= oldIndex) {
                    o.page = pageIndex();
                    o.index = o.index - oldIndex + base;
                }
            }
            for (Primitive& p : tail) p.y += shift;
            page().primitives.insert(page().primitives.end(), std::make_move_iterator(tail.begin()),
                                     std::make_move_iterator(tail.end()));
            for (Mark* o : marks_) {
                if (o->page == oldPage && o->index >= oldIndex) {
                    o->page = pageIndex();
                    o->index = o->index - oldIndex + base;
                    o->y += shift;
                }
            }
            y_ = oldY + shift;
            return true;
        }
        return false;
    }

    // Places a measured band at the current position, going on to new pages as needed.
    void place(Measured m)
    {
        // Records where the band's first part lands. Page headers, footers and repeated group
        // headers go through append and leave these values alone.
        ++bandsPlaced_;
        placedPage_ = pageIndex();
        placedY_ = y_;
        placedIndex_ = page().primitives.size();
        for (;;) {
            const Unit room = bodyBottom_ - y_;
            if (m.height <= room) {
                append(m.primitives, y_);
                y_ += m.height;
                return;
            }
            if (pageHasBody()) {
                // A kept group moves along with the band; without one a plain break is enough. The
                // position is then recorded anew and the fit tested again, as the new page may
                // still be too short.
                if (!moveKeptGroup()) newPage();
                placedPage_ = pageIndex();
                placedY_ = y_;
                placedIndex_ = page().primitives.size();
                continue;
            }
            // Taller than a whole page: what fits stays, the rest goes on.
            Measured rest;
            std::vector<Primitive> fitting;
            // A primitive whose bottom passes the room left goes to the next page whole; none is
            // split.
            for (Primitive& p : m.primitives) {
                if (p.y + extentOf(p) <= room) fitting.push_back(std::move(p));
                else rest.primitives.push_back(std::move(p));
            }
            // Only empty height sticks out, so the page counts as full and no blank rest is
            // carried on.
            if (rest.primitives.empty()) {
                append(fitting, y_);
                y_ = bodyBottom_;
                return;
            }
            Unit shift = rest.primitives.front().y;
            for (const Primitive& p : rest.primitives) shift = std::min(shift, p.y);
            // Without this exit nothing would be used up and the loop would not end.
            if (fitting.empty() && shift <= 0) {
                // One primitive taller than the page: printed as it is, cut by the paper.
                append(rest.primitives, y_);
                y_ = bodyBottom_;
                return;
            }
            append(fitting, y_);
            // The rest starts at the top of the next page: a band 400000 high whose topmost
            // remaining primitive is at 240000 goes on with that one at 0 and a height of 160000.
            for (Primitive& p : rest.primitives) p.y -= shift;
            rest.height = std::max<Unit>(m.height - shift, 0);
            m = std::move(rest);
            newPage();
        }
    }

    // --- bands ---------------------------------------------------------------------

    void printBand(Report& r, Band& band, Unit x)
    {
        // beforePrint may still change the band, its visibility included, so it runs before the
        // test and the measuring. A hidden band gets no afterPrint.
        if (band.beforePrint) band.beforePrint();
        if (!band.visible) return;
        Measured m = measure(r, band, x);
        const Unit height = m.height;
        // Taken out before m is handed to place, because the sub-reports run only once their band
        // is on the page.
        std::vector<Item*> subs = std::move(m.subReports);
        place(std::move(m));
        if (!subs.empty()) {
            const int topPage = placedPage_;
            const Unit topY = placedY_;
            for (Item* sub : subs) {
                // While the band's page is still open, a sub-report starts at its own offset from
                // the band's top; after a page break it goes on from the current position.
                if (pageIndex() == topPage) y_ = topY + mm(sub->top);
                runReport(*sub->subReport, x + mm(sub->left), false);
            }
            // A band at 50 mm, 10 mm high, whose sub-report ends at 75 mm has run past, so a 2 mm
            // gap moves y_ to 77 mm. With an end at 58 mm there is no gap and y_ becomes 60 mm.
            const bool ranPast = pageIndex() != topPage || y_ > topY + height;
            if (pageIndex() == topPage) y_ = std::max(y_, topY + height);
            if (ranPast && band.gapAfterContent > 0) y_ = std::min(y_ + mm(band.gapAfterContent), bodyBottom_);
        }
        if (band.afterPrint) band.afterPrint();
    }

    struct FontRef {
        FontSpec fontSpec;
        // A font has two ids: this one for measuring, and doc for the primitives in the document.
        int metrics;
        quint16 doc;
    };

    // Tries the last font found, then searches the list, and registers an unknown font with both
    // the metrics and the document.
    const FontRef& fontOf(const FontSpec& fontSpec)
    {
        if (lastFont_ && lastFont_->fontSpec == fontSpec) return *lastFont_;
        for (const FontRef& f : fonts_)
            if (f.fontSpec == fontSpec) return *(lastFont_ = &f);
        fonts_.push_back({fontSpec, metrics_.fontId(fontSpec), doc_.fontIndex(fontSpec)});
        lastFont_ = nullptr;
        return fonts_.back();
    }

    // Builds the band's primitives without touching the open page, so that place can decide where
    // they go. The height starts at the declared one and can only increase: through wrapped text,
    // or through an item's bottom when the band grows. Sub-reports are only collected here;
    // printBand runs them.
    Measured measure(Report& r, Band& band, Unit x)
    {
        Measured out;
        Unit bottom = mm(band.height);
        for (const auto& owned : band.items) {
            Item& item = *owned;
            if (!item.visible || (item.onContinuation && !continuing_)) continue;
            const Unit ix = x + mm(item.left);
            const Unit iy = mm(item.top);
            const Unit iw = mm(item.width);
            Unit ih = mm(item.height);
            switch (item.kind) {
            case ItemKind::Label:
            case ItemKind::Field:
            case ItemKind::Sum:
            case ItemKind::System: {
                const FontRef& font = fontOf(item.font);
                const auto& info = metrics_.info(font.metrics);
                Primitive text;
                text.kind = Primitive::Kind::Text;
                text.align = item.align;
                text.style = font.doc;
                text.color = item.font.color.rgba();
                text.x = ix;
                text.y = iy;
                text.w = iw;
                // A box without a height gets that of one text line.
                text.h = ih > 0 ? ih : info.lineHeight;
                // textOf may set text.late; the value is then empty until resolveLate fills it in.
                QString value = textOf(r, item, text.late);
                const bool textual = item.kind == ItemKind::Label || item.kind == ItemKind::Field;
                QStringList lines;
                if (textual && item.wrap && iw > 0) lines = metrics_.wrap(font.metrics, value, iw);
                if (item.color.isValid() && item.color.alpha() > 0) {
                    Primitive bg;
                    bg.kind = Primitive::Kind::Rect;
                    bg.x = ix;
                    bg.y = iy;
                    bg.w = iw;
                    // The fill goes into the list ahead of the text, and its height takes in the
                    // wrapped lines.
                    bg.h = std::max<Unit>(text.h, static_cast<Unit>(lines.size()) * info.lineSpacing);
                    bg.color = item.color.rgba();
                    out.primitives.push_back(bg);
                }
                if (!lines.isEmpty()) {
                    // Spacing counts between lines and the line height for the last one: 3 lines
                    // with spacing 4200 and height 4000 come to 12400.
                    const Unit tall = static_cast<Unit>(lines.size() - 1) * info.lineSpacing + info.lineHeight;
                    for (qsizetype i = 0; i < lines.size(); ++i) {
                        Primitive line = text;
                        line.y = iy + static_cast<Unit>(i) * info.lineSpacing;
                        line.h = info.lineHeight;
                        line.text = lines.at(i);
                        out.primitives.push_back(std::move(line));
                    }
                    ih = std::max(text.h, tall);
                    bottom = std::max(bottom, iy + ih); // a wrapping text stretches its band
                } else {
                    // Left-aligned field values are cut where their box ends; labels,
                    // numbers and right-aligned or centred values are printed whole.
                    if (item.kind == ItemKind::Field && item.align == Align::Left && iw > 0)
                        value = metrics_.cut(font.metrics, value, iw);
                    text.text = std::move(value);
                    ih = text.h;
                    out.primitives.push_back(std::move(text));
                }
                break;
            }
            case ItemKind::Image: {
                if (item.image.isNull() || iw <= 0) break;
                const Unit boxH = ih > 0 ? ih : iw;
                const QImage& scaled = scaledImage(item.image, iw, boxH);
                // Stretched into the box with its aspect kept, from the top left corner.
                const double ratio = std::min(static_cast<double>(iw) / item.image.width(),
                                              static_cast<double>(boxH) / item.image.height());
                Primitive img;
                img.kind = Primitive::Kind::Image;
                img.style = doc_.imageIndex(scaled);
                img.x = ix;
                img.y = iy;
                // Uses the original size, not the scaled one: a 1600 by 800 picture in a 40000 by
                // 40000 box gets ratio 25 from its width and prints 40000 by 20000.
                img.w = static_cast<Unit>(item.image.width() * ratio);
                img.h = static_cast<Unit>(item.image.height() * ratio);
                out.primitives.push_back(img);
                // A growing band makes room for the whole box, not just for the part the picture
                // covers.
                ih = boxH;
                break;
            }
            case ItemKind::Rule: {
                Primitive line;
                line.kind = Primitive::Kind::Line;
                // Converts points to millimetres: weight 1 is 25.4 / 72, about 0.35 mm. The clamp
                // makes it fit 16 bits and gives weight 0 a thickness of 1 unit.
                line.style = static_cast<quint16>(std::clamp(mm(item.weight * 25.4 / 72.0), 1, 65535));
                line.color = (item.color.isValid() ? item.color : QColor(Qt::black)).rgba();
                switch (item.edge) {
                case Edge::Top: line.x = ix; line.y = iy; line.w = iw; break;
                case Edge::Bottom: line.x = ix; line.y = iy + ih; line.w = iw; break;
                case Edge::Left: line.x = ix; line.y = iy; line.h = ih; break;
                case Edge::Right: line.x = ix + iw; line.y = iy; line.h = ih; break;
                }
                out.primitives.push_back(line);
                break;
            }
            case ItemKind::Shape: {
                Primitive rect;
                rect.kind = Primitive::Kind::Rect;
                rect.x = ix;
                rect.y = iy;
                rect.w = iw;
                rect.h = ih;
                rect.color = item.color.rgba();
                out.primitives.push_back(rect);
                break;
            }
            case ItemKind::SubReport:
                if (item.subReport) out.subReports.push_back(&item);
                break;
            }
            if (band.grows) bottom = std::max(bottom, iy + ih);
        }
        out.height = bottom;
        return out;
    }

    // A box 50000 wide allows 50000 * 300 / 25400 = 590 pixels. Smaller pictures are stored as
    // they are, never enlarged. The returned reference stays valid because std::map does not move
    // its elements.
    const QImage& scaledImage(const QImage& image, Unit w, Unit h)
    {
        // Pictures are kept at no more than 300 dots per inch of their box, scaled once.
        const QSize most(std::max(1, static_cast<int>(w * 300.0 / 25400.0)),
                         std::max(1, static_cast<int>(h * 300.0 / 25400.0)));
        // Copies of one QImage share a cacheKey, so the same picture in boxes of equal pixel size
        // is scaled once.
        const auto key = std::make_pair(image.cacheKey(), std::make_pair(most.width(), most.height()));
        if (const auto it = images_.find(key); it != images_.end()) return it->second;
        QImage scaled = image;
        if (image.width() > most.width() || image.height() > most.height())
            scaled = image.scaled(most, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        return images_.emplace(key, std::move(scaled)).first->second;
    }

    // --- values --------------------------------------------------------------------

    // What this run keeps of an item; the report's items are its definition and hold no
    // state of a run, so that two runs of one report never meet.
    struct ItemRun {
        Pipeline* source = nullptr;
        int field = -2; // -2: not looked up yet
        double sum = 0;
        int resetLevel = -1; // sums: index of the restarting group, -1 for the report
    };

    // Creates the entry on first use, which for an item of the first page header can come before
    // prepareItems.
    ItemRun& runOf(const Item& item) { return itemRuns_[&item]; }

    Pipeline* sourceOf(Report& r, const Item& item, ItemRun& run)
    {
        // The report's own pipelines are searched before the root's, so a sub-report can name one
        // that only the root holds. The result is kept until prepareItems resets the entry.
        if (run.source) return run.source;
        if (item.pipeline.isEmpty()) {
            run.source = r.pipeline;
        } else {
            run.source = r.findPipeline(item.pipeline);
            if (!run.source) run.source = root_.findPipeline(item.pipeline);
        }
        if (!run.source)
            throw ReportError(QStringLiteral("O item %1 do relatório não tem dados (%2).")
                                  .arg(item.name.isEmpty() ? item.text : item.name,
                                       item.pipeline.isEmpty() ? QStringLiteral("sem pipeline") : item.pipeline));
        return run.source;
    }

    int fieldOf(Report& r, const Item& item, ItemRun& run)
    {
        // Resolved even when the field is already known: textOf and the summing loop read
        // run.source right after this call.
        Pipeline* p = sourceOf(r, item, run);
        if (run.field < 0) {
            run.field = p->fieldIndex(item.text);
            if (run.field < 0)
                throw ReportError(QStringLiteral("Campo %1 não encontrado nos dados do relatório.").arg(item.text));
        }
        return run.field;
    }

    QString textOf(Report& r, Item& item, Primitive::Late& late)
    {
        switch (item.kind) {
        case ItemKind::Label:
            return item.text;
        case ItemKind::Field: {
            ItemRun& run = runOf(item);
            const int f = fieldOf(r, item, run);
            Pipeline* p = run.source;
            // Without rows the text is blank, but an unknown field name has already thrown by now.
            if (p->isEmpty()) return {};
            return item.format.isEmpty() ? p->text(f) : display::displayValue(item.format, p->value(f));
        }
        case ItemKind::Sum: {
            // Covers the rows added so far, not the whole group, wherever the band stands.
            const double sum = runOf(item).sum;
            return item.format.isEmpty() ? display::plainNumber(sum) : display::displayNumber(item.format, sum);
        }
        case ItemKind::System:
            switch (item.system) {
            // The page's own number is left open too, since a text in a kept group can still move
            // to another page.
            case SystemValue::PageNumber: late = Primitive::LatePageNumber; return {};
            case SystemValue::PageCount: late = Primitive::LatePageCount; return {};
            case SystemValue::PageSetDesc: late = Primitive::LatePageSet; return {};
            case SystemValue::PrintDateTime:
                // Without a format: the short date and the time to the minute.
                return display::displayDateTime(item.format.isEmpty() ? QStringLiteral("ddddd hh:nn") : item.format,
                                            printTime_);
            }
            return {};
        default:
            return {};
        }
    }

    void resolveLateTexts()
    {
        const int count = doc_.pageCount();
        const QString total = QString::number(count);
        for (int i = 0; i < count; ++i) resolveLate(i, total);
    }

    // --- data ----------------------------------------------------------------------

    struct SumRun {
        const Item* item;
        // Points into itemRuns_, whose elements stay in place as the map grows.
        ItemRun* run;
    };

    // Runs at each start of a report, so a sub-report printed again for another row begins with
    // its sums at 0 and looks its fields up anew.
    void prepareItems(Report& r, std::vector<SumRun>& sums)
    {
        for (Band* b : r.bands()) {
            for (const auto& owned : b->items) {
                const Item& item = *owned;
                ItemRun& run = runOf(item);
                run = ItemRun{};
                if (item.kind != ItemKind::Sum) continue;
                if (!item.resetGroup.isEmpty()) {
                    // Names match regardless of case; if two groups match, the later one is taken.
                    for (size_t g = 0; g < r.groups.size(); ++g)
                        if (r.groups[g]->name.compare(item.resetGroup, Qt::CaseInsensitive) == 0)
                            run.resetLevel = static_cast<int>(g);
                    if (run.resetLevel < 0)
                        throw ReportError(QStringLiteral("O grupo %1 de uma soma não existe no relatório.").arg(item.resetGroup));
                }
                sums.push_back({&item, &run});
            }
        }
    }

    // Prints a report over the rows of its pipeline and is called again through printBand for
    // sub-reports. Each turn opens groups from startLevel inwards, adds the row to the sums,
    // prints the detail and reads one row ahead; where a key differs, footers print from the
    // innermost group out to that level. Only the root fills openGroups_, so group headers of
    // sub-reports are not repeated on new pages.
    void runReport(Report& r, Unit x, bool isRoot)
    {
        if (!isRoot && r.beforePrint) r.beforePrint();
        std::vector<SumRun> sums;
        prepareItems(r, sums);
        Pipeline* p = r.pipeline;
        if (p) p->first();
        if (!p || p->eof() || p->isEmpty()) {
            // No rows: a report still prints its title and summary, a sub-report nothing.
            if (isRoot) {
                printBand(r, r.title, x);
                bodyTop_ = y_;
                printBand(r, r.summary, x);
            }
            return;
        }
        // A sub-report's title stays with its first line: when that line goes to the
        // next page, the title goes with it.
        Mark titleMark{pageIndex(), page().primitives.size(), y_};
        bool keepTitle = !isRoot && r.title.visible && !r.title.isEmpty();
        // marks_ keeps the address of a local, so it has to be taken off again before this
        // function returns.
        if (keepTitle) marks_.push_back(&titleMark);
        printBand(r, r.title, x);
        // The title does not count as body, so a first group that asks for a new page does not
        // leave the title alone on its page.
        if (isRoot && pageIndex() == 0) bodyTop_ = y_;

        const size_t n = r.groups.size();
        std::vector<int> keyFields(n);
        for (size_t g = 0; g < n; ++g) {
            keyFields[g] = p->fieldIndex(r.groups[g]->field);
            if (keyFields[g] < 0)
                throw ReportError(QStringLiteral("Campo %1 do grupo %2 não encontrado nos dados do relatório.")
                                      .arg(r.groups[g]->field, r.groups[g]->name));
        }
        auto readKeys = [&] {
            std::vector<QVariant> k(n);
            for (size_t g = 0; g < n; ++g) k[g] = p->value(keyFields[g]);
            return k;
        };

        // Sized once and never resized, as marks_ holds pointers to the elements.
        std::vector<Mark> groupMarks(n);
        std::vector<bool> marked(n, false);
        std::vector<QVariant> keys = readKeys();
        size_t startLevel = 0;
        for (;;) {
            // The first turn opens every group, later ones only those from the level that broke.
            // After a row without a break startLevel is n and nothing opens.
            for (size_t g = startLevel; g < n; ++g) {
                Group& grp = *r.groups[g];
                // The page ends before the sums restart, so its footer still prints the totals
                // reached.
                if (grp.newPage && pageHasBody()) newPage();
                for (const SumRun& s : sums)
                    if (s.run->resetLevel == static_cast<int>(g)) s.run->sum = 0;
                if (grp.keepTogether) {
                    // Marked before the header prints, so that the header moves with its group.
                    groupMarks[g] = Mark{pageIndex(), page().primitives.size(), y_};
                    marks_.push_back(&groupMarks[g]);
                    marked[g] = true;
                }
                const size_t placedBefore = bandsPlaced_;
                printBand(r, grp.header, x);
                if (isRoot) {
                    // The group is added only now, because a page begun by its own header must not
                    // print that header twice. A hidden header places nothing, and the group then
                    // counts from the current end of the page.
                    const bool placed = bandsPlaced_ != placedBefore;
                    openGroups_.push_back({&r, &grp, x, placed ? placedPage_ : pageIndex(),
                                           placed ? placedIndex_ : page().primitives.size()});
                }
            }
            // Done before the detail prints, so a sum there includes its own row, while one in the
            // header of the group that restarts it shows 0.
            for (const SumRun& s : sums) {
                const int field = fieldOf(r, *s.item, *s.run);
                s.run->sum += s.run->source->number(field);
            }
            printBand(r, r.detail, x);
            // When the detail has sub-reports that place bands, this is the last of those bands,
            // and it is what stays with the footers.
            const Mark lastDetail{placedPage_, placedIndex_, placedY_};
            if (keepTitle) {
                marks_.erase(std::remove(marks_.begin(), marks_.end(), &titleMark), marks_.end());
                keepTitle = false;
            }

            p->next();
            size_t breakLevel = n;
            std::vector<QVariant> nextKeys;
            if (p->eof()) {
                breakLevel = 0;
            } else {
                nextKeys = readKeys();
                // The outermost changed key decides. From (A, 1, x) to (A, 2, x) the level is 1:
                // groups 2 and 1 close, then 1 and 2 open again, although x is the same.
                for (size_t g = 0; g < n; ++g)
                    if (nextKeys[g] != keys[g]) { breakLevel = g; break; }
            }
            if (breakLevel < n) {
                // Footers print with the group's last row current.
                const bool back = !p->eof();
                // The next row was read for its keys, so the cursor steps back for the footers and
                // forward again after them.
                if (back) p->prior();
                // Footers that must not begin a page keep the last detail line with them.
                Mark detailMark = lastDetail;
                bool keepDetail = false;
                for (size_t g = breakLevel; g < n; ++g) keepDetail = keepDetail || r.groups[g]->keepFooterWithLastDetail;
                // Added last, so an enclosing kept group that can still move goes first and takes
                // the detail line along.
                if (keepDetail) marks_.push_back(&detailMark);
                for (size_t g = n; g-- > breakLevel;) {
                    printBand(r, r.groups[g]->footer, x);
                    // Popped only after the footer: if the footer begins a page, the group is
                    // still open and its header can be repeated there.
                    if (isRoot) openGroups_.pop_back();
                    if (marked[g]) {
                        marks_.erase(std::remove(marks_.begin(), marks_.end(), &groupMarks[g]), marks_.end());
                        marked[g] = false;
                    }
                }
                if (keepDetail) marks_.erase(std::remove(marks_.begin(), marks_.end(), &detailMark), marks_.end());
                if (back) p->next();
            }
            if (p->eof()) break;
            keys = std::move(nextKeys);
            startLevel = breakLevel;
        }
        printBand(r, r.summary, x);
    }

    Report& root_;
    TextMetrics& metrics_;
    Document doc_;
    OpenPage open_;
    QDateTime printTime_;
    Unit y_ = 0;
    // Top of the body on the current page, below headers and the first page's title; pageHasBody
    // compares y_ with it.
    Unit bodyTop_ = 0;
    Unit bodyBottom_ = 0;
    int placedPage_ = 0;
    Unit placedY_ = 0;
    size_t placedIndex_ = 0; // the first primitive of the band placed last
    std::vector<Mark*> marks_; // open keep-together groups, outermost first
    // The report's groups whose header has printed and whose footer has not, outermost
    // first, with where the header began (page and first primitive).
    struct OpenGroup {
        Report* report;
        Group* group;
        Unit x;
        int page;
        size_t index;
    };
    std::vector<OpenGroup> openGroups_;
    // While a kept group moves to a new page: where the moved part began.
    struct Moving {
        int page;
        size_t index;
    };
    std::optional<Moving> moving_;
    bool continuing_ = false;  // measuring a header printed again on a continuation page
    size_t bandsPlaced_ = 0;   // counts place(), to tell whether a band was placed
    size_t plainBytes_ = 0;    // held by the pages left uncompressed
    std::unordered_map<const Item*, ItemRun> itemRuns_; // node-based: references stay valid
    // push_back on a deque leaves references to its elements valid, which lastFont_ depends on.
    std::deque<FontRef> fonts_;
    const FontRef* lastFont_ = nullptr;
    std::map<std::pair<qint64, std::pair<int, int>>, QImage> images_;
};

} // namespace

// Returns the hook that was set before, so that the caller can restore it.
PageHook setPageHook(PageHook hook) { return std::exchange(pageHook(), std::move(hook)); }

void tellPageHook(int pageNo)
{
    if (const PageHook& hook = pageHook()) hook(pageNo);
}

Document layout(Report& report)
{
    Engine engine(report);
    return engine.run();
}

Document layout(Report& report, const PagesFinished& finished)
{
    Engine engine(report);
    // Not called for the last page, as no new page follows it. The late texts are still unresolved
    // when finished sees the document.
    if (finished) engine.pageFinished = [&] { finished(engine.document(), engine.document().pageCount()); };
    return engine.run();
}

struct IncrementalLayout::State {
    // Thrown inside the engine's stack to unwind a layout that is given up.
    struct Stop {};

    // Both lambdas hold this, so a State must keep its address; the unique_ptr that owns it sees
    // to that.
    explicit State(Report& report) : engine(report), fiber([this] { engine.fill(); })
    {
        engine.pageFinished = [this] {
            fiber.yield();
            // Tested after the yield, on the layout's own stack: the throw destroys the objects in
            // the suspended frames, ends the body and comes out of resume().
            if (stopping) throw Stop{};
        };
    }

    Engine engine;
    // Declared after the engine and so destroyed before it, since the fiber's body works on the
    // engine.
    Fiber fiber;
    bool stopping = false;
};

IncrementalLayout::IncrementalLayout(Report& report) : state_(std::make_unique<State>(report)) {}

IncrementalLayout::~IncrementalLayout()
{
    if (!state_->fiber.finished() && !state_->fiber.running()) {
        state_->stopping = true;
        try {
            state_->fiber.resume();
        } catch (...) {
        }
    }
}

bool IncrementalLayout::step()
{
    if (state_->fiber.finished()) return false;
    // A step never waits on the event loop: statements block, the page hook is quiet.
    const db::ScopedStatementWaiter blocking(nullptr);
    const ScopedPageHook quiet({});
    // An exception from the layout leaves through this call and undoes both guards; the fiber has
    // then ended and the next step returns false.
    state_->fiber.resume();
    return !state_->fiber.finished();
}

bool IncrementalLayout::finished() const { return state_->fiber.finished(); }

int IncrementalLayout::pagesDone() const
{
    // Until the layout ends, the document's last page is left out: 5 pages give 4. The max keeps
    // the result at 0 before the first step, when there is no page yet.
    const int count = state_->engine.document().pageCount();
    return finished() ? count : std::max(0, count - 1);
}

const Document& IncrementalLayout::document() const { return state_->engine.document(); }

void IncrementalLayout::provisionalTexts(int page)
{
    // After the end the final texts must stay, and an index outside the pages done is ignored.
    if (finished() || page < 0 || page >= pagesDone()) return;
    // With 12 pages done the count reads "12..."; fill() writes these texts again with the real
    // total.
    state_->engine.resolveLate(page, QString::number(pagesDone()) + QStringLiteral("..."));
}

} // namespace report
