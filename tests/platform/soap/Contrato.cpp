/*
 * Builds the small contract that the registry and XML tests work on, and lists the element paths
 * of written XML. Constant member tables feed the array of type declarations; registra passes each
 * declaration to a registry by its category, then names the items of two array members. The tables
 * and declarations have static storage, so the views and spans inside them stay valid for as long
 * as a registry may use them.
 */
#include "tests/platform/soap/Contrato.h"

#include <QXmlStreamReader>

namespace soaptest {

using namespace soap;

namespace {

constexpr std::string_view cores[] = {"Vermelho", "Poupança", "Azul"};

// Filho has the type of the class it sits in, so items can nest to any depth; the depth limit of
// the XML reader is tested with it.
constexpr PropertyDecl mItem2[] = {
    {"Nome", Kind::String, {}, Optional | Nillable, {}},
    {"Quantidade", Kind::Int, {}, Optional, {}},
    {"Filho", Kind::Class, "Item2", Optional | Nillable, {}},
};
constexpr PropertyDecl mItemEspecial[] = {{"Extra", Kind::String, {}, Optional, {}}};
constexpr PropertyDecl mOutro[] = {{"Valor", Kind::Int, {}, 0, {}}};

// Itens and Repetidos share one array type but not one form: three items in Itens make one wrapper
// with three children, two in Repetidos make two Repetidos elements.
constexpr PropertyDecl mTudo2[] = {
    {"Texto", Kind::String, {}, Optional | Nillable, {}},
    {"Fixo", Kind::WideString, {}, 0, {}},
    {"Inteiro", Kind::Int, {}, Optional, {}},
    {"Curto", Kind::Short, {}, Optional, {}},
    {"Byte", Kind::UnsignedByte, {}, Optional, {}},
    {"Longo", Kind::Long, {}, Optional, {}},
    {"Logico", Kind::Boolean, {}, Optional, {}},
    {"Real", Kind::Double, {}, Optional, {}},
    {"Valor", Kind::Decimal, {}, Optional, {}},
    {"Momento", Kind::DateTime, {}, Optional, {}},
    {"Corpo", Kind::StreamBody, {}, Optional, {}},
    {"Qualquer", Kind::Variant, {}, Optional | Nillable, {}},
    {"Esquema", Kind::XmlDocument, {}, Optional, {}},
    {"Cor", Kind::Enumeration, "Cor", Optional, {}},
    {"Item", Kind::Class, "Item2", Optional | Nillable, {}},
    {"Itens", Kind::Array, "ArrayOfItem", Optional | Nillable, "Item"},
    {"Textos", Kind::Array, "ArrayOfstring", Optional | Nillable, "string"},
    {"Repetidos", Kind::Array, "ArrayOfItem", Optional | Unbounded | Nillable | Unqualified, {}},
    {"Solto", Kind::String, {}, Optional | Unqualified, {}},
    {"Referencia", Kind::Class, "Outro", ElementReference, {}},
    {"Codigo", Kind::Named, "Codigo", Optional, {}},
};

// Tudo has no members of its own and takes those of Tudo2, whose XML name is also Tudo.
// ItemEspecial lies in another namespace than its base, so its inherited and own members are
// qualified differently.
const TypeDecl tipos[] = {
    classe("Tudo2", "Tudo", nsA, mTudo2),
    classe("Tudo", {}, nsA, {}, "Tudo2"),
    classe("Item2", "Item", nsA, mItem2),
    classe("ItemEspecial", {}, nsB, mItemEspecial, "Item2"),
    classe("Outro", {}, nsB, mOutro),
    info(Category::Array, "ArrayOfItem", nsA, Kind::Class, "Item2"),
    info(Category::Array, "ArrayOfstring", nsArrays, Kind::String),
    [] {
        TypeDecl t = info(Category::Enumeration, "Cor", nsA);
        t.members = cores;
        return t;
    }(),
    info(Category::SimpleType, "Codigo", nsA, Kind::String),
};

} // namespace

// Keeps views of its arguments, so the strings and the member table must outlive the result. An
// empty xml leaves the class to be found under its own name.
TypeDecl classe(std::string_view name, std::string_view xml, std::string_view ns, std::span<const PropertyDecl> p,
                std::string_view base)
{
    TypeDecl t;
    t.category = Category::Class;
    t.name = name;
    t.xmlName = xml;
    t.nameSpace = ns;
    t.properties = p;
    t.base = base;
    t.membersSettled = true;
    return t;
}

TypeDecl info(Category c, std::string_view name, std::string_view ns, Kind item,
              std::string_view itemType)
{
    TypeDecl t;
    t.category = c;
    t.name = name;
    t.nameSpace = ns;
    t.itemKind = item;
    t.itemType = itemType;
    return t;
}

void registra(TypeRegistry& registry)
{
    for (const auto& t : tipos) {
        if (t.category == Category::Class) registry.registerXSClass(unidade, t);
        else registry.registerXSInfo(unidade, t);
    }
    // Comes after the loop because naming items of a class not yet registered is refused.
    // Repetidos gets no name here, so the fallback to the item type's name can be tested.
    registry.registerExternalPropName(unidade, "Tudo2", "Itens", "[ArrayItemName=\"Item\"]");
    registry.registerExternalPropName(unidade, "Tudo2", "Textos", "[ArrayItemName=\"string\"]");
}

// Keeps the open elements on a stack and records the joined stack at each start tag: <a
// xmlns="u"><b/></a> gives /{u}a and /{u}a/{u}b. Repeated elements give repeated entries, which
// lets tests count them. Malformed XML ends the loop with the paths found so far.
QStringList caminhos(const QString& xml)
{
    QStringList paths;
    QStringList stack;
    QXmlStreamReader r(xml);
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            stack.append(QStringLiteral("{%1}%2").arg(r.namespaceUri(), r.name()));
            paths.append(QStringLiteral("/") + stack.join(u'/'));
        } else if (r.isEndElement()) {
            stack.removeLast();
        }
    }
    return paths;
}

} // namespace soaptest
