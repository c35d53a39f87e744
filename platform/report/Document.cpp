/*
 * Packs the primitives of a laid-out page into compact records, reads them back as copies, and
 * gives a document its font and image tables, text listings and merging. push_back splits a
 * primitive over records, palette and text bytes while the list is open; freeze ends that and may
 * compress the three into one block. Reads go through unpack and body, which hands out either the
 * plain stores or an expanded copy cached on the reading thread. Late texts live beside the
 * stores, so changing one leaves the block and its cached copies valid. append repacks another
 * document's pages with their style indices translated.
 */
#include "platform/report/Document.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>

namespace report {

// Finds an equal font or adds one at the end. Entries must keep their position, because text
// primitives hold the returned index in `style`.
quint16 Document::fontIndex(const FontSpec& font)
{
    for (size_t i = 0; i < fonts.size(); ++i)
        if (fonts[i] == font) return static_cast<quint16>(i);
    fonts.push_back(font);
    return static_cast<quint16>(fonts.size() - 1);
}

// Images match by cacheKey, not by pixels: copies sharing the same data get one entry, while the
// same picture loaded twice gets two.
quint16 Document::imageIndex(const QImage& image)
{
    for (size_t i = 0; i < images.size(); ++i)
        if (images[i].cacheKey() == image.cacheKey()) return static_cast<quint16>(i);
    images.push_back(image);
    return static_cast<quint16>(images.size() - 1);
}

// --- PrimitiveList -----------------------------------------------------------------

namespace {

// The largest value the 23-bit `length` of a Record can hold: 8,388,607 characters.
constexpr quint32 kLongestText = (1u << 23) - 1;

bool isLatin1(QStringView text)
{
    for (QChar c : text)
        if (c.unicode() > 0xff) return false;
    return true;
}

using Record = PrimitiveList::Record;
using Body = PrimitiveList::Body;
// Four units (16 bytes), the text offset (4), the bit fields (30 bits in 4 bytes) and two 16-bit
// indices (4) make 28, with no padding. Records are copied as raw bytes into the frozen block, so
// a new field changes both the block and the memory per primitive.
static_assert(sizeof(Record) == 28);

// Starts at 1 because serial 0 marks an empty slot in the cache of unpacked pages. Atomic, so that
// lists frozen on different threads get different serials.
std::atomic<quint64> nextSerial{1};

// The frozen body as one block: counts, records, palette, texts.
QByteArray compress(const Body& b)
{
    const quint32 counts[3] = {static_cast<quint32>(b.records.size()), static_cast<quint32>(b.palette.size()),
                               static_cast<quint32>(b.texts.size())};
    QByteArray raw;
    raw.reserve(static_cast<qsizetype>(sizeof counts + b.records.size() * sizeof(Record) +
                                       b.palette.size() * sizeof(QRgb)) + b.texts.size());
    raw.append(reinterpret_cast<const char*>(counts), sizeof counts);
    raw.append(reinterpret_cast<const char*>(b.records.data()), static_cast<qsizetype>(b.records.size() * sizeof(Record)));
    raw.append(reinterpret_cast<const char*>(b.palette.data()), static_cast<qsizetype>(b.palette.size() * sizeof(QRgb)));
    raw.append(b.texts);
    // qCompress leaves the room of its worst case behind the data.
    QByteArray out = qCompress(raw, 1);
    out.squeeze();
    return out;
}

// Reads the parts in the order compress wrote them; the two must change together. A block that
// fails to decompress gives an empty array, shorter than the three counts, and ends in the
// ReportError.
void expand(const QByteArray& frozen, Body& b)
{
    const QByteArray raw = qUncompress(frozen);
    quint32 counts[3];
    if (static_cast<size_t>(raw.size()) < sizeof counts)
        throw ReportError(QStringLiteral("Uma página do relatório não pôde ser lida da memória."));
    std::memcpy(counts, raw.constData(), sizeof counts);
    const char* in = raw.constData() + sizeof counts;
    b.records.resize(counts[0]);
    std::memcpy(b.records.data(), in, counts[0] * sizeof(Record));
    in += counts[0] * sizeof(Record);
    b.palette.resize(counts[1]);
    std::memcpy(b.palette.data(), in, counts[1] * sizeof(QRgb));
    in += counts[1] * sizeof(QRgb);
    b.texts = QByteArray(in, counts[2]);
}

// The pages last unpacked on this thread: a page is read primitive by primitive.
struct Thawed {
    quint64 serial = 0;
    Body body;
};
constexpr size_t kThawedPages = 4;

QString textOf(const Body& b, const Record& r)
{
    const char* in = b.texts.constData() + r.text;
    if (!r.wide) return QString::fromLatin1(in, r.length);
    QString text(static_cast<qsizetype>(r.length), Qt::Uninitialized);
    // Copied rather than read in place: a wide text may start at an odd offset, for instance right
    // after a Latin-1 text of 3 characters.
    std::memcpy(text.data(), in, static_cast<size_t>(r.length) * 2);
    return text;
}

} // namespace

const Body& PrimitiveList::body() const
{
    // An empty `frozen_` means the list is open or was frozen plain. Even a page without
    // primitives compresses to something, since its three counts are written.
    if (frozen_.isEmpty()) return body_;
    // Each thread has its own slots, so reading needs no lock. They are refilled in turn, whatever
    // was read last: the returned reference holds until this thread has unpacked four more pages,
    // which is why unpack copies out at once.
    thread_local std::array<Thawed, kThawedPages> thawed;
    thread_local size_t next = 0;
    for (const Thawed& t : thawed)
        if (t.serial == serial_) return t.body;
    Thawed& slot = thawed[next];
    next = (next + 1) % kThawedPages;
    // Cleared before expanding and set after it: if expand throws, the half-filled slot matches no
    // list.
    slot.serial = 0;
    expand(frozen_, slot.body);
    slot.serial = serial_;
    return slot.body;
}

quint16 PrimitiveList::colorIndex(QRgb color)
{
    std::vector<QRgb>& palette = body_.palette;
    // Searched from the newest colour back, so a run of primitives in the colour just added is
    // found at the first step.
    for (size_t i = palette.size(); i-- > 0;)
        if (palette[i] == color) return static_cast<quint16>(i);
    // Lets the palette grow to 65,536 colours, whose last index, 65,535, still fits the 16-bit
    // `color`.
    if (palette.size() > 0xffff) throw ReportError(QStringLiteral("Uma página do relatório tem cores demais."));
    palette.push_back(color);
    return static_cast<quint16>(palette.size() - 1);
}

void PrimitiveList::push_back(const Primitive& p)
{
    if (frozen()) throw ReportError(QStringLiteral("Uma página pronta do relatório não pode receber mais itens."));
    if (static_cast<quint64>(p.text.size()) > kLongestText)
        throw ReportError(QStringLiteral("Um texto do relatório é longo demais para ser impresso (%1 caracteres).")
                              .arg(p.text.size()));
    Record r{};
    r.x = p.x;
    r.y = p.y;
    r.w = p.w;
    r.h = p.h;
    r.kind = static_cast<quint32>(p.kind);
    r.align = static_cast<quint32>(p.align);
    r.late = static_cast<quint32>(p.late);
    r.style = p.style;
    r.color = colorIndex(p.color);
    QByteArray& texts = body_.texts;
    r.text = static_cast<quint32>(texts.size());
    // The record of a late text keeps length 0. `count_` is not yet raised here, so it is the
    // index this primitive's record is about to get.
    if (p.late != Primitive::NotLate) {
        // Filled in later, kept aside.
        lates_.push_back({static_cast<quint32>(count_), p.late, p.text});
    } else if (!p.text.isEmpty()) {
        const bool wide = !isLatin1(p.text);
        const qsizetype bytes = wide ? p.text.size() * 2 : p.text.size();
        // Keeps the offsets of later texts within the 32 bits of `text`.
        if (static_cast<quint64>(texts.size()) + static_cast<quint64>(bytes) > 0xffffffffull)
            throw ReportError(QStringLiteral("Uma página do relatório tem texto demais."));
        const qsizetype at = texts.size();
        texts.resize(at + bytes);
        char* out = texts.data() + at;
        if (wide) {
            std::memcpy(out, p.text.utf16(), static_cast<size_t>(bytes));
        } else {
            for (qsizetype i = 0; i < p.text.size(); ++i) out[i] = static_cast<char>(p.text[i].unicode());
        }
        r.length = static_cast<quint32>(p.text.size());
        r.wide = wide ? 1 : 0;
    }
    body_.records.push_back(r);
    ++count_;
}

Primitive PrimitiveList::unpack(size_t i) const
{
    // For a compressed list this may expand the whole page; reading page by page keeps that to one
    // expansion per page.
    const Body& b = body();
    const Record& r = b.records.at(i);
    Primitive p;
    p.kind = static_cast<Primitive::Kind>(r.kind);
    p.align = static_cast<Align>(r.align);
    p.late = static_cast<Primitive::Late>(r.late);
    p.style = r.style;
    p.x = r.x;
    p.y = r.y;
    p.w = r.w;
    p.h = r.h;
    p.color = b.palette[r.color];
    if (p.late != Primitive::NotLate) {
        // Late texts are matched by primitive index, so one changed through setLateText shows up
        // here even on a frozen page.
        for (const LateText& l : lates_)
            if (l.index == i) p.text = l.text;
    } else if (r.length) {
        p.text = textOf(b, r);
    }
    return p;
}

void PrimitiveList::reserve(size_t primitives, qsizetype textBytes)
{
    body_.records.reserve(primitives);
    body_.texts.reserve(textBytes);
}

void PrimitiveList::freeze(bool compressed)
{
    // The first call decides: a list frozen plain stays plain if freeze is called again with
    // compression.
    if (sealed_) return;
    sealed_ = true;
    if (!compressed) {
        body_.records.shrink_to_fit();
        body_.texts.squeeze();
        body_.palette.shrink_to_fit();
        return;
    }
    frozen_ = compress(body_);
    // Assigning a new Body releases the plain stores; from here on body reads from `frozen_`.
    body_ = Body{};
    serial_ = nextSerial.fetch_add(1);
}

size_t PrimitiveList::memoryBytes() const
{
    // Counts capacities, thus reserved room too, but not the copies unpacked in the threads'
    // caches.
    size_t bytes = static_cast<size_t>(frozen_.capacity()) + body_.records.capacity() * sizeof(Record) +
                   static_cast<size_t>(body_.texts.capacity()) + body_.palette.capacity() * sizeof(QRgb) +
                   lates_.capacity() * sizeof(LateText);
    for (const LateText& l : lates_) bytes += static_cast<size_t>(l.text.capacity()) * sizeof(QChar);
    return bytes;
}

// --- Document --------------------------------------------------------------------------

size_t Document::memoryBytes() const
{
    size_t bytes = sizeof(Document) + pages.capacity() * sizeof(Page);
    for (const Page& p : pages) bytes += p.primitives.memoryBytes();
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
            // The arguments go in with a single call, so a "%1" inside the primitive's own text is
            // printed as it is and not taken for a place marker.
            lines << QStringLiteral("T %1 %2 %3 %4 %5 %6 \"%7\"")
                         .arg(num(p.x), num(p.y), num(p.w), num(p.h), QString::fromLatin1(alignName(p.align)), font,
                              p.text);
            break;
        }
        case Primitive::Kind::Line:
            // Prints the end point instead of the size: x 10000 with w 50000 gives 10.00 and
            // 60.00. `style` is the pen width here, so 200 prints as 0.20.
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
    // These tables map the other document's indices to this one's: if its font 0 is already font 3
    // here, entry 0 holds 3.
    std::vector<quint16> fontes;
    for (const FontSpec& f : other.fonts) fontes.push_back(fontIndex(f));
    std::vector<quint16> imagens;
    for (const QImage& i : other.images) imagens.push_back(imageIndex(i));
    for (const Page& page : other.pages) {
        Page& copia = pages.emplace_back();
        for (Primitive p : page.primitives) {
            // Only texts and images are translated; the `style` of a line is a pen width and must
            // stay as it is.
            if (p.kind == Primitive::Kind::Text) p.style = fontes.at(p.style);
            else if (p.kind == Primitive::Kind::Image) p.style = imagens.at(p.style);
            copia.primitives.push_back(p);
        }
        copia.primitives.freeze();
    }
}

QStringList Document::texts(int page) const
{
    std::vector<Primitive> texts;
    for (Primitive p : pages.at(static_cast<size_t>(page)).primitives)
        if (p.kind == Primitive::Kind::Text && !p.text.isEmpty()) texts.push_back(std::move(p));
    // Pointers are taken once `texts` is complete, since its growth would move the primitives.
    std::vector<const Primitive*> runs;
    for (const Primitive& p : texts) runs.push_back(&p);
    std::stable_sort(runs.begin(), runs.end(), [](const Primitive* a, const Primitive* b) {
        return a->y != b->y ? a->y < b->y : a->x < b->x;
    });
    QStringList lines;
    Unit lineY = -1;
    QString line;
    for (const Primitive* p : runs) {
        // Texts share a line only when their y is exactly equal: "A" and "B" both at 5000 give "A
        // | B", while one at 5001 starts a new line. Empty texts were left out above, so a null
        // `line` means that none has been started.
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
