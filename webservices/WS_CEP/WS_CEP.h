#pragma once

// The postal-code (CEP) lookup of the remote data-module server: IZUQCep and CepStruct.

#include "platform/soap/Remotable.h"
#include "webservices/Declaracao.h"

namespace webservices {

const Unidade& unidadeWS_CEP();

namespace WS_CEP {

// One address of a postal code. No flags: every member is always written.
class CepStruct : public soap::Remotable {
public:
    enum Propriedade { pCod_munic, pCep, pEndereco, pUf, pNome_munic, pBairro };
    CepStruct();

    qint32 cod_munic() const { return valueOr<qint32>(pCod_munic); }
    void setCod_munic(qint32 v) { set(pCod_munic, v); }
    QString cep() const { return valueOr<QString>(pCep); }
    void setCep(QString v) { set(pCep, std::move(v)); }
    QString endereco() const { return valueOr<QString>(pEndereco); }
    void setEndereco(QString v) { set(pEndereco, std::move(v)); }
    QString uf() const { return valueOr<QString>(pUf); }
    void setUf(QString v) { set(pUf, std::move(v)); }
    QString nome_munic() const { return valueOr<QString>(pNome_munic); }
    void setNome_munic(QString v) { set(pNome_munic, std::move(v)); }
    QString bairro() const { return valueOr<QString>(pBairro); }
    void setBairro(QString v) { set(pBairro, std::move(v)); }
};

} // namespace WS_CEP
} // namespace webservices
