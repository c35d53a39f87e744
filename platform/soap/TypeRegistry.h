#pragma once

// The type registry: which namespace and XML name each data-contract class, array,
// enumeration and named simple type has, and which element name the items of each array
// property take. Types are keyed by the unit that declares them and their registered
// name: units declare their own copies of the same type.

#include "platform/soap/Contract.h"

#include <QString>

#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace soap {

// A contract declared wrongly (a name registered twice, a type that does not resolve).
class ContractError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

struct ClassType;

struct TypeEntry {
    std::string_view unit;
    const TypeDecl* decl = nullptr;
    // Array properties with a named item: property name and the attribute text
    // [ArrayItemName="item"], in registration order.
    std::vector<std::pair<std::string_view, std::string>> externalNames;
    mutable std::unique_ptr<const ClassType> resolved; // classes, on first use

    std::string_view name() const { return decl->name; }
    QString xmlName() const { return QString::fromUtf8(decl->xml()); }
    QString nameSpace() const { return QString::fromUtf8(decl->nameSpace); }
};

// One property of a class, its types resolved in the registry.
struct ResolvedProperty {
    const PropertyDecl* decl = nullptr;
    const TypeEntry* owner = nullptr; // the class that declares it (its namespace qualifies it)
    const TypeEntry* type = nullptr;  // class, enumeration, named type or array type entry
    // Arrays: what the items are and the element name they take.
    Kind itemKind = Kind::None;
    const TypeEntry* itemType = nullptr;
    const TypeEntry* arrayType = nullptr; // null for an array not registered as a type
    QString itemName;
    QString itemNameSpace;

    QString name() const { return QString::fromUtf8(decl->name); }
    unsigned flags() const { return decl->flags; }
    bool optional() const { return decl->flags & Optional; }
};

// A class with the properties of its bases first, as its instances hold them.
struct ClassType {
    const TypeEntry* entry = nullptr;
    const class TypeRegistry* registry = nullptr;
    std::vector<ResolvedProperty> properties;

    // Index of the named property, or -1.
    int indexOf(std::string_view property) const;
};

class TypeRegistry {
public:
    TypeRegistry() = default;
    TypeRegistry(const TypeRegistry&) = delete;
    TypeRegistry& operator=(const TypeRegistry&) = delete;

    // Declarations and unit names must outlive the registry (static tables).
    void registerXSClass(std::string_view unit, const TypeDecl& decl);
    void registerXSInfo(std::string_view unit, const TypeDecl& decl);
    // attribute: [ArrayItemName="item"]
    void registerExternalPropName(std::string_view unit, std::string_view className,
                                  std::string_view property, std::string attribute);

    const TypeEntry* find(std::string_view unit, std::string_view name) const;
    // Every type registered under this namespace and XML name, in registration order.
    std::vector<const TypeEntry*> findXml(const QString& nameSpace, const QString& xmlName) const;
    // The item element name registered for an array property, if any.
    std::optional<QString> itemName(std::string_view unit, std::string_view className,
                                    std::string_view property) const;
    // Resolves the class's properties against the unit's types (cached). Raises
    // ContractError when the class is not registered or a property's type does not resolve.
    const ClassType& classType(std::string_view unit, std::string_view className) const;
    const ClassType& classType(const TypeEntry& entry) const;

    // Whether the class is the other one or derives from it.
    bool derivesFrom(const TypeEntry& cls, const TypeEntry& ancestor) const;

    // Every entry in registration order.
    const std::deque<TypeEntry>& entries() const { return entries_; }

    // The item name of an attribute text [ArrayItemName="item"], or nullopt.
    static std::optional<QString> parseItemName(std::string_view attribute);

private:
    void add(std::string_view unit, const TypeDecl& decl);
    ResolvedProperty resolve(const TypeEntry& owner, const PropertyDecl& p) const;

    std::deque<TypeEntry> entries_;
    std::map<std::pair<std::string_view, std::string_view>, TypeEntry*> byName_;
    mutable std::mutex resolving_;
};

// The registry of the library, filled while it loads.
TypeRegistry& remClassRegistry();

} // namespace soap
