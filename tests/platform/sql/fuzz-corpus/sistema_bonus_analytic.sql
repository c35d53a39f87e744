SELECT TMP2.*
  ,    DECODE(LINHA,1,NVL(TMP2.VALOR_GRATIFICACAO,0),0)VLR_GRATIFICACAO
  ,    SUM(TMP2.VALOR_FRETE)OVER() FATURAMENTO_BRUTO_GERAL
  ,    SUM(TMP2.VALOR_FRETE)OVER(PARTITION BY TMP2.CODIGO_MOTORISTA,TMP2.CODIGO_EMPRESA) FATURAMENTO_MOTORISTA
 FROM( SELECT TMP.*
          ,   TRIM(USER) USUARIO
          ,   ROW_NUMBER ()OVER (PARTITION BY TMP.ID_CATEGORIA_META,TMP.CODIGO_MOTORISTA ORDER BY TMP.ID_CATEGORIA_META,TMP.CODIGO_MOTORISTA)LINHA
        FROM(SELECT T.*
                ,   T.CODIGO_MOTORISTA || ' - ' || FUN.NOME NOME_MOTORISTA
                ,   FUN.NOME MOTORISTA
                ,   FUN.CNH
                ,   FUN.DATA_VALIDADE_CNH
               FROM(SELECT AG.ID_APURACAO_GRATIFICACAO
                      ,    AG.ID_APURACAO_GRATIFICACAO||AGM.CODIGO_MOTORISTA QUEBRA
                      ,    AG.DATA_INICIAL
                      ,    AG.DATA_FINAL
                      ,    EMP.CODIGO_EMPRESA
                      ,    EMP.RAZAO_SOCIAL RAZAO_EMPRESA
                      ,    NVL(DECODE(CTE.TOMADOR_PAPEL,0,ENT_REM.CODIGO_ENTIDADE, 1, ENT_EXP.CODIGO_ENTIDADE,2,ENT_REC.CODIGO_ENTIDADE, 3,ENT_DES.CODIGO_ENTIDADE, ENT_TOM.CODIGO_ENTIDADE),0) CLIENTE_CODIGO
                      ,    DECODE(CTE.TOMADOR_PAPEL,0,ENT_REM.NOME, 1, ENT_EXP.NOME,2,ENT_REC.NOME, 3,ENT_DES.NOME, ENT_TOM.NOME) CLIENTE_NOME
                      ,    AGM.CODIGO_MOTORISTA
                      ,    VIA.DATA_EMISSAO EMISSAO_VIAGEM
                      ,    TO_DATE(VIA.DATA_RETORNO,'DD/MM/YYYY') CHEGADA_VIAGEM
                      ,    CTE.DATA_EMISSAO
                      ,    CTE.DATA_SAIDA
                      ,    VIA.ID_CTE_VIAGEM
                      ,    CTE.NUMERO_DOCUMENTO
                      ,    CTE.PRODUTO_PREDOMINANTE PRODUTO
                      ,    VIA.CODIGO_VEICULO
                      ,    CTE.ID_CTE
                      ,    NVL(CTE.EXPEDIDOR_RAZAO_SOCIAL, CTE.REMETENTE_RAZAO_SOCIAL) EXPEDIDOR
                      ,    NVL(CTE.RECEBEDOR_RAZAO_SOCIAL, CTE.DESTINATARIO_RAZAO_SOCIAL) RECEBEDOR
                      ,    EQP.NUMERO_PLACA
                      ,    EQP.CODIGO_EQUIPAMENTO||' - '||KORVA_FRO.DESCRICAO_EQUIPAMENTO(EQP.CODIGO_EQUIPAMENTO) DESCRICAO_VEICULO
                      ,    AGM.FATURAMENTO_BRUTO
                      ,    AGM.VALOR_GRATIFICACAO
                      ,    AGV.FATURAMENTO_BUTO VALOR_FRETE
                      ,    (SELECT SUBSTR(I.DESCRICAO, 1, 20) ||'/'||I.UF
                              FROM KORVA_FIN.CIDADE I
                             WHERE I.ID_CIDADE = CTE.ID_CIDADE_INICIO_PRESTACAO
                           ) ORIGEM
                      ,    (SELECT SUBSTR(D.DESCRICAO, 1, 20) ||'/'||D.UF
                              FROM KORVA_FIN.CIDADE D
                             WHERE D.ID_CIDADE = CTE.ID_CIDADE_FIM_PRESTACAO
                           ) DESTINO
                      ,    CTE.DATA_PRESTACAO_SERVICO
                      ,    EQP.ID_CATEGORIA_META
                      ,    META.DESCRICAO  DESC_CATEGORIA_META
                      FROM KORVA_FIS.APURACAO_GRATIFICACAO          AG
                       ,   KORVA_FIS.APURACAO_GRATIFICACAOMOTORISTA AGM
                       ,   KORVA_FIS.APURACAO_GRATIFICACAO_VIAGENS  AGV
                       ,   KORVA_FIS.CTE                            CTE
                       ,   KORVA_FIS.CTE_VIAGEM                     VIA
                       ,   KORVA_FIS.CTE_VEICULO                    VEI
                       ,   KORVA_FRO.EQUIPAMENTO                    EQP
                       ,   KORVA_FIS.CATEGORIA_META                 META
                       ,   KORVA_FIS.EMPRESA                        EMP
                       ,   KORVA_VEN.ENTIDADE             ENT_EMI
                       ,   KORVA_VEN.ENTIDADE             ENT_REM
                       ,   KORVA_VEN.ENTIDADE             ENT_DES
                       ,   KORVA_VEN.ENTIDADE             ENT_TOM
                       ,   KORVA_VEN.ENTIDADE             ENT_REC
                       ,   KORVA_VEN.ENTIDADE             ENT_EXP
                     WHERE ENT_REM.ID_ENTIDADE(+)         = CTE.REMETENTE_ID_ENTIDADE
                       AND ENT_TOM.ID_ENTIDADE(+)         = CTE.TOMADOR_ID_ENTIDADE
                       AND ENT_DES.ID_ENTIDADE(+)         = CTE.DESTINATARIO_ID_ENTIDADE
                       AND ENT_REC.ID_ENTIDADE(+)         = CTE.RECEBEDOR_ID_ENTIDADE
                       AND ENT_EXP.ID_ENTIDADE(+)         = CTE.EXPEDIDOR_ID_ENTIDADE
                       AND ENT_EMI.ID_ENTIDADE(+)         = CTE.EMITENTE_ID_ENTIDADE
                       AND EMP.CODIGO_EMPRESA             = AG.CODIGO_EMPRESA
                       AND META.ID_CATEGORIA_META         = AGM.ID_CATEGORIA_META
                       AND EQP.CODIGO_EQUIPAMENTO         = VEI.CODIGO_EQUIPAMENTO
                       AND VEI.ID_CTE_VEICULO             = ( SELECT TMP.ID_CTE_VEICULO
                                                                FROM( SELECT V2.ID_CTE, V2.ID_CTE_VEICULO, ROW_NUMBER() OVER (PARTITION BY V2.ID_CTE ORDER BY DECODE(E2.TIPO_RODADO, '03', 0, 1)) LINHA
                                                                        FROM KORVA_FIS.CTE_VEICULO V2,
                                                                             KORVA_FRO.EQUIPAMENTO E2
                                                                       WHERE V2.CODIGO_EQUIPAMENTO = E2.CODIGO_EQUIPAMENTO
                                                                       GROUP BY V2.ID_CTE, V2.ID_CTE_VEICULO, DECODE(E2.TIPO_RODADO, '03', 0, 1)
                                                                       ORDER BY V2.ID_CTE, DECODE(E2.TIPO_RODADO, '03', 0, 1)
                                                                     ) TMP
                                                                 WHERE TMP.ID_CTE = CTE.ID_CTE
                                                                   AND LINHA      = 1
                                                              )
                       AND VIA.ID_CTE_VIAGEM                  = AGV.ID_CTE_VIAGEM
                       AND CTE.ID_CTE                         = AGV.ID_CTE
                       AND AGM.CODIGO_MOTORISTA        = DECODE(NVL(:CODIGO_MOTORISTA,0), 0, AGM.CODIGO_MOTORISTA, :CODIGO_MOTORISTA)
                       AND AGV.ID_APURACAO_GRATIFICAMOTORISTA = AGM.ID_APURACAO_GRATIFICAMOTORISTA
                       AND AGM.ID_APURACAO_GRATIFICACAO       = AG.ID_APURACAO_GRATIFICACAO
                       AND AG.DATA_INICIAL                    >= :DATA_INICIO
                       AND AG.DATA_FINAL                      <= :DATA_FIM
                       AND AG.ID_APURACAO_GRATIFICACAO        = DECODE(NVL(:APURACAO_GRATIFICACAO,0), 0, AG.ID_APURACAO_GRATIFICACAO, :APURACAO_GRATIFICACAO)
                       AND AG.CODIGO_EMPRESA                  = DECODE(NVL(:CODIGO_EMPRESA,0), 0, AG.CODIGO_EMPRESA, :CODIGO_EMPRESA)
                   ) T
                   , KORVA_RH.FUNCIONARIO FUN
                   , KORVA_VEN.ENTIDADE   MOT
                WHERE T.CODIGO_MOTORISTA = FUN.CODIGO_FUNCIONARIO
                  AND FUN.ID_ENTIDADE     = MOT.ID_ENTIDADE
              GROUP BY T.CODIGO_EMPRESA,
                       T.RAZAO_EMPRESA,
                       T.ID_APURACAO_GRATIFICACAO,
                       T.QUEBRA,
                       T.DATA_INICIAL,
                       T.DATA_FINAL,
                       T.CLIENTE_CODIGO,
                       T.CLIENTE_NOME,
                       T.CODIGO_MOTORISTA,
                       T.ID_CATEGORIA_META,
                       T.DESC_CATEGORIA_META,
                       T.EMISSAO_VIAGEM,
                       T.CHEGADA_VIAGEM,
                       T.DATA_EMISSAO,
                       T.DATA_SAIDA,
                       T.ID_CTE_VIAGEM,
                       T.ID_CTE,
                       T.EXPEDIDOR,
                       T.RECEBEDOR,
                       T.PRODUTO,
                       T.NUMERO_DOCUMENTO,
                       T.CODIGO_VEICULO,
                       T.NUMERO_PLACA,
                       T.DESCRICAO_VEICULO,
                       T.FATURAMENTO_BRUTO,
                       T.VALOR_GRATIFICACAO,
                       T.VALOR_FRETE,
                       T.ORIGEM,
                       T.DESTINO,
                       T.DATA_PRESTACAO_SERVICO,
                       FUN.NOME,
                       FUN.CNH,
                       FUN.DATA_VALIDADE_CNH
            )TMP
      ) TMP2
    ORDER BY TMP2.ID_APURACAO_GRATIFICACAO
    ,        TMP2.QUEBRA
    ,        TMP2.MOTORISTA
    ,        TMP2.CODIGO_MOTORISTA
    ,        TMP2.ID_CATEGORIA_META
    ,        TMP2.DATA_PRESTACAO_SERVICO
    ,        TMP2.ID_CTE_VIAGEM
    ,        TMP2.EMISSAO_VIAGEM
    ,        TMP2.CHEGADA_VIAGEM
    ,        TMP2.NUMERO_DOCUMENTO
