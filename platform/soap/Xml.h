#pragma once

// Data-contract objects to XML and back, following the type registry: element names and
// namespaces of classes and properties, item names of arrays, nil, and the optional
// properties' assignments.

#include "platform/soap/Remotable.h"

#include <QString>

#include <stdexcept>
#include <string_view>

class QXmlStreamReader;
class QXmlStreamWriter;

namespace soap {

// XML that does not fit the contract: says where (line) and what.
class XmlError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The writers raise ContractError, and write nothing more, when the output needs a
// namespace the registry does not know (left empty): the object's own, a member's
// declaring class's, an array's items', or a derived class's for its xsi:type.

// Writes the object as an element of the given name and namespace (a property, an
// argument or a result; an empty namespace: an unqualified one).
void writeElement(QXmlStreamWriter& writer, const QString& nameSpace, const QString& name, const Remotable& object);
// Writes the object as its class's global element: the class's XML name in its namespace.
void writeObject(QXmlStreamWriter& writer, const Remotable& object);
QString toXml(const Remotable& object);

// Reads the element the reader stands on (its start) as an object of the class (or of a
// class derived from it that the element names with xsi:type), up to its end. Elements
// of no property of the class are skipped. Raises XmlError.
Object readObject(QXmlStreamReader& reader, const TypeRegistry& registry, const TypeEntry& classEntry);
// Reads a document whose root element is an object of the class.
Object fromXml(const QString& xml, const TypeRegistry& registry, std::string_view unit, std::string_view className);

} // namespace soap
