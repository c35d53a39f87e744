/*
 * Writes objects of the test contract to XML, reads them back and compares, and checks what is
 * refused on the way. The fixture registers the contract before each test and supplies helpers
 * that create objects, fill one completely and send one through XML. Element paths show names and
 * nesting; equals shows that values survived. Assigning a wrong value or writing an object without
 * a needed namespace raises ContractError, while XML that does not fit raises XmlError. The last
 * test brings its own contract with namespaces left empty.
 */
#include "platform/soap/Xml.h"
#include "tests/platform/soap/Contrato.h"

#include <gtest/gtest.h>

#include <functional>

using namespace soap;

namespace {

// Namespace prefix in the form caminhos uses, so expected paths can be put together from it.
const QString A = QStringLiteral("{urn:teste:a}");

class XmlTest : public ::testing::Test {
protected:
    XmlTest() { soaptest::registra(registry); }

    // Dereferences the lookup directly, so the class has to be registered.
    Object novo(std::string_view classe) { return createObject(registry, *registry.find(soaptest::unidade, classe)); }

    // Both members count as assigned even with an empty name or a zero; Filho stays unassigned,
    // which ends the nesting.
    Object item(const QString& nome, qint32 quantidade)
    {
        Object o = novo("Item2");
        o->set("Nome", nome);
        o->set("Quantidade", quantidade);
        return o;
    }

    // The class has to be given because the XML cannot tell it: Tudo2 and Tudo are both written as
    // the element Tudo.
    Object ida_e_volta(const Remotable& o, std::string_view classe = "Tudo2")
    {
        return fromXml(toXml(o), registry, soaptest::unidade, classe);
    }

    // Every kind of member assigned.
    Object completo()
    {
        Object o = novo("Tudo2");
        // Has a non-ASCII letter and characters that XML must escape.
        o->set("Texto", QStringLiteral("ação <&> \"x\""));
        o->set("Fixo", QStringLiteral("fixo"));
        o->set("Inteiro", qint32(-7));
        o->set("Curto", qint16(300));
        o->set("Byte", quint8(255));
        // This is 2^53 + 1, the first whole number a double cannot hold; a detour through one
        // would give 9007199254740992.
        o->set("Longo", qint64(9007199254740993));
        o->set("Logico", true);
        o->set("Real", 0.1);
        o->set("Valor", *XSDecimal::parse(u"12345678901234567890.0001"));
        o->set("Momento", *XSDateTime::parse(u"2024-03-01T10:20:30.250-03:00"));
        // The length is given because the first byte is zero and would otherwise end the string at
        // once.
        o->set("Corpo", QByteArray("\x00\x01\xff", 3));
        o->set("Qualquer", AnyValue{QVariant(qint32(42))});
        o->set("Esquema", XmlContent{QStringLiteral("<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" id=\"s\"/>")});
        o->set("Cor", Enumerated{QStringLiteral("Poupança")});
        o->set("Item", item(QStringLiteral("um"), 1));
        ValueArray itens;
        itens.emplace_back(item(QStringLiteral("dois"), 2));
        itens.emplace_back(Value()); // a nil item
        // Holds an object with empty values, which must come back different from the nil item
        // before it.
        itens.emplace_back(item(QString(), 0));
        o->set("Itens", std::move(itens));
        ValueArray textos;
        textos.emplace_back(QStringLiteral("a"));
        textos.emplace_back(QString());
        o->set("Textos", std::move(textos));
        ValueArray repetidos;
        repetidos.emplace_back(item(QStringLiteral("r1"), 1));
        repetidos.emplace_back(item(QStringLiteral("r2"), 2));
        o->set("Repetidos", std::move(repetidos));
        o->set("Solto", QStringLiteral("solto"));
        Object outro = novo("Outro");
        outro->set("Valor", qint32(5));
        o->set("Referencia", std::move(outro));
        o->set("Codigo", QStringLiteral("C-1"));
        return o;
    }

    TypeRegistry registry;
};

} // namespace

TEST_F(XmlTest, WritesOptionalMembersOnlyOnceAssigned)
{
    Object o = novo("Tudo2");
    // Never assigned: only the member without flags; the element reference holds no object.
    EXPECT_EQ(soaptest::caminhos(toXml(*o)), QStringList({"/" + A + "Tudo", "/" + A + "Tudo/" + A + "Fixo"}));
    EXPECT_FALSE(o->specified("Texto"));
    // A member without flags counts as specified without any assignment, and so it is written.
    EXPECT_TRUE(o->specified("Fixo"));

    // Assigned, even empty or zero: written.
    o->set("Texto", QString());
    // Zero is a value like any other; what leaves a member out is never having been assigned.
    o->set("Inteiro", qint32(0));
    const QString xml = toXml(*o);
    EXPECT_TRUE(soaptest::caminhos(xml).contains("/" + A + "Tudo/" + A + "Texto")) << qPrintable(xml);
    EXPECT_TRUE(soaptest::caminhos(xml).contains("/" + A + "Tudo/" + A + "Inteiro")) << qPrintable(xml);
    // A null QString is still a string value and gives an empty element; nil takes an empty Value.
    EXPECT_FALSE(xml.contains(QStringLiteral("nil"))) << qPrintable(xml);
    // Being specified has to survive the trip as well: Texto was written empty and Curto was not
    // written.
    Object back = ida_e_volta(*o);
    EXPECT_TRUE(back->specified("Texto"));
    EXPECT_FALSE(back->specified("Curto"));
    EXPECT_TRUE(back->equals(*o));

    // Forgotten again: left out.
    o->clear(o->type().indexOf("Texto"));
    EXPECT_FALSE(soaptest::caminhos(toXml(*o)).contains("/" + A + "Tudo/" + A + "Texto"));
}

TEST_F(XmlTest, WritesNilForNillableMembersWithoutValue)
{
    Object o = novo("Tudo2");
    o->set("Texto", Value());
    o->set("Item", Value());
    o->set("Itens", Value());
    const QString xml = toXml(*o);
    // One for each of the three assignments above. Fixo is written too, but as an empty text.
    EXPECT_EQ(xml.count(QStringLiteral("nil=\"true\"")), 3) << qPrintable(xml);
    Object back = ida_e_volta(*o);
    // A nil member is specified: nil was assigned, unlike a member that was left alone.
    EXPECT_TRUE(back->specified("Item"));
    EXPECT_TRUE(back->get("Item").isNil());
    EXPECT_TRUE(back->get("Texto").isNil());
    EXPECT_TRUE(back->equals(*o));
    // A member that may not be nil refuses it.
    EXPECT_THROW(o->set("Inteiro", Value()), ContractError);
    // Neither Inteiro nor Fixo has the Nillable flag; being optional allows leaving a member out,
    // not nil.
    EXPECT_THROW(o->set("Fixo", Value()), ContractError);
}

TEST_F(XmlTest, EveryKindOfMemberComesBackUnchanged)
{
    Object o = completo();
    const QString xml = toXml(*o);
    Object back = ida_e_volta(*o);
    EXPECT_TRUE(back->equals(*o)) << qPrintable(xml);
    // The enumeration travels as the member's name, so its non-ASCII letter is tested on the way
    // out and back.
    EXPECT_EQ(back->get("Cor").as<Enumerated>()->identifier, QStringLiteral("Poupança"));
    EXPECT_TRUE(xml.contains(QStringLiteral(">Poupança<"))) << qPrintable(xml);

    // The element class reads and writes the same members under the same XML name.
    Object elemento = novo("Tudo");
    elemento->set("Fixo", QStringLiteral("e"));
    elemento->set("Item", item(QStringLiteral("x"), 3));
    // On a list, startsWith compares the whole first entry, so this tests the root element's path
    // and not a string prefix.
    EXPECT_TRUE(soaptest::caminhos(toXml(*elemento)).startsWith("/" + A + "Tudo"));
    // Needs the class name, as the default would read the element as a Tudo2.
    EXPECT_TRUE(ida_e_volta(*elemento, "Tudo")->equals(*elemento));
}

TEST_F(XmlTest, NamesElementsAndItemsAsRegistered)
{
    Object o = completo();
    const QStringList paths = soaptest::caminhos(toXml(*o));
    // The namespaces differ by rule: members take that of their declaring class, unqualified ones
    // none, array items that of the array type, and the element reference that of the class it
    // refers to. Below an unqualified Repetidos the item's own members are qualified again.
    const QString tudo = "/" + A + "Tudo/";
    for (const QString& path : {tudo + A + "Itens/" + A + "Item", tudo + A + "Textos/{urn:teste:arrays}string",
                                tudo + "{}Repetidos/" + A + "Nome", tudo + "{}Solto", tudo + "{urn:teste:b}Referencia",
                                tudo + A + "Item/" + A + "Nome", tudo + A + "Esquema/{http://www.w3.org/2001/XMLSchema}schema"})
        EXPECT_TRUE(paths.contains(path)) << qPrintable(path) << "\n" << qPrintable(paths.join(u'\n'));
    // Items of an array inside one wrapper; the unbounded member repeats without one.
    EXPECT_EQ(paths.count(tudo + A + "Itens/" + A + "Item"), 3);
    // One element for each item. The count of three for Itens includes the nil item, which still
    // has its element.
    EXPECT_EQ(paths.count(tudo + "{}Repetidos"), 2);
    EXPECT_EQ(paths.count(tudo + A + "Itens"), 1);
}

TEST_F(XmlTest, AnObjectOfADerivedClassKeepsItsClass)
{
    Object o = novo("Tudo2");
    // Fits a member declared as Item2 because its class derives from it.
    Object especial = novo("ItemEspecial");
    especial->set("Nome", QStringLiteral("n"));
    especial->set("Extra", QStringLiteral("e"));
    o->set("Item", std::move(especial));
    // The class is checked on assignment, before any XML is written.
    EXPECT_THROW(o->set("Referencia", novo("Item2")), ContractError); // not an Outro
    Object back = ida_e_volta(*o);
    // The element is named Item in either case, so the reader has to learn the class from the type
    // attribute.
    EXPECT_EQ(back->get("Item").as<Object>()->get()->type().entry->name(), "ItemEspecial");
    EXPECT_TRUE(back->equals(*o));
}

// An unknown element is skipped with its whole content, as Novo with its child X shows, and
// reading goes on with the next known member.
TEST_F(XmlTest, SkipsElementsOfNoMember)
{
    const QString xml = QStringLiteral(
        "<Tudo xmlns=\"urn:teste:a\"><Novo><X>1</X></Novo><Fixo>f</Fixo><Inteiro>3</Inteiro><Depois/></Tudo>");
    Object o = fromXml(xml, registry, soaptest::unidade, "Tudo2");
    EXPECT_EQ(*o->get("Fixo").as<QString>(), QStringLiteral("f"));
    EXPECT_EQ(*o->get("Inteiro").as<qint32>(), 3);
}

TEST_F(XmlTest, RefusesXmlThatDoesNotFitTheContract)
{
    // Binds the prefix i, which the nil case needs.
    const QString abre = QStringLiteral("<Tudo xmlns=\"urn:teste:a\" xmlns:i=\"http://www.w3.org/2001/XMLSchema-instance\">");
    QString fundo = QStringLiteral("<Item>");
    // Opens 101 elements and closes none, so the depth limit has to stop the reader before it
    // meets the missing end.
    for (int i = 0; i < 100; ++i) fundo += QStringLiteral("<Filho>");
    const struct {
        QString xml;
        // A part of the message that names the member, the type or the place. A wrong root name
        // and a wrong root namespace give the same text.
        const char* says;
    } casos[] = {
        {abre + "<Inteiro>doze</Inteiro></Tudo>", "Inteiro: \"doze\" is not an int"},
        {abre + "<Curto>40000</Curto></Tudo>", "Curto"},
        {abre + "<Cor>Verde</Cor></Tudo>", "a member of Cor"},
        {abre + "<Inteiro i:nil=\"true\"/></Tudo>", "Inteiro may not be nil"},
        {abre + "<Momento>ontem</Momento></Tudo>", "Momento"},
        {abre + "<Fixo>a<b/></Fixo></Tudo>", "Fixo"},
        {abre + "<Fixo>aberto</Tudo>", "line 1"},
        {QStringLiteral("<Outro xmlns=\"urn:teste:a\"/>"), "expected {urn:teste:a}Tudo"},
        {QStringLiteral("<Tudo xmlns=\"urn:teste:b\"/>"), "expected {urn:teste:a}Tudo"},
        {abre + fundo, "nested too deep"},
        {QString(), "Premature end of document"},
    };
    for (const auto& c : casos) {
        try {
            fromXml(c.xml, registry, soaptest::unidade, "Tudo2");
            // Records the failure and lets the remaining cases run.
            ADD_FAILURE() << "read: " << qPrintable(c.xml);
        } catch (const XmlError& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
    }
}

TEST_F(XmlTest, ObjectsAndArraysAreReleasedWithTheirHolder)
{
    // Counts are taken relative to this one, so objects alive before the test do not matter.
    const long antes = Remotable::liveCount();
    {
        Object o = completo();
        EXPECT_EQ(Remotable::liveCount() - antes, 7); // Tudo2, Item, 2 Itens, 2 Repetidos, Outro
        Object back = ida_e_volta(*o);
        // The object read back shares none with the original: another seven.
        EXPECT_EQ(Remotable::liveCount() - antes, 14);
        // Replacing a member releases what it held.
        back->set("Itens", Value());
        // Itens held two objects and a nil, so two are released: 14 - 2 = 12.
        EXPECT_EQ(Remotable::liveCount() - antes, 12);
    }
    // Both holders ended with the block, so a reference kept anywhere would leave the count
    // higher.
    EXPECT_EQ(Remotable::liveCount(), antes);
}

// A namespace the contracts do not give (registered empty) is never written as no
// namespace: the object, a member's declaring class, an array's items or a derived class's
// type attribute that needs it refuses, naming the type. Unqualified members need none.
TEST(XmlNamespaces, AnUnknownNamespaceRefusesToBeWrittenNamingTheType)
{
    static constexpr PropertyDecl mBase[] = {{"Herdado", Kind::String, {}, Optional, {}}};
    static constexpr PropertyDecl mFilho[] = {{"Proprio", Kind::String, {}, Optional, {}}};
    static constexpr PropertyDecl mRaiz[] = {
        {"Membro", Kind::Class, "Parte", Optional | Nillable, {}},
        {"Lista", Kind::Array, "ArrayOfParte", Optional | Nillable, "Parte"},
        {"Solto", Kind::String, {}, Optional | Unqualified, {}},
    };
    using soaptest::classe;
    // The classes without a namespace stand in different roles: as the object itself, as the base
    // that declares a member, and as the class of a member's value. The array type lacks one too.
    static const TypeDecl tipos[] = {
        classe("SemNamespace", {}, {}, {}),
        classe("BaseSemNamespace", {}, {}, mBase),
        classe("Derivada", {}, soaptest::nsA, mFilho, "BaseSemNamespace"),
        classe("Parte", {}, soaptest::nsA, {}),
        classe("ParteSemNamespace", {}, {}, {}, "Parte"),
        classe("Raiz", {}, soaptest::nsA, mRaiz),
        soaptest::info(Category::Array, "ArrayOfParte", {}, Kind::Class, "Parte"),
    };
    TypeRegistry registro;
    for (const TypeDecl& t : tipos) {
        if (t.category == Category::Class) registro.registerXSClass("Teste", t);
        else registro.registerXSInfo("Teste", t);
    }
    const auto novo = [&](std::string_view c) { return createObject(registro, *registro.find("Teste", c)); };

    const struct {
        const char* caso;
        // A function, so that the object is created inside the loop, under the trace naming its
        // case.
        std::function<Object()> objeto;
        const char* falta; // the type named in the refusal; nullptr: written
    } casos[] = {
        {"the object's own", [&] { return novo("SemNamespace"); }, "Teste.SemNamespace"},
        {"a member of a base class",
         [&] {
             Object o = novo("Derivada");
             // Derivada has a namespace, but Herdado is qualified by the base that declares it.
             // Without this assignment the member is not written and the next case succeeds.
             o->set("Herdado", QStringLiteral("x"));
             return o;
         },
         "Teste.BaseSemNamespace"},
        {"the base's member left unassigned", [&] { return novo("Derivada"); }, nullptr},
        {"a derived class's type attribute",
         [&] {
             Object o = novo("Raiz");
             // Membro and its declared class have namespaces; what cannot be written is the
             // attribute telling that the value is a ParteSemNamespace.
             o->set("Membro", novo("ParteSemNamespace"));
             return o;
         },
         "Teste.ParteSemNamespace"},
        {"array items",
         [&] {
             Object o = novo("Raiz");
             ValueArray itens;
             // Parte has a namespace, but the item's element takes that of ArrayOfParte, so a
             // single item is enough for the refusal.
             itens.emplace_back(novo("Parte"));
             o->set("Lista", std::move(itens));
             return o;
         },
         "Teste.ArrayOfParte"},
        {"an empty array and an unqualified member",
         [&] {
             Object o = novo("Raiz");
             // Without items nothing needs the array type's namespace, so the same member can be
             // written.
             o->set("Lista", ValueArray{});
             o->set("Solto", QStringLiteral("s"));
             return o;
         },
         nullptr},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const Object o = c.objeto();
        if (!c.falta) {
            EXPECT_NO_THROW(toXml(*o));
            continue;
        }
        try {
            const QString xml = toXml(*o);
            ADD_FAILURE() << "written: " << xml.toStdString();
        } catch (const ContractError& e) {
            // The refusal has to name the type with its unit, as in Teste.ArrayOfParte, so that
            // the declaration at fault can be found.
            EXPECT_NE(std::string(e.what()).find(std::string("the XML namespace of ") + c.falta), std::string::npos)
                << e.what();
        }
    }
}
