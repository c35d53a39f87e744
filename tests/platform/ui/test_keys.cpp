// Mnemonics of captions that share a window.
#include "platform/ui/Keys.h"

#include <gtest/gtest.h>

namespace {

TEST(Mnemonics, ACaptionThatClashesTakesItsNextFreeLetter)
{
    struct Case {
        const char* caption;
        QStringList others;
        const char* result;
    };
    const Case cases[] = {
        {"&Sair", {"&Salvar"}, "S&air"},
        {"&Sair", {"&Salvar", "&Ajuda"}, "Sa&ir"},
        {"&Sair", {"&Localizar"}, "&Sair"},          // no clash: unchanged
        {"E&xit", {"&Save"}, "E&xit"},
        {"&Salir", {"&Guardar"}, "&Salir"},
        {"S&air", {"&Anterior", "&Salvar"}, "Sa&ir"}, // letter case does not matter
        {"&Ok", {"&Ok", "O&k"}, "&Ok"},              // no letter left: unchanged
        {"Sair", {"&Sair"}, "Sair"},                 // no mnemonic of its own
        {"&& &Sair", {"&Salvar"}, "&& S&air"},      // "&&" is a plain ampersand
    };
    for (const Case& c : cases)
        EXPECT_EQ(ui::withFreeMnemonic(QString::fromUtf8(c.caption), c.others), QString::fromUtf8(c.result)) << c.caption;
    EXPECT_EQ(ui::mnemonicOf(QStringLiteral("&Salvar")), QChar(u's'));
    EXPECT_EQ(ui::mnemonicOf(QStringLiteral("E&xit")), QChar(u'x'));
    EXPECT_TRUE(ui::mnemonicOf(QStringLiteral("A && B")).isNull());
}

} // namespace
