/*
 * Keeps type declarations under their unit and name and turns class declarations into flat
 * property lists with their types looked up. Registering checks just the declaration given; names
 * of bases, property types and item types are looked up on the first classType() call, so a unit
 * may register its types in any order as long as they are in by then. The result is stored in the
 * entry and handed out by reference from then on. The mutex guards this stored result alone:
 * registering and find() take no lock, so filling comes before shared use.
 */
#include "platform/soap/TypeRegistry.h"

#include "platform/soap/XsdNames.h"

namespace soap {

namespace {

std::string describe(std::string_view unit, std::string_view name)
{
    return std::string(unit) + "." + std::string(name);
}

} // namespace

// The position found is also the number the reader passes to Remotable's take() and set().
int ClassType::indexOf(std::string_view property) const
{
    for (size_t i = 0; i < properties.size(); ++i)
        if (properties[i].decl->name == property) return static_cast<int>(i);
    return -1;
}

void TypeRegistry::add(std::string_view unit, const TypeDecl& decl)
{
    if (decl.name.empty()) throw ContractError("a type without name in unit " + std::string(unit));
    // A deque leaves existing elements where they are when it grows at the end, so the pointers in
    // byName_ and those handed out by find() stay valid.
    TypeEntry& entry = entries_.emplace_back();
    entry.unit = unit;
    entry.decl = &decl;
    // emplace() leaves the map alone when the key exists; the new entry is then the last one, so
    // dropping it restores the state before the call.
    if (!byName_.emplace(std::pair(unit, decl.name), &entry).second) {
        entries_.pop_back();
        throw ContractError(describe(unit, decl.name) + " is registered twice");
    }
}

void TypeRegistry::registerXSClass(std::string_view unit, const TypeDecl& decl)
{
    if (decl.category != Category::Class)
        throw ContractError(describe(unit, decl.name) + " is not a class");
    add(unit, decl);
}

void TypeRegistry::registerXSInfo(std::string_view unit, const TypeDecl& decl)
{
    if (decl.category == Category::Class)
        throw ContractError(describe(unit, decl.name) + " is a class");
    add(unit, decl);
}

std::optional<QString> TypeRegistry::parseItemName(std::string_view attribute)
{
    constexpr std::string_view head = "[ArrayItemName=\"";
    constexpr std::string_view tail = "\"]";
    // Head and tail are 16 and 2 characters long. An empty name makes exactly 18 and is refused;
    // [ArrayItemName="item"] has 22, which leaves the 4 of item.
    if (attribute.size() <= head.size() + tail.size() || !attribute.starts_with(head)
        || !attribute.ends_with(tail))
        return std::nullopt;
    const auto item = attribute.substr(head.size(), attribute.size() - head.size() - tail.size());
    // Two attributes in a row would pass the head and tail checks; the quotes between them give
    // them away.
    if (item.find('"') != std::string_view::npos) return std::nullopt;
    return QString::fromUtf8(item);
}

// Call this after the class is registered and before classType() first resolves it or a class
// derived from it, since resolved properties already hold their item names.
void TypeRegistry::registerExternalPropName(std::string_view unit, std::string_view className,
                                            std::string_view property, std::string attribute)
{
    const auto it = byName_.find(std::pair(unit, className));
    if (it == byName_.end() || it->second->decl->category != Category::Class)
        throw ContractError(describe(unit, className) + " is not a registered class");
    TypeEntry& entry = *it->second;
    bool found = false;
    // Searches the properties the class declares itself, not inherited ones: resolve() asks for
    // the name under the declaring class.
    for (const auto& p : entry.decl->properties)
        if (p.name == property && p.kind == Kind::Array) found = true;
    if (!found)
        throw ContractError(describe(unit, className) + " has no array property " + std::string(property));
    if (!parseItemName(attribute))
        throw ContractError("bad external name for " + describe(unit, className) + "." + std::string(property)
                            + ": " + attribute);
    for (const auto& [name, text] : entry.externalNames)
        if (name == property)
            throw ContractError(describe(unit, className) + "." + std::string(property) + " is named twice");
    // The property name is kept as a view, so the caller's text must outlive the registry; the
    // attribute text is owned.
    entry.externalNames.emplace_back(property, std::move(attribute));
}

const TypeEntry* TypeRegistry::find(std::string_view unit, std::string_view name) const
{
    const auto it = byName_.find(std::pair(unit, name));
    return it == byName_.end() ? nullptr : it->second;
}

std::vector<const TypeEntry*> TypeRegistry::findXml(const QString& nameSpace, const QString& xmlName) const
{
    const QByteArray ns = nameSpace.toUtf8();
    const QByteArray xml = xmlName.toUtf8();
    std::vector<const TypeEntry*> found;
    for (const auto& e : entries_)
        if (e.decl->nameSpace == std::string_view(ns.constData(), size_t(ns.size()))
            && e.decl->xml() == std::string_view(xml.constData(), size_t(xml.size())))
            found.push_back(&e);
    return found;
}

std::optional<QString> TypeRegistry::itemName(std::string_view unit, std::string_view className,
                                              std::string_view property) const
{
    const TypeEntry* entry = find(unit, className);
    if (!entry) return std::nullopt;
    for (const auto& [name, text] : entry->externalNames)
        if (name == property) return parseItemName(text);
    return std::nullopt;
}

ResolvedProperty TypeRegistry::resolve(const TypeEntry& owner, const PropertyDecl& p) const
{
    ResolvedProperty r;
    r.decl = &p;
    r.owner = &owner;
    const auto where = [&] { return describe(owner.unit, owner.decl->name) + "." + std::string(p.name); };
    const auto need = [&](std::string_view type) -> const TypeEntry& {
        const TypeEntry* t = find(owner.unit, type);
        if (!t) throw ContractError(where() + ": type " + std::string(type) + " is not registered");
        return *t;
    };
    const auto expect = [&](const TypeEntry& t, Category c) {
        if (t.decl->category != c) throw ContractError(where() + ": " + std::string(t.decl->name) + " is of another kind");
    };
    switch (p.kind) {
    case Kind::Class: r.type = &need(p.type); expect(*r.type, Category::Class); break;
    case Kind::Enumeration: r.type = &need(p.type); expect(*r.type, Category::Enumeration); break;
    case Kind::Named: r.type = &need(p.type); expect(*r.type, Category::SimpleType); break;
    case Kind::Array: {
        const TypeEntry& t = need(p.type);
        if (t.decl->category == Category::Array) {
            r.arrayType = &t;
            r.type = &t;
            r.itemKind = t.decl->itemKind;
            if (r.itemKind == Kind::Class || r.itemKind == Kind::Enumeration) {
                r.itemType = &need(t.decl->itemType);
                expect(*r.itemType, r.itemKind == Kind::Class ? Category::Class : Category::Enumeration);
            } else if (r.itemKind == Kind::None) {
                throw ContractError(where() + ": the items of " + std::string(p.type) + " are not settled");
            }
            r.itemNameSpace = t.nameSpace();
        } else {
            // An array of a class that is not registered as a type of its own.
            expect(t, Category::Class);
            r.itemKind = Kind::Class;
            r.itemType = &t;
            r.itemNameSpace = owner.nameSpace();
        }
        // A registered external name wins, then the item type's XML name, then the XSD name of the
        // kind for items without a type entry.
        if (const auto named = itemName(owner.unit, owner.decl->name, p.name))
            r.itemName = *named;
        else if (r.itemType)
            r.itemName = r.itemType->xmlName();
        else
            r.itemName = xsdName(r.itemKind);
        break;
    }
    case Kind::None: throw ContractError(where() + ": no kind");
    default: break;
    }
    return r;
}

const ClassType& TypeRegistry::classType(const TypeEntry& entry) const
{
    // Held for the whole resolution. The mutex is not recursive, so resolve() must not call
    // classType(); it uses find() and leaves the classes it refers to unresolved, which also lets
    // classes refer to each other.
    std::lock_guard lock(resolving_);
    if (entry.resolved) return *entry.resolved;
    if (entry.decl->category != Category::Class)
        throw ContractError(describe(entry.unit, entry.decl->name) + " is not a class");
    // The chain of bases, the root first.
    std::vector<const TypeEntry*> chain{&entry};
    while (!chain.back()->decl->base.empty()) {
        const TypeEntry* base = find(entry.unit, chain.back()->decl->base);
        if (!base || base->decl->category != Category::Class)
            throw ContractError(describe(entry.unit, chain.back()->decl->name) + ": base "
                                + std::string(chain.back()->decl->base) + " is not a registered class");
        // A class with 16 bases passes; a further base raises. With A based on B and B on A the
        // chain would otherwise grow without end.
        if (chain.size() > 16) throw ContractError(describe(entry.unit, entry.decl->name) + ": bases in a cycle");
        chain.push_back(base);
    }
    auto type = std::make_unique<ClassType>();
    type->entry = &entry;
    type->registry = this;
    // Root first, so a base's property has the same index in each derived class. Each property is
    // resolved against the class that declares it, which settles its namespace and external item
    // name.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        for (const auto& p : (*it)->decl->properties) {
            // Lookup goes by name alone, so a derived class may not declare a base's property
            // again.
            if (type->indexOf(p.name) >= 0)
                throw ContractError(describe(entry.unit, entry.decl->name) + ": property " + std::string(p.name)
                                    + " declared twice");
            type->properties.push_back(resolve(**it, p));
        }
    // Stored last: when anything above throws, nothing is cached and the next call starts over.
    entry.resolved = std::move(type);
    return *entry.resolved;
}

// Compares entry addresses, so a copy of the type in another unit does not count. The depth limit
// ends a walk through a cycle, and an unregistered base ends it with false.
bool TypeRegistry::derivesFrom(const TypeEntry& cls, const TypeEntry& ancestor) const
{
    const TypeEntry* t = &cls;
    for (int depth = 0; t && depth < 16; ++depth) {
        if (t == &ancestor) return true;
        t = t->decl->base.empty() ? nullptr : find(t->unit, t->decl->base);
    }
    return false;
}

const ClassType& TypeRegistry::classType(std::string_view unit, std::string_view className) const
{
    const TypeEntry* entry = find(unit, className);
    if (!entry) throw ContractError(describe(unit, className) + " is not registered");
    return classType(*entry);
}

TypeRegistry& remClassRegistry()
{
    // Built on the first call, so code that registers types during static initialization finds it
    // ready whatever the order of the files.
    static TypeRegistry registry;
    return registry;
}

} // namespace soap
