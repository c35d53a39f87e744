// libFuzzer target over the reader of SOAP data contracts, whose text comes from remote
// servers: any document is read into an object of the test contract (a member of every
// kind, a derived class, arrays, nil, an element reference) or refused with XmlError, never
// anything else; what is read is written again and reads back to an equal object.
#include "platform/soap/Xml.h"
#include "tests/platform/soap/Contrato.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const soap::TypeRegistry& registry = *[] {
        auto* r = new soap::TypeRegistry; // lives as long as the process
        soaptest::registra(*r);
        return r;
    }();
    if (size < 1) return 0;
    static const char* const classes[] = {"Tudo2", "Tudo", "Item2", "ItemEspecial", "Outro"};
    const char* const classe = classes[data[0] % std::size(classes)];
    const QString xml = QString::fromUtf8(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
    soap::Object lido;
    try {
        lido = soap::fromXml(xml, registry, soaptest::unidade, classe);
    } catch (const soap::XmlError&) {
        return 0;
    }
    if (!lido) std::abort();
    const std::string actual(lido->type().entry->name());
    const soap::Object devolta = soap::fromXml(soap::toXml(*lido), registry, soaptest::unidade, actual);
    if (!devolta->equals(*lido)) std::abort();
    return 0;
}
