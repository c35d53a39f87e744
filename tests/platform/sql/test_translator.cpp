// The translator's rewrites as text: each Oracle statement with the PostgreSQL text it
// must give, and the statements it must refuse with the construct and its position.
#include "platform/sql/Translator.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace {

// One accepted statement. The result is compared character for character, so the layout is part of
// the contract: FROM and WHERE start new lines, each further AND of a WHERE goes on its own line
// set in by two blanks, nested queries are set in by two more, and a long select list takes one
// line per item. A change to the layout alone makes cases fail and needs new expected texts.
struct Rewrite {
    // Becomes the last part of the test's name, so it may hold only letters, digits and
    // underscores, and a repeated name stops the test program when the cases are registered.
    const char* name;
    // Where this text marks columns with (+), all marked conditions of a table move together into
    // the ON of one LEFT JOIN, and unmarked ones stay in WHERE: MOT.LINHA(+) = 1 moves, VIA.S <>
    // 'C' stays. The other tables of the list are then joined by CROSS JOIN instead of commas,
    // because in PostgreSQL JOIN binds tighter than a comma and an ON could not see a table named
    // before one. As this can change the table order, a bare * is written out as A.*, B.*, C.* in
    // the order of the Oracle FROM.
    const char* oracle;
    // Ordinary names keep the case they were typed in. A package member is folded to lower case
    // and joined to its package by two underscores, because PostgreSQL has schemas but no
    // packages: KORVA.PKG_KORVA.GET_EMPRESA gives korva.pkg_korva__get_empresa(), with the
    // parentheses that Oracle lets a caller leave out. A two-part call such as
    // KORVA.PERMISSAO_EMPRESA stays as it is.
    const char* postgres;
};

// Many cases rest on one difference: Oracle takes an empty text for null, PostgreSQL keeps the two
// apart. X.A || X.B therefore turns each null operand into '' and the whole back into null with
// nullif, while a chain that holds a literal such as ' - ' cannot come out empty and needs no
// nullif. SUBSTR(X.T, 3, 2) gets a nullif because the text 'ab' has nothing at position 3, which
// is '' in PostgreSQL and null in Oracle; from position 1 it is left out.
const Rewrite kRewrites[] = {
    // --- names, binds, DUAL, pseudo-columns, comments -------------------------------
    {"PackageFunctionWithoutParentheses", "select KORVA.PKG_KORVA.Get_Empresa EMPRESA from dual",
     "SELECT korva.pkg_korva__get_empresa() AS EMPRESA"},
    {"PackageFunctionWithBindByNumber", "select korva.pkg_erro.mensagem_erro(:1) mensagem from dual",
     "SELECT korva.pkg_erro__mensagem_erro($1) AS mensagem"},
    {"PackageFunctionInWhere", "SELECT LOGOTIPO FROM KORVA_FIS.EMPRESA\n WHERE CODIGO_EMPRESA = KORVA.PKG_KORVA.GET_EMPRESA",
     "SELECT LOGOTIPO\nFROM KORVA_FIS.EMPRESA\nWHERE CODIGO_EMPRESA = korva.pkg_korva__get_empresa()"},
    {"SchemaFunctionStaysTwoPart",
     "SELECT E.CODIGO_EQUIPAMENTO FROM KORVA_FIS.EMPRESA E WHERE KORVA.PERMISSAO_EMPRESA(E.CODIGO_EMPRESA) = 1",
     "SELECT E.CODIGO_EQUIPAMENTO\nFROM KORVA_FIS.EMPRESA E\nWHERE KORVA.PERMISSAO_EMPRESA(E.CODIGO_EMPRESA) = 1"},
    {"ThreePartColumnOfUnaliasedTable", "SELECT KORVA_FIS.EMPRESA.RAZAO_SOCIAL FROM KORVA_FIS.EMPRESA",
     "SELECT KORVA_FIS.EMPRESA.RAZAO_SOCIAL\nFROM KORVA_FIS.EMPRESA"},
    {"SysdateWithQuotedAlias", "SELECT SYSDATE \"Data\" FROM DUAL", "SELECT LOCALTIMESTAMP(0) AS \"Data\""},
    {"UserTrimmed", "SELECT TRIM(USER) USUARIO FROM DUAL", "SELECT trim(upper(session_user::text)) AS USUARIO"},
    {"DualBesideATable", "SELECT X.A FROM DUAL, KORVA_FIS.EMPRESA X", "SELECT X.A\nFROM KORVA_FIS.EMPRESA X"},
    {"OneNumberPerBindNameInOrderOfFirstUse", "SELECT :b + :A + :B, :a FROM DUAL", "SELECT $1 + $2 + $1, $2"},
    {"CommentsAndLookupMarkers",
     "SELECT * FROM (\nSELECT E.CODIGO_ENTIDADE \"Código\", E.NOME \"Razão Social\" -- nomes\n FROM KORVA_VEN.ENTIDADE E\n)\n"
     "/* Clausula WHERE */\nWHERE Upper(\"Razão Social\") LIKE '%PAU D''ARCO%' \n/* Clausula ORDER BY */\nORDER BY \"Código\"",
     "SELECT *\nFROM (\n  SELECT E.CODIGO_ENTIDADE AS \"Código\", E.NOME AS \"Razão Social\"\n  FROM KORVA_VEN.ENTIDADE E\n) ora_sub1\n"
     "WHERE upper(ora.to_char(\"Razão Social\")) LIKE '%PAU D''ARCO%' ESCAPE ''\nORDER BY \"Código\""},
    {"GeneratedAliasAvoidsTheStatementsNames", "SELECT ORA_SUB1 FROM (SELECT 1 ORA_SUB1 FROM DUAL)",
     "SELECT ORA_SUB1\nFROM (\n  SELECT 1 AS ORA_SUB1\n) ora_sub2"},
    {"NameReservedByPostgreSQL", "SELECT T.LIMIT, T.ANALYSE FROM KORVA.X T", "SELECT T.\"limit\", T.\"analyse\"\nFROM KORVA.X T"},
    {"QuotedNamesStayExactly", "SELECT X.\"CNPJ\" \"CNPJ\" FROM KORVA.X X", "SELECT X.\"CNPJ\" AS \"CNPJ\"\nFROM KORVA.X X"},
    {"ListBoundAsOneArray", "SELECT A FROM KORVA.X WHERE ID = ANY(:ids) AND B > 0",
     "SELECT A\nFROM KORVA.X\nWHERE ID = ANY ($1)\n  AND B > 0"},
    {"PrintedSortSuffixComment",
     "select * from korva.x where A = 1 order by \"Nome\" ASC /* ORDER ASC */",
     "SELECT *\nFROM korva.x\nWHERE A = 1\nORDER BY \"Nome\""},

    // --- statements ---------------------------------------------------------------------
    {"BlockWithOneCall", "BEGIN KORVA.PKG_KORVA.SET_EMPRESA(:empresa); END;", "CALL korva.pkg_korva__set_empresa($1)"},
    {"BlockWithProcedureWithoutParentheses", "BEGIN KORVA.SET_NLS_PARAMETERS; END;", "CALL KORVA.SET_NLS_PARAMETERS()"},
    {"BlockJoinedWithoutBlanks", "BEGIN  KORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;END;",
     "CALL korva_fis.pkg_inconsistencia_contabil__grava_inconsistencia()"},
    {"BlockOfTwoStatementsRunsAsOneDoBlock",
     "BEGIN  KORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;  DELETE KORVA_FIS.INCONSISTENCIA_CONTABILIZACAO;END;",
     "DO $ora$\nBEGIN\n  CALL korva_fis.pkg_inconsistencia_contabil__zera_inconsistencia();\n"
     "  DELETE FROM KORVA_FIS.INCONSISTENCIA_CONTABILIZACAO;\nEND\n$ora$"},
    {"BlockWithDmlAndBinds", "BEGIN UPDATE KORVA_FIS.CTE C SET C.SITUACAO = :S WHERE C.ID_CTE = :ID; END;",
     "UPDATE KORVA_FIS.CTE C\nSET SITUACAO = $1\nWHERE C.ID_CTE = $2"},
    {"DeleteWithoutFrom", "delete korva.korva_session where name like '*BDE*%'",
     "DELETE FROM korva.korva_session\nWHERE ora.to_char(name) LIKE '*BDE*%' ESCAPE ''"},
    {"InsertValues", "INSERT INTO KORVA.X (A, B) VALUES (:A, NVL(:B, 0))", "INSERT INTO KORVA.X (A, B)\nVALUES ($1, coalesce($2, 0))"},
    {"CallStatement", "CALL KORVA.PKG_KORVA.SET_EMPRESA(1)", "CALL korva.pkg_korva__set_empresa(1)"},
    {"MinusIsExcept", "SELECT A FROM KORVA.X MINUS SELECT A FROM KORVA.Y",
     "SELECT A\nFROM KORVA.X\nEXCEPT\nSELECT A\nFROM KORVA.Y"},
    {"UnionThenIntersectKeepsOracleOrder",
     "SELECT A FROM KORVA.X UNION SELECT A FROM KORVA.Y INTERSECT SELECT A FROM KORVA.Z",
     "(\n  SELECT A\n  FROM KORVA.X\n  UNION\n  SELECT A\n  FROM KORVA.Y\n)\nINTERSECT\nSELECT A\nFROM KORVA.Z"},

    // --- functions ----------------------------------------------------------------------
    {"NvlIsCoalesce", "SELECT NVL(X.A, 0) FROM KORVA.X X", "SELECT coalesce(X.A, 0)\nFROM KORVA.X X"},
    {"NvlOfTextTakesTheNumberAsText", "SELECT NVL(TO_CHAR(X.A, '09'), 0) FROM KORVA.X X",
     "SELECT coalesce(to_char(X.A, '09'), '0')\nFROM KORVA.X X"},
    {"DecodeOverLiteralsIsSimpleCase", "SELECT DECODE(E2.TIPO_RODADO, '03', 0, 1) FROM KORVA.E E2",
     "SELECT CASE E2.TIPO_RODADO WHEN '03' THEN 0 ELSE 1 END\nFROM KORVA.E E2"},
    {"DecodeNullSearchMatchesNull", "SELECT DECODE(X.A, NULL, 'nada', 1, 'um') FROM KORVA.X X",
     "SELECT CASE WHEN X.A IS NULL THEN 'nada' WHEN X.A = 1 THEN 'um' END\nFROM KORVA.X X"},
    {"DecodeColumnSearchIsNullSafe", "SELECT DECODE(X.A, X.B, 1, 0) FROM KORVA.X X",
     "SELECT CASE WHEN X.A IS NOT DISTINCT FROM X.B THEN 1 ELSE 0 END\nFROM KORVA.X X"},
    // A parameter's null test is typed as everywhere else.
    {"DecodeOfAParameterWithANullSearch", "SELECT DECODE(:P, NULL, 'vazio', 0, 'zero', 'outro') FROM DUAL",
     "SELECT CASE WHEN $1::text IS NULL THEN 'vazio' WHEN $1 = 0 THEN 'zero' ELSE 'outro' END"},
    // Each WHEN compares its own copy of the subject, nested query included.
    {"DecodeRepeatsACompoundSubjectInEachWhen",
     "SELECT DECODE(NVL(X.A, (SELECT MAX(Y.B) FROM KORVA.Y Y WHERE Y.C = X.C)) + 1, X.B, 1, NULL, 2, 3) FROM KORVA.X X",
     "SELECT CASE WHEN coalesce(X.A, (\n  SELECT max(Y.B)\n  FROM KORVA.Y Y\n  WHERE Y.C = X.C\n)) + 1 IS NOT DISTINCT FROM X.B"
     " THEN 1 WHEN coalesce(X.A, (\n  SELECT max(Y.B)\n  FROM KORVA.Y Y\n  WHERE Y.C = X.C\n)) + 1 IS NULL THEN 2 ELSE 3 END\n"
     "FROM KORVA.X X"},
    {"DecodeTakesTheTypeOfTheFirstResult", "SELECT DECODE(:ID_CTE, 0, '0 - TODOS', TMP.ID_CTE) DESC_CTE FROM KORVA.X TMP",
     "SELECT CASE WHEN $1 = 0 THEN '0 - TODOS' ELSE ora.to_char(TMP.ID_CTE) END AS DESC_CTE\nFROM KORVA.X TMP"},
    {"DecodeWithNullFirstResultIsText", "SELECT DECODE(X.A, 1, NULL, X.B) FROM KORVA.X X",
     "SELECT CASE X.A WHEN 1 THEN NULL ELSE ora.to_char(X.B) END\nFROM KORVA.X X"},
    {"DecodeOverNvlOfBind", "SELECT DECODE(NVL(:C,0), 0, AG.C, :C) FROM KORVA.X AG",
     "SELECT CASE coalesce($1, 0) WHEN 0 THEN AG.C ELSE $1 END\nFROM KORVA.X AG"},
    // An optional filter `X = DECODE(s, c, X, r)` as a condition becomes a CASE of two
    // conditions that the server folds once the values are bound.
    {"OptionalFilterFoldsToANullTestOrAnEquality",
     "SELECT 1 FROM KORVA.X AG WHERE AG.C = DECODE(NVL(:C,0), 0, AG.C, :C) AND DECODE(:D, 0, AG.D, :D) = AG.D",
     "SELECT 1\nFROM KORVA.X AG\nWHERE CASE WHEN coalesce($1, 0) = 0 THEN AG.C IS NOT NULL ELSE AG.C = $1 END\n"
     "  AND CASE WHEN $2 = 0 THEN AG.D IS NOT NULL ELSE AG.D = $2 END"},
    {"OptionalFilterOverANvlWithALiteralIsTrueWithoutFilter",
     "SELECT 1 FROM KORVA.X X WHERE NVL(X.ID, 0) = DECODE(:ID, 0, NVL(X.ID,0), :ID)",
     "SELECT 1\nFROM KORVA.X X\nWHERE CASE WHEN $1 = 0 THEN true ELSE coalesce(X.ID, 0) = $1 END"},
    {"OptionalFilterInAnOnClause",
     "SELECT 1 FROM KORVA.X X, KORVA.Y Y WHERE X.ID = Y.ID(+) AND Y.C(+) = DECODE(:C, 0, Y.C(+), :C)",
     "SELECT 1\nFROM KORVA.X X\n  LEFT JOIN KORVA.Y Y ON X.ID = Y.ID AND CASE WHEN $1 = 0 THEN Y.C IS NOT NULL ELSE Y.C = $1 END"},
    // Where a null and a false result differ (under NOT or OR), with other expressions on
    // either side, or over text, the comparison stays as written.
    {"OptionalFilterOnlyAsAConditionOfItsOwn",
     "SELECT 1 FROM KORVA.X X WHERE (NOT X.C = DECODE(:C, 0, X.C, :C) OR X.D = DECODE(:D, 0, X.D, :D))"
     " AND X.E = DECODE(:E, 0, X.F, :E) AND UPPER(X.T) = DECODE(:T, 'A', UPPER(X.T), :T)",
     "SELECT 1\nFROM KORVA.X X\nWHERE (NOT X.C = CASE WHEN $1 = 0 THEN X.C ELSE $1 END OR X.D = CASE WHEN $2 = 0 THEN X.D ELSE $2 END)\n"
     "  AND X.E = CASE WHEN $3 = 0 THEN X.F ELSE $3 END\n"
     "  AND upper(ora.to_char(X.T)) = CASE WHEN $4 = 'A' THEN upper(ora.to_char(X.T)) ELSE ora.to_char($4) END"},
    {"SimpleCaseOverBindComparesInEachWhen", "SELECT CASE :F WHEN 0 THEN 'a' ELSE 'b' END FROM DUAL",
     "SELECT CASE WHEN $1 = 0 THEN 'a' ELSE 'b' END"},
    {"ToCharWithFormats", "SELECT TO_CHAR(X.A,'09'), to_char(X.D,'dd/mm/yyyy'), TO_CHAR(X.N) FROM KORVA.X X",
     "SELECT to_char(X.A, '09'), to_char(X.D, 'dd/mm/yyyy'), ora.to_char(X.N)\nFROM KORVA.X X"},
    {"ToDateOfADateColumn", "SELECT TO_DATE(VIA.DATA_RETORNO,'DD/MM/YYYY') CHEGADA FROM KORVA_FIS.CTE_VIAGEM VIA",
     "SELECT ora.to_date(VIA.DATA_RETORNO, 'DD/MM/YYYY') AS CHEGADA\nFROM KORVA_FIS.CTE_VIAGEM VIA"},
    {"ToDateWithoutFormatUsesTheSessionFormat", "SELECT TO_DATE('01/03/2024') FROM DUAL",
     "SELECT ora.to_date('01/03/2024', 'DD/MM/YYYY')"},
    {"DateLiteral", "SELECT DATE '2024-03-01' FROM DUAL", "SELECT TIMESTAMP '2024-03-01'"},
    {"SubstrFromOneIsPlain", "SELECT SUBSTR(I.DESCRICAO, 1, 20) FROM KORVA_FIN.CIDADE I",
     "SELECT substr(ora.to_char(I.DESCRICAO), 1, 20)\nFROM KORVA_FIN.CIDADE I"},
    {"SubstrFromALaterStartIsNullWhenEmpty", "SELECT SUBSTR(X.T, 3, 2), SUBSTR(X.T, 01) FROM KORVA.X X",
     "SELECT nullif(substr(ora.to_char(X.T), 3, 2), ''), substr(ora.to_char(X.T), 01)\nFROM KORVA.X X"},
    {"SubstrFromZeroOrNegativeFollowsOracle", "SELECT SUBSTR('abc', 0, 2), SUBSTR('abc', -2), SUBSTR('abc', :P, 1) FROM DUAL",
     "SELECT ora.substr('abc', 0, 2), ora.substr('abc', -2), ora.substr('abc', $1, 1)"},
    {"ReplaceWithTwoArgumentsRemoves", "SELECT REPLACE(E.PLACA, '-'), REPLACE(E.PLACA, '-', ' '), REPLACE(E.PLACA, E.X, E.Y) FROM KORVA.E E",
     "SELECT replace(ora.to_char(E.PLACA), '-', ''),\n       replace(ora.to_char(E.PLACA), '-', ' '),\n       "
     "replace(ora.to_char(E.PLACA), coalesce(ora.to_char(E.X), ''), coalesce(ora.to_char(E.Y), ''))\nFROM KORVA.E E"},
    {"CharacterFunctionsConvertNumbers", "SELECT UPPER(X.N), LOWER('A'), LENGTH(X.T), LTRIM(X.T, '0') FROM KORVA.X X",
     "SELECT upper(ora.to_char(X.N)),\n       lower('A'),\n       length(ora.to_char(X.T)),\n       ltrim(ora.to_char(X.T), '0')\n"
     "FROM KORVA.X X"},
    {"RoundWithBindDigits", "SELECT ROUND(X.A, 2), ROUND(X.A, :D), ROUND(X.A) FROM KORVA.X X",
     "SELECT round(X.A, 2), round(X.A, $1::integer), round(X.A)\nFROM KORVA.X X"},
    {"ToNumber", "SELECT TO_NUMBER(:T) FROM DUAL", "SELECT ($1)::numeric"},
    {"DivisionIsExact", "SELECT X.A / X.B, X.A / (X.B + 1) FROM KORVA.X X",
     "SELECT X.A / X.B::numeric, X.A / (X.B + 1)::numeric\nFROM KORVA.X X"},
    {"AggregatesAndDistinct", "SELECT COUNT(*), COUNT(DISTINCT X.A), SUM(X.B), MIN(X.C), MAX(X.C), AVG(X.B) FROM KORVA.X X",
     "SELECT count(*), count(DISTINCT X.A), sum(X.B), min(X.C), max(X.C), avg(X.B)\nFROM KORVA.X X"},

    // --- || and type conversion ---------------------------------------------------------
    {"ConcatTreatsNullAsEmptyAndWritesNumbersAsOracle", "SELECT X.A || ' - ' || 1.50 || NULL || X.B FROM KORVA.X X",
     "SELECT coalesce(ora.to_char(X.A), '') || ' - ' || '1.5' || coalesce(ora.to_char(X.B), '')\nFROM KORVA.X X"},
    {"ConcatOfColumnsOnlyIsNullWhenEmpty", "SELECT X.A || X.B FROM KORVA.X X",
     "SELECT nullif(coalesce(ora.to_char(X.A), '') || coalesce(ora.to_char(X.B), ''), '')\nFROM KORVA.X X"},
    {"ConcatBindsLikeOracle", "SELECT 'a' || 0.5 || :P || 'b' FROM DUAL", "SELECT 'a' || '.5' || coalesce(ora.to_char($1), '') || 'b'"},
    {"ConcatAndPlusShareOnePrecedence", "SELECT X.A + X.B || 'x', 'x' || X.A + X.B FROM KORVA.X X",
     "SELECT coalesce(ora.to_char(X.A + X.B), '') || 'x',\n       ('x' || coalesce(ora.to_char(X.A), '')) + X.B\nFROM KORVA.X X"},
    {"IsNullOfBindGetsAType", "SELECT 1 FROM KORVA.X X WHERE :P IS NULL OR X.A = :P",
     "SELECT 1\nFROM KORVA.X X\nWHERE $1::text IS NULL OR X.A = $1"},
    {"LikeOfANumberComparesItsText", "SELECT 1 FROM KORVA.X X WHERE X.N LIKE '1%' AND X.T || 'a' NOT LIKE 'b%' ESCAPE '!'",
     "SELECT 1\nFROM KORVA.X X\nWHERE ora.to_char(X.N) LIKE '1%' ESCAPE ''\n  AND coalesce(ora.to_char(X.T), '') || 'a' NOT LIKE 'b%' ESCAPE '!'"},
    {"ComparisonsAndPredicates",
     "SELECT 1 FROM KORVA.X X WHERE X.A != 1 AND X.B ^= 2 AND NOT X.C BETWEEN 1 AND 2 AND X.D NOT IN (1, 2) "
     "AND (X.E = 1 OR X.F = 2) AND X.G IN (SELECT Y.G FROM KORVA.Y Y) AND -(-X.H) > 0",
     "SELECT 1\nFROM KORVA.X X\nWHERE X.A <> 1\n  AND X.B <> 2\n  AND NOT X.C BETWEEN 1 AND 2\n  AND X.D NOT IN (1, 2)\n"
     "  AND (X.E = 1 OR X.F = 2)\n  AND X.G IN (\n  SELECT Y.G\n  FROM KORVA.Y Y\n)\n  AND -(-X.H) > 0"},

    // --- windows ------------------------------------------------------------------------
    {"WindowOrderByConstantStays",
     "SELECT ROUND(SUM(TMP.V) OVER(PARTITION BY TMP.N ORDER BY 1 DESC),2) T FROM KORVA.X TMP",
     "SELECT round(sum(TMP.V) OVER (PARTITION BY TMP.N ORDER BY 1 DESC), 2) AS T\nFROM KORVA.X TMP"},
    {"RowNumberAndNeighbours",
     "SELECT ROW_NUMBER ()OVER (PARTITION BY T.A ORDER BY T.B NULLS FIRST) L, LAG(T.C,1) OVER (ORDER BY T.A) P FROM KORVA.X T",
     "SELECT row_number() OVER (PARTITION BY T.A ORDER BY T.B NULLS FIRST) AS L,\n       lag(T.C, 1) OVER (ORDER BY T.A) AS P\nFROM KORVA.X T"},

    // --- outer joins --------------------------------------------------------------------
    {"OuterJoinMarkOnEitherSide",
     "SELECT 1 FROM KORVA.A A, KORVA.B B, KORVA.C C WHERE A.ID = B.ID(+) AND C.ID(+) = A.ID",
     "SELECT 1\nFROM KORVA.A A\n  LEFT JOIN KORVA.B B ON A.ID = B.ID\n  LEFT JOIN KORVA.C C ON C.ID = A.ID"},
    {"OuterJoinChainInDependencyOrder",
     "SELECT 1 FROM KORVA_FIS.CTE CTE, KORVA_FIS.CTE_VIAGEM VIA, KORVA_FIS.CTE_VIAGEM_PEDIDO VIP "
     "WHERE VIA.ID_CTE_VIAGEM(+) = VIP.ID_CTE_VIAGEM AND CTE.ID_CTE = VIP.ID_CTE(+) AND VIA.SITUACAO = 'F'",
     "SELECT 1\nFROM KORVA_FIS.CTE CTE\n  LEFT JOIN KORVA_FIS.CTE_VIAGEM_PEDIDO VIP ON CTE.ID_CTE = VIP.ID_CTE\n"
     "  LEFT JOIN KORVA_FIS.CTE_VIAGEM VIA ON VIA.ID_CTE_VIAGEM = VIP.ID_CTE_VIAGEM\nWHERE VIA.SITUACAO = 'F'"},
    {"SeveralConditionsAndAConstantGoToOn",
     "SELECT 1 FROM KORVA.V VIA, KORVA.M MOT WHERE VIA.ID = MOT.ID(+) AND MOT.LINHA(+) = 1 AND VIA.K = MOT.K(+) AND VIA.S <> 'C'",
     "SELECT 1\nFROM KORVA.V VIA\n  LEFT JOIN KORVA.M MOT ON VIA.ID = MOT.ID AND MOT.LINHA = 1 AND VIA.K = MOT.K\nWHERE VIA.S <> 'C'"},
    {"InnerTablesFirstThenTheOuterJoins",
     "SELECT 1 FROM KORVA.A A, KORVA.B B, KORVA.C C, KORVA.D D WHERE A.ID = B.ID(+) AND A.ID = C.ID AND C.X = D.X(+)",
     "SELECT 1\nFROM KORVA.A A\n  CROSS JOIN KORVA.C C\n  LEFT JOIN KORVA.B B ON A.ID = B.ID\n  LEFT JOIN KORVA.D D ON C.X = D.X\n"
     "WHERE A.ID = C.ID"},
    {"WithoutOuterJoinsTheListStays", "SELECT 1 FROM KORVA.A A, KORVA.B B WHERE A.ID = B.ID",
     "SELECT 1\nFROM KORVA.A A,\n     KORVA.B B\nWHERE A.ID = B.ID"},
    {"OuterTableWithTwoParents",
     "SELECT 1 FROM KORVA.A A, KORVA.B B, KORVA.C C WHERE C.X(+) = A.X AND C.Y(+) = B.Y AND A.Z = B.Z",
     "SELECT 1\nFROM KORVA.A A\n  CROSS JOIN KORVA.B B\n  LEFT JOIN KORVA.C C ON C.X = A.X AND C.Y = B.Y\nWHERE A.Z = B.Z"},
    {"SubqueryOuterJoined",
     "SELECT 1 FROM KORVA.V VIA, (SELECT M.ID, M.NOME FROM KORVA.M M) MOT WHERE VIA.ID = MOT.ID(+)",
     "SELECT 1\nFROM KORVA.V VIA\n  LEFT JOIN (\n  SELECT M.ID, M.NOME\n  FROM KORVA.M M\n) MOT ON VIA.ID = MOT.ID"},
    {"StarKeepsOracleColumnOrder", "SELECT * FROM KORVA.A A, KORVA.B B, KORVA.C C WHERE B.ID(+) = C.ID AND A.ID = C.ID",
     "SELECT A.*, B.*, C.*\nFROM KORVA.A A\n  CROSS JOIN KORVA.C C\n  LEFT JOIN KORVA.B B ON B.ID = C.ID\nWHERE A.ID = C.ID"},
    {"OuterJoinInsideCorrelatedSubquery",
     "SELECT (SELECT MAX(Y.V) FROM KORVA.Y Y, KORVA.Z Z WHERE Y.ID = X.ID AND Y.K = Z.K(+)) FROM KORVA.X X",
     "SELECT (\n  SELECT max(Y.V)\n  FROM KORVA.Y Y\n    LEFT JOIN KORVA.Z Z ON Y.K = Z.K\n  WHERE Y.ID = X.ID\n)\nFROM KORVA.X X"},
    {"StarInFromOrderWithAGeneratedAlias",
     "SELECT * FROM KORVA.A A, KORVA.B B, (SELECT 1 X FROM DUAL) WHERE A.ID = B.ID(+)",
     "SELECT A.*, B.*, ora_sub1.*\nFROM KORVA.A A\n  CROSS JOIN (\n  SELECT 1 AS X\n) ora_sub1\n  LEFT JOIN KORVA.B B ON A.ID = B.ID"},
    {"AnsiJoinsPassThrough",
     "select a.id from korva_fis.apuracao_gratificacao a left join korva_rh.funcionario fun on a.m = fun.c where a.id = :id",
     "SELECT a.id\nFROM korva_fis.apuracao_gratificacao a\n  LEFT JOIN korva_rh.funcionario fun ON a.m = fun.c\nWHERE a.id = $1"},
};

class TranslatorRewrite : public ::testing::TestWithParam<Rewrite> {};

// Compares the text alone; the parameter list has its own tests further down. A statement that is
// refused throws out of the test body, which also counts as a failure. When an optional filter
// case fails, work it through with values: for AG.C = DECODE(NVL(:C,0), 0, AG.C, :C) a bound 0
// leaves AG.C = AG.C, which is true for every value but null, hence AG.C IS NOT NULL; a bound 7
// leaves AG.C = 7.
TEST_P(TranslatorRewrite, GivesThePostgreSQLText)
{
    // DECODE shows why equal meaning can need another form. It takes two nulls as equal, but CASE
    // X.A WHEN NULL matches nothing, so DECODE(X.A, NULL, 'nada', 1, 'um') must become a CASE with
    // X.A IS NULL and X.A = 1. With plain literals to search for, the short CASE X.A WHEN form is
    // kept, and a search for another column uses IS NOT DISTINCT FROM.
    EXPECT_EQ(sql::translate(GetParam().oracle).text, GetParam().postgres);
}

// Naming the cases after the table entries, and not by their index, keeps a case's name the same
// when entries are added or moved, and lets a single one be picked with the test filter.
INSTANTIATE_TEST_SUITE_P(Cases, TranslatorRewrite, ::testing::ValuesIn(kRewrites),
                         [](const ::testing::TestParamInfo<Rewrite>& p) { return std::string(p.param.name); });

// One statement that must be refused, with the place the error has to point to. The position is
// part of the contract, just as the message is.
struct Refusal {
    const char* name;
    // Null stands for a generated text that is too long for the table; the test builds it.
    const char* oracle;
    // Looked for as a substring with case and accents, so the rest of the message may be reworded
    // freely, but this piece must stay in it byte for byte.
    const char* construct; // a piece of the message that names what was refused
    int line;
    // Counted from 1, with 0 for a position that is not checked. It is the start of the refused
    // piece, which for a misplaced (+) inside OR is the start of the condition, not the mark: in
    // MarkInsideOr the A.ID after WHERE stands at column 42.
    int column;
};

// Several of these would be accepted by PostgreSQL with another meaning or could not be run there.
// GROUP BY 1 names the first column of the select list in PostgreSQL but is a constant in Oracle,
// and a DO block takes no parameters, so several statements with binds have no single form. In
// TrailingText the error falls on column 28 and not 20, because "garbage" is still read as the
// alias of DUAL and "more" is the first word that fits nowhere.
const Refusal kRefusals[] = {
    {"UnknownFunction", "SELECT GREATEST(1, 2) FROM DUAL", "GREATEST", 1, 8},
    {"MarksOnBothSides", "SELECT 1 FROM KORVA.A A, KORVA.B B\nWHERE A.ID(+) = B.ID(+)", "duas tabelas", 2, 7},
    {"MarkInsideOr", "SELECT 1 FROM KORVA.A A, KORVA.B B WHERE A.ID = B.ID(+) OR A.X = 1", "OR", 1, 42},
    {"MarksInACycle", "SELECT 1 FROM KORVA.A A, KORVA.B B, KORVA.C C WHERE A.ID(+) = B.ID AND B.ID(+) = A.ID AND C.ID = A.ID",
     "ciclo", 1, 53},
    {"MarkOnAColumnWithoutTable", "SELECT 1 FROM KORVA.A A, KORVA.B B WHERE ID(+) = B.ID", "sem o nome da tabela", 1, 42},
    {"MarkOutsideWhere", "SELECT A.ID(+) FROM KORVA.A A", "(+) fora", 1, 8},
    {"MarkWithAnsiJoin", "SELECT 1 FROM KORVA.A A JOIN KORVA.C C ON A.ID = C.ID, KORVA.B B WHERE A.ID = B.ID(+)", "JOIN", 1, 72},
    {"ArgumentCountOutsideOracles", "SELECT NVL(1, 2, 3) FROM DUAL", "argumentos de NVL", 1, 8},
    {"WindowFunctionWithoutOver", "SELECT ROW_NUMBER() FROM DUAL", "ROW_NUMBER sem OVER", 1, 8},
    {"StarInAnAggregateOtherThanCount", "SELECT SUM(*) FROM KORVA.A A", "argumentos de SUM", 1, 8},
    {"ColumnOfDual", "SELECT D.X FROM DUAL D", "coluna de DUAL", 1, 8},
    {"NameOfFourParts", "SELECT A.B.C.D FROM KORVA.A A", "três partes", 1, 8},
    {"MarkOnAPackageMember", "SELECT 1 FROM KORVA.A A WHERE A.X = KORVA.PKG.F(+)", "não está no FROM", 1, 37},
    {"Rownum", "SELECT 1 FROM KORVA.A A WHERE ROWNUM < 2", "ROWNUM", 1, 31},
    {"HierarchicalQuery", "SELECT 1 FROM KORVA.A A CONNECT BY PRIOR A.ID = A.PAI", "CONNECT BY", 1, 25},
    {"BlockOfSeveralStatementsWithBinds", "BEGIN KORVA.P(:X); DELETE KORVA.T; END;", "vários comandos e parâmetros", 1, 1},
    {"ProcedureWithoutSchema", "BEGIN P_ALGO; END;", "esquema", 1, 7},
    {"UnterminatedText", "SELECT 'abc FROM DUAL", "apóstrofo", 1, 8},
    {"EmptyQuotedName", "SELECT 1 FROM KORVA.A A ORDER BY \"\"", "vazio", 1, 34},
    {"FormatOutsideTheCommonSet", "SELECT TO_CHAR(SYSDATE, 'Month') FROM DUAL", "'Month'", 1, 25},
    {"GroupByNumber", "SELECT 1 FROM KORVA.A A GROUP BY 1", "GROUP BY", 1, 34},
    {"WithClause", "WITH X AS (SELECT 1 FROM DUAL) SELECT * FROM X", "WITH", 1, 1},
    // ANY takes one bound array, nothing else.
    {"AnyOverAList", "SELECT 1 FROM KORVA.A A WHERE A.ID = ANY (1, 2)", "ANY", 1, 38},
    {"AnyWithAnotherComparison", "SELECT 1 FROM KORVA.A A WHERE A.ID > ANY (:ids)", "ANY", 1, 38},
    {"TrailingText", "SELECT 1 FROM DUAL garbage more", "fim do comando", 1, 28},
    {"TooDeeplyNested", nullptr, "aninhado demais", 1, 0},
};

class TranslatorRefusal : public ::testing::TestWithParam<Refusal> {};

TEST_P(TranslatorRefusal, NamesTheConstructAndItsPosition)
{
    const Refusal& r = GetParam();
    // A hundred thousand open parentheses must end in an ordinary TranslateError. A parser that
    // recursed once per parenthesis without a limit could run out of stack and take the whole test
    // program down.
    const std::string text = r.oracle ? std::string(r.oracle) : std::string(100000, '(') + "1";
    try {
        // The result is not used; the call has to throw. An exception of any other type is not
        // caught here and fails the case as well.
        sql::translate(text);
        FAIL() << "translated: " << text;
    } catch (const sql::TranslateError& e) {
        EXPECT_NE(std::string(e.what()).find(r.construct), std::string::npos) << e.what();
        EXPECT_EQ(e.line(), r.line) << e.what();
        // The generated text is one line, so its line is known, but its column depends on the
        // depth at which the translator gives up. Leaving it out lets that limit change without
        // touching the test.
        if (r.column) {
            EXPECT_EQ(e.column(), r.column) << e.what();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, TranslatorRefusal, ::testing::ValuesIn(kRefusals),
                         [](const ::testing::TestParamInfo<Refusal>& p) { return std::string(p.param.name); });

// The position of a parameter in the list is what ties it to the text: params[0] is $1, params[1]
// is $2 and so on. Callers that bind by name depend on this order.
TEST(TranslatorParams, NamesInUpperCaseInOrderOfFirstUse)
{
    // Traced: :empresa is new and gets $1, :Data_Inicio gets $2, :EMPRESA is the first name again
    // and reuses $1, and :1 gets $3, since a number is a name like any other and does not choose
    // its place. The colon in 'x:y', the dashes in '--' and the :z inside the comment must not be
    // taken for a bind or a comment start.
    const sql::Translation t = sql::translate("SELECT :empresa, :Data_Inicio, :EMPRESA, :1 FROM DUAL WHERE 'x:y' = '--' /* :z */");
    // An assertion and not an expectation, because the lines below index the list up to 2.
    ASSERT_EQ(t.params.size(), 3u);
    EXPECT_EQ(t.params[0].name, "EMPRESA");
    EXPECT_EQ(t.params[1].name, "DATA_INICIO");
    EXPECT_EQ(t.params[2].name, "1");
    // No literal means that the value has to come from the caller; a password of SET ROLE is the
    // opposite case, with its value already attached.
    for (const auto& p : t.params) EXPECT_FALSE(p.literal);
    // The WHERE survives although FROM DUAL disappears, as PostgreSQL allows a condition on a
    // SELECT without tables.
    EXPECT_EQ(t.text, "SELECT $1, $2, $1, $3\nWHERE 'x:y' = '--'");
}

// The password leaves the statement text and comes back as the literal of the single parameter.
// Whatever later prepares, stores or shows the text then has only $1 in it.
TEST(TranslatorSetRole, PasswordTravelsAsALiteralParameterOnly)
{
    // The spellings differ in case, in quotes around the password, in blanks and in the closing
    // semicolon, and all three must give the same result. The quotes are not part of the password,
    // so the literal comes back without them.
    for (const char* text : {"SET ROLE KORVA_USER IDENTIFIED BY S3CRETPW", "set role korva_user identified by \"S3CRETPW\";",
                             "  SET ROLE KORVA_USER IDENTIFIED BY   S3CRETPW  ; "}) {
        const sql::Translation t = sql::translate(text);
        // The role name is folded to lower case by the translator because it is passed inside a
        // text constant, where the server does no folding of its own.
        EXPECT_EQ(t.text, "CALL korva.set_role_identified('korva_user', $1)") << text;
        ASSERT_EQ(t.params.size(), 1u);
        // value_or turns a missing literal into a failed comparison instead of a read of an empty
        // optional.
        EXPECT_EQ(t.params[0].literal.value_or(""), "S3CRETPW");
    }
}

// A syntax error normally quotes the word it stopped at, and in this statement that word can be
// the password. Each text breaks the statement at a different place, before, at or after the
// password, so that the refusal comes from different points of the parse.
TEST(TranslatorSetRole, NoErrorQuotesThePassword)
{
    // IDENTIFIED BY with nothing after it holds no password and checks just the refusal. The last
    // text has a quote in the middle, which splits the password into two pieces.
    for (const char* text : {"SET ROLE KORVA_USER IDENTIFIED BY S3CRETPW EXTRA", "SET ROLE KORVA_USER IDENTIFIED BY 'S3CRETPW'",
                             "SET ROLE KORVA_USER IDENTIFY BY S3CRETPW", "SET ROLE 'S3CRETPW'", "SET ROLE KORVA_USER S3CRETPW",
                             "SET ROLE KORVA_USER IDENTIFIED BY \"S3CRETPW", "SET ROLE KORVA_USER IDENTIFIED BY",
                             "SET ROLE \"S3CRETPW", "SET ROLE KORVA_USER IDENTIFIED BY S3CRET\"PW\""}) {
        try {
            sql::translate(text);
            // ADD_FAILURE, unlike FAIL, does not leave the test, so the remaining texts are still
            // tried.
            ADD_FAILURE() << "accepted: " << text;
        } catch (const sql::TranslateError& e) {
            // Searches for the beginning S3CRET and not for the whole password, so a message that
            // quotes only the first piece of S3CRET"PW" is caught too.
            EXPECT_EQ(std::string(e.what()).find("S3CRET"), std::string::npos) << e.what();
        }
        // The same text again through the cache, which has to refuse it as well and with a message
        // that is just as silent.
        try {
            sql::translateCached(text);
            ADD_FAILURE() << "accepted: " << text;
        } catch (const sql::TranslateError& e) {
            EXPECT_EQ(std::string(e.what()).find("S3CRET"), std::string::npos) << e.what();
        }
    }
}

// Checks the cache in two steps: one text asked for twice on one thread, then many texts from
// several threads at once.
TEST(TranslatorCache, SameTextSameTranslationAcrossThreads)
{
    const std::string text = "SELECT :A FROM KORVA.X X WHERE X.B = :B";
    // The address is kept, not a copy, because the next checks ask for the very same stored object
    // and not merely an equal one. The pointer is not used again once the threads have started, so
    // the test makes no claim that an entry outlives the arrival of many other texts.
    const sql::Translation* first = &sql::translateCached(text);
    EXPECT_EQ(first->text, sql::translate(text).text);
    EXPECT_EQ(&sql::translateCached(text), first);

    // Four threads translate many distinct texts (more than the cache keeps), each
    // checking every result it gets against an uncached translation.
    std::atomic<int> mismatches{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // The thread number is captured by value, since the loop changes t while the threads
        // already run. The counter is shared by reference and is atomic because several threads
        // may raise it at the same time.
        threads.emplace_back([t, &mismatches] {
            for (int i = 0; i < 400; ++i) {
                // Each thread has its own range: thread 2 asks for 2000 to 2299 and then, from i =
                // 300 on, for 2000 to 2099 again. That makes 1200 distinct texts in 1600 calls,
                // and the repeats come back after 299 other texts of the same thread, so an entry
                // may have to be made anew.
                const std::string s = "SELECT " + std::to_string(t * 1000 + i % 300) + " || X.A FROM KORVA.X X";
                const sql::Translation& r = sql::translateCached(s);
                // The cached result is read in the same round in which it was fetched, while other
                // threads go on adding texts. A result that was replaced or mixed up with another
                // text's would differ from the fresh translation.
                if (r.text != sql::translate(s).text) ++mismatches;
            }
        });
    }
    // All threads must be joined before the counter is read and before the vector goes away, as
    // destroying a thread that is still joinable ends the program.
    for (auto& th : threads) th.join();
    EXPECT_EQ(mismatches.load(), 0);
}

} // namespace
