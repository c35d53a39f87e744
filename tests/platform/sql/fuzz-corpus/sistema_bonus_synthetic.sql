SELECT  TMP3.USUARIO
  ,     TMP3.NUMERO_PLACA
  ,     TMP3.NOME_MOTORISTA
  ,     TMP3.ID_CATEGORIA_META
  ,     TMP3.CODIGO_MOTORISTA
  ,     TMP3.MOTORISTA
  ,     LAG(TMP3.CODIGO_MOTORISTA,1) OVER (ORDER BY TMP3.ID_APURACAO_GRATIFICACAO,TMP3.MOTORISTA,TMP3.ID_CATEGORIA_META) ANTERIOR_CODIGO_MOTORISTA
  ,     LEAD(TMP3.CODIGO_MOTORISTA,1)OVER (ORDER BY TMP3.ID_APURACAO_GRATIFICACAO,TMP3.MOTORISTA,TMP3.ID_CATEGORIA_META) PROXIMO_CODIGO_MOTORISTA
  ,     TMP3.DESC_CATEGORIA_META
  ,     COUNT(TMP3.ID_CTE_VIAGEM)QTD_VIAGEM
  ,     SUM(TMP3.VALOR_FRETE)TOTAL_FRETE
  ,     SUM(TMP3.FATURAMENTO_BRUTO)FATURAMENTO_BRUTO
  ,     SUM(TMP3.VLR_GRATIFICACAO)VLR_GRATIFICACAO
  ,     LAG(TMP3.ID_APURACAO_GRATIFICACAO,1)OVER (ORDER BY TMP3.ID_APURACAO_GRATIFICACAO,TMP3.MOTORISTA,TMP3.ID_CATEGORIA_META) ANTERIOR_APURACAO
  ,     TMP3.ID_APURACAO_GRATIFICACAO
  ,     LEAD(TMP3.ID_APURACAO_GRATIFICACAO,1)OVER (ORDER BY TMP3.ID_APURACAO_GRATIFICACAO,TMP3.MOTORISTA,TMP3.ID_CATEGORIA_META) PROXIMO_APURACAO
  ,     TMP3.DATA_INICIAL
  ,     TMP3.DATA_FINAL
  FROM(SELECT GRATIFICACAO.NOME_MOTORISTA
           ,    GRATIFICACAO.MOTORISTA
           ,    GRATIFICACAO.USUARIO
           ,    GRATIFICACAO.LINHA
           ,    GRATIFICACAO.ID_APURACAO_GRATIFICACAO
           ,    GRATIFICACAO.DATA_INICIAL
           ,    GRATIFICACAO.DATA_FINAL
           ,    GRATIFICACAO.CODIGO_EMPRESA
           ,    GRATIFICACAO.RAZAO_EMPRESA
           ,    GRATIFICACAO.CLIENTE_CODIGO
           ,    GRATIFICACAO.CLIENTE_NOME
           ,    GRATIFICACAO.CODIGO_MOTORISTA
           ,    GRATIFICACAO.ID_CTE_VIAGEM
           ,    GRATIFICACAO.ID_CTE
           ,    GRATIFICACAO.DATA_RETORNO
           ,    GRATIFICACAO.NUMERO_PLACA
           ,    GRATIFICACAO.DESCRICAO_VEICULO
           ,    GRATIFICACAO.ID_CATEGORIA_META
           ,    GRATIFICACAO.DESC_CATEGORIA_META
           ,    GRATIFICACAO.VALOR_FRETE
           ,    DECODE(LINHA,1,NVL(GRATIFICACAO.FATURAMENTO_BRUTO,0),0)FATURAMENTO_BRUTO
           ,    DECODE(LINHA,1,NVL(GRATIFICACAO.VALOR_GRATIFICACAO,0),0)VLR_GRATIFICACAO
         FROM(SELECT TMP.*
                 ,   TRIM(USER) USUARIO
                 ,   ROW_NUMBER ()OVER (PARTITION BY TMP.ID_APURACAO_GRATIFICACAO,TMP.ID_CATEGORIA_META,TMP.CODIGO_MOTORISTA ORDER BY TMP.ID_APURACAO_GRATIFICACAO,TMP.ID_CATEGORIA_META,TMP.CODIGO_MOTORISTA)LINHA
               FROM(SELECT T.*
                       ,   T.CODIGO_MOTORISTA || ' - ' || FUN.NOME NOME_MOTORISTA
                       ,   FUN.NOME MOTORISTA
                      FROM(SELECT AG.ID_APURACAO_GRATIFICACAO
                             ,    AG.DATA_INICIAL
                             ,    AG.DATA_FINAL
                             ,    EMP.CODIGO_EMPRESA
                             ,    EMP.RAZAO_SOCIAL RAZAO_EMPRESA
                             ,    NVL(DECODE(CTE.TOMADOR_PAPEL,0,ENT_REM.CODIGO_ENTIDADE, 1, ENT_EXP.CODIGO_ENTIDADE,2,ENT_REC.CODIGO_ENTIDADE, 3,ENT_DES.CODIGO_ENTIDADE, ENT_TOM.CODIGO_ENTIDADE),0) CLIENTE_CODIGO
                             ,    DECODE(CTE.TOMADOR_PAPEL,0,ENT_REM.NOME, 1, ENT_EXP.NOME,2,ENT_REC.NOME, 3,ENT_DES.NOME, ENT_TOM.NOME) CLIENTE_NOME
                             ,    AGM.CODIGO_MOTORISTA
                             ,    VIA.ID_CTE_VIAGEM
                             ,    CTE.ID_CTE
                             ,    VIA.DATA_RETORNO
                             ,    EQP.NUMERO_PLACA
                             ,    EQP.CODIGO_EQUIPAMENTO||' - '||KORVA_FRO.DESCRICAO_EQUIPAMENTO(EQP.CODIGO_EQUIPAMENTO) DESCRICAO_VEICULO
                             ,    AGV.FATURAMENTO_BUTO VALOR_FRETE
                             ,    AGM.FATURAMENTO_BRUTO
                             ,    AGM.VALOR_GRATIFICACAO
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
                              ,   KORVA_VEN.ENTIDADE                       ENT_EMI
                              ,   KORVA_VEN.ENTIDADE                       ENT_REM
                              ,   KORVA_VEN.ENTIDADE                       ENT_DES
                              ,   KORVA_VEN.ENTIDADE                       ENT_TOM
                              ,   KORVA_VEN.ENTIDADE                       ENT_REC
                              ,   KORVA_VEN.ENTIDADE                       ENT_EXP
                             WHERE ENT_REM.ID_ENTIDADE(+)         = CTE.REMETENTE_ID_ENTIDADE
                               AND ENT_TOM.ID_ENTIDADE(+)         = CTE.TOMADOR_ID_ENTIDADE
                               AND ENT_DES.ID_ENTIDADE(+)         = CTE.DESTINATARIO_ID_ENTIDADE
                               AND ENT_REC.ID_ENTIDADE(+)         = CTE.RECEBEDOR_ID_ENTIDADE
                               AND ENT_EXP.ID_ENTIDADE(+)         = CTE.EXPEDIDOR_ID_ENTIDADE
                               AND ENT_EMI.ID_ENTIDADE(+)         = CTE.EMITENTE_ID_ENTIDADE
                               and EMP.CODIGO_EMPRESA             = AG.CODIGO_EMPRESA
                               and META.ID_CATEGORIA_META         = AGM.ID_CATEGORIA_META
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
                               AND AGM.CODIGO_MOTORISTA               = DECODE(NVL(:CODIGO_MOTORISTA,0), 0, AGM.CODIGO_MOTORISTA, :CODIGO_MOTORISTA)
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
                      GROUP BY T.ID_APURACAO_GRATIFICACAO
                          ,    T.DATA_INICIAL
                          ,    T.DATA_FINAL
                          ,    T.CODIGO_EMPRESA
                          ,    T.RAZAO_EMPRESA
                          ,    T.CLIENTE_CODIGO
                          ,    T.CLIENTE_NOME
                          ,    T.CODIGO_MOTORISTA
                          ,    T.ID_CATEGORIA_META
                          ,    T.DESC_CATEGORIA_META
                          ,    T.DESCRICAO_VEICULO
                          ,    T.NUMERO_PLACA
                          ,    T.ID_CTE
                          ,    T.ID_CTE_VIAGEM
                          ,    T.DATA_RETORNO
                          ,    T.VALOR_FRETE
                          ,    T.FATURAMENTO_BRUTO
                          ,    T.VALOR_GRATIFICACAO
                          ,    FUN.NOME
                   )TMP
                   WHERE 1 = 1
                   ORDER BY TMP.ID_APURACAO_GRATIFICACAO,TMP.ID_CATEGORIA_META,TMP.CODIGO_MOTORISTA
                  )GRATIFICACAO
                    ORDER BY GRATIFICACAO.ID_APURACAO_GRATIFICACAO
                       ,     GRATIFICACAO.MOTORISTA
                       ,     GRATIFICACAO.ID_CATEGORIA_META
                       ,     GRATIFICACAO.LINHA
           ) TMP3
      GROUP BY TMP3.CODIGO_MOTORISTA
           ,   TMP3.ID_CATEGORIA_META
           ,   TMP3.DESC_CATEGORIA_META
           ,   TMP3.NUMERO_PLACA
           ,   TMP3.USUARIO
           ,   TMP3.MOTORISTA
           ,   TMP3.NOME_MOTORISTA
           ,   TMP3.ID_APURACAO_GRATIFICACAO
           ,   TMP3.DATA_INICIAL
           ,   TMP3.DATA_FINAL
     ORDER BY TMP3.ID_APURACAO_GRATIFICACAO
         ,    TMP3.MOTORISTA
         ,    TMP3.ID_CATEGORIA_META
