#pragma once

#include "data/ConfiguracaoInstalacao.h"
#include "data/TraducaoToolkit.h"
#include "platform/db/Database.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <exception>
#include <memory>

// What every window of the library shares: the connection Database1 under the alias
// Data_Base, the language, and the translation of the toolkit's built-in texts.
class TDataModule_Library : public QObject {
    Q_OBJECT
public:
    // Creates the data module and runs its creation step. The installation settings are
    // read here; a problem with them is kept and raised when an own connection is needed.
    explicit TDataModule_Library(QObject* parent = nullptr);
    ~TDataModule_Library() override;

    db::Database& Database1() { return *database_; }

    // Creation step: loads the toolkit translation file beside the host's program, if any.
    void DataModuleCreate();
    // Connect step of connections of the library's own: role, language settings, company.
    // When it fails the connection is closed again, so the next statement retries it all.
    void Database1AfterConnect(db::Database& sender);
    // Makes that company the current company of the database session.
    void SetEmpresa(double codigo_empresa);

    // The language dispatcher: 1 Portuguese, 2 Spanish, 3 English; switching it switches
    // the texts of every window of the library. Any other number gives Portuguese.
    int idioma() const;
    void setIdioma(int idioma);

    const TraducaoToolkit* cxLocalizer() const { return localizer_.get(); }
    // The failure of the creation step (the translation file could not be read), if any;
    // start-up reports it and goes on with the localizer inactive.
    std::exception_ptr erroCriacao() const { return erroCriacao_; }

    // The design-time parameter list for the given installation settings.
    static QStringList parametrosProjeto(const ConfiguracaoInstalacao& cfg);
    // The number in DEFAULT COMPANY, read with the library's number settings; 1 when
    // missing or not a number.
    static double empresaPadrao(const QString& text);

private:
    void prepararSessao(db::Database& sender);

    std::unique_ptr<db::Database> database_;
    std::unique_ptr<TraducaoToolkit> localizer_;
    ConfiguracaoInstalacao configuracao_;
    std::exception_ptr erroConfiguracao_;
    std::exception_ptr erroCriacao_;
};

// The one data module, from start-up to LibExit.
extern TDataModule_Library* DataModule_Library;
