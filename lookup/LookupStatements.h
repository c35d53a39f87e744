#pragma once

#include <QString>
#include <QStringList>

// The statement texts of the lookup windows, as plain functions of their inputs.
//
// The word-search windows wrap the caller's statement as a sub-select and edit the
// result line by line around two comment anchors (see forms/StatementMarkers.h):
//
//   0  SELECT * FROM (
//   1  <the caller's statement, one entry, possibly with line breaks>
//   2  )
//   3  /* Clausula WHERE */
//      [WHERE <column expression> <comparison>]     the one criterion line
//   4  /* Clausula ORDER BY */
//      [ORDER BY "<column>"]                        the sort line
//
// Criterion and sort address the caller's column aliases as quoted identifiers,
// spelled exactly as the server reports the result's field names.
namespace lookup {

// Trims the characters at or below the blank (controls included) at both ends.
QString trimBlanks(const QString& text);
// Case mappings that change only the letters a to z and A to Z (for keywords and names
// of the program's own, where a text must keep its length).
QString asciiUpper(const QString& text);
QString asciiLower(const QString& text);
// The typed text in upper or lower case as the database server's Upper() and Lower()
// turn it: every letter of Unicode, one letter for one letter ("ação" and "AÇÃO" meet;
// "ß" stays, as the server keeps it).
QString serverUpper(const QString& text);
QString serverLower(const QString& text);

// The statement right after Open: the five lines, and "ORDER BY" with the trimmed
// order column when one is given.
QStringList wrappedStatement(const QString& sql, const QString& orderField = {});

// Comparison texts of the word-search windows.
inline const QString kIniciado = QStringLiteral("Iniciado");
inline const QString kFinalizado = QStringLiteral("Finalizado");
inline const QString kContendo = QStringLiteral("Contendo");

// The comparison part of a criterion: "LIKE '%v%' " for "Contendo", "LIKE 'v%' " for
// "Iniciado", "LIKE '%v' " for "Finalizado", otherwise "<operador> 'v' ". The value is
// trimmed and its single quotes are doubled, so it always forms one string literal.
QString Predicado(const QString& operador, const QString& valor);

// The letter-case modes of a search: the value in upper or lower case as the server
// maps it, compared with Upper()/Lower() of the column, or both as they are.
enum class LetterCase { Maiusculas, Minusculas, Identico };

// "WHERE <column expression> <Predicado>" for the column, comparison and typed text.
QString criterionLine(const QString& column, const QString& operador, const QString& typed, LetterCase mode);

// Replaces the criterion: the WHERE anchor and whatever stands between it and the
// ORDER BY anchor go, and the anchor comes back followed by the new criterion line.
// The sort lines stay as they are.
void replaceCriterion(QStringList& lines, const QString& criterion);

// The statement of a sort by column title with ascending/descending toggle, for a
// statement that carries no anchors (any query of a grid): the text up to the first
// "where" is kept, the criterion between "where" and the first "order by" is kept
// (trimmed), and the order part is replaced by the clicked column. A second click on
// the same column turns ascending into descending, a third back into ascending.
// statementText is the statement's lines, each followed by CR LF.
QString toggledOrderStatement(const QString& statementText, const QString& fieldName);

// The statement's lines as one text, each line followed by CR LF.
QString joinedWithLineBreaks(const QStringList& lines);

// The pattern of the simple lookup's search: the typed text in upper case (as the server
// maps it) and trimmed, with the LIKE wildcard on the side(s) of the mode.
enum class MatchMode { Conteudo, IniciadoPor, FinalizadoPor };
QString searchPattern(const QString& typed, MatchMode mode);

} // namespace lookup
