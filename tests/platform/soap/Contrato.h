#pragma once

// A small contract with a member of every kind, for the registry and XML tests.

#include "platform/soap/Remotable.h"

#include <QStringList>

namespace soaptest {

inline constexpr std::string_view unidade = "Teste";
inline constexpr std::string_view nsA = "urn:teste:a";
inline constexpr std::string_view nsB = "urn:teste:b";
inline constexpr std::string_view nsArrays = "urn:teste:arrays";

// A class with its members settled, and an array, enumeration or named simple type.
soap::TypeDecl classe(std::string_view name, std::string_view xml, std::string_view ns,
                      std::span<const soap::PropertyDecl> p, std::string_view base = {});
soap::TypeDecl info(soap::Category c, std::string_view name, std::string_view ns, soap::Kind item = soap::Kind::None,
                    std::string_view itemType = {});

// Fills the registry with the test contract.
void registra(soap::TypeRegistry& registry);

// The paths of the document's elements: /{namespace}name/{namespace}name ...
QStringList caminhos(const QString& xml);

} // namespace soaptest
