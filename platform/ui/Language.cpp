#include "platform/ui/Language.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QTranslator>

#include <memory>
#include <vector>

namespace ui {

namespace {

struct State {
    int number = 1;
    std::vector<std::unique_ptr<QTranslator>> installed;
};

State& state()
{
    static State s;
    return s;
}

// Suffix of the library's compiled translations (":/i18n/<name>_<suffix>.qm") and
// the locale of Qt's own texts for each language.
const char* suffixOf(int number) { return number == 2 ? "es" : number == 3 ? "en" : nullptr; }
const char* qtLocaleOf(int number) { return number == 2 ? "es" : number == 3 ? nullptr : "pt_BR"; }

} // namespace

int language() { return state().number; }

QString languageName(int number)
{
    switch (number) {
    case 2: return QStringLiteral("Spanish");
    case 3: return QStringLiteral("English");
    default: return QStringLiteral("Portuguese");
    }
}

void setLanguage(int number)
{
    if (number < 1 || number > 3) number = 1;
    State& s = state();
    for (auto& t : s.installed) QCoreApplication::removeTranslator(t.get());
    s.installed.clear();
    s.number = number;

    auto install = [&](const QString& file, const QString& dir) {
        auto t = std::make_unique<QTranslator>();
        if (t->load(file, dir) && QCoreApplication::installTranslator(t.get())) s.installed.push_back(std::move(t));
    };
    if (const char* qtLocale = qtLocaleOf(number))
        install(QStringLiteral("qtbase_") + QLatin1String(qtLocale), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    if (const char* suffix = suffixOf(number)) {
        const QDir dir(QStringLiteral(":/i18n"));
        const QStringList files =
            dir.entryList({QStringLiteral("*_") + QLatin1String(suffix) + QStringLiteral(".qm")}, QDir::Files, QDir::Name);
        for (const QString& f : files) install(f, dir.path());
    }
    // Windows receive the change as posted events; deliver them now so that every
    // open window shows the new language when this returns.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
}

} // namespace ui
