#include "data/U_Datamodule_Library.h"

#include "data/RotinasBanco.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/format/FormatSettings.h"
#include "platform/ui/Language.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QRegularExpression>

TDataModule_Library* DataModule_Library = nullptr;

QStringList TDataModule_Library::parametrosProjeto(const ConfiguracaoInstalacao& cfg)
{
    return {
        QStringLiteral("SERVER NAME=") + cfg.serverName,
        QStringLiteral("NET PROTOCOL=TNS"),
        QStringLiteral("OPEN MODE=READ/WRITE"),
        QStringLiteral("SCHEMA CACHE SIZE=8"),
        QStringLiteral("LANGDRIVER=BLLT1PT0"),
        QStringLiteral("SQLQRYMODE=SERVER"),
        QStringLiteral("SQLPASSTHRU MODE=SHARED AUTOCOMMIT"),
        QStringLiteral("SCHEMA CACHE TIME=-1"),
        QStringLiteral("MAX ROWS=-1"),
        QStringLiteral("BATCH COUNT=200"),
        QStringLiteral("ENABLE SCHEMA CACHE=FALSE"),
        QStringLiteral("SCHEMA CACHE DIR="),
        QStringLiteral("ENABLE BCD=FALSE"),
        QStringLiteral("ENABLE INTEGERS=FALSE"),
        QStringLiteral("LIST SYNONYMS=NONE"),
        QStringLiteral("ROWSET SIZE=20"),
        QStringLiteral("BLOBS TO CACHE=6144"),
        QStringLiteral("BLOB SIZE=8192"),
        QStringLiteral("USER NAME=") + cfg.userName,
        QStringLiteral("PASSWORD=") + cfg.password,
        QStringLiteral("DEFAULT COMPANY=1"),
    };
}

double TDataModule_Library::empresaPadrao(const QString& text)
{
    QString t = text.trimmed();
    t.replace(display::FormatSettings::current().decimalSeparator, QLatin1Char('.'));
    bool ok = false;
    const double v = t.toDouble(&ok);
    return ok ? v : 1.0;
}

TDataModule_Library::TDataModule_Library(QObject* parent) : QObject(parent)
{
    setObjectName(QStringLiteral("DataModule_Library"));
    database_ = std::make_unique<db::Database>(rotinas::kDataBase, db::Dialect::Oracle);
    try {
        configuracao_ = lerConfiguracaoInstalacao();
    } catch (...) {
        erroConfiguracao_ = std::current_exception();
    }
    database_->setParams(parametrosProjeto(configuracao_));
    database_->setBeforeConnect([this](db::Database&) {
        if (erroConfiguracao_) std::rethrow_exception(erroConfiguracao_);
    });
    database_->setAfterConnect([this](db::Database& d) { Database1AfterConnect(d); });
    ui::setLanguage(1);
    try {
        DataModuleCreate();
    } catch (...) {
        erroCriacao_ = std::current_exception();
    }
}

TDataModule_Library::~TDataModule_Library()
{
    if (localizer_) QCoreApplication::removeTranslator(localizer_.get());
}

void TDataModule_Library::DataModuleCreate()
{
    const QString path = QCoreApplication::applicationDirPath() + QStringLiteral("/traducaodevexpress.ini");
    if (!QFileInfo::exists(path)) return;
    auto localizer = std::make_unique<TraducaoToolkit>();
    localizer->carregar(path);
    localizer->selecionarPadrao();
    if (localizer->selecionado() >= 0) QCoreApplication::installTranslator(localizer.get());
    localizer_ = std::move(localizer);
}

void TDataModule_Library::Database1AfterConnect(db::Database& sender)
{
    // A connection whose step failed (no role, no company) must not serve statements:
    // it is closed, and the next statement connects and runs the whole step again.
    try {
        prepararSessao(sender);
    } catch (...) {
        sender.close();
        throw;
    }
}

void TDataModule_Library::prepararSessao(db::Database& sender)
{
    // The role password goes into the statement as a word of its own: it must be a plain
    // alphanumeric text, so that a setting can never change what the statement does.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_]+$"));
    if (!plain.match(configuracao_.rolePassword).hasMatch())
        throw db::DbError(QStringLiteral("A senha do papel KORVA_USER não está configurada ou contém caracteres "
                                         "inválidos (apenas letras, dígitos e _) no arquivo de configuração %1.")
                              .arg(caminhoConfiguracaoInstalacao()));
    db::Query q(sender);
    q.addLine(QStringLiteral("SET ROLE KORVA_USER IDENTIFIED BY ") + configuracao_.rolePassword);
    q.execSql();
    q.clearSql();
    q.addLine(rotinas::sql::setNlsParameters());
    q.execSql();
    q.clearSql();
    q.addLine(rotinas::sql::setEmpresa());
    q.param(QStringLiteral("empresa")).setFloat(empresaPadrao(sender.param(QStringLiteral("DEFAULT COMPANY"))));
    q.execSql();
}

void TDataModule_Library::SetEmpresa(double codigo_empresa)
{
    db::Query q(rotinas::kDataBase);
    q.addLine(rotinas::sql::setEmpresa());
    q.param(QStringLiteral("empresa")).setFloat(codigo_empresa);
    q.execSql();
}

int TDataModule_Library::idioma() const
{
    return ui::language();
}

void TDataModule_Library::setIdioma(int idioma)
{
    ui::setLanguage(idioma);
}
