#pragma once

// The interface registry: each service interface with its target namespace, the encoding
// of its service description, its SOAP action pattern, its invoke options and, where the
// service asks for them, the per-operation names and namespaces of results and arguments.

#include "platform/soap/Contract.h"

#include <QString>

#include <deque>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace soap {

// Placeholder of an action pattern that the operation's name replaces.
inline constexpr std::string_view operationPlaceholder = "%operationName%";

struct ParamInfo {
    std::string name; // an argument, or the result element
    unsigned flags = 0;
    std::string nameSpace;
    std::string itemName;
};

struct MethodInfo {
    std::string_view operation;
    unsigned flags = 0;
    std::string returnName;
    std::vector<ParamInfo> params;
};

struct InterfaceEntry {
    std::string_view unit;
    const InterfaceDecl* decl = nullptr;
    std::string_view nameSpace;
    std::string_view encoding;      // of the service description; empty when not registered
    std::string actionPattern;      // empty: no SOAP action
    bool document = false;          // document-style invoke option (RPC, encoded otherwise)
    std::vector<MethodInfo> methods; // in registration order

    const OperationDecl* operation(std::string_view name) const;
    const MethodInfo* method(std::string_view operation) const;
    // The SOAP action of an operation: the pattern with the operation's name put in.
    // ContractError when the pattern needs the interface's namespace and that is not
    // known (registered empty).
    QString soapAction(std::string_view operation) const;
    size_t paramCount() const;
};

class InterfaceRegistry {
public:
    InterfaceRegistry() = default;
    InterfaceRegistry(const InterfaceRegistry&) = delete;
    InterfaceRegistry& operator=(const InterfaceRegistry&) = delete;

    // Declarations, names and namespaces must outlive the registry (static tables).
    void registerInterface(std::string_view unit, const InterfaceDecl& decl, std::string_view nameSpace,
                           std::string_view encoding);
    void registerDefaultSOAPAction(std::string_view interface, std::string pattern);
    void registerDocumentInvokeOption(std::string_view interface);
    void registerMethodInfo(std::string_view interface, std::string_view operation, unsigned flags,
                            std::string returnName);
    void registerParamInfo(std::string_view interface, std::string_view operation, ParamInfo param);

    const InterfaceEntry* find(std::string_view interface) const;
    const std::deque<InterfaceEntry>& entries() const { return entries_; }

private:
    InterfaceEntry& need(std::string_view interface);
    MethodInfo& needMethod(std::string_view interface, std::string_view operation);

    std::deque<InterfaceEntry> entries_;
    std::map<std::string_view, InterfaceEntry*> byName_;
};

// The registry of the library, filled while it loads.
InterfaceRegistry& invRegistry();

} // namespace soap
