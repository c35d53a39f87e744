#pragma once

// The base of every data-contract object: one slot per property of its class (bases'
// properties first), each with its value and, for an optional property, its _Specified
// flag. An optional property is written to XML only once assigned, even to an empty
// value; a property without the optional flag is always written.
//
// The object owns what its class-typed properties and arrays hold (std::unique_ptr and
// containers): a setter takes the passed object over, and the destructor releases it.

#include "platform/soap/TypeRegistry.h"
#include "platform/soap/Values.h"

#include <string_view>
#include <vector>

namespace soap {

class Remotable {
public:
    explicit Remotable(const ClassType& type);
    virtual ~Remotable();
    Remotable(const Remotable&) = delete;
    Remotable& operator=(const Remotable&) = delete;

    const ClassType& type() const { return *type_; }

    const Value& get(int index) const;
    const Value& get(std::string_view property) const;
    // Stores the value (taking over an object or array) and marks the property assigned.
    // Raises ContractError when the value's kind does not fit the property.
    void set(int index, Value value);
    void set(std::string_view property, Value value);
    // True once an optional property was assigned; always true for the others.
    bool specified(int index) const;
    bool specified(std::string_view property) const;
    // Forgets the assignment of an optional property and resets its value.
    void clear(int index);
    // Moves the value out, leaving the property as clear() does (to extend an array).
    Value take(int index);

    // Deep comparison: same class, same assignments, same values.
    bool equals(const Remotable& other) const;

    // Data-contract objects alive in the process (ownership checks in tests).
    static long liveCount();

protected:
    // Typed accessors of the contract classes.
    template <typename T> T valueOr(int index, T fallback = T()) const
    {
        const T* v = get(index).as<T>();
        return v ? *v : fallback;
    }
    template <typename T> const T* object(int index) const
    {
        const Object* o = get(index).as<Object>();
        return o ? dynamic_cast<const T*>(o->get()) : nullptr;
    }

private:
    int checkedIndex(std::string_view property) const;

    struct Slot {
        Value value;
        bool specified = false;
    };
    const ClassType* type_;
    std::vector<Slot> slots_;
};

// The default value of a property of this kind (0, false, an empty text, the first
// member of a settled enumeration; no object for class, decimal, date-time and array).
Value defaultValue(const ResolvedProperty& property);

// Whether the value fits the property (nil fits classes, arrays, decimals, date-times,
// variants and nillable properties).
bool fits(const ResolvedProperty& property, const Value& value);

// A new instance of a registered class: the contract class's own type when one is
// declared for it (see registerFactory), a plain Remotable otherwise.
Object createObject(const TypeRegistry& registry, const TypeEntry& classEntry);

using Factory = Object (*)();
// Declares the C++ class that stands for a registered class, so that reading XML makes
// objects of that class.
void registerFactory(const TypeDecl& decl, Factory factory);

} // namespace soap
