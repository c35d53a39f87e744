#include "reports/commission/GratificacaoViagens.h"

#include "platform/db/Query.h"
#include "platform/format/FormatSettings.h"


namespace comissao {

namespace {

const QString kViagem = QStringLiteral("ID_CTE_VIAGEM");

} // namespace

QStringList viagensDoResultado(const db::Query& relatorio)
{
    const db::Field* viagem = relatorio.findField(kViagem);
    const QChar decimal = display::FormatSettings::current().decimalSeparator;
    QSet<QString> vistas;
    QStringList lista;
    // A trip has several lines: the server's text of its id is looked at first, and the
    // id is read and written only for the first of them.
    QSet<QByteArrayView> cruas;
    for (int row = 0, n = relatorio.recordCount(); row < n; ++row) {
        if (viagem) {
            const QByteArrayView crua = viagem->rawBytesAt(row);
            if (!crua.isNull() && cruas.contains(crua)) continue;
            cruas.insert(crua);
        }
        // The field's text at any row without moving the query (which would run its
        // hooks); numbers come with the library's decimal separator.
        QString id = viagem ? viagem->asStringAt(row) : QString();
        if (id.isEmpty()) id = QStringLiteral("0");
        id.replace(decimal, QLatin1Char('.'));
        if (vistas.contains(id)) continue;
        vistas.insert(id);
        lista << id;
    }
    return lista;
}

void GratificacaoViagens::carrega(const db::Query& relatorio)
{
    esquece();
    consulta_.close();
    const QStringList viagens = viagensDoResultado(relatorio);
    for (const QString& v : viagens) consultadas_.insert(v.toDouble());
    consulta_.param(QStringLiteral("ids_cte_viagem"))
        .setString(QLatin1Char('{') + viagens.join(QLatin1Char(',')) + QLatin1Char('}'));
    consulta_.open();
    campos_ = consulta_.fieldNames();
    const db::Field& viagem = consulta_.fieldByName(kViagem);
    for (consulta_.first(); !consulta_.eof(); consulta_.next()) {
        QVariantList linha;
        linha.reserve(consulta_.fieldCount());
        for (int i = 0; i < consulta_.fieldCount(); ++i) linha << consulta_.field(i).asVariant();
        porViagem_[viagem.asFloat()].push_back(std::move(linha));
    }
    consulta_.close();
    carregada_ = true;
}

void GratificacaoViagens::esquece()
{
    porViagem_.clear();
    consultadas_.clear();
    carregada_ = false;
}

const GratificacaoViagens::Linhas& GratificacaoViagens::linhas(double viagem) const
{
    static const Linhas nenhuma;
    const auto it = porViagem_.constFind(viagem);
    return it == porViagem_.cend() ? nenhuma : it.value();
}

} // namespace comissao
