// libFuzzer target over the batch run's option parser: any list of arguments (the input
// split at NUL bytes) is read or refused with a message that is not empty and never
// echoes a long argument whole.
#include "reports/commission/PedidoLote.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QStringList args;
    for (const QByteArray& a : bytes.split('\0')) args << QString::fromUtf8(a);
    QString erro;
    const std::optional<comissao::PedidoLote> p = comissao::lePedidoLote(args, erro);
    if (!p && erro.isEmpty()) std::abort();
    if (p && (p->arquivoPdf.isEmpty() || !p->inicio.isValid() || !p->fim.isValid())) std::abort();
    if (!p && erro.size() > 400) std::abort();
    return 0;
}
