// The telling contract classes: assignment rule, ownership and XML round trips.
#include "platform/soap/Xml.h"
#include "webservices/Enumeracoes.h"
#include "webservices/Namespaces.h"
#include "webservices/Registro.h"
#include "webservices/WSIntegracaoRavex/WSIntegracaoRavex.h"
#include "webservices/WSMDFe/WSMDFe.h"
#include "webservices/WS_CEP/WS_CEP.h"
#include "webservices/WS_MDE/WS_MDE.h"

#include <QRegularExpression>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <gtest/gtest.h>

using namespace soap;
using namespace webservices;

namespace {

// Registration runs once, before the first test of the suite, since the tests look types and
// interfaces up by name in the shared registries.
class Contratos : public ::testing::Test {
protected:
    static void SetUpTestSuite() { registraNaCarga(); }
    const TypeRegistry& tipos() const { return remClassRegistry(); }

    // Writes an object and reads it back as the class the caller names by unit and class name. The
    // test fails, and the result is null, when the object read is not a T.
    template <typename T> std::unique_ptr<T> idaEVolta(const T& o, std::string_view unidade, std::string_view classe)
    {
        Object back = fromXml(toXml(o), tipos(), unidade, classe);
        T* typed = dynamic_cast<T*>(back.get());
        EXPECT_NE(typed, nullptr) << "read back as another class";
        if (!typed) return nullptr;
        // Ownership moves only after the cast has succeeded; on the early return above, back still
        // owns the object and frees it.
        back.release();
        return std::unique_ptr<T>(typed);
    }
};

// The elements directly under the root, by local name.
QStringList filhos(const QString& xml)
{
    QStringList names;
    QXmlStreamReader r(xml);
    r.readNextStartElement();
    // skipCurrentElement leaves the reader at the child's end, so the next call finds its sibling,
    // or returns false at the root's end. Deeper elements are not listed, and repeated names
    // appear as often as they occur.
    while (r.readNextStartElement()) {
        names.append(r.name().toString());
        r.skipCurrentElement();
    }
    return names;
}

// A filled object for the round trips, with values that are easily lost on the way: a null string,
// a negative number in an array, markup inside a text, and letters outside ASCII. It owns one
// further contract object, the company, which the ownership test counts on.
std::unique_ptr<WSMDFe::MDFe2> mdfeCompleto()
{
    auto m = std::make_unique<WSMDFe::MDFe2>();
    m->setChave(QStringLiteral("35240112345678000199580010000000011000000010"));
    m->setChavesDeCTe(QStringList{QStringLiteral("3524...1"), QStringLiteral("3524...2")});
    m->setDataAutorizacao(*XSDateTime::parse(u"2024-01-15T08:30:00-03:00"));
    m->setDataEmissao(QStringLiteral("15/01/2024"));
    m->setNumero(1);
    // Assigning a null string still marks the member as assigned, so it takes part in the
    // comparison after reading.
    m->setPDF(QString());
    m->setProtocolo(1352400);
    m->setProtocolosDeCTe(std::vector<qint32>{10, 20, -1});
    m->setSerie(1);
    m->setStatusMDFe(QStringLiteral("Autorizado"));
    m->setTransportadoraEmitente(WSMDFe::novaEmpresa4());
    m->setUFDestino(QStringLiteral("PR"));
    m->setUFOrigem(QStringLiteral("SP"));
    m->setXML(QStringLiteral("<mdfeProc versao=\"3.00\">…</mdfeProc>"));
    m->setXMLAutorizacao(QStringLiteral("São Paulo — ção"));
    return m;
}

} // namespace

TEST_F(Contratos, BothMDFeClassesAreTheElementMDFeOfTheirNamespace)
{
    WSMDFe::MDFe2 complexo;
    WSMDFe::MDFe elemento;
    for (const Remotable* o : {static_cast<const Remotable*>(&complexo), static_cast<const Remotable*>(&elemento)}) {
        QXmlStreamReader r(toXml(*o));
        ASSERT_TRUE(r.readNextStartElement());
        EXPECT_EQ(r.name(), QStringLiteral("MDFe"));
        EXPECT_EQ(r.namespaceUri(), QString::fromUtf8(ns::mdfe));
    }
    // Both classes write the same root element, so the XML alone cannot tell them apart; the class
    // name passed here decides what is built.
    auto back = idaEVolta(elemento, "WSMDFe", "MDFe");
    ASSERT_TRUE(back);
    EXPECT_NE(dynamic_cast<WSMDFe::MDFe*>(back.get()), nullptr);
}

TEST_F(Contratos, AnOptionalMemberIsWrittenOnlyOnceAssignedEvenEmpty)
{
    WSMDFe::MDFe2 m;
    EXPECT_TRUE(filhos(toXml(m)).isEmpty());
    EXPECT_FALSE(m.PDF_Specified());
    m.setPDF(QString());
    m.setNumero(0);
    EXPECT_TRUE(m.PDF_Specified());
    // PDF was assigned first but Numero is expected first: the order of the elements does not
    // follow the order of assignment. The 0 and the null string are both written, as neither
    // counts as unassigned.
    EXPECT_EQ(filhos(toXml(m)), QStringList({QStringLiteral("Numero"), QStringLiteral("PDF")}));

    // Members without flags are always written.
    WS_CEP::CepStruct cep;
    // Nothing was assigned to cep, yet all six members are expected.
    EXPECT_EQ(filhos(toXml(cep)), QStringList({"cod_munic", "cep", "endereco", "uf", "nome_munic", "bairro"}));
}

TEST_F(Contratos, MDFeComesBackUnchangedWithNilArraysAndItemNames)
{
    auto m = mdfeCompleto();
    const QString xml = toXml(*m);
    // Items named string and int, in the serialization-arrays namespace.
    const auto itens = [&](const char* nome) {
        // The back reference \1 demands that the prefix the item declares is the one it is named
        // with, so an item bound to some other namespace is not counted. The arg call fills in the
        // item name alone.
        return xml.count(QRegularExpression(
            QStringLiteral("<(\\w+):%1 xmlns:\\1=\"http://schemas.microsoft.com/2003/10/Serialization/Arrays\">")
                .arg(QLatin1String(nome))));
    };
    // The two keys of ChavesDeCTe, then the three numbers of ProtocolosDeCTe.
    EXPECT_EQ(itens("string"), 2) << qPrintable(xml);
    EXPECT_EQ(itens("int"), 3) << qPrintable(xml);
    auto back = idaEVolta(*m, "WSMDFe", "MDFe2");
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->equals(*m)) << qPrintable(xml);
    EXPECT_EQ(back->ChavesDeCTe(), m->ChavesDeCTe());
    EXPECT_EQ(back->ProtocolosDeCTe(), m->ProtocolosDeCTe());
    // The text was parsed without a fraction and comes back with milliseconds; the offset stays
    // -03:00 and is not converted to another zone.
    EXPECT_EQ(back->DataAutorizacao()->text(), QStringLiteral("2024-01-15T08:30:00.000-03:00"));
    EXPECT_NE(back->TransportadoraEmitente(), nullptr);

    // Nil: the nillable arrays and the company assigned without value.
    m->setChavesDeCTe(std::nullopt);
    m->setTransportadoraEmitente(nullptr);
    const QString comNil = toXml(*m);
    // One nil for the array of keys and one for the company.
    EXPECT_EQ(comNil.count(QStringLiteral("nil=\"true\"")), 2) << qPrintable(comNil);
    back = idaEVolta(*m, "WSMDFe", "MDFe2");
    ASSERT_TRUE(back);
    // Three states must stay distinct: never assigned, assigned without value, and assigned with
    // one. After a nil the flag is set while the value is absent.
    EXPECT_TRUE(back->ChavesDeCTe_Specified());
    EXPECT_FALSE(back->ChavesDeCTe().has_value());
    EXPECT_EQ(back->TransportadoraEmitente(), nullptr);
    EXPECT_TRUE(back->equals(*m));
}

TEST_F(Contratos, DestroyingReleasesEverythingOwned)
{
    // Counts are compared with this starting value, so objects alive before the test do not
    // disturb it.
    const long antes = Remotable::liveCount();
    {
        auto m = mdfeCompleto();
        EXPECT_EQ(Remotable::liveCount(), antes + 2); // the MDF-e and its company
        // Taking over another company releases the first.
        m->setTransportadoraEmitente(WSMDFe::novaEmpresa4());
        // The count stays at two more than before: the new company came in and the old one was
        // destroyed on assignment, not merely when the MDF-e goes.
        EXPECT_EQ(Remotable::liveCount(), antes + 2);
    }
    EXPECT_EQ(Remotable::liveCount(), antes);
    {
        WSIntegracaoRavex::sgrRetornaReservasCliente reservas;
        std::vector<std::unique_ptr<WSIntegracaoRavex::Table1>> linhas;
        for (int i = 0; i < 3; ++i) linhas.push_back(std::make_unique<WSIntegracaoRavex::Table1>());
        reservas.setTable(std::move(linhas));
        EXPECT_EQ(reservas.TableCount(), 3u);
        // The result object itself and its three rows make four.
        EXPECT_EQ(Remotable::liveCount(), antes + 4);
    }
    EXPECT_EQ(Remotable::liveCount(), antes);
}

TEST_F(Contratos, TableRowsAndArraysTravelUnderTheServicesNames)
{
    // Ravex's namespace is not known, so its contracts are only read: the array Table, each
    // of its Table elements a Table1 row.
    const QString xml =
        QStringLiteral("<sgrRetornaReservasCliente><Table><Table/><Table></Table></Table></sgrRetornaReservasCliente>");
    Object lido = fromXml(xml, tipos(), "WSIntegracaoRavex", "sgrRetornaReservasCliente");
    auto* back = dynamic_cast<WSIntegracaoRavex::sgrRetornaReservasCliente*>(lido.get());
    ASSERT_NE(back, nullptr);
    // "<Table/>" and "<Table></Table>" mean the same in XML, so the two empty rows both count, and
    // the outer Table is the array rather than a row.
    EXPECT_EQ(back->TableCount(), 2u);

    // The record-style contract of the remote data-module server, every member written.
    WS_MDE::NFeStruct nfe;
    nfe.setTexto(WS_MDE::NFeStruct::pChave, QStringLiteral("4124..."));
    nfe.setNumero(WS_MDE::NFeStruct::pNnf, 123);
    nfe.setTexto(WS_MDE::NFeStruct::pNomedestinatario, QStringLiteral("Transportes Ãção Ltda"));
    // Three members were assigned, but the record writes all 14.
    EXPECT_EQ(filhos(toXml(nfe)).size(), 14);
    auto nfeBack = idaEVolta(nfe, "WS_MDE", "NFeStruct");
    ASSERT_TRUE(nfeBack);
    EXPECT_TRUE(nfeBack->equals(nfe));
}

TEST_F(Contratos, PamcardFieldsRepeatWithoutWrapperOrNamespace)
{
    // The objects are made and filled by name through the registry, without their C++ classes, so
    // a misspelt name shows at run time and not when compiling.
    Object request = createObject(tipos(), *tipos().find("WS_PamCard", "requestTO"));
    request->set("context", QStringLiteral("FindCard"));
    ValueArray fields;
    for (const auto& [k, v] : {std::pair{"viagem.id", "10"}, std::pair{"viagem.cartao", "Poupança"}}) {
        Object field = createObject(tipos(), *tipos().find("WS_PamCard", "fieldTO"));
        field->set("key", QString::fromUtf8(k));
        field->set("value", QString::fromUtf8(v));
        fields.emplace_back(std::move(field));
    }
    // The array is moved into the request, and fields must not be used after this.
    request->set("fields", std::move(fields));
    // As the operation's unqualified argument arg0: no namespace needed anywhere.
    QString xml;
    {
        QXmlStreamWriter w(&xml);
        writeElement(w, {}, QStringLiteral("arg0"), *request);
    }
    // Two fields elements stand beside context, directly under the root; a wrapper would show as a
    // single one.
    EXPECT_EQ(filhos(xml), QStringList({"context", "fields", "fields"})) << qPrintable(xml);
    EXPECT_TRUE(xml.contains(QStringLiteral("<fields><key>viagem.id</key>"))) << qPrintable(xml);
    QXmlStreamReader r(xml);
    ASSERT_TRUE(r.readNextStartElement());
    // readObject starts from the element the reader stands on, so the root is entered first. That
    // root is arg0, which is not the type's name, hence the type entry is passed along.
    Object back = readObject(r, tipos(), *tipos().find("WS_PamCard", "requestTO"));
    EXPECT_TRUE(back->equals(*request));
}

// Every Apisul result carries its model's error signal: a transaction that failed reads as
// such, with its messages.
TEST_F(Contratos, ApisulResultsCarryTheErrorSignal)
{
    const TypeEntry& modelo = *tipos().find("ApisulLog", "RetornoModelo2");
    const InterfaceEntry& smp = *invRegistry().find("ISMP");
    // Each operation of the interface is checked, so one added later is covered too; the trace
    // names the operation that failed.
    for (const OperationDecl& op : smp.decl->operations) {
        SCOPED_TRACE(std::string(op.name));
        const TypeEntry& resultado = *tipos().find("ApisulLog", op.result.type);
        EXPECT_TRUE(tipos().derivesFrom(resultado, modelo));
        // The two-argument arg call replaces both uses of %1 in one pass. The names come from the
        // result type and the model's namespace, so one template serves the different result
        // types.
        const QString xml = QStringLiteral(
            "<r:%1 xmlns:r=\"%2\"><r:MensagensErro><r:RetornoMensagem><r:Codigo>17</r:Codigo>"
            "<r:Mensagem>Placa inválida</r:Mensagem></r:RetornoMensagem></r:MensagensErro>"
            "<r:MensagensAviso/><r:TransacaoOk>false</r:TransacaoOk></r:%1>")
                                .arg(resultado.xmlName(), QString::fromUtf8(ns::apisulModelo));
        const Object o = fromXml(xml, tipos(), "ApisulLog", op.result.type);
        // This checks that a bool was read at all; the next line checks that it is false. With one
        // check, a missing value could pass for a failed transaction.
        ASSERT_TRUE(o->get("TransacaoOk").as<bool>());
        EXPECT_FALSE(*o->get("TransacaoOk").as<bool>());
        const auto* erros = o->get("MensagensErro").as<ValueArray>();
        ASSERT_TRUE(erros);
        ASSERT_EQ(erros->size(), 1u);
        const Remotable& mensagem = **(*erros)[0].as<Object>();
        EXPECT_EQ(*mensagem.get("Codigo").as<qint32>(), 17);
        EXPECT_EQ(*mensagem.get("Mensagem").as<QString>(), QStringLiteral("Placa inválida"));
    }
}

// What needs a namespace the contracts do not give is refused, naming the type or the
// interface, instead of travelling in no namespace or with the action "/Autenticar".
TEST_F(Contratos, UnknownNamespacesRefuseToBeWritten)
{
    for (const auto& [unidade, classe] :
         {std::pair{"WS_PamCard", "requestTO"}, std::pair{"WSIntegracaoRavex", "Table1"},
          std::pair{"WSIntegracaoRavex", "sgrRetornaReservasCliente"}, std::pair{"WSCTe", "CTe3"},
          std::pair{"WSCargas", "Booking2"}}) {
        SCOPED_TRACE(classe);
        Object o = createObject(tipos(), *tipos().find(unidade, classe));
        // A plain EXPECT_THROW could not look at the message. It must hold the unit and class
        // joined by a dot, such as "WS_PamCard.requestTO". Creating the object is allowed; the
        // refusal comes on writing.
        try {
            (void)toXml(*o);
            ADD_FAILURE() << "written";
        } catch (const ContractError& e) {
            EXPECT_NE(std::string(e.what()).find(std::string(unidade) + "." + classe), std::string::npos) << e.what();
        }
    }
    const InterfaceEntry& sivira = *invRegistry().find("SiviraFullWebServiceSoap");
    try {
        (void)sivira.soapAction("Autenticar");
        ADD_FAILURE() << "an action without the service's namespace";
    } catch (const ContractError& e) {
        EXPECT_NE(std::string(e.what()).find("SiviraFullWebServiceSoap"), std::string::npos) << e.what();
    }
    // An interface without action needs no namespace for it.
    EXPECT_EQ(invRegistry().find("WSTransacional")->soapAction("execute"), QString());
}

// The enumerations that no settled member uses travel through a member of a small
// contract of this test, with the platform's own declaration.
TEST_F(Contratos, EnumerationMembersTravelAsTheirIdentifiers)
{
    const TypeDecl* conta = nullptr;
    for (const auto& e : enumeracoesPlataforma())
        if (e.tipo.name == "TipoContaBanco") conta = &e.tipo;
    // Stops the test here if the declaration was not found, since conta is dereferenced below.
    ASSERT_NE(conta, nullptr);
    static constexpr PropertyDecl membros[] = {{"Conta", Kind::Enumeration, "TipoContaBanco", Optional, {}}};
    TypeDecl titular;
    titular.name = "Titular";
    titular.nameSpace = "urn:teste";
    titular.properties = membros;
    // A registry local to the test keeps the made-up contract out of the shared one.
    TypeRegistry registro;
    registro.registerXSInfo("Teste", *conta);
    registro.registerXSClass("Teste", titular);

    for (const char* membro : {"Nenhum", "Corrente", "Poupança", "Salario"}) {
        Object o = createObject(registro, *registro.find("Teste", "Titular"));
        o->set("Conta", Enumerated{QString::fromUtf8(membro)});
        const QString xml = toXml(*o);
        // The angle brackets make the identifier match as the whole content of an element, not as
        // part of a longer text.
        EXPECT_TRUE(xml.contains(QStringLiteral(">%1<").arg(QString::fromUtf8(membro)))) << qPrintable(xml);
        Object back = fromXml(xml, registro, "Teste", "Titular");
        EXPECT_TRUE(back->equals(*o)) << membro;
        // Through bytes too, as it leaves the process.
        Object viaUtf8 = fromXml(QString::fromUtf8(xml.toUtf8()), registro, "Teste", "Titular");
        EXPECT_TRUE(viaUtf8->equals(*o)) << membro;
    }
    Object o = createObject(registro, *registro.find("Teste", "Titular"));
    // Without its cedilla the word is not a member of the enumeration. Assigning it raises
    // ContractError, while reading it from XML raises XmlError.
    EXPECT_THROW(o->set("Conta", Enumerated{QStringLiteral("Poupanca")}), ContractError);
    EXPECT_THROW(fromXml(QStringLiteral("<Titular xmlns=\"urn:teste\"><Conta>Poupanca</Conta></Titular>"), registro,
                         "Teste", "Titular"),
                 XmlError);
}
