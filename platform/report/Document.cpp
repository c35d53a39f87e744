#include "platform/report/Document.h"

#include <algorithm>

namespace report {

quint16 Document::fontIndex(const FontSpec& font)
{
    for (size_t i = 0; i < fonts.size(); ++i)
        if (fonts[i] == font) return static_cast<quint16>(i);
    fonts.push_back(font);
    return static_cast<quint16>(fonts.size() - 1);
}

quint16 Document::imageIndex(const QImage& image)
{
    for (size_t i = 0; i < images.size(); ++i)
        if (images[i].cacheKey() == image.cacheKey()) return static_cast<quint16>(i);
    images.push_back(image);
    return static_cast<quint16>(images.size() - 1);
}

size_t Document::memoryBytes() const
{
    // A text's heap block: its header and its characters.
    constexpr size_t kStringHeader = 16;
    size_t bytes = sizeof(Document) + pages.capacity() * sizeof(Page);
    for (const Page& p : pages) {
        bytes += p.primitives.capacity() * sizeof(Primitive);
        for (const Primitive& pr : p.primitives)
            if (!pr.text.isEmpty()) bytes += kStringHeader + static_cast<size_t>(pr.text.capacity() + 1) * sizeof(QChar);
    }
    return bytes;
}

namespace {

QString num(Unit u) { return QString::number(toMm(u), 'f', 2); }

const char* alignName(Align a)
{
    switch (a) {
    case Align::Left: return "left";
    case Align::Right: return "right";
    case Align::Center: return "centre";
    }
    return "";
}

} // namespace

QString Document::dump(int page) const
{
    QStringList lines;
    for (const Primitive& p : pages.at(static_cast<size_t>(page)).primitives) {
        switch (p.kind) {
        case Primitive::Kind::Text: {
            const FontSpec& f = fonts[p.style];
            const QString font = QStringLiteral("%1%2%3").arg(f.size).arg(f.bold ? QStringLiteral("b") : QString(),
                                                                         f.italic ? QStringLiteral("i") : QString());
            lines << QStringLiteral("T %1 %2 %3 %4 %5 %6 \"%7\"")
                         .arg(num(p.x), num(p.y), num(p.w), num(p.h), QString::fromLatin1(alignName(p.align)), font,
                              p.text);
            break;
        }
        case Primitive::Kind::Line:
            lines << QStringLiteral("L %1 %2 %3 %4 %5").arg(num(p.x), num(p.y), num(p.x + p.w), num(p.y + p.h),
                                                            num(p.style));
            break;
        case Primitive::Kind::Rect:
            lines << QStringLiteral("R %1 %2 %3 %4 %5").arg(num(p.x), num(p.y), num(p.w), num(p.h),
                                                            QColor::fromRgba(p.color).name());
            break;
        case Primitive::Kind::Image:
            lines << QStringLiteral("I %1 %2 %3 %4").arg(num(p.x), num(p.y), num(p.w), num(p.h));
            break;
        }
    }
    return lines.join(QLatin1Char('\n'));
}

void Document::append(const Document& other)
{
    if (pages.empty()) {
        paperWidth = other.paperWidth;
        paperHeight = other.paperHeight;
    } else if (other.paperWidth != paperWidth || other.paperHeight != paperHeight) {
        throw ReportError(QStringLiteral("Os relatórios de papéis diferentes não podem ser reunidos num documento."));
    }
    std::vector<quint16> fontes;
    for (const FontSpec& f : other.fonts) fontes.push_back(fontIndex(f));
    std::vector<quint16> imagens;
    for (const QImage& i : other.images) imagens.push_back(imageIndex(i));
    for (const Page& page : other.pages) {
        Page& copia = pages.emplace_back(page);
        for (Primitive& p : copia.primitives) {
            if (p.kind == Primitive::Kind::Text) p.style = fontes.at(p.style);
            else if (p.kind == Primitive::Kind::Image) p.style = imagens.at(p.style);
        }
    }
}

QStringList Document::texts(int page) const
{
    std::vector<const Primitive*> runs;
    for (const Primitive& p : pages.at(static_cast<size_t>(page)).primitives)
        if (p.kind == Primitive::Kind::Text && !p.text.isEmpty()) runs.push_back(&p);
    std::stable_sort(runs.begin(), runs.end(), [](const Primitive* a, const Primitive* b) {
        return a->y != b->y ? a->y < b->y : a->x < b->x;
    });
    QStringList lines;
    Unit lineY = -1;
    QString line;
    for (const Primitive* p : runs) {
        if (p->y != lineY && !line.isNull()) {
            lines << line;
            line = QString();
        }
        lineY = p->y;
        line = line.isNull() ? p->text : line + QStringLiteral(" | ") + p->text;
    }
    if (!line.isNull()) lines << line;
    return lines;
}

} // namespace report
