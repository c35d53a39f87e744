// Loading the built plug-in registers the web-service contracts before start-up.
#include "webservices/Registro.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstddef>

TEST(Carga, LoadingThePluginRegistersEveryContract)
{
    void* plugin = dlopen(COMISSAO_PLUGIN_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(plugin, nullptr) << dlerror();
    using Contagem = std::size_t (*)();
    // plugin::interfacesRegistradas() and plugin::tiposRegistrados() of the core library.
    auto interfaces = reinterpret_cast<Contagem>(dlsym(plugin, "_ZN6plugin21interfacesRegistradasEv"));
    auto tipos = reinterpret_cast<Contagem>(dlsym(plugin, "_ZN6plugin16tiposRegistradosEv"));
    ASSERT_TRUE(interfaces && tipos) << dlerror();

    // The same as a registration of every unit into empty registries.
    soap::TypeRegistry t;
    soap::InterfaceRegistry i;
    webservices::registraContratos(t, i);
    EXPECT_EQ(interfaces(), i.entries().size());
    EXPECT_EQ(tipos(), t.entries().size());
    EXPECT_EQ(interfaces(), 15u);
    dlclose(plugin);
}
