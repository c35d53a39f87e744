/*
 * Checks the translator that reads the toolkit's texts from a file with one section per language.
 * Each case writes a file, loads it, lets the translator choose its default language and then
 * looks texts up. Loading and choosing are separate steps, and the choice depends on how many
 * languages were found.
 */
#include "data/TraducaoToolkit.h"
#include "tests/support/TestDatabase.h"

#include <QCoreApplication>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// The file is closed when f goes out of scope, so the text is on disk before the caller loads the
// returned path.
QString writeFile(const QString& name, const QByteArray& text)
{
    const QString path = QString::fromStdString(testsupport::workDir()) + QLatin1Char('/') + name;
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text);
    return path;
}

TEST(TraducaoToolkit, SecondLanguageOfTheFileTranslatesTheToolkitTexts)
{
    TraducaoToolkit t;
    t.carregar(writeFile(QStringLiteral("two.ini"),
                         "; comment\n[English]\nQLineEdit|&Copy=&Copy\n"
                         "[Portugu\xc3\xaas]\nQLineEdit|&Copy=&Copiar\nQLineEdit|Select All=Selecionar tudo\n"
                         "QPlatformTheme|Cancel=Cancelar\nCtx|a\\=b\\|c=x\\ty\n"));
    // The languages keep the order of the file, and the section name is decoded as UTF-8: the
    // bytes c3 aa become "ê".
    EXPECT_EQ(t.idiomas(), (QStringList{QStringLiteral("English"), QStringLiteral("Português")}));
    t.selecionarPadrao();
    EXPECT_EQ(t.translate("QLineEdit", "&Copy"), QStringLiteral("&Copiar"));
    EXPECT_EQ(t.translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancelar"));
    // The file holds a\=b\|c=x\ty. The escaped = and | belong to the key instead of ending it, and
    // \t in the value becomes a tab.
    EXPECT_EQ(t.translate("Ctx", "a=b|c"), QStringLiteral("x\ty"));
    // An empty result tells Qt that the text is unknown, and Qt then shows the source text.
    EXPECT_TRUE(t.translate("QLineEdit", "&Paste").isEmpty());

    // Installed in the application, it reaches Qt's own lookups.
    QCoreApplication::installTranslator(&t);
    EXPECT_EQ(QCoreApplication::translate("QLineEdit", "Select All"), QStringLiteral("Selecionar tudo"));
    QCoreApplication::removeTranslator(&t);
}

TEST(TraducaoToolkit, SelectionFollowsTheLanguagesTheFileHas)
{
    TraducaoToolkit one;
    one.carregar(writeFile(QStringLiteral("one.ini"), "[Only]\nA|b=c\n"));
    one.selecionarPadrao();
    // With a single language there is no second one to prefer, so the default is index 0; with
    // none, below, it is -1.
    EXPECT_EQ(one.selecionado(), 0);
    EXPECT_EQ(one.translate("A", "b"), QStringLiteral("c"));

    TraducaoToolkit none;
    none.carregar(writeFile(QStringLiteral("none.ini"), "; nothing\n"));
    none.selecionarPadrao();
    EXPECT_EQ(none.selecionado(), -1);
    EXPECT_TRUE(none.isEmpty());

    TraducaoToolkit bad;
    EXPECT_THROW(bad.carregar(writeFile(QStringLiteral("bad.ini"), "[L]\nno separator here\n")), std::runtime_error);
    EXPECT_THROW(bad.carregar(QStringLiteral("/nonexistent.ini")), std::runtime_error);
}

} // namespace
