#pragma once

// Declarations of SOAP contracts as data: data-contract classes with their properties,
// arrays, enumerations, named simple types and service interfaces with their operations.
// Service units declare them as constant tables; the registries hold pointers into those
// tables, so nothing is copied at registration.

#include <span>
#include <string_view>

namespace soap {

// Flags of a property, as the service descriptions mark each member.
enum PropertyFlag : unsigned {
    Optional = 1,          // minOccurs 0: written only once assigned (its _Specified flag)
    Unbounded = 2,         // an array written as repeated elements, without a wrapper
    Nillable = 4,          // a missing value is written as xsi:nil="true"
    Unqualified = 8,       // the element has no namespace
    ElementReference = 128 // the element is a global element of the referenced type
};

// What a member, an argument or a result holds.
enum class Kind {
    None,        // no value (an operation without result), or a type not known
    String,
    WideString,
    Int,         // 32-bit
    Short,       // 16-bit
    UnsignedByte,
    Long,        // 64-bit
    Boolean,
    Double,
    Variant,     // anyType
    Decimal,     // owned XSDecimal
    DateTime,    // owned XSDateTime
    StreamBody,  // streamed message body, bytes
    XmlDocument, // embedded schema or any-content
    Enumeration, // `type` names the enumeration
    Class,       // `type` names the class; the holder owns the object
    Array,       // `type` names the array type, or the item class of an unregistered array
    Named,       // `type` names a registered simple type (a named string type)
};

struct PropertyDecl {
    std::string_view name;
    Kind kind = Kind::String;
    std::string_view type;     // for Enumeration, Class, Array, Named
    unsigned flags = 0;
    std::string_view itemName; // array items' element name, registered as external name
};

enum class Category { Class, Array, Enumeration, SimpleType };

struct TypeDecl {
    Category category = Category::Class;
    std::string_view name;      // registered name
    std::string_view xmlName;   // empty: the registered name
    std::string_view nameSpace; // empty: not settled by the service contracts at hand
    // Class: the base class (empty: the remotable base) and its own properties.
    std::string_view base;
    std::span<const PropertyDecl> properties;
    bool membersSettled = false; // false: the member list is not known; none are declared
    // Array: item kind and, for classes and enumerations, the item type's registered name.
    // Named simple type: `itemKind` is the underlying kind.
    Kind itemKind = Kind::None;
    std::string_view itemType;
    // Enumeration: the identifiers in ordinal order (empty: not settled).
    std::span<const std::string_view> members;

    std::string_view xml() const { return xmlName.empty() ? name : xmlName; }
};

struct ArgumentDecl {
    std::string_view name;
    Kind kind = Kind::String;
    std::string_view type;
};

struct OperationDecl {
    std::string_view name;
    std::span<const ArgumentDecl> arguments;
    ArgumentDecl result{"", Kind::None, ""};
    // false: only the name (and the arguments listed, which every operation of the
    // interface takes first) is known.
    bool signatureSettled = true;
};

struct InterfaceDecl {
    std::string_view name;
    std::span<const OperationDecl> operations;
};

} // namespace soap
