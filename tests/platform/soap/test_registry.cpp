/*
 * Checks how declarations are registered, resolved and refused, for types and for interfaces. Each
 * test that registers anything fills a registry of its own, so no registration reaches another
 * test. Mistakes raise ContractError at the registering call, except a member type that cannot be
 * found, which shows when classType first resolves the class. Item name attributes are parsed
 * apart, and there a bad text gives an empty result instead of an exception.
 */
#include "platform/soap/InterfaceRegistry.h"
#include "platform/soap/Remotable.h"
#include "tests/platform/soap/Contrato.h"

#include <gtest/gtest.h>

using namespace soap;

TEST(TypeRegistry, ResolvesNamesNamespacesItemNamesAndBases)
{
    TypeRegistry registry;
    soaptest::registra(registry);

    // The complex type and its element share one XML name in one namespace.
    const auto both = registry.findXml(QString::fromUtf8(soaptest::nsA), QStringLiteral("Tudo"));
    // Stops the test on a wrong count, since the next lines index both entries. The complex type
    // is expected before the element class.
    ASSERT_EQ(both.size(), 2u);
    EXPECT_EQ(both[0]->name(), "Tudo2");
    EXPECT_EQ(both[1]->name(), "Tudo");

    EXPECT_EQ(registry.itemName(soaptest::unidade, "Tudo2", "Itens"), QStringLiteral("Item"));
    // Asks for the registered name alone, so a member without one gives no value, although its
    // resolved form below does have an item name.
    EXPECT_FALSE(registry.itemName(soaptest::unidade, "Tudo2", "Repetidos").has_value());

    // The element class holds its complex type's members; the derived class its base's first.
    const ClassType& elemento = registry.classType(soaptest::unidade, "Tudo");
    // Tudo declares no members, so its count comes wholly from Tudo2.
    EXPECT_EQ(elemento.properties.size(), registry.classType(soaptest::unidade, "Tudo2").properties.size());
    const ClassType& especial = registry.classType(soaptest::unidade, "ItemEspecial");
    // Three members of Item2 and then Extra make four, which puts the class's own member at index
    // 3.
    ASSERT_EQ(especial.properties.size(), 4u);
    EXPECT_EQ(especial.properties[0].decl->name, "Nome");
    EXPECT_EQ(especial.properties[3].decl->name, "Extra");
    EXPECT_EQ(especial.properties[0].owner->name(), "Item2"); // qualified by the declaring class
    EXPECT_TRUE(registry.derivesFrom(*registry.find(soaptest::unidade, "ItemEspecial"),
                                     *registry.find(soaptest::unidade, "Item2")));
    EXPECT_FALSE(registry.derivesFrom(*registry.find(soaptest::unidade, "Item2"),
                                      *registry.find(soaptest::unidade, "ItemEspecial")));

    // Array items: the registered item name, else the item type's name.
    const ClassType& tudo = registry.classType(soaptest::unidade, "Tudo2");
    const auto& textos = tudo.properties[size_t(tudo.indexOf("Textos"))];
    EXPECT_EQ(textos.itemName, QStringLiteral("string"));
    // The items take the namespace of their array type, not that of Tudo2, which holds the member.
    EXPECT_EQ(textos.itemNameSpace, QString::fromUtf8(soaptest::nsArrays));
    // No name was registered for this member, so it falls back to the XML name of the item class:
    // Item, not Item2.
    EXPECT_EQ(tudo.properties[size_t(tudo.indexOf("Repetidos"))].itemName, QStringLiteral("Item"));
}

TEST(TypeRegistry, RefusesContractsDeclaredWrongly)
{
    TypeRegistry registry;
    soaptest::registra(registry);
    // Has nothing but a name, so the refusal rests on unit and name and not on equal contents.
    TypeDecl again;
    again.name = "Tudo2";
    EXPECT_THROW(registry.registerXSClass(soaptest::unidade, again), ContractError);
    // The same name in another unit is that unit's own copy.
    EXPECT_NO_THROW(registry.registerXSClass("Outra", again));

    EXPECT_THROW(registry.registerExternalPropName(soaptest::unidade, "Tudo2", "Texto", "[ArrayItemName=\"x\"]"),
                 ContractError); // not an array
    EXPECT_THROW(registry.registerExternalPropName(soaptest::unidade, "Tudo2", "Itens", "[ArrayItemName=\"y\"]"),
                 ContractError); // named twice
    EXPECT_THROW(registry.registerExternalPropName(soaptest::unidade, "Nada", "Itens", "[ArrayItemName=\"y\"]"),
                 ContractError);

    // A property whose type is not registered fails when the class is first used.
    static constexpr PropertyDecl perdido[] = {{"P", Kind::Class, "Inexistente", 0, {}}};
    // Static, so that the declaration outlives the registry it is given to.
    static TypeDecl comPerdido;
    comPerdido.name = "ComPerdido";
    comPerdido.properties = perdido;
    // Registering succeeds although the member's type is unknown. Late resolution is what lets
    // registra register Tudo2 before the classes and arrays its members name.
    registry.registerXSClass(soaptest::unidade, comPerdido);
    try {
        registry.classType(soaptest::unidade, "ComPerdido");
        // FAIL records the failure and returns from the test; the handler below is reached by the
        // registry's own exception, which must name the missing type.
        FAIL() << "resolved";
    } catch (const ContractError& e) {
        EXPECT_NE(std::string(e.what()).find("Inexistente"), std::string::npos) << e.what();
    }
}

TEST(TypeRegistry, ParsesItemNameAttributes)
{
    // The brackets, both quotes and a name that is neither empty nor holds a quote are required; a
    // text that breaks one of these gives no name.
    const struct {
        std::string_view text;
        std::optional<QString> item;
    } casos[] = {
        {"[ArrayItemName=\"string\"]", QStringLiteral("string")},
        {"[ArrayItemName=\"SMPPontoModeloIntegracao\"]", QStringLiteral("SMPPontoModeloIntegracao")},
        {"[ArrayItemName=\"\"]", std::nullopt},
        {"ArrayItemName=\"int\"", std::nullopt},
        {"[ArrayItemName=int]", std::nullopt},
        {"[ArrayItemName=\"a\"b\"]", std::nullopt},
    };
    for (const auto& c : casos) EXPECT_EQ(TypeRegistry::parseItemName(c.text), c.item) << c.text;
}

TEST(InterfaceRegistry, KeepsActionsOptionsAndOperationInformation)
{
    // These tables are static because the interface declaration refers to them without copying.
    static constexpr ArgumentDecl args[] = {{"a", Kind::String, {}}};
    static constexpr OperationDecl ops[] = {{"Um", args, {"", Kind::String, {}}}, {"Dois", {}, {"", Kind::None, {}}}};
    static constexpr InterfaceDecl iface{"IExemplo", ops};

    InterfaceRegistry registry;
    registry.registerInterface("U", iface, "http://x/", "utf-8");
    registry.registerDefaultSOAPAction("IExemplo", "http://x/IExemplo/" + std::string(operationPlaceholder));
    registry.registerDocumentInvokeOption("IExemplo");
    registry.registerMethodInfo("IExemplo", "Um", Optional | Nillable, "UmResult");
    // Describes the return value under the name that registerMethodInfo gave it just before. The
    // method information has to come first: the same call for Dois, which has none, is refused
    // below.
    registry.registerParamInfo("IExemplo", "Um", {"UmResult", Nillable, "urn:r", {}});
    registry.registerParamInfo("IExemplo", "Um", {"a", Nillable, {}, {}});

    const InterfaceEntry* e = registry.find("IExemplo");
    ASSERT_NE(e, nullptr);
    EXPECT_TRUE(e->document);
    EXPECT_EQ(e->soapAction("Dois"), QStringLiteral("http://x/IExemplo/Dois"));
    EXPECT_EQ(e->method("Um")->returnName, "UmResult");
    // The return value and the argument a, each counted once.
    EXPECT_EQ(e->paramCount(), 2u);

    EXPECT_THROW(registry.registerInterface("U", iface, "", ""), ContractError);
    // Tres is not an operation of the interface; the next two calls repeat information already
    // given for Um and for its argument.
    EXPECT_THROW(registry.registerMethodInfo("IExemplo", "Tres", 0, "x"), ContractError);
    EXPECT_THROW(registry.registerMethodInfo("IExemplo", "Um", 0, "x"), ContractError);
    EXPECT_THROW(registry.registerParamInfo("IExemplo", "Um", {"a", 0, {}, {}}), ContractError);
    EXPECT_THROW(registry.registerParamInfo("IExemplo", "Dois", {"a", 0, {}, {}}), ContractError); // no method info

    // Without a pattern an interface has no action.
    static constexpr InterfaceDecl semAcao{"ISem", ops};
    registry.registerInterface("U", semAcao, "", "");
    EXPECT_EQ(registry.find("ISem")->soapAction("Um"), QString());
}
