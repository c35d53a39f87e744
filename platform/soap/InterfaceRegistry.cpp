/*
 * Keeps the registered service interfaces and answers what a call needs to know about them, such
 * as its SOAP action. Registration has an order: registerInterface() comes first, then the action
 * pattern, invoke option and method information, and registerParamInfo() only after
 * registerMethodInfo() for the same operation. Steps out of order and duplicate names raise
 * ContractError, while find() and the lookups of an entry return null for an unknown name.
 */
#include "platform/soap/InterfaceRegistry.h"

#include "platform/soap/TypeRegistry.h"

namespace soap {

const OperationDecl* InterfaceEntry::operation(std::string_view name) const
{
    for (const auto& op : decl->operations)
        if (op.name == name) return &op;
    return nullptr;
}

const MethodInfo* InterfaceEntry::method(std::string_view name) const
{
    for (const auto& m : methods)
        if (m.operation == name) return &m;
    return nullptr;
}

// With the pattern "urn:x/%operationName%", the operation "GetList" gives "urn:x/GetList". Only
// the first placeholder is replaced; a pattern without one is returned unchanged, and an empty
// pattern gives an empty action. The name is not checked against the declared operations.
QString InterfaceEntry::soapAction(std::string_view name) const
{
    // Every action pattern begins with the interface's namespace: without it the action
    // would be a bare "/Operation", which the service would not recognise.
    if (!actionPattern.empty() && nameSpace.empty())
        throw ContractError("the target namespace of " + std::string(unit) + "." + std::string(decl->name)
                            + " is not known: the SOAP action of " + std::string(name) + " cannot be made");
    std::string action = actionPattern;
    if (const auto at = action.find(operationPlaceholder); at != std::string::npos)
        action.replace(at, operationPlaceholder.size(), name);
    return QString::fromStdString(action);
}

// Operations without method information add nothing to the sum.
size_t InterfaceEntry::paramCount() const
{
    size_t n = 0;
    for (const auto& m : methods) n += m.params.size();
    return n;
}

void InterfaceRegistry::registerInterface(std::string_view unit, const InterfaceDecl& decl,
                                          std::string_view nameSpace, std::string_view encoding)
{
    // Both duplicate checks run before anything is stored, so a refused interface leaves the
    // registry as it was. A repeated operation name has to be refused because operation() returns
    // the first match and would never reach the second.
    if (byName_.contains(decl.name)) throw ContractError(std::string(decl.name) + " is registered twice");
    for (size_t i = 0; i < decl.operations.size(); ++i)
        for (size_t j = 0; j < i; ++j)
            if (decl.operations[i].name == decl.operations[j].name)
                throw ContractError(std::string(decl.name) + " declares " + std::string(decl.operations[i].name)
                                    + " twice");
    // A deque doesn't move its elements when it grows at the end, so the pointers in byName_ stay
    // valid. A vector here would break them.
    InterfaceEntry& entry = entries_.emplace_back();
    entry.unit = unit;
    entry.decl = &decl;
    entry.nameSpace = nameSpace;
    entry.encoding = encoding;
    byName_.emplace(decl.name, &entry);
}

InterfaceEntry& InterfaceRegistry::need(std::string_view interface)
{
    const auto it = byName_.find(interface);
    if (it == byName_.end()) throw ContractError(std::string(interface) + " is not registered");
    return *it->second;
}

// The reference is good only until the next registerMethodInfo() for this interface, whose
// push_back may move the elements.
MethodInfo& InterfaceRegistry::needMethod(std::string_view interface, std::string_view operation)
{
    InterfaceEntry& entry = need(interface);
    for (auto& m : entry.methods)
        if (m.operation == operation) return m;
    throw ContractError(std::string(interface) + "." + std::string(operation) + " has no method information");
}

void InterfaceRegistry::registerDefaultSOAPAction(std::string_view interface, std::string pattern)
{
    need(interface).actionPattern = std::move(pattern);
}

void InterfaceRegistry::registerDocumentInvokeOption(std::string_view interface) { need(interface).document = true; }

void InterfaceRegistry::registerMethodInfo(std::string_view interface, std::string_view operation, unsigned flags,
                                           std::string returnName)
{
    InterfaceEntry& entry = need(interface);
    if (!entry.operation(operation))
        throw ContractError(std::string(interface) + " has no operation " + std::string(operation));
    if (entry.method(operation))
        throw ContractError(std::string(interface) + "." + std::string(operation) + " is registered twice");
    // The entry keeps the caller's view of the operation name, not a copy, so that text must live
    // as long as the registry.
    entry.methods.push_back(MethodInfo{operation, flags, std::move(returnName), {}});
}

void InterfaceRegistry::registerParamInfo(std::string_view interface, std::string_view operation, ParamInfo param)
{
    MethodInfo& m = needMethod(interface, operation);
    for (const auto& p : m.params)
        if (p.name == param.name)
            throw ContractError(std::string(interface) + "." + std::string(operation) + "." + param.name
                                + " is registered twice");
    m.params.push_back(std::move(param));
}

const InterfaceEntry* InterfaceRegistry::find(std::string_view interface) const
{
    const auto it = byName_.find(interface);
    return it == byName_.end() ? nullptr : it->second;
}

InterfaceRegistry& invRegistry()
{
    // Built on the first call, so registrations that run during static initialisation find it
    // ready.
    static InterfaceRegistry registry;
    return registry;
}

} // namespace soap
