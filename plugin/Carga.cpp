// The library's start-up when the host loads it, and its end when the host unloads it.
//
// The plug-in's own small library holds only this and the entry points; everything else is
// in libcomissao_core.so, which it depends on. The dynamic loader initialises that library
// completely before this one, so start-up finds every part of the library ready, as it
// would after the initialisation of all units.
#include "plugin/Carga.h"

#include "plugin/Biblioteca.h"
#include "plugin/Contratos.h"

#include <exception>
#include <string>

namespace plugin {

namespace {

std::string g_ultimoErro;

struct Carga {
    // The web-service contracts are registered first, as the units' initialisation
    // precedes start-up.
    Carga()
    {
        protegido(
            [] {
                registraContratos();
                Biblioteca::instancia().iniciar();
            },
            Falha::Registrada);
    }
    ~Carga() { protegido([] { Biblioteca::instancia().descarregar(); }, Falha::Registrada); }
};

Carga g_carga;

} // namespace

void protegido(const std::function<void()>& chamada, Falha falha)
{
    g_ultimoErro.clear();
    try {
        chamada();
    } catch (...) {
        try {
            throw;
        } catch (const std::exception& e) {
            g_ultimoErro = semSegredos(e.what());
            if (g_ultimoErro.empty()) g_ultimoErro = "erro sem mensagem";
        } catch (...) {
            g_ultimoErro = "erro desconhecido";
        }
        // The user sees what went wrong, not only the host.
        if (falha == Falha::Mostrada) mostraFalhaAtual();
    }
}

const char* ultimoErro()
{
    return g_ultimoErro.c_str();
}

void registraErro(const std::string& mensagem) { g_ultimoErro = semSegredos(mensagem); }

} // namespace plugin
