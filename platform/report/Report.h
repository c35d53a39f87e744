#pragma once

#include "platform/report/Pipeline.h"

#include <QColor>
#include <QDateTime>
#include <QImage>
#include <QString>

#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <stdexcept>
#include <vector>

namespace report {

class Document;
class Report;

// An error in a report definition or while it runs (a field that does not exist, an
// output file that cannot be written).
class ReportError : public std::runtime_error {
public:
    explicit ReportError(const QString& message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromStdString(what()); }
};

// A font by family name; sizes in points.
struct FontSpec {
    QString family = QStringLiteral("Arial");
    double size = 8;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    QColor color = Qt::black;
    bool operator==(const FontSpec& o) const = default;
};

enum FontStyle : unsigned { Regular = 0, Bold = 1, Italic = 2, Underline = 4 };
FontSpec Arial(double size, unsigned style = Regular);

enum class Align : quint8 { Left, Right, Center };

enum class ItemKind : quint8 {
    Label,     // fixed text (events may change it)
    Field,     // a field of the current row, with an optional display format
    Sum,       // a field summed over the rows of a group or of the whole report
    System,    // page number, page count, "page X of Y", print date and time
    Image,     // a picture stretched into its box, aspect kept
    Rule,      // a line along one edge of its box
    Shape,     // a filled rectangle
    SubReport  // a report of its own over a second pipeline, printed inside this band
};

// PageSetDesc: the report's pageSetFormat ("Página 1 de 3"); PrintDateTime: the moment
// of printing in the item's date format, "ddddd hh:nn" when it has none.
enum class SystemValue : quint8 { PageSetDesc, PageNumber, PageCount, PrintDateTime };
enum class Edge : quint8 { Top, Bottom, Left, Right };

// What an item shows, built by the helpers below (Label, Field, Sum...) and refined by
// the chained setters; ItemDef places it.
struct Content {
    ItemKind kind = ItemKind::Label;
    QString text;        // label text, or the field name
    QString pipeline;    // fields of another pipeline than the report's own
    QString name;        // to reach the item from code
    QString resetGroup;  // sums: the group whose every new value restarts the sum
    SystemValue system = SystemValue::PageNumber;
    Edge edge = Edge::Top;
    double height = 0;   // mm; 0: one line of its font for texts, none for rules
    double weight = 0.75; // rules: pen width in points
    QColor color;        // texts: background; shapes: fill; rules: pen (black when unset)
    bool visible = true;
    bool wrap = false;   // labels and fields: several lines, broken at word boundaries,
                         // stretching the band
    bool onContinuation = false; // prints only where a group's header is printed again
                                 // on a page the group continues on
    std::shared_ptr<Report> subReport;

    Content named(const QString& n) const { Content c = *this; c.name = n; return c; }
    Content of(const QString& pipelineName) const { Content c = *this; c.pipeline = pipelineName; return c; }
    Content tall(double mm) const { Content c = *this; c.height = mm; return c; }
    Content at(Edge e) const { Content c = *this; c.edge = e; return c; }
    Content pen(double points) const { Content c = *this; c.weight = points; return c; }
    Content colored(const QColor& col) const { Content c = *this; c.color = col; return c; }
    Content hidden() const { Content c = *this; c.visible = false; return c; }
    Content wrapped() const { Content c = *this; c.wrap = true; return c; }
    Content onlyOnContinuation() const { Content c = *this; c.onContinuation = true; return c; }
};

Content Label(const QString& text);
Content Field(const QString& field);
// The sum of a field, restarting with each new value of the named group (empty: the
// whole report).
Content Sum(const QString& field, const QString& resetGroup = {});
Content System(SystemValue what);
// A field over several lines that stretches its band: Field(field).wrapped().
Content Memo(const QString& field);
Content Image(const QString& name);
Content Rule();
Content Shape(const QColor& fill);
Content SubReport(const QString& name, std::shared_ptr<Report> report);

// One row of a layout table, in the order the tables read: content, display format,
// font, alignment, then left, top and width in millimetres from the band's top left.
struct ItemDef {
    Content what;
    const char* format = nullptr;
    FontSpec font = Arial(8);
    Align align = Align::Left;
    double left = 0;
    double top = 0;
    double width = 0;
};

// An item of a band as the report defines it; events change its text, visibility and
// image. What a run keeps (sums, fields looked up) is the layout's own.
class Item {
public:
    explicit Item(const ItemDef& def);

    QString name;
    ItemKind kind;
    QString text;
    QString pipeline;
    QString format;
    FontSpec font;
    Align align;
    double left, top, width, height;
    Edge edge;
    double weight;
    QColor color;
    SystemValue system;
    QString resetGroup;
    bool visible;
    bool wrap;
    bool onContinuation;  // see Content
    int tag = 0;          // free for the report's code
    QImage image;         // Image items
    std::shared_ptr<Report> subReport;

    void setText(const QString& t) { text = t; }
    void setVisible(bool v) { visible = v; }
};

enum class BandKind : quint8 { Title, PageHeader, GroupHeader, Detail, GroupFooter, Summary, PageFooter };

class Band {
public:
    explicit Band(BandKind k) : kind(k) {}
    Band(const Band&) = delete;
    Band& operator=(const Band&) = delete;

    BandKind kind;
    QString name;
    double height = 0;    // mm
    bool grows = false;   // takes the height of its content when that is taller
    bool visible = true;
    // Space left empty under what the band printed when that ran past the band's own
    // height (its sub-reports printed lines), before the next band on the same page.
    double gapAfterContent = 0; // mm
    std::vector<std::unique_ptr<Item>> items;
    // Before the band is measured: may hide it or its items, change texts and height.
    std::function<void()> beforePrint;
    // After the band has been placed on the page.
    std::function<void()> afterPrint;

    // Sets the height and the items from a layout table.
    Band& define(double heightMm, std::initializer_list<ItemDef> defs, bool growing = false);
    Item& add(const ItemDef& def);
    Item* find(const QString& itemName) const;
    bool isEmpty() const { return items.empty() && height <= 0; }
};

class Group {
public:
    Group(QString groupName, QString breakField)
        : name(std::move(groupName)), field(std::move(breakField)) {}

    QString name;
    QString field;            // the group breaks when this field's value changes
    bool newPage = false;     // every group starts on a new page
    bool keepTogether = false; // a group that would be split moves to the next page
    // The footer never begins a page: when it does not fit, the group's last detail line
    // goes to the next page with it (and so does what the footer prints, sub-reports too).
    bool keepFooterWithLastDetail = false;
    // The header prints again at the top of every further page the group runs on to
    // (under the page header, outer groups' first), with its items marked
    // onlyOnContinuation(); events do not run for it. Groups of the report itself, not of
    // its sub-reports.
    bool reprintHeader = false;
    Band header{BandKind::GroupHeader};
    Band footer{BandKind::GroupFooter};
};

// Paper and margins in millimetres.
struct PageSetup {
    double width = 210;
    double height = 297;
    double marginLeft = 6.35;
    double marginTop = 6.35;
    double marginRight = 6.35;
    double marginBottom = 6.35;

    static PageSetup a4Portrait(double margin = 6.35);
    static PageSetup a4Landscape(double margin = 6.35);
    bool landscape() const { return width > height; }
};

enum class DeviceType { Screen, Printer, PDFFile };

// A banded report: paper, bands, groups and events over a pipeline. The object holds
// the definition and the state events change; generate() lays the data out into a
// Document, print() sends it to the chosen device.
class Report {
public:
    Report();
    ~Report();
    Report(const Report&) = delete;
    Report& operator=(const Report&) = delete;

    QString name;
    PageSetup page;
    Pipeline* pipeline = nullptr;

    Band title{BandKind::Title};
    Band pageHeader{BandKind::PageHeader};
    Band detail{BandKind::Detail};
    Band summary{BandKind::Summary};
    Band pageFooter{BandKind::PageFooter};
    std::vector<std::unique_ptr<Group>> groups; // outermost first

    // Runs each time the report starts generating.
    std::function<void()> beforePrint;

    // Output.
    DeviceType deviceType = DeviceType::Screen;
    QString outputFile;          // PDFFile: the file written
    bool showPrintDialog = true; // Printer: ask for printer and pages first
    // "Page X of Y" as this report words it.
    QString pageSetFormat = QStringLiteral("Página %1 de %2");
    // The moment printed by print-date items; the current time when invalid.
    QDateTime printTime;

    Group& addGroup(const QString& groupName, const QString& breakField);
    Group& group(int index);
    Group* findGroup(const QString& groupName) const;

    // Pipelines that items name with Content::of().
    void addPipeline(const QString& pipelineName, Pipeline* p);
    Pipeline* findPipeline(const QString& pipelineName) const;

    // Items and bands by name, in this report and its sub-reports.
    Item* findItem(const QString& itemName) const;
    Item& item(const QString& itemName) const; // throws ReportError when absent
    Band* findBand(const QString& bandName);

    // Every band of this report (not of its sub-reports), in print order.
    std::vector<Band*> bands();

    // Lays the report out (report start event, bands and their events, late page numbers).
    Document generate();
    // Generates and sends the pages to the device type: Printer or PDFFile. The layout
    // and the output run inside `work` when one is given (a window shows its progress
    // there); the print dialog comes before it.
    using WorkScope = std::function<void(const std::function<void()>& work)>;
    void print(QWidget* dialogParent = nullptr, const WorkScope& work = {});

private:
    std::map<QString, Pipeline*> pipelines_; // keyed by upper-case name
};

} // namespace report
