/*
 * Implements the property slots of data-contract objects and the rules for what each may hold. A
 * new object fills its slots with defaultValue(); set() then normalizes a value, checks it with
 * fits() and only afterwards stores it and marks it assigned. createObject() picks between a
 * registered factory and a plain Remotable. Slot numbers are the indexes of the class's property
 * list, and a process-wide counter follows the objects alive.
 */
#include "platform/soap/Remotable.h"

#include <atomic>
#include <map>

namespace soap {

namespace {

// Atomic, so objects made and destroyed on different threads are still counted correctly.
std::atomic<long> g_live{0};

// Keyed by the declaration's address: a lookup succeeds only with the very same table entry that
// was registered, not with an equal one. The local static exists as soon as a registration first
// asks for it.
std::map<const TypeDecl*, Factory>& factories()
{
    static std::map<const TypeDecl*, Factory> map;
    return map;
}

bool isText(Kind k) { return k == Kind::String || k == Kind::WideString; }

// Whether a non-nil value has the representation of the kind.
bool holds(Kind kind, const TypeEntry* type, const Value::Data& d)
{
    switch (kind) {
    case Kind::String:
    case Kind::WideString: return std::holds_alternative<QString>(d);
    // Number types must match exactly, without widening: a qint32 5 does not fit a Long property,
    // which wants a qint64.
    case Kind::Int: return std::holds_alternative<qint32>(d);
    case Kind::Short: return std::holds_alternative<qint16>(d);
    case Kind::UnsignedByte: return std::holds_alternative<quint8>(d);
    case Kind::Long: return std::holds_alternative<qint64>(d);
    case Kind::Boolean: return std::holds_alternative<bool>(d);
    case Kind::Double: return std::holds_alternative<double>(d);
    case Kind::Variant: return std::holds_alternative<AnyValue>(d);
    case Kind::Decimal: return std::holds_alternative<XSDecimal>(d);
    case Kind::DateTime: return std::holds_alternative<XSDateTime>(d);
    case Kind::StreamBody: return std::holds_alternative<QByteArray>(d);
    case Kind::XmlDocument: return std::holds_alternative<XmlContent>(d);
    case Kind::Named: return std::holds_alternative<QString>(d) && type && isText(type->decl->itemKind);
    case Kind::Enumeration: {
        const auto* e = std::get_if<Enumerated>(&d);
        if (!e || !type) return false;
        const auto members = type->decl->members;
        if (members.empty()) return true; // members not settled: any identifier travels
        // Members are UTF-8 text, so the identifier is converted before the exact, case-sensitive
        // comparison.
        const QByteArray id = e->identifier.toUtf8();
        for (auto m : members)
            if (m == std::string_view(id.constData(), size_t(id.size()))) return true;
        return false;
    }
    case Kind::Class: {
        const auto* o = std::get_if<Object>(&d);
        // An object of a derived class fits a property of its base class. The question goes to the
        // registry that the object's own class came from.
        return o && *o && type && (*o)->type().registry->derivesFrom(*(*o)->type().entry, *type);
    }
    case Kind::Array:
    // fits() unpacks the outer array itself, so this is reached for an array's items: a non-nil
    // item of an array of arrays is refused.
    case Kind::None: return false;
    }
    return false;
}

// Kinds whose "no value" is representable without the nillable flag: objects.
bool objectKind(Kind k)
{
    return k == Kind::Class || k == Kind::Array || k == Kind::Decimal || k == Kind::DateTime
           || k == Kind::Variant || k == Kind::XmlDocument || k == Kind::StreamBody;
}

} // namespace

// A nillable text starts as an empty text, not as nil. For an enumeration p.type must be set:
// members Low and High give Low, unsettled members an empty identifier.
Value defaultValue(const ResolvedProperty& p)
{
    switch (p.decl->kind) {
    case Kind::String:
    case Kind::WideString:
    case Kind::Named: return QString();
    case Kind::Int: return qint32(0);
    case Kind::Short: return qint16(0);
    case Kind::UnsignedByte: return quint8(0);
    case Kind::Long: return qint64(0);
    case Kind::Boolean: return false;
    case Kind::Double: return 0.0;
    case Kind::Enumeration: {
        const auto members = p.type->decl->members;
        return Enumerated{members.empty() ? QString() : QString::fromUtf8(members.front())};
    }
    default: return Value();
    }
}

bool fits(const ResolvedProperty& p, const Value& v)
{
    const Kind kind = p.decl->kind;
    if (v.isNil()) return objectKind(kind) || (p.flags() & Nillable);
    if (kind != Kind::Array) return holds(kind, p.type, v.data);
    const auto* items = v.as<ValueArray>();
    if (!items) return false;
    for (const auto& item : *items) {
        if (item.isNil()) {
            // The Nillable flag belongs to the property, not to its items: a nil item in an array
            // of Int is refused even if the property is nillable.
            if (!objectKind(p.itemKind)) return false;
        } else if (!holds(p.itemKind, p.itemType, item.data)) {
            return false;
        }
    }
    return true;
}

// Only the address of the class type is kept, so it must outlive the object.
Remotable::Remotable(const ClassType& type) : type_(&type)
{
    slots_.reserve(type.properties.size());
    for (const auto& p : type.properties) slots_.push_back(Slot{defaultValue(p), false});
    ++g_live;
}

Remotable::~Remotable() { --g_live; }

long Remotable::liveCount() { return g_live.load(); }

int Remotable::checkedIndex(std::string_view property) const
{
    const int i = type_->indexOf(property);
    if (i < 0)
        throw ContractError(std::string(type_->entry->decl->name) + " has no property " + std::string(property));
    return i;
}

// A negative index becomes a huge size_t, which at() rejects with std::out_of_range rather than
// ContractError.
const Value& Remotable::get(int index) const { return slots_.at(size_t(index)).value; }
const Value& Remotable::get(std::string_view property) const { return get(checkedIndex(property)); }

namespace {

// An empty object pointer is no object.
void normalize(Value& v)
{
    if (const auto* o = v.as<Object>(); o && !*o) v = Value();
    if (auto* items = v.as<ValueArray>())
        for (auto& item : *items) normalize(item);
}

} // namespace

void Remotable::set(int index, Value value)
{
    const auto& p = type_->properties.at(size_t(index));
    // Must come before the check, so that an empty object pointer is judged by the rules for nil.
    // A refused value leaves the slot untouched.
    normalize(value);
    if (!fits(p, value))
        throw ContractError(std::string(type_->entry->decl->name) + "." + std::string(p.decl->name)
                            + ": a value of another kind");
    Slot& slot = slots_[size_t(index)];
    slot.value = std::move(value);
    slot.specified = true;
}

void Remotable::set(std::string_view property, Value value) { set(checkedIndex(property), std::move(value)); }

bool Remotable::specified(int index) const
{
    return !type_->properties.at(size_t(index)).optional() || slots_.at(size_t(index)).specified;
}

bool Remotable::specified(std::string_view property) const { return specified(checkedIndex(property)); }

// For a property that is not optional, specified() stays true afterwards.
void Remotable::clear(int index)
{
    Slot& slot = slots_.at(size_t(index));
    slot.value = defaultValue(type_->properties[size_t(index)]);
    slot.specified = false;
}

Value Remotable::take(int index)
{
    Value v = std::move(slots_.at(size_t(index)).value);
    // A moved-from value has no dependable content, so the slot is reset to its default.
    clear(index);
    return v;
}

bool Remotable::equals(const Remotable& other) const
{
    // Compares addresses, so equally declared classes of two registries differ. It also guarantees
    // that both objects have the same number of slots.
    if (type_ != other.type_) return false;
    for (size_t i = 0; i < slots_.size(); ++i) {
        // An optional Int assigned 0 differs from one never assigned, although both slots hold 0.
        if (specified(int(i)) != other.specified(int(i))) return false;
        if (!(slots_[i].value == other.slots_[i].value)) return false;
    }
    return true;
}

// A second registration for the same declaration replaces the first.
void registerFactory(const TypeDecl& decl, Factory factory) { factories()[&decl] = factory; }

Object createObject(const TypeRegistry& registry, const TypeEntry& classEntry)
{
    // The contract classes belong to the library's registry.
    const auto it = factories().find(classEntry.decl);
    // A factory takes no arguments and so cannot be told which registry to use; for any other
    // registry a plain Remotable is built from that registry's class type.
    if (it != factories().end() && &registry == &remClassRegistry()) return it->second();
    return Object(std::make_unique<Remotable>(registry.classType(classEntry)));
}

} // namespace soap
