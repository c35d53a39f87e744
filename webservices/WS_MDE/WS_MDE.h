#pragma once

// The destined-NF-e query (MD-e) of the remote data-module server: IZUQ and NFeStruct.

#include "platform/soap/Remotable.h"
#include "webservices/Declaracao.h"

namespace webservices {

const Unidade& unidadeWS_MDE();

namespace WS_MDE {

// One NF-e destined to the company. No flags: every member is always written.
class NFeStruct : public soap::Remotable {
public:
    enum Propriedade {
        pChave, pSituacao, pSerie, pDtautorizacao, pDtemissao, pDtcancelamento, pDocdestinatario,
        pNomedestinatario, pCnpj, pNnf, pCodnf, pXmldestinatario, pEventos, pEmail
    };
    NFeStruct();

    QString texto(Propriedade p) const { return valueOr<QString>(p); }
    void setTexto(Propriedade p, QString v) { set(p, std::move(v)); }
    qint32 numero(Propriedade p) const { return valueOr<qint32>(p); }
    void setNumero(Propriedade p, qint32 v) { set(p, v); }
};

} // namespace WS_MDE
} // namespace webservices
