#include "platform/soap/Xml.h"

#include "platform/soap/SimpleText.h"
#include "platform/soap/TypeRegistry.h"
#include "platform/soap/XsdNames.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace soap {

namespace {

void writeMembers(QXmlStreamWriter& w, const Remotable& object);

// Every type of the services lives in a namespace; one the registry holds empty is one the
// contracts do not give. Written anyway, its elements would travel in no namespace and the
// service would not read them: refused instead, naming the type whose namespace is missing.
QString known(const QString& nameSpace, const TypeEntry& type, std::string_view what)
{
    if (nameSpace.isEmpty())
        throw ContractError("the XML namespace of " + std::string(type.unit) + "." + std::string(type.name())
                            + " is not known: " + std::string(what) + " cannot be written");
    return nameSpace;
}

void writeNil(QXmlStreamWriter& w, const QString& ns, const QString& name)
{
    w.writeStartElement(ns, name);
    w.writeAttribute(QString::fromLatin1(xsiNamespace), QStringLiteral("nil"), QStringLiteral("true"));
    w.writeEndElement();
}

void writeXsiType(QXmlStreamWriter& w, const QString& typeNs, const QString& typeName)
{
    w.writeNamespace(typeNs, QStringLiteral("t"));
    w.writeAttribute(QString::fromLatin1(xsiNamespace), QStringLiteral("type"), QStringLiteral("t:") + typeName);
}

// An object held by a property or an array declared with the class `declared`.
void writeHeld(QXmlStreamWriter& w, const QString& ns, const QString& name, const Remotable& object,
               const TypeEntry* declared)
{
    w.writeStartElement(ns, name);
    const TypeEntry& actual = *object.type().entry;
    if (declared && &actual != declared)
        writeXsiType(w, known(actual.nameSpace(), actual, "its type attribute"), actual.xmlName());
    writeMembers(w, object);
    w.writeEndElement();
}

void writeVariant(QXmlStreamWriter& w, const QString& ns, const QString& name, const AnyValue& any)
{
    const QVariant& v = any.value;
    if (v.isNull()) return writeNil(w, ns, name);
    QString type = QStringLiteral("string");
    QString text = v.toString();
    switch (v.metaType().id()) {
    case QMetaType::Bool: type = QStringLiteral("boolean"); text = v.toBool() ? QStringLiteral("true") : QStringLiteral("false"); break;
    case QMetaType::Int: type = QStringLiteral("int"); break;
    case QMetaType::LongLong: type = QStringLiteral("long"); break;
    case QMetaType::Double: type = QStringLiteral("double"); text = simpleText(Value(v.toDouble())); break;
    default: break;
    }
    w.writeStartElement(ns, name);
    w.writeNamespace(QString::fromLatin1(xsdNamespace), QStringLiteral("xs"));
    w.writeAttribute(QString::fromLatin1(xsiNamespace), QStringLiteral("type"), QStringLiteral("xs:") + type);
    w.writeCharacters(text);
    w.writeEndElement();
}

// Copies the nodes of a stored fragment.
void writeContent(QXmlStreamWriter& w, const QString& ns, const QString& name, const XmlContent& content)
{
    w.writeStartElement(ns, name);
    QXmlStreamReader r(QStringLiteral("<fragment>") + content.xml + QStringLiteral("</fragment>"));
    r.readNext(); // start of document
    r.readNext(); // <fragment>
    int depth = 0;
    while (!r.atEnd()) {
        r.readNext();
        if (r.hasError()) break; // malformed: nothing more to copy
        if (r.isStartElement()) ++depth;
        if (r.isEndElement() && depth-- == 0) break;
        w.writeCurrentToken(r);
    }
    if (r.hasError()) throw XmlError("embedded XML of " + name.toStdString() + ": " + r.errorString().toStdString());
    w.writeEndElement();
}

void writeValue(QXmlStreamWriter& w, const QString& ns, const QString& name, Kind kind, const TypeEntry* type,
                const Value& v)
{
    if (v.isNil()) return writeNil(w, ns, name);
    if (const auto* o = v.as<Object>()) return writeHeld(w, ns, name, **o, type);
    if (const auto* any = v.as<AnyValue>()) return writeVariant(w, ns, name, *any);
    if (const auto* x = v.as<XmlContent>()) return writeContent(w, ns, name, *x);
    w.writeTextElement(ns, name, simpleText(v));
}

QString elementNamespace(const ResolvedProperty& p)
{
    if (p.flags() & Unqualified) return QString();
    const std::string what = "its member " + std::string(p.decl->name);
    if ((p.flags() & ElementReference) && p.type) return known(p.type->nameSpace(), *p.type, what);
    return known(p.owner->nameSpace(), *p.owner, what);
}

void writeMembers(QXmlStreamWriter& w, const Remotable& object)
{
    const auto& props = object.type().properties;
    for (size_t i = 0; i < props.size(); ++i) {
        if (!object.specified(int(i))) continue;
        const ResolvedProperty& p = props[i];
        const Value& v = object.get(int(i));
        const QString ns = elementNamespace(p);
        const QString name = p.name();
        const auto* items = v.as<ValueArray>();
        if (p.decl->kind == Kind::Array && (p.flags() & Unbounded)) {
            // Repeated elements named after the property; no array, no element.
            if (items)
                for (const auto& item : *items) writeValue(w, ns, name, p.itemKind, p.itemType, item);
            continue;
        }
        if (v.isNil()) {
            if (p.flags() & Nillable) writeNil(w, ns, name);
            continue; // an object that is not there and may not be nil is left out
        }
        if (items) {
            w.writeStartElement(ns, name);
            if (!items->empty()) known(p.itemNameSpace, p.arrayType ? *p.arrayType : *p.owner, "the items of " + name.toStdString());
            for (const auto& item : *items) writeValue(w, p.itemNameSpace, p.itemName, p.itemKind, p.itemType, item);
            w.writeEndElement();
            continue;
        }
        writeValue(w, ns, name, p.decl->kind, p.type, v);
    }
}

} // namespace

void writeElement(QXmlStreamWriter& w, const QString& nameSpace, const QString& name, const Remotable& object)
{
    w.writeStartElement(nameSpace, name);
    writeMembers(w, object);
    w.writeEndElement();
}

void writeObject(QXmlStreamWriter& w, const Remotable& object)
{
    // Namespaces always by prefix, never as the default namespace: an element without
    // prefix is in no namespace, as unqualified members must be.
    const TypeEntry& entry = *object.type().entry;
    const QString ns = known(entry.nameSpace(), entry, "its element");
    w.writeNamespace(ns, QStringLiteral("c"));
    w.writeNamespace(QString::fromLatin1(xsiNamespace), QStringLiteral("xsi"));
    writeElement(w, ns, entry.xmlName(), object);
}

QString toXml(const Remotable& object)
{
    QString xml;
    QXmlStreamWriter w(&xml);
    w.writeStartDocument();
    writeObject(w, object);
    w.writeEndDocument();
    return xml;
}

} // namespace soap
