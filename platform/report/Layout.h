#pragma once

#include "platform/report/Document.h"
#include "platform/report/ScopedHook.h"

#include <functional>
#include <memory>

namespace report {

// Lays a report out into pages: runs the report start event, walks the pipeline with
// its groups, sums and band events, places the bands page by page (keep-together,
// new page per group, stretching texts, sub-reports) and fills in the page numbers
// once the page count is known. Never processes window events.
Document layout(Report& report);

// The same, telling `finished` each time pages are complete but for their late texts (page
// numbers and counts): the document so far and how many of its pages no later step
// changes. Told on the calling thread, inside the layout (the document grows meanwhile).
using PagesFinished = std::function<void(const Document& doc, int pages)>;
Document layout(Report& report, const PagesFinished& finished);

// A layout made page by page, for a window that shows the first pages while the rest
// are laid out between its events. The engine runs on a stack of its own (Fiber) on the
// window's thread and stops after each page it finishes; while it runs, statements wait
// blocked and the page hook is not told, so a step never processes window events.
class IncrementalLayout {
public:
    explicit IncrementalLayout(Report& report);
    // A layout still under way is stopped: its stack unwinds, no report event runs.
    ~IncrementalLayout();
    IncrementalLayout(const IncrementalLayout&) = delete;
    IncrementalLayout& operator=(const IncrementalLayout&) = delete;

    // Lays out one more page (or the rest of the last one). False once the report is
    // complete. Throws what the layout throws (definition errors, statements of events);
    // the layout has then ended.
    bool step();
    bool finished() const;
    // Pages no later step changes: every page once finished.
    int pagesDone() const;
    // The pages so far. Page numbers, counts and "page X of Y" are final once finished;
    // before that, provisionalTexts() fills them in for one page with the count so far.
    const Document& document() const;
    void provisionalTexts(int page);

private:
    struct State;
    std::unique_ptr<State> state_;
};

// Told as each page of a layout begins (numbered from 1). It may throw to stop the
// layout: what was laid out is dropped. One hook for the whole program, as there is one
// window at work at a time; setPageHook returns the hook it replaces.
using PageHook = std::function<void(int pageNo)>;
PageHook setPageHook(PageHook hook);
// Tells the installed hook (if any) that a page begins: for layouts driven in steps.
void tellPageHook(int pageNo);

// Installs a page hook for its own lifetime, then puts the previous one back.
using ScopedPageHook = ScopedHook<PageHook, &setPageHook>;

} // namespace report
