/*
 * Gives typed access to MDF-e data held as generic soap values. Each accessor of MDFe2 passes a
 * Propriedade index to the Remotable base, which does the storing, so the class has no data fields
 * of its own. Getters return a plain value, a pointer or an optional, depending on how absence has
 * to be shown, and the _Specified methods ask the base about the same index. MDFe adds only a
 * different type tag, and unidadeWSMDFe supplies the descriptor and registers the factories for
 * both classes.
 */
#pragma once

// The shipper platform's MDF-e service: IMDFe and its data contracts.

#include "platform/soap/Remotable.h"
#include "webservices/Declaracao.h"

#include <QStringList>

#include <vector>

namespace webservices {

// Returns a descriptor with static lifetime, so callers may keep the reference. Call it before
// relying on the registered factories for MDFe2 and MDFe.
const Unidade& unidadeWSMDFe();

namespace WSMDFe {

// An MDF-e as the platform returns it (complex type MDFe).
class MDFe2 : public soap::Remotable {
public:
    // The order equals that of the mMDFe2 table, from pChave at 0 to pXMLAutorizacao at 15. Insert
    // or move a member in both places together, or an accessor would name the wrong property.
    enum Propriedade {
        pChave, pChavesDeCTe, pDataAutorizacao, pDataEmissao, pNumero, pPDF, pProtocolo,
        pProtocoloAutorizacao, pProtocolosDeCTe, pSerie, pStatusMDFe, pTransportadoraEmitente,
        pUFDestino, pUFOrigem, pXML, pXMLAutorizacao
    };

    MDFe2();

    // The plain return type has no room for absence; use Chave_Specified where that matters.
    QString Chave() const { return valueOr<QString>(pChave); }
    void setChave(QString v) { set(pChave, std::move(v)); }
    bool Chave_Specified() const { return specified(pChave); }

    // nullopt: no array (nil)
    std::optional<QStringList> ChavesDeCTe() const;
    void setChavesDeCTe(std::optional<QStringList> v);
    bool ChavesDeCTe_Specified() const { return specified(pChavesDeCTe); }

    // Null when no date is stored. The pointer refers to the value inside this object, so do not
    // keep it after the property is set again or the object is gone.
    const soap::XSDateTime* DataAutorizacao() const { return get(pDataAutorizacao).as<soap::XSDateTime>(); }
    void setDataAutorizacao(soap::XSDateTime v) { set(pDataAutorizacao, std::move(v)); }
    bool DataAutorizacao_Specified() const { return specified(pDataAutorizacao); }

    // Text, unlike DataAutorizacao: the string is passed on without being parsed as a date.
    QString DataEmissao() const { return valueOr<QString>(pDataEmissao); }
    void setDataEmissao(QString v) { set(pDataEmissao, std::move(v)); }
    bool DataEmissao_Specified() const { return specified(pDataEmissao); }

    qint32 Numero() const { return valueOr<qint32>(pNumero); }
    void setNumero(qint32 v) { set(pNumero, v); }
    bool Numero_Specified() const { return specified(pNumero); }

    QString PDF() const { return valueOr<QString>(pPDF); }
    void setPDF(QString v) { set(pPDF, std::move(v)); }
    bool PDF_Specified() const { return specified(pPDF); }

    qint32 Protocolo() const { return valueOr<qint32>(pProtocolo); }
    void setProtocolo(qint32 v) { set(pProtocolo, v); }
    bool Protocolo_Specified() const { return specified(pProtocolo); }

    QString ProtocoloAutorizacao() const { return valueOr<QString>(pProtocoloAutorizacao); }
    void setProtocoloAutorizacao(QString v) { set(pProtocoloAutorizacao, std::move(v)); }
    bool ProtocoloAutorizacao_Specified() const { return specified(pProtocoloAutorizacao); }

    // nullopt means no array; an empty vector means an array without items.
    std::optional<std::vector<qint32>> ProtocolosDeCTe() const;
    void setProtocolosDeCTe(std::optional<std::vector<qint32>> v);
    bool ProtocolosDeCTe_Specified() const { return specified(pProtocolosDeCTe); }

    qint32 Serie() const { return valueOr<qint32>(pSerie); }
    void setSerie(qint32 v) { set(pSerie, v); }
    bool Serie_Specified() const { return specified(pSerie); }

    // Exposes the enumeration as its identifier text; the setter wraps any text without checking
    // it against the declared values.
    QString StatusMDFe() const { return valueOr<soap::Enumerated>(pStatusMDFe).identifier; }
    void setStatusMDFe(QString v) { set(pStatusMDFe, soap::Enumerated{std::move(v)}); }
    bool StatusMDFe_Specified() const { return specified(pStatusMDFe); }

    // An Empresa4 object, owned by this one.
    const soap::Remotable* TransportadoraEmitente() const { return object<soap::Remotable>(pTransportadoraEmitente); }
    // Takes the object by value and moves it in, so the caller hands over ownership.
    void setTransportadoraEmitente(soap::Object v) { set(pTransportadoraEmitente, std::move(v)); }
    bool TransportadoraEmitente_Specified() const { return specified(pTransportadoraEmitente); }

    QString UFDestino() const { return valueOr<QString>(pUFDestino); }
    void setUFDestino(QString v) { set(pUFDestino, std::move(v)); }
    bool UFDestino_Specified() const { return specified(pUFDestino); }

    QString UFOrigem() const { return valueOr<QString>(pUFOrigem); }
    void setUFOrigem(QString v) { set(pUFOrigem, std::move(v)); }
    bool UFOrigem_Specified() const { return specified(pUFOrigem); }

    QString XML() const { return valueOr<QString>(pXML); }
    void setXML(QString v) { set(pXML, std::move(v)); }
    bool XML_Specified() const { return specified(pXML); }

    QString XMLAutorizacao() const { return valueOr<QString>(pXMLAutorizacao); }
    void setXMLAutorizacao(QString v) { set(pXMLAutorizacao, std::move(v)); }
    bool XMLAutorizacao_Specified() const { return specified(pXMLAutorizacao); }

protected:
    // Lets a derived class supply its own type tag while sharing these members.
    explicit MDFe2(const soap::ClassType& type) : Remotable(type) {}
};

// The global element MDFe: the same members.
class MDFe : public MDFe2 {
public:
    MDFe();
};

// A new Empresa4 (the transport company; its members are not settled).
soap::Object novaEmpresa4();

} // namespace WSMDFe
} // namespace webservices
