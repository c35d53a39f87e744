/*
 * Builds report definitions from small descriptions, finds their parts by name and sends the
 * result to a device. The content helpers fill a Content, and a Band turns each ItemDef holding
 * one into an Item it owns. bands() fixes the order in which the bands are walked, and the
 * searches for items and bands rely on it, going down into sub-reports as they meet them. print()
 * chooses the output by deviceType and runs the layout inside the caller's work scope when there
 * is one.
 */
#include "platform/report/Report.h"

#include "platform/report/Devices.h"
#include "platform/report/Document.h"
#include "platform/report/Layout.h"

#include <QPrinter>

namespace report {

FontSpec Arial(double size, unsigned style)
{
    FontSpec f;
    f.size = size;
    // The style is a set of flags, so Bold | Underline sets both and leaves italic off.
    f.bold = style & Bold;
    f.italic = style & Italic;
    f.underline = style & Underline;
    return f;
}

namespace {
Content make(ItemKind kind, const QString& text = {})
{
    Content c;
    c.kind = kind;
    c.text = text;
    return c;
}
} // namespace

Content Label(const QString& text) { return make(ItemKind::Label, text); }
Content Field(const QString& field) { return make(ItemKind::Field, field); }
Content Sum(const QString& field, const QString& resetGroup)
{
    // The field name travels in text, as it does for Field.
    Content c = make(ItemKind::Sum, field);
    c.resetGroup = resetGroup;
    return c;
}
Content System(SystemValue what)
{
    Content c = make(ItemKind::System);
    c.system = what;
    return c;
}
Content Memo(const QString& field) { return Field(field).wrapped(); }
Content Image(const QString& name) { return make(ItemKind::Image).named(name); }
Content Rule() { return make(ItemKind::Rule); }
Content Shape(const QColor& fill) { return make(ItemKind::Shape).colored(fill); }
Content SubReport(const QString& name, std::shared_ptr<Report> report)
{
    Content c = make(ItemKind::SubReport).named(name);
    c.subReport = std::move(report);
    return c;
}

Item::Item(const ItemDef& def)
    : name(def.what.name), kind(def.what.kind), text(def.what.text), pipeline(def.what.pipeline),
      format(def.format ? QString::fromUtf8(def.format) : QString()), font(def.font), align(def.align),
      left(def.left), top(def.top), width(def.width), height(def.what.height), edge(def.what.edge),
      weight(def.what.weight), color(def.what.color), system(def.what.system),
      resetGroup(def.what.resetGroup), visible(def.what.visible), wrap(def.what.wrap),
      onContinuation(def.what.onContinuation), subReport(def.what.subReport)
{
}

Band& Band::define(double heightMm, std::initializer_list<ItemDef> defs, bool growing)
{
    height = heightMm;
    grows = growing;
    // Height and growth are replaced but items are appended, so a second call keeps those of the
    // first.
    for (const auto& d : defs) add(d);
    return *this;
}

Item& Band::add(const ItemDef& def)
{
    // Each item has its own allocation, so the reference returned stays good when later adds grow
    // the list.
    items.push_back(std::make_unique<Item>(def));
    return *items.back();
}

Item* Band::find(const QString& itemName) const
{
    for (const auto& it : items)
        if (it->name.compare(itemName, Qt::CaseInsensitive) == 0) return it.get();
    return nullptr;
}

PageSetup PageSetup::a4Portrait(double margin)
{
    return PageSetup{210, 297, margin, margin, margin, margin};
}

PageSetup PageSetup::a4Landscape(double margin)
{
    return PageSetup{297, 210, margin, margin, margin, margin};
}

Report::Report() = default;
Report::~Report() = default;

Group& Report::addGroup(const QString& groupName, const QString& breakField)
{
    groups.push_back(std::make_unique<Group>(groupName, breakField));
    return *groups.back();
}

Group& Report::group(int index)
{
    // Checked while still signed: a negative index would turn into a huge one in the cast below.
    if (index < 0 || index >= static_cast<int>(groups.size()))
        throw ReportError(QStringLiteral("O relatório não tem o grupo %1.").arg(index));
    return *groups[static_cast<size_t>(index)];
}

Group* Report::findGroup(const QString& groupName) const
{
    for (const auto& g : groups)
        if (g->name.compare(groupName, Qt::CaseInsensitive) == 0) return g.get();
    return nullptr;
}

// Upper-case keys make the lookup ignore letter case, and a name added again replaces the earlier
// pipeline. Only the pointer is kept, so the pipeline must outlive its use by the report.
void Report::addPipeline(const QString& pipelineName, Pipeline* p) { pipelines_[pipelineName.toUpper()] = p; }

Pipeline* Report::findPipeline(const QString& pipelineName) const
{
    const auto it = pipelines_.find(pipelineName.toUpper());
    return it == pipelines_.end() ? nullptr : it->second;
}

std::vector<Band*> Report::bands()
{
    std::vector<Band*> out{&title, &pageHeader};
    for (auto& g : groups) out.push_back(&g->header);
    out.push_back(&detail);
    // Footers run backwards so that groups nest: with groups A and B the order is header A, header
    // B, detail, footer B, footer A.
    for (auto it = groups.rbegin(); it != groups.rend(); ++it) out.push_back(&(*it)->footer);
    out.push_back(&summary);
    out.push_back(&pageFooter);
    return out;
}

Item* Report::findItem(const QString& itemName) const
{
    // The cast is needed because bands() hands out mutable bands; the search itself changes
    // nothing. A band's own items are tried before its sub-reports, and the first match wins, even
    // one inside a sub-report of an earlier band.
    for (Band* b : const_cast<Report*>(this)->bands()) {
        if (Item* it = b->find(itemName)) return it;
        for (const auto& it : b->items)
            if (it->subReport)
                if (Item* found = it->subReport->findItem(itemName)) return found;
    }
    return nullptr;
}

Item& Report::item(const QString& itemName) const
{
    if (Item* it = findItem(itemName)) return *it;
    throw ReportError(QStringLiteral("O relatório não tem o item %1.").arg(itemName));
}

Band* Report::findBand(const QString& bandName)
{
    for (Band* b : bands()) {
        if (b->name.compare(bandName, Qt::CaseInsensitive) == 0) return b;
        for (const auto& it : b->items)
            if (it->subReport)
                if (Band* found = it->subReport->findBand(bandName)) return found;
    }
    return nullptr;
}

Document Report::generate() { return layout(*this); }

void Report::print(QWidget* dialogParent, const WorkScope& work)
{
    // Without a work scope the function runs directly. A scope must not return before the function
    // has finished, as the one for the printer refers to a local variable.
    const auto within = [&work](const std::function<void()>& f) {
        if (work) work(f);
        else f();
    };
    switch (deviceType) {
    case DeviceType::Screen:
        throw ReportError(QStringLiteral("O relatório está na tela: use o visualizador para vê-lo."));
    case DeviceType::PDFFile:
        within([this] { layoutToPdf(*this, outputFile, name); });
        return;
    case DeviceType::Printer: {
        QPrinter printer(QPrinter::HighResolution);
        printer.setDocName(name);
        // The printer is settled before any layout and outside the work scope; a false answer ends
        // the call without output or error.
        if (!choosePrinter(printer, page, showPrintDialog, dialogParent)) return;
        within([this, &printer] { printDocument(generate(), printer); });
        return;
    }
    }
}

} // namespace report
