#pragma once

#include <QColor>
#include <QString>

namespace report {
class Band;
class Report;
} // namespace report

// What the layouts of the library's reports share: the money format, the report code's
// background, the page footer (user, moment of printing, page X of Y) and the company
// logo that the report start loads.
namespace relatorios {

inline constexpr const char* kDinheiro = "#,0.00;-#,0.00";
// Date columns are as wide as a date: the time of day that the documents carry would only
// be cut off.
inline constexpr const char* kData = "dd/mm/yyyy";
inline const QColor kPrata(192, 192, 192);
// Beside a group's header printed again on a page the group runs on to.
inline const QString kContinuacao = QStringLiteral("(continuação)");

// Where the page footer's items go: the rule's width, the left edges of "Usuário:" and
// "Emissão:" (each value follows its caption) and of the page X of Y, and the tops of
// the user and of the moment of printing with the page.
struct RodapePagina {
    double altura;
    double larguraRegra;
    double usuario;
    double emissao;
    double pagina;
    double topoUsuario = 0.8;
    double topoEmissao = 0.8;
};

// Rule, "Usuário:" USUARIO, "Emissão:" moment of printing ("dd/mm/yyyy h:nn"), page X of Y;
// Arial 8.
void definePaginaRodape(report::Band& band, const RodapePagina& r);

// The report start's logo: when the named image is visible and its tag is 0, sets the tag
// to 1 and copies the logo of the session's company into it. A logo that cannot be had
// leaves the report without one and is not asked for again.
void carregaLogotipo(report::Report& r, const QString& imagem);

} // namespace relatorios
