/*
 * Unpacks the XML members of a workbook with unzip processes and parses them in memory.
 * workbook.xml gives the sheet names; the shared strings and the styles become tables first,
 * because a cell stores just an index into each, which readXlsx resolves while it walks the
 * sheets. A member that cannot be unpacked is reported as a test failure and read as empty, so the
 * caller still gets a result, perhaps a partial one.
 */
#include "tests/support/XlsxRead.h"

#include <QProcess>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

namespace testsupport {

namespace {

// One member of the zip, through Debian's unzip.
QByteArray member(const QString& file, const QString& name)
{
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), file, name});
    if (!unzip.waitForFinished(60000) || unzip.exitStatus() != QProcess::NormalExit || unzip.exitCode() != 0) {
        ADD_FAILURE() << "unzip -p " << file.toStdString() << " " << name.toStdString() << " failed";
        return {};
    }
    return unzip.readAllStandardOutput();
}

// "AB12" -> (11, 27)
std::pair<int, int> cellPosition(QStringView ref)
{
    // Letters are digits in base 26 with A as 1: for "AB12", A gives 1, B gives 1 * 26 + 2 = 28,
    // less 1 is column 27. The rest, "12", less 1 is row 11.
    int column = 0;
    qsizetype i = 0;
    while (i < ref.size() && ref[i].isLetter()) column = column * 26 + (ref[i++].toUpper().unicode() - u'A' + 1);
    return {ref.mid(i).toInt() - 1, column - 1};
}

// The text of every <t> inside the current element, which the reader leaves closed.
QString textsUntilEnd(QXmlStreamReader& xml)
{
    // Formatted text is split into runs, so "<si><r><t>Ab</t></r><r><t>c</t></r></si>" has to come
    // out as "Abc". readElementText stops on the closing t, so the loop goes on from there up to
    // the end of the outer element.
    const QString end = xml.name().toString();
    QString text;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == u"t") text += xml.readElementText();
        else if (xml.isEndElement() && xml.name() == end) break;
    }
    return text;
}

std::vector<QString> sharedStrings(const QString& file)
{
    std::vector<QString> out;
    // A workbook without shared texts may lack this member, and member() would fail the test for
    // it, so the zip's listing is asked first. Empty data ends the parse at once and gives an
    // empty table.
    const QByteArray data = [&] {
        QProcess list;
        list.start(QStringLiteral("unzip"), {QStringLiteral("-Z1"), file});
        list.waitForFinished(60000);
        return list.readAllStandardOutput().contains("xl/sharedStrings.xml") ? member(file, QStringLiteral("xl/sharedStrings.xml"))
                                                                             : QByteArray();
    }();
    QXmlStreamReader xml(data);
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == u"si") out.push_back(textsUntilEnd(xml));
    }
    return out;
}

// Style index -> number format code.
std::vector<QString> styleFormats(const QString& file)
{
    // Built-in formats are used by number without a numFmt element in the file, so these two are
    // supplied here. Other numbers without a declared code end up as "".
    std::map<int, QString> codes{{14, QStringLiteral("mm-dd-yy")}, {22, QStringLiteral("m/d/yy h:mm")}};
    std::vector<QString> out;
    QXmlStreamReader xml(member(file, QStringLiteral("xl/styles.xml")));
    // xf elements also stand under cellStyleXfs, but a cell's style index counts those of cellXfs
    // alone; taking both would shift the table. numFmts comes earlier in the file, so the codes
    // are known by then.
    bool inXfs = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == u"numFmt")
            codes[xml.attributes().value(QLatin1String("numFmtId")).toInt()] = xml.attributes().value(QLatin1String("formatCode")).toString();
        else if (xml.isStartElement() && xml.name() == u"cellXfs") inXfs = true;
        else if (xml.isEndElement() && xml.name() == u"cellXfs") inXfs = false;
        else if (inXfs && xml.isStartElement() && xml.name() == u"xf") {
            const int id = xml.attributes().value(QLatin1String("numFmtId")).toInt();
            out.push_back(codes.count(id) ? codes[id] : QString());
        }
    }
    return out;
}

} // namespace

const XlsxCell* XlsxSheet::at(int row, int column) const
{
    const auto it = cells.find({row, column});
    return it == cells.end() ? nullptr : &it->second;
}

int XlsxSheet::rowCount() const
{
    int rows = 0;
    for (const auto& [pos, cell] : cells) rows = std::max(rows, pos.first + 1);
    return rows;
}

std::vector<XlsxSheet> readXlsx(const QString& file)
{
    std::vector<XlsxSheet> sheets;
    {
        QXmlStreamReader xml(member(file, QStringLiteral("xl/workbook.xml")));
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement() && xml.name() == u"sheet") { XlsxSheet sh; sh.name = xml.attributes().value(QLatin1String("name")).toString(); sheets.push_back(sh); }
        }
        if (xml.hasError()) ADD_FAILURE() << "workbook.xml: " << xml.errorString().toStdString();
    }
    const std::vector<QString> strings = sharedStrings(file);
    const std::vector<QString> formats = styleFormats(file);
    for (size_t i = 0; i < sheets.size(); ++i) {
        XlsxSheet& sheet = sheets[i];
        // Sheets are matched by position: the first name in workbook.xml goes with sheet1.xml.
        // Relationship ids are not read, so the workbook must number its sheet files in that
        // order.
        QXmlStreamReader xml(member(file, QStringLiteral("xl/worksheets/sheet%1.xml").arg(i + 1)));
        while (!xml.atEnd()) {
            xml.readNext();
            if (!xml.isStartElement()) continue;
            if (xml.name() == u"col") {
                const int min = xml.attributes().value(QLatin1String("min")).toInt();
                const int max = xml.attributes().value(QLatin1String("max")).toInt();
                // One col element may cover a range, 1-based and inclusive: min 2 and max 4 fill
                // columns 1, 2 and 3.
                for (int c = min; c <= max; ++c) sheet.widths[c - 1] = xml.attributes().value(QLatin1String("width")).toDouble();
                continue;
            }
            if (xml.name() != u"c") continue;
            XlsxCell cell;
            const auto pos = cellPosition(xml.attributes().value(QLatin1String("r")));
            // A cell without a type attribute is a number. Likewise a missing style attribute
            // reads as 0 below, the first style.
            cell.type = xml.attributes().hasAttribute(QLatin1String("t")) ? xml.attributes().value(QLatin1String("t")).toString() : QStringLiteral("n");
            const int style = xml.attributes().value(QLatin1String("s")).toInt();
            if (style >= 0 && static_cast<size_t>(style) < formats.size()) cell.numberFormat = formats[style];
            QString value;
            bool hasValue = false;
            while (!xml.atEnd()) {
                xml.readNext();
                if (xml.isEndElement() && xml.name() == u"c") break;
                if (!xml.isStartElement()) continue;
                // The formula's own text is read past and dropped; its stored result, if there is
                // one, comes from the v element.
                if (xml.name() == u"f") { cell.formula = true; xml.readElementText(); }
                else if (xml.name() == u"v") { value = xml.readElementText(); hasValue = true; }
                else if (xml.name() == u"is") { cell.text = textsUntilEnd(xml); hasValue = true; }
            }
            if (!hasValue && !cell.formula) continue; // a styled blank is an empty cell
            if (cell.type == u"s") {
                // For shared text the value is an index into the string table; one outside the
                // table gives an empty text.
                const int index = value.toInt();
                cell.text = index >= 0 && static_cast<size_t>(index) < strings.size() ? strings[index] : QString();
            } else if (cell.type != u"inlineStr") {
                cell.text = value;
                // Booleans and formula results pass here too: a true boolean gives 1, a result
                // that is not numeric gives 0.
                cell.number = value.toDouble();
            }
            sheet.cells[pos] = cell;
        }
        if (xml.hasError()) ADD_FAILURE() << "sheet" << i + 1 << ": " << xml.errorString().toStdString();
    }
    return sheets;
}

} // namespace testsupport
