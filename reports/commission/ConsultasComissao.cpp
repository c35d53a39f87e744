// The statements of the commission report. They stay in the ERP's Oracle dialect and are
// translated when they run on PostgreSQL.
#include "reports/commission/ConsultasComissao.h"

#include "platform/db/Query.h"

#include <QDateTime>
#include <QTime>

namespace comissao {

namespace {

// The analytic statement, line by line. The synthetic and bonus-total statements reuse
// its blocks (the two branches' FROM and WHERE lines, the driver and client selections).
const char16_t* const kAnalitico[] = {
    u"SELECT TMP2.*",
    u"  FROM(",
    u"        SELECT TMP.*,",
    u"             ROUND(SUM(TMP.VALOR_COMISSAO_MOTORISTA) OVER(PARTITION BY TMP.NOME_MOTORISTA ORDER BY 1 DESC),2) TOTAL_COMISSAO_MOTORISTA,",
    u"             ROUND(SUM(TMP.BS_CALCULO_COMISSAO_MOTORISTA) OVER(PARTITION BY TMP.NOME_MOTORISTA ORDER BY 1 DESC),2) TOTAL_BS_COMIS_MOTORISTA,",
    u"             ROUND(SUM(TMP.VALOR_DEDUCAO_MOTORISTA) OVER(PARTITION BY TMP.NOME_MOTORISTA ORDER BY 1 DESC),2) TOTAL_DEDUCAO_MOTORISTA,",
    u"             CASE WHEN ROUND(SUM(TMP.BS_CALCULO_COMISSAO_MOTORISTA) OVER(PARTITION BY TMP.NOME_MOTORISTA ORDER BY 1 DESC),2) > 0 THEN",
    u"                       ROUND(((ROUND(SUM(TMP.VALOR_COMISSAO_MOTORISTA) OVER(PARTITION BY TMP.NOME_MOTORISTA ORDER BY 1 DESC),2) / ROUND(SUM(TMP.BS_CALCULO_COMISSAO_MOTORISTA) OVER(PARTITION BY TMP.NOME_MOTORISTA ORDER BY 1 DESC),2)) * 100), 2)",
    u"                  ELSE 0 END PERCENTUAL_COMISSAO_MOTORISTA,",
    u"             CASE",
    u"               WHEN :FILTRO_DATA_EMISSAO = 0 THEN",
    u"                 TO_CHAR(:DATA_INICIO, 'DD/MM/YYYY')||' à '||TO_CHAR(:DATA_FIM, 'DD/MM/YYYY') || ' - Por Emissão'",
    u"               WHEN :FILTRO_DATA_EMISSAO = 1 THEN",
    u"                 TO_CHAR(:DATA_INICIO, 'DD/MM/YYYY')||' à '||TO_CHAR(:DATA_FIM, 'DD/MM/YYYY') || ' - Por Saída'",
    u"               WHEN :FILTRO_DATA_EMISSAO = 2 THEN",
    u"                 TO_CHAR(:DATA_INICIO, 'DD/MM/YYYY')||' à '||TO_CHAR(:DATA_FIM, 'DD/MM/YYYY') || ' - Por Prestação Serviço'",
    u"               ELSE",
    u"                 TO_CHAR(:DATA_INICIO, 'DD/MM/YYYY')||' à '||TO_CHAR(:DATA_FIM, 'DD/MM/YYYY') || ' - Por Retorno'",
    u"               END  DESC_PERIODO,",
    u"               DECODE(:CODIGO_EMPRESA,   0, '0 - Todas', TRIM(TO_CHAR(TMP.CODIGO_EMPRESA,'09'))||' - '||TMP.RAZAO_EMPRESA) DESC_EMPRESA,",
    u"               DECODE(:CODIGO_CLIENTE,   0, '0 - Todos', TMP.CLIENTE_CODIGO||' - '||TMP.CLIENTE_NOME)                      DESC_CLIENTE,",
    u"               DECODE(:CODIGO_MOTORISTA, 0, '0 - Todos', TMP.CODIGO_MOTORISTA||' - '||TMP.NOME_MOTORISTA)                  DESC_MOTORISTA,",
    u"               DECODE(:CODIGO_VEICULO, 0, '0 - Todos', TMP.DESCRICAO_VEICULO) DESC_VEICULO,",
    u"               DECODE(:ID_CTE, 0, '0 - TODOS', TMP.ID_CTE) DESC_CTE,",
    u"               DECODE(:ID_CTE_VIAGEM, 0, '0 - TODOS', TMP.ID_CTE_VIAGEM || ' - ' || TMP.NOME_MOTORISTA) DESC_CTE_VIAGEM,",
    u"               TRIM(USER) USUARIO",
    u"          FROM(",
    u"            SELECT T.*,",
    u"                   T.CODIGO_MOTORISTA || ' - ' || FUN.NOME NOME_MOTORISTA,",
    u"                   FUN.CNH,",
    u"                   FUN.DATA_VALIDADE_CNH",
    u"              FROM(",
    u"                 SELECT EMP.CODIGO_EMPRESA,",
    u"                       EMP.RAZAO_SOCIAL RAZAO_EMPRESA,",
    u"                       NVL(DECODE(CTE.TOMADOR_PAPEL,0,ENT_REM.CODIGO_ENTIDADE, 1, ENT_EXP.CODIGO_ENTIDADE,2,ENT_REC.CODIGO_ENTIDADE, 3,ENT_DES.CODIGO_ENTIDADE, ENT_TOM.CODIGO_ENTIDADE),0) CLIENTE_CODIGO,",
    u"                       DECODE(CTE.TOMADOR_PAPEL,0,ENT_REM.NOME, 1, ENT_EXP.NOME,2,ENT_REC.NOME, 3,ENT_DES.NOME, ENT_TOM.NOME) CLIENTE_NOME,",
    u"                       (SELECT M.CODIGO_MOTORISTA",
    u"                          FROM KORVA_FIS.CTE_MOTORISTA M",
    u"                         WHERE M.ID_CTE = CTE.ID_CTE",
    u"                           AND M.ID_CTE_MOTORISTA = (SELECT MIN(M2.ID_CTE_MOTORISTA)",
    u"                                                       FROM KORVA_FIS.CTE_MOTORISTA M2",
    u"                                                      WHERE M2.ID_CTE = M.ID_CTE)) CODIGO_MOTORISTA,",
    u"                       TO_DATE(VIA.DATA_EMISSAO,'DD/MM/YYYY') EMISSAO_VIAGEM,",
    u"                       TO_DATE(VIA.DATA_RETORNO,'DD/MM/YYYY') CHEGADA_VIAGEM,",
    u"                       CTE.DATA_EMISSAO,",
    u"                       CTE.DATA_SAIDA,",
    u"                       VIA.ID_CTE_VIAGEM,",
    u"                       CTE.NUMERO_DOCUMENTO,",
    u"                       CTE.PRODUTO_PREDOMINANTE PRODUTO,",
    u"                       VIA.CODIGO_VEICULO,",
    u"                       CTE.ID_CTE,",
    u"                       NVL(CTE.EXPEDIDOR_RAZAO_SOCIAL, CTE.REMETENTE_RAZAO_SOCIAL) EXPEDIDOR,",
    u"                       NVL(CTE.RECEBEDOR_RAZAO_SOCIAL, CTE.DESTINATARIO_RAZAO_SOCIAL) RECEBEDOR,",
    u"                       EQP.NUMERO_PLACA,",
    u"                       EQP.CODIGO_EQUIPAMENTO||' - '||KORVA_FRO.DESCRICAO_EQUIPAMENTO(EQP.CODIGO_EQUIPAMENTO) DESCRICAO_VEICULO,",
    u"                       nvl(VIP.VALOR_CTE_UTILIZADO ,(SELECT SUM(TR.VALOR)",
    u"                                                      FROM KORVA_FIN.TITULO_RECEBER TR,",
    u"                                                           KORVA_FIS.CTE_TITULO_RECEBER CTR2",
    u"                                                     WHERE TR.SEQUENCIAL_TITULO_RECEBER = CTR2.SEQUENCIAL_TITULO_RECEBER",
    u"                                                       AND CTR2.ID_CTE = CTE.ID_CTE      ) ) VALOR_FRETE,",
    u"                        NVL(CTE.PERCENTUAL_COMISSAO_MOTORISTA,0)COMISSAO_MOTORISTA,",
    u"                        NVL(CTE.VALOR_COMISSAO_MOTORISTA, 0) VALOR_COMISSAO_MOTORISTA, ",
    u"                        NVL(CTE.BS_CALCULO_COMISSAO_MOTORISTA, 0) BS_CALCULO_COMISSAO_MOTORISTA,",
    u"                        NVL(CTE.VALOR_DEDUCAO_MOTORISTA, 0) VALOR_DEDUCAO_MOTORISTA,",
    u"                        NVL(VIP.QUANTIDADE_CARGA,0)PESO_BRUTO,",
    u"                        NVL(VIP.PESO_CHEGADA,VIP.QUANTIDADE_CARGA)PESO_LIQUIDO,",
    u"                        (SELECT SUBSTR(I.DESCRICAO, 1, 20) ||'/'||I.UF FROM KORVA_FIN.CIDADE I",
    u"                         WHERE I.ID_CIDADE = CTE.ID_CIDADE_INICIO_PRESTACAO) ORIGEM,",
    u"                        (SELECT SUBSTR(D.DESCRICAO, 1, 20) ||'/'||D.UF FROM KORVA_FIN.CIDADE D",
    u"                         WHERE D.ID_CIDADE = CTE.ID_CIDADE_FIM_PRESTACAO) DESTINO ,",
    u"                        CTE.DATA_PRESTACAO_SERVICO",
    u"                  FROM KORVA_FIS.CTE                  CTE,",
    u"                       KORVA_FIS.CTE_TITULO_RECEBER   CTR,",
    u"                       KORVA_FIS.CTE_VIAGEM           VIA,",
    u"                       KORVA_FIS.CTE_VIAGEM_PEDIDO    VIP,",
    u"                       KORVA_FIS.CTE_PEDIDO           PED,",
    u"                       KORVA_FIS.EMPRESA              EMP,",
    u"                       KORVA_FIS.CTE_VEICULO          VEI,",
    u"                       KORVA_FRO.EQUIPAMENTO          EQP,",
    u"                       KORVA_VEN.ENTIDADE             ENT_EMI,",
    u"                       KORVA_VEN.ENTIDADE             ENT_REM,",
    u"                       KORVA_VEN.ENTIDADE             ENT_DES,",
    u"                       KORVA_VEN.ENTIDADE             ENT_TOM,",
    u"                       KORVA_VEN.ENTIDADE             ENT_REC,",
    u"                       KORVA_VEN.ENTIDADE             ENT_EXP",
    u"                 WHERE CTE.ID_CTE                     = CTR.ID_CTE(+)",
    u"                   AND CTE.ID_CTE                     = VIP.ID_CTE(+)",
    u"                   AND VIA.ID_CTE_VIAGEM(+)           = VIP.ID_CTE_VIAGEM",
    u"                   AND VIP.ID_CTE_PEDIDO              = PED.ID_CTE_PEDIDO(+)",
    u"                   AND CTE.ID_CTE                     = VEI.ID_CTE",
    u"                   AND VEI.ID_CTE_VEICULO = ( SELECT TMP.ID_CTE_VEICULO",
    u"                                                FROM(",
    u"                                                  SELECT V2.ID_CTE, V2.ID_CTE_VEICULO, ROW_NUMBER() OVER (PARTITION BY V2.ID_CTE ORDER BY DECODE(E2.TIPO_RODADO, '03', 0, 1)) LINHA",
    u"                                                    FROM KORVA_FIS.CTE_VEICULO V2,",
    u"                                                         KORVA_FRO.EQUIPAMENTO E2",
    u"                                                   WHERE V2.CODIGO_EQUIPAMENTO = E2.CODIGO_EQUIPAMENTO",
    u"                                                   GROUP BY V2.ID_CTE, V2.ID_CTE_VEICULO, DECODE(E2.TIPO_RODADO, '03', 0, 1)",
    u"                                                   ORDER BY V2.ID_CTE, DECODE(E2.TIPO_RODADO, '03', 0, 1)",
    u"                                                    ) TMP",
    u"                                               WHERE TMP.ID_CTE = CTE.ID_CTE",
    u"                                                 AND LINHA      = 1",
    u"                                            )",
    u"                   AND VEI.CODIGO_EQUIPAMENTO         = EQP.CODIGO_EQUIPAMENTO",
    u"                   AND EQP.CODIGO_EQUIPAMENTO         = DECODE(:CODIGO_VEICULO, 0, EQP.CODIGO_EQUIPAMENTO, :CODIGO_VEICULO)",
    u"                   AND CTE.CODIGO_EMPRESA             = EMP.CODIGO_EMPRESA(+)",
    u"                   AND CTE.REMETENTE_ID_ENTIDADE      = ENT_REM.ID_ENTIDADE(+)",
    u"                   AND CTE.TOMADOR_ID_ENTIDADE        = ENT_TOM.ID_ENTIDADE(+)",
    u"                   AND CTE.DESTINATARIO_ID_ENTIDADE   = ENT_DES.ID_ENTIDADE(+)",
    u"                   AND CTE.RECEBEDOR_ID_ENTIDADE      = ENT_REC.ID_ENTIDADE(+)",
    u"                   AND CTE.EXPEDIDOR_ID_ENTIDADE      = ENT_EXP.ID_ENTIDADE(+)",
    u"                   AND CTE.EMITENTE_ID_ENTIDADE       = ENT_EMI.ID_ENTIDADE(+)",
    u"                   AND NOT EXISTS (SELECT 1",
    u"                                     FROM KORVA_FIS.CTE CTSUB",
    u"                                    WHERE CTE.ID_CTE = CTSUB.ID_CTE_SUBSTITUIDO",
    u"                                      AND CTE.ID_CTE_VIAGEM = CTSUB.ID_CTE_VIAGEM)",
    u"                   AND VIA.COMISSAO_MOTORISTA > 0",
    u"                   AND CTE.SITUACAO <> 'C'",
    u"                   AND VIA.SITUACAO = 'F'",
    u"                   AND CTE.CODIGO_EMPRESA         = DECODE(:CODIGO_EMPRESA, 0, CTE.CODIGO_EMPRESA, :CODIGO_EMPRESA)",
    u"                   AND NVL(VIA.ID_CTE_VIAGEM,0)   = DECODE(:ID_CTE_VIAGEM, 0, NVL(VIA.ID_CTE_VIAGEM,0), :ID_CTE_VIAGEM)",
    u"                   AND NVL(CTE.ID_CTE, 0)         = DECODE(:ID_CTE, 0, NVL(CTE.ID_CTE,0), :ID_CTE)",
    u"                   AND ((:FILTRO_DATA_CTE = 0 AND :FILTRO_DATA_EMISSAO = 0 AND CTE.DATA_EMISSAO             BETWEEN :DATA_INICIO AND :DATA_FIM )OR",
    u"                        (:FILTRO_DATA_CTE = 0 AND :FILTRO_DATA_EMISSAO = 1 AND CTE.DATA_SAIDA               BETWEEN :DATA_INICIO AND :DATA_FIM )OR",
    u"                        (:FILTRO_DATA_CTE = 0 AND :FILTRO_DATA_EMISSAO = 2 AND CTE.DATA_PRESTACAO_SERVICO   BETWEEN :DATA_INICIO AND :DATA_FIM )OR",
    u"                        (:FILTRO_DATA_CTE = 0 AND :FILTRO_DATA_EMISSAO = 3 AND VIA.DATA_RETORNO             BETWEEN :DATA_INICIO AND :DATA_FIM ))",
    u"          UNION ALL",
    u"                   SELECT EMP.CODIGO_EMPRESA,",
    u"                       EMP.RAZAO_SOCIAL RAZAO_EMPRESA,",
    u"                       NVL(DECODE(CTE.TOMADOR_PAPEL,0,ENT_REM.CODIGO_ENTIDADE, 1, ENT_EXP.CODIGO_ENTIDADE,2,ENT_REC.CODIGO_ENTIDADE, 3,ENT_DES.CODIGO_ENTIDADE, ENT_TOM.CODIGO_ENTIDADE),0) CLIENTE_CODIGO,",
    u"                       DECODE(CTE.TOMADOR_PAPEL,0,ENT_REM.NOME, 1, ENT_EXP.NOME,2,ENT_REC.NOME, 3,ENT_DES.NOME, ENT_TOM.NOME) CLIENTE_NOME,",
    u"                       (SELECT M.CODIGO_MOTORISTA",
    u"                          FROM KORVA_FIS.CTE_MOTORISTA M",
    u"                         WHERE M.ID_CTE = CTE.ID_CTE",
    u"                           AND M.ID_CTE_MOTORISTA = (SELECT MIN(M2.ID_CTE_MOTORISTA)",
    u"                                                       FROM KORVA_FIS.CTE_MOTORISTA M2",
    u"                                                      WHERE M2.ID_CTE = M.ID_CTE)) CODIGO_MOTORISTA,",
    u"                       TO_DATE(VIA.DATA_EMISSAO,'DD/MM/YYYY') EMISSAO_VIAGEM,",
    u"                       TO_DATE(VIA.DATA_RETORNO,'DD/MM/YYYY') CHEGADA_VIAGEM,",
    u"                       CTE.DATA_EMISSAO,",
    u"                       CTE.DATA_SAIDA,",
    u"                       VIA.ID_CTE_VIAGEM,",
    u"                       CTE.NUMERO_DOCUMENTO,",
    u"                       CTE.PRODUTO_PREDOMINANTE PRODUTO,",
    u"                       VIA.CODIGO_VEICULO,",
    u"                       CTE.ID_CTE,",
    u"                       NVL(CTE.EXPEDIDOR_RAZAO_SOCIAL, CTE.REMETENTE_RAZAO_SOCIAL) EXPEDIDOR,",
    u"                       NVL(CTE.RECEBEDOR_RAZAO_SOCIAL, CTE.DESTINATARIO_RAZAO_SOCIAL) RECEBEDOR,",
    u"                       EQP.NUMERO_PLACA,",
    u"                       EQP.CODIGO_EQUIPAMENTO||' - '||KORVA_FRO.DESCRICAO_EQUIPAMENTO(EQP.CODIGO_EQUIPAMENTO) DESCRICAO_VEICULO,",
    u"                       nvl(VIP.VALOR_CTE_UTILIZADO ,(SELECT SUM(TR.VALOR)",
    u"                                                      FROM KORVA_FIN.TITULO_RECEBER TR,",
    u"                                                           KORVA_FIS.CTE_TITULO_RECEBER CTR2",
    u"                                                     WHERE TR.SEQUENCIAL_TITULO_RECEBER = CTR2.SEQUENCIAL_TITULO_RECEBER",
    u"                                                       AND CTR2.ID_CTE = CTE.ID_CTE      ) ) VALOR_FRETE,",
    u"                        NVL(CTE.PERCENTUAL_COMISSAO_MOTORISTA,0)COMISSAO_MOTORISTA,",
    u"                        NVL(CTE.VALOR_COMISSAO_MOTORISTA, 0) VALOR_COMISSAO_MOTORISTA, ",
    u"                        NVL(CTE.BS_CALCULO_COMISSAO_MOTORISTA, 0) BS_CALCULO_COMISSAO_MOTORISTA,",
    u"                        NVL(CTE.VALOR_DEDUCAO_MOTORISTA, 0) VALOR_DEDUCAO_MOTORISTA,",
    u"                        NVL(VIP.QUANTIDADE_CARGA,0)PESO_BRUTO,",
    u"                        NVL(VIP.PESO_CHEGADA,VIP.QUANTIDADE_CARGA)PESO_LIQUIDO,",
    u"                        (SELECT SUBSTR(I.DESCRICAO, 1, 20) ||'/'||I.UF FROM KORVA_FIN.CIDADE I",
    u"                         WHERE I.ID_CIDADE = CTE.ID_CIDADE_INICIO_PRESTACAO) ORIGEM,",
    u"                        (SELECT SUBSTR(D.DESCRICAO, 1, 20) ||'/'||D.UF FROM KORVA_FIN.CIDADE D",
    u"                         WHERE D.ID_CIDADE = CTE.ID_CIDADE_FIM_PRESTACAO) DESTINO ,",
    u"                       VIP.DATA_PRESTACAO_SERVICO",
    u"                  FROM KORVA_FIS.CTE                  CTE,",
    u"                       KORVA_FIS.CTE_TITULO_RECEBER   CTR,",
    u"                       KORVA_FIS.CTE_VIAGEM           VIA,",
    u"                       KORVA_FIS.CTE_VIAGEM_PEDIDO    VIP,",
    u"                       KORVA_FIS.CTE_PEDIDO           PED,",
    u"                       KORVA_FIS.EMPRESA              EMP,",
    u"                       KORVA_FIS.CTE_VEICULO          VEI,",
    u"                       KORVA_FRO.EQUIPAMENTO          EQP,",
    u"                       KORVA_VEN.ENTIDADE             ENT_EMI,",
    u"                       KORVA_VEN.ENTIDADE             ENT_REM,",
    u"                       KORVA_VEN.ENTIDADE             ENT_DES,",
    u"                       KORVA_VEN.ENTIDADE             ENT_TOM,",
    u"                       KORVA_VEN.ENTIDADE             ENT_REC,",
    u"                       KORVA_VEN.ENTIDADE             ENT_EXP",
    u"                 WHERE CTE.ID_CTE                     = CTR.ID_CTE(+)",
    u"                   AND CTE.ID_CTE                     = VIP.ID_CTE(+)",
    u"                   AND VIA.ID_CTE_VIAGEM(+)           = VIP.ID_CTE_VIAGEM",
    u"                   AND VIP.ID_CTE_PEDIDO              = PED.ID_CTE_PEDIDO(+)",
    u"                   AND CTE.ID_CTE                     = VEI.ID_CTE",
    u"                   AND VEI.ID_CTE_VEICULO = ( SELECT TMP.ID_CTE_VEICULO",
    u"                                                FROM(",
    u"                                                  SELECT V2.ID_CTE, V2.ID_CTE_VEICULO, ROW_NUMBER() OVER (PARTITION BY V2.ID_CTE ORDER BY DECODE(E2.TIPO_RODADO, '03', 0, 1)) LINHA",
    u"                                                    FROM KORVA_FIS.CTE_VEICULO V2,",
    u"                                                         KORVA_FRO.EQUIPAMENTO E2",
    u"                                                   WHERE V2.CODIGO_EQUIPAMENTO = E2.CODIGO_EQUIPAMENTO",
    u"                                                   GROUP BY V2.ID_CTE, V2.ID_CTE_VEICULO, DECODE(E2.TIPO_RODADO, '03', 0, 1)",
    u"                                                   ORDER BY V2.ID_CTE, DECODE(E2.TIPO_RODADO, '03', 0, 1)",
    u"                                                    ) TMP",
    u"                                               WHERE TMP.ID_CTE = CTE.ID_CTE",
    u"                                                 AND LINHA      = 1",
    u"                                            )",
    u"                   AND VEI.CODIGO_EQUIPAMENTO         = EQP.CODIGO_EQUIPAMENTO",
    u"                   AND EQP.CODIGO_EQUIPAMENTO         = DECODE(:CODIGO_VEICULO, 0, EQP.CODIGO_EQUIPAMENTO, :CODIGO_VEICULO)",
    u"                   AND CTE.CODIGO_EMPRESA             = EMP.CODIGO_EMPRESA(+)",
    u"                   AND CTE.REMETENTE_ID_ENTIDADE      = ENT_REM.ID_ENTIDADE(+)",
    u"                   AND CTE.TOMADOR_ID_ENTIDADE        = ENT_TOM.ID_ENTIDADE(+)",
    u"                   AND CTE.DESTINATARIO_ID_ENTIDADE   = ENT_DES.ID_ENTIDADE(+)",
    u"                   AND CTE.RECEBEDOR_ID_ENTIDADE      = ENT_REC.ID_ENTIDADE(+)",
    u"                   AND CTE.EXPEDIDOR_ID_ENTIDADE      = ENT_EXP.ID_ENTIDADE(+)",
    u"                   AND CTE.EMITENTE_ID_ENTIDADE       = ENT_EMI.ID_ENTIDADE(+)",
    u"                   AND NOT EXISTS (SELECT 1",
    u"                                     FROM KORVA_FIS.CTE CTSUB",
    u"                                    WHERE CTE.ID_CTE = CTSUB.ID_CTE_SUBSTITUIDO",
    u"                                      AND CTE.ID_CTE_VIAGEM = CTSUB.ID_CTE_VIAGEM)",
    u"                   AND VIA.COMISSAO_MOTORISTA > 0",
    u"                   AND CTE.SITUACAO <> 'C'",
    u"                   AND VIA.SITUACAO = 'F'",
    u"                   AND CTE.CODIGO_EMPRESA         = DECODE(:CODIGO_EMPRESA, 0, CTE.CODIGO_EMPRESA, :CODIGO_EMPRESA)",
    u"                   AND NVL(VIA.ID_CTE_VIAGEM,0)   = DECODE(:ID_CTE_VIAGEM, 0, NVL(VIA.ID_CTE_VIAGEM,0), :ID_CTE_VIAGEM)",
    u"                   AND NVL(CTE.ID_CTE, 0)         = DECODE(:ID_CTE, 0, NVL(CTE.ID_CTE,0), :ID_CTE)",
    u"                   AND ((:FILTRO_DATA_CTE = 1 AND :FILTRO_DATA_EMISSAO = 0 AND VIA.DATA_EMISSAO             BETWEEN :DATA_INICIO AND :DATA_FIM )OR",
    u"                        (:FILTRO_DATA_CTE = 1 AND :FILTRO_DATA_EMISSAO = 1 AND VIA.DATA_SAIDA               BETWEEN :DATA_INICIO AND :DATA_FIM )OR",
    u"                        (:FILTRO_DATA_CTE = 1 AND :FILTRO_DATA_EMISSAO = 2 AND VIP.DATA_PRESTACAO_SERVICO   BETWEEN :DATA_INICIO AND :DATA_FIM )OR",
    u"                        (:FILTRO_DATA_CTE = 1 AND :FILTRO_DATA_EMISSAO = 3 AND VIA.DATA_RETORNO             BETWEEN :DATA_INICIO AND :DATA_FIM ))",
    u"                   ) T,",
    u"                     KORVA_RH.FUNCIONARIO           FUN",
    u"               WHERE T.CODIGO_MOTORISTA = FUN.CODIGO_FUNCIONARIO",
    u"          GROUP BY T.CODIGO_EMPRESA,",
    u"                   T.RAZAO_EMPRESA,",
    u"                   T.CLIENTE_CODIGO,",
    u"                   T.CLIENTE_NOME,",
    u"                   T.CODIGO_MOTORISTA,",
    u"                   FUN.NOME,",
    u"                   T.EMISSAO_VIAGEM,",
    u"                   T.CHEGADA_VIAGEM,",
    u"                   T.DATA_EMISSAO,",
    u"                   T.DATA_SAIDA,",
    u"                   T.ID_CTE_VIAGEM,",
    u"                   T.ID_CTE,",
    u"                   T.EXPEDIDOR,",
    u"                   T.RECEBEDOR,",
    u"                   T.PRODUTO,",
    u"                   T.NUMERO_DOCUMENTO,",
    u"                   T.CODIGO_VEICULO,",
    u"                   T.NUMERO_PLACA,",
    u"                   T.DESCRICAO_VEICULO,",
    u"                   T.VALOR_FRETE,",
    u"                   T.COMISSAO_MOTORISTA,",
    u"                   T.VALOR_COMISSAO_MOTORISTA, ",
    u"                   T.BS_CALCULO_COMISSAO_MOTORISTA,",
    u"                   T.VALOR_DEDUCAO_MOTORISTA,",
    u"                   FUN.CNH,",
    u"                   FUN.DATA_VALIDADE_CNH,",
    u"                   T.PESO_BRUTO,",
    u"                   T.PESO_LIQUIDO,",
    u"                   T.ORIGEM,",
    u"                   T.DESTINO,",
    u"                   T.DATA_PRESTACAO_SERVICO",
    u"             )TMP",
    u"         WHERE TMP.CLIENTE_CODIGO          = DECODE(:CODIGO_CLIENTE, 0, TMP.CLIENTE_CODIGO, :CODIGO_CLIENTE)",
    u"           AND TMP.CODIGO_MOTORISTA        = DECODE(:CODIGO_MOTORISTA, 0, TMP.CODIGO_MOTORISTA, :CODIGO_MOTORISTA)",
    u"           AND TMP.ID_CTE                  = DECODE(:ID_CTE, 0, TMP.ID_CTE, :ID_CTE)",
    u"          ) TMP2",
    u"          ORDER BY TMP2.NOME_MOTORISTA,",
    u"                   TMP2.CODIGO_MOTORISTA,",
    u"                   TMP2.ID_CTE_VIAGEM,",
    u"                   TMP2.DATA_PRESTACAO_SERVICO,",
    u"                   TMP2.NUMERO_DOCUMENTO"
};

QStringList linhas(int primeira, int ultima) // 1-based, inclusive
{
    QStringList out;
    for (int i = primeira; i <= ultima; ++i) out << QString::fromUtf16(kAnalitico[i - 1]);
    return out;
}

} // namespace

QStringList textoRelatorioFaturamento()
{
    return linhas(1, 263);
}

namespace {

// First line of each branch's SELECT in the analytic text; the second branch repeats the
// first 94 lines further down, with the trip-order line's service date.
constexpr int kRamo[] = {33, 127};

// The FROM and WHERE lines of a branch; with bonus = true the trip filter asks for an
// average bonus instead of the commission flag.
QStringList fromWhere(int ramo, bool bonus)
{
    const int inicio = kRamo[ramo] + 39;
    QStringList out = linhas(inicio, inicio + 53);
    if (bonus) {
        const int comissao = out.indexOf(QStringLiteral("                   AND VIA.COMISSAO_MOTORISTA > 0"));
        out[comissao] = QStringLiteral("                   AND VIA.VALOR_GRATIFICACAO_MEDIA > 0");
    }
    return out;
}

// A branch line of the analytic text by its number in the first branch.
QStringList ramo(int r, int primeira, int ultima)
{
    const int d = kRamo[r] - kRamo[0];
    return linhas(primeira + d, ultima + d);
}

QStringList ramoSintetico(int r)
{
    QStringList out;
    out << ramo(r, 33, 42)   // company, client, driver
        << ramo(r, 45, 48)   // CT-e dates, trip id, document number
        << ramo(r, 50, 51)   // trip vehicle, CT-e id
        << ramo(r, 54, 70)   // plate, vehicle, freight, commission, weights, origin, destination
        << ramo(r, 49, 49)   // product
        << QStringLiteral("                        NVL(VIA.PERCENTUAL_GRATIFICACAO_MEDIA,0) PERCENTUAL_GRATIFICACAO_MEDIA,")
        << QStringLiteral("                        NVL(VIA.VALOR_FATURAMENTO_LIQUIDO,0) FATURAMENTO_LIQUIDO,")
        << QStringLiteral("                        NVL(VIA.VALOR_GRATIFICACAO_MEDIA,0) GRATIFICACAO_MEDIA")
        << fromWhere(r, false);
    return out;
}

QStringList ramoTotalGratificacao(int r)
{
    QStringList out;
    out << QStringLiteral("                 SELECT")
        << ramo(r, 35, 35)   // client
        << ramo(r, 37, 42)   // driver
        << ramo(r, 47, 47)   // trip id
        << ramo(r, 50, 50)   // trip vehicle
        << QStringLiteral("                       NVL(VIA.VALOR_GRATIFICACAO_MEDIA,0) VALOR_GRATIFICACAO_MEDIA")
        << fromWhere(r, true);
    return out;
}

const QStringList kDescricoesSintetico = {
    QStringLiteral("               DECODE(:ID_CTE, 0, '0 - Todos', TMP.ID_CTE) DESC_CTE,"),
    QStringLiteral("               DECODE(:ID_CTE_VIAGEM, 0, '0 - Todos', TMP.ID_CTE_VIAGEM || ' - ' || TMP.NOME_MOTORISTA) DESC_CTE_VIAGEM,"),
};

const QString kDescricoesAgrupadas = QStringLiteral(
    "TMP2.DESC_PERIODO, TMP2.DESC_EMPRESA, TMP2.DESC_CLIENTE, TMP2.DESC_MOTORISTA, "
    "TMP2.DESC_CTE, TMP2.DESC_CTE_VIAGEM, TMP2.DESC_VEICULO");

} // namespace

QStringList textoRelatorioSintetico()
{
    QString descricoes3 = kDescricoesAgrupadas;
    descricoes3.replace(QStringLiteral("TMP2."), QStringLiteral("TMP3."));
    QStringList s;
    s << QStringLiteral("SELECT TMP3.CODIGO_EMPRESA,")
      << QStringLiteral("       TMP3.CODIGO_MOTORISTA,")
      << QStringLiteral("       TMP3.DESC_PERIODO,")
      << QStringLiteral("       TMP3.DESC_EMPRESA,")
      << QStringLiteral("       TMP3.DESC_CLIENTE,")
      << QStringLiteral("       TMP3.DESC_MOTORISTA,")
      << QStringLiteral("       TMP3.DESC_CTE,")
      << QStringLiteral("       TMP3.DESC_CTE_VIAGEM,")
      << QStringLiteral("       TMP3.USUARIO,")
      << QStringLiteral("       TMP3.DESC_VEICULO,")
      << QStringLiteral("       TMP3.NOME_MOTORISTA,")
      << QStringLiteral("       SUM(TMP3.QTD_LINHAS) QTD_VIAGEM,")
      << QStringLiteral("       SUM(TMP3.VALOR_FRETE) TOTAL_FRETE,")
      << QStringLiteral("       SUM(TMP3.VALOR_COMISSAO_MOTORISTA) TOTAL_COMISSAO,")
      << QStringLiteral("       SUM(TMP3.BS_CALCULO_COMISSAO_MOTORISTA) BASE_COMISSAO_MOTORISTA,")
      << QStringLiteral("       SUM(TMP3.VALOR_DEDUCAO_MOTORISTA) TOTAL_DEDUCAO_MOTORISTA,")
      << QStringLiteral("       SUM(TMP3.FATURAMENTO_LIQUIDO) FATURAMENTO_LIQUIDO,")
      << QStringLiteral("       SUM(TMP3.GRATIFICACAO_MEDIA) GRATIFICACAO_MEDIA")
      << QStringLiteral("  FROM(")
      // Level 1: one group per trip of the driver, so that a trip's net billing and average
      // bonus enter once however many CT-e lines it has.
      << QStringLiteral("        SELECT TMP2.CODIGO_EMPRESA,")
      << QStringLiteral("               TMP2.CODIGO_MOTORISTA,")
      << QStringLiteral("               ") + kDescricoesAgrupadas + QStringLiteral(",")
      << QStringLiteral("               TMP2.USUARIO,")
      << QStringLiteral("               TMP2.NOME_MOTORISTA,")
      << QStringLiteral("               COUNT(TMP2.ID_CTE_VIAGEM) QTD_LINHAS,")
      << QStringLiteral("               SUM(TMP2.VALOR_FRETE) VALOR_FRETE,")
      << QStringLiteral("               SUM(TMP2.VALOR_COMISSAO_MOTORISTA) VALOR_COMISSAO_MOTORISTA,")
      << QStringLiteral("               SUM(TMP2.BS_CALCULO_COMISSAO_MOTORISTA) BS_CALCULO_COMISSAO_MOTORISTA,")
      << QStringLiteral("               SUM(TMP2.VALOR_DEDUCAO_MOTORISTA) VALOR_DEDUCAO_MOTORISTA,")
      << QStringLiteral("               TMP2.FATURAMENTO_LIQUIDO,")
      << QStringLiteral("               TMP2.GRATIFICACAO_MEDIA")
      << QStringLiteral("          FROM(")
      << QStringLiteral("        SELECT TMP.*,")
      << linhas(10, 23)                 // period, company, client, driver, vehicle descriptions
      << kDescricoesSintetico
      << linhas(26, 32)                 // user; the driver level
      << ramoSintetico(0)
      << linhas(126, 126)               // UNION ALL
      << ramoSintetico(1)
      << linhas(220, 228)               // ) T, the driver join, GROUP BY up to the driver's name
      << QStringLiteral("                   T.DATA_EMISSAO,")
      << QStringLiteral("                   T.DATA_SAIDA,")
      << QStringLiteral("                   T.ID_CTE_VIAGEM,")
      << QStringLiteral("                   T.NUMERO_DOCUMENTO,")
      << QStringLiteral("                   T.CODIGO_VEICULO,")
      << QStringLiteral("                   T.ID_CTE,")
      << QStringLiteral("                   T.NUMERO_PLACA,")
      << QStringLiteral("                   T.DESCRICAO_VEICULO,")
      << QStringLiteral("                   T.VALOR_FRETE,")
      << QStringLiteral("                   T.COMISSAO_MOTORISTA,")
      << QStringLiteral("                   T.VALOR_COMISSAO_MOTORISTA,")
      << QStringLiteral("                   T.BS_CALCULO_COMISSAO_MOTORISTA,")
      << QStringLiteral("                   T.VALOR_DEDUCAO_MOTORISTA,")
      << QStringLiteral("                   T.PESO_BRUTO,")
      << QStringLiteral("                   T.PESO_LIQUIDO,")
      << QStringLiteral("                   T.ORIGEM,")
      << QStringLiteral("                   T.DESTINO,")
      << QStringLiteral("                   T.PRODUTO,")
      << QStringLiteral("                   T.PERCENTUAL_GRATIFICACAO_MEDIA,")
      << QStringLiteral("                   T.FATURAMENTO_LIQUIDO,")
      << QStringLiteral("                   T.GRATIFICACAO_MEDIA,")
      << QStringLiteral("                   FUN.CNH,")
      << QStringLiteral("                   FUN.DATA_VALIDADE_CNH")
      << linhas(254, 256)               // )TMP and the client and driver filters
      << QStringLiteral("               ) TMP2")
      << QStringLiteral("         GROUP BY TMP2.CODIGO_EMPRESA,")
      << QStringLiteral("                  TMP2.CODIGO_MOTORISTA,")
      << QStringLiteral("                  ") + kDescricoesAgrupadas + QStringLiteral(",")
      << QStringLiteral("                  TMP2.USUARIO,")
      << QStringLiteral("                  TMP2.NOME_MOTORISTA,")
      << QStringLiteral("                  TMP2.ID_CTE_VIAGEM,")
      << QStringLiteral("                  TMP2.FATURAMENTO_LIQUIDO,")
      << QStringLiteral("                  TMP2.GRATIFICACAO_MEDIA")
      << QStringLiteral("       ) TMP3")
      << QStringLiteral(" GROUP BY TMP3.CODIGO_EMPRESA,")
      << QStringLiteral("          ") + descricoes3 + QStringLiteral(",")
      << QStringLiteral("          TMP3.CODIGO_MOTORISTA,")
      << QStringLiteral("          TMP3.USUARIO,")
      << QStringLiteral("          TMP3.NOME_MOTORISTA")
      << QStringLiteral(" ORDER BY TMP3.NOME_MOTORISTA");
    return s;
}

QStringList textoTotalGratificacao()
{
    QStringList s;
    s << QStringLiteral("SELECT SUM(TMP2.VALOR_GRATIFICACAO_MEDIA) VALOR_GRATIFICACAO")
      << QStringLiteral("  FROM(")
      << QStringLiteral("        SELECT TMP.CODIGO_MOTORISTA,")
      << QStringLiteral("               TMP.ID_CTE_VIAGEM,")
      << QStringLiteral("               TMP.VALOR_GRATIFICACAO_MEDIA")
      << QStringLiteral("          FROM(")
      << QStringLiteral("            SELECT T.*")
      << linhas(32, 32)                 // FROM(
      << ramoTotalGratificacao(0)
      << linhas(126, 126)               // UNION ALL
      << ramoTotalGratificacao(1)
      << linhas(220, 222)               // ) T, the driver join
      << QStringLiteral("             )TMP")
      << linhas(255, 256)               // client and driver filters
      << QStringLiteral("         GROUP BY TMP.CODIGO_MOTORISTA,")
      << QStringLiteral("                  TMP.ID_CTE_VIAGEM,")
      << QStringLiteral("                  TMP.VALOR_GRATIFICACAO_MEDIA")
      << QStringLiteral("       ) TMP2");
    return s;
}

QStringList textoGratificacao()
{
    return {
        QStringLiteral("select percentual_consumo"),
        QStringLiteral("    ,  percentual_gratificacao_media"),
        QStringLiteral("    ,  valor_faturamento_liquido  faturamento_liquido"),
        QStringLiteral("    ,  nvl(valor_gratificacao_media,0) gratificacao"),
        QStringLiteral("    ,  id_cte_viagem"),
        QStringLiteral(" from korva_fis.cte_viagem"),
        QStringLiteral("where valor_gratificacao_media >0"),
        QStringLiteral("  and id_cte_viagem = :id_cte_viagem"),
    };
}

void vinculaFiltros(db::Query& q, const FiltrosComissao& f)
{
    q.close();
    q.param(QStringLiteral("CODIGO_EMPRESA")).setFloat(f.empresa);
    q.param(QStringLiteral("DATA_INICIO")).setDate(f.dataInicio);
    // Document and trip dates carry the time of day: the period's last day counts up to
    // its last second, or a CT-e issued on the afternoon of the 31st would fall in no
    // monthly report. The printed period still shows the day alone.
    q.param(QStringLiteral("DATA_FIM")).setDateTime(QDateTime(f.dataFim, QTime(23, 59, 59)));
    q.param(QStringLiteral("CODIGO_CLIENTE")).setFloat(f.cliente);
    q.param(QStringLiteral("CODIGO_MOTORISTA")).setFloat(f.motorista);
    q.param(QStringLiteral("CODIGO_VEICULO")).setFloat(f.veiculo);
    q.param(QStringLiteral("ID_CTE")).setFloat(f.cte);
    q.param(QStringLiteral("ID_CTE_VIAGEM")).setFloat(f.viagem);
    q.param(QStringLiteral("FILTRO_DATA_EMISSAO")).setFloat(f.filtroData);
    q.param(QStringLiteral("FILTRO_DATA_CTE")).setFloat(f.filtroDocumento);
}

void vinculaViagem(db::Query& gratificacao, const db::Query& relatorio)
{
    gratificacao.close();
    const db::Field* viagem = relatorio.findField(QStringLiteral("ID_CTE_VIAGEM"));
    gratificacao.param(QStringLiteral("id_cte_viagem")).setFloat(viagem && !viagem->isNull() ? viagem->asFloat() : 0.0);
}

} // namespace comissao
