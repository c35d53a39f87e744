/*
 * Builds objects from an XML stream by recursive descent: object() creates the instance, members()
 * walks its child elements, and value() reads one of them by kind, going back to object() for a
 * nested class. These start with the stream on an element's start and leave it on that element's
 * end, which lets the loops move on to the next sibling. Attributes must therefore be looked at
 * before anything further is read. When the XML does not fit, fail() throws with the current
 * position.
 */
#include "platform/soap/Xml.h"

#include "platform/soap/SimpleText.h"
#include "platform/soap/XsdNames.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace soap {

namespace {

// Objects nest no deeper than this: a hostile document cannot exhaust the stack.
constexpr int maxDepth = 64;

class Reader {
public:
    Reader(QXmlStreamReader& r, const TypeRegistry& registry) : r_(r), registry_(registry) {}

    Object object(const TypeEntry& declared, int depth)
    {
        // The root is depth 0 and value() adds one per nested object, so 64 levels below the root
        // pass. Arrays add none.
        if (depth > maxDepth) fail(QStringLiteral("objects nested too deep"));
        const TypeEntry& cls = actualClass(declared);
        Object obj = createObject(registry_, cls);
        members(*obj, depth);
        return obj;
    }

    [[noreturn]] void fail(const QString& what) const
    {
        throw XmlError(QStringLiteral("XML line %1, column %2: %3")
                           .arg(r_.lineNumber())
                           .arg(r_.columnNumber())
                           .arg(what)
                           .toStdString());
    }

private:
    bool nil() const
    {
        const auto v = r_.attributes().value(QString::fromLatin1(xsiNamespace), QStringLiteral("nil"));
        return v == u"true" || v == u"1";
    }

    // The class an element names with xsi:type, when it derives from the declared one.
    const TypeEntry& actualClass(const TypeEntry& declared) const
    {
        const auto attr = r_.attributes().value(QString::fromLatin1(xsiNamespace), QStringLiteral("type"));
        if (attr.isEmpty()) return declared;
        // "a:Dog" splits into "a" and "Dog"; without a colon the prefix is empty and mid(0) takes
        // the whole text as the name.
        const auto colon = attr.indexOf(u':');
        const QString prefix = colon < 0 ? QString() : attr.left(colon).toString();
        const QString local = attr.mid(colon + 1).toString();
        QString ns = declared.nameSpace();
        for (const auto& d : r_.namespaceDeclarations())
            if (d.prefix() == prefix) ns = d.namespaceUri().toString();
        // Several units may register this XML name; the class taken here must come from the
        // declared one's unit and derive from it, so that the object fits the member.
        for (const TypeEntry* t : registry_.findXml(ns, local))
            if (t->unit == declared.unit && t->decl->category == Category::Class
                && registry_.derivesFrom(*t, declared))
                return *t;
        if (local == declared.xmlName()) return declared;
        fail(QStringLiteral("type %1 does not derive from %2").arg(local, declared.xmlName()));
    }

    void members(Remotable& obj, int depth)
    {
        const ClassType& type = obj.type();
        while (r_.readNextStartElement()) {
            const QByteArray local = r_.name().toUtf8();
            const int i = type.indexOf(std::string_view(local.constData(), size_t(local.size())));
            if (i < 0) {
                // Moves to the unknown element's end; otherwise the loop would step into its
                // children and take them for members.
                r_.skipCurrentElement();
                continue;
            }
            const ResolvedProperty& p = type.properties[size_t(i)];
            if (p.decl->kind == Kind::Array && (p.flags() & Unbounded)) {
                // One more item of a repeated element.
                Value held = obj.take(i);
                ValueArray items;
                if (auto* earlier = held.as<ValueArray>()) items = std::move(*earlier);
                items.push_back(value(p.itemKind, p.itemType, p, depth));
                put(obj, i, Value(std::move(items)));
                continue;
            }
            put(obj, i, value(p.decl->kind, p.type, p, depth));
        }
        // The loop ends both at the parent's end and on malformed XML; this tells them apart.
        if (r_.hasError()) fail(r_.errorString());
    }

    void put(Remotable& obj, int i, Value v)
    {
        const ResolvedProperty& p = obj.type().properties[size_t(i)];
        // Checked before set() so that a refused value is reported with its place in the XML.
        if (!fits(p, v)) fail(QStringLiteral("%1 may not be nil").arg(p.name()));
        obj.set(i, std::move(v));
    }

    Value value(Kind kind, const TypeEntry* type, const ResolvedProperty& p, int depth)
    {
        // Copied because name() is a view that reading on invalidates, and the messages below
        // still need it.
        const QString element = r_.name().toString();
        // Nil is tested before the kind, and any content is skipped. For a member put() judges the
        // empty Value; array() keeps it as an item.
        if (nil()) {
            r_.skipCurrentElement();
            return Value();
        }
        switch (kind) {
        case Kind::Class: return Value(object(*type, depth + 1));
        case Kind::Array: return Value(array(p, depth));
        case Kind::Variant: return variant();
        case Kind::XmlDocument: return Value(content());
        default: break;
        }
        const QString text = r_.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
        if (r_.hasError()) fail(element + QStringLiteral(": ") + r_.errorString());
        auto v = parseSimple(kind, type, text);
        if (!v) {
            const QString expected = kind == Kind::Enumeration && type
                                         ? QStringLiteral("a member of %1").arg(type->xmlName())
                                         : QStringLiteral("an %1").arg(xsdName(kind));
            fail(QStringLiteral("%1: \"%2\" is not %3").arg(element, text.left(60), expected));
        }
        return std::move(*v);
    }

    // Each child element is an item, whatever its name. No children give an empty array, which
    // differs from nil.
    ValueArray array(const ResolvedProperty& p, int depth)
    {
        ValueArray items;
        while (r_.readNextStartElement()) items.push_back(value(p.itemKind, p.itemType, p, depth));
        if (r_.hasError()) fail(r_.errorString());
        return items;
    }

    Value variant()
    {
        // Copied into a QString, since reading the text moves the stream off this element and its
        // attributes.
        const auto attr = r_.attributes().value(QString::fromLatin1(xsiNamespace), QStringLiteral("type")).toString();
        const QString type = attr.mid(attr.indexOf(u':') + 1);
        const QString text = r_.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
        if (r_.hasError()) fail(r_.errorString());
        // A missing type name, or one not listed below, is read as a string. The prefix is already
        // gone, so "xsd:int" arrives as "int".
        Kind kind = Kind::String;
        if (type == u"int") kind = Kind::Int;
        else if (type == u"long") kind = Kind::Long;
        else if (type == u"boolean") kind = Kind::Boolean;
        else if (type == u"double") kind = Kind::Double;
        const auto v = parseSimple(kind, nullptr, text);
        if (!v) fail(QStringLiteral("\"%1\" is not an %2").arg(text.left(60), type));
        QVariant any;
        if (const auto* s = v->as<QString>()) any = *s;
        else if (const auto* i = v->as<qint32>()) any = *i;
        else if (const auto* l = v->as<qint64>()) any = *l;
        else if (const auto* b = v->as<bool>()) any = *b;
        else if (const auto* d = v->as<double>()) any = *d;
        return Value(AnyValue{any});
    }

    // The child nodes of the current element, as text.
    XmlContent content()
    {
        QString xml;
        QXmlStreamWriter w(&xml);
        int depth = 0;
        while (!r_.atEnd()) {
            r_.readNext();
            if (r_.hasError()) break; // malformed: nothing more to copy
            if (r_.isStartElement()) ++depth;
            // For a child a that holds b, the two starts bring depth to 2 and their ends back to
            // 0. The next end finds 0 and is the element's own, so the loop stops before copying
            // it.
            if (r_.isEndElement() && depth-- == 0) break;
            w.writeCurrentToken(r_);
        }
        if (r_.hasError()) fail(r_.errorString());
        return XmlContent{xml};
    }

    QXmlStreamReader& r_;
    const TypeRegistry& registry_;
};

} // namespace

Object readObject(QXmlStreamReader& reader, const TypeRegistry& registry, const TypeEntry& classEntry)
{
    if (!reader.isStartElement()) throw XmlError("the reader does not stand on an element");
    Reader r(reader, registry);
    return r.object(classEntry, 0);
}

Object fromXml(const QString& xml, const TypeRegistry& registry, std::string_view unit, std::string_view className)
{
    const TypeEntry* entry = registry.find(unit, className);
    if (!entry) throw ContractError(std::string(unit) + "." + std::string(className) + " is not registered");
    QXmlStreamReader reader(xml);
    Reader r(reader, registry);
    if (!reader.readNextStartElement()) r.fail(reader.hasError() ? reader.errorString() : QStringLiteral("no element"));
    // The root bears the declared class's name even when the object is of a derived class, which
    // xsi:type then names.
    if (reader.name() != entry->xmlName() || reader.namespaceUri() != entry->nameSpace())
        r.fail(QStringLiteral("expected {%1}%2, found {%3}%4")
                   .arg(entry->nameSpace(), entry->xmlName(), reader.namespaceUri().toString(), reader.name().toString()));
    Object obj = r.object(*entry, 0);
    while (!reader.atEnd()) reader.readNext();
    // The rest of the document was read so that malformed text after the root element is refused
    // too.
    if (reader.hasError()) r.fail(reader.errorString());
    return obj;
}

} // namespace soap
