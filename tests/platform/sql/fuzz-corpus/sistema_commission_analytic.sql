SELECT TMP2.*
  FROM(
        SELECT TMP.*,
             ROUND(SUM(TMP.VALOR_COMISSAO_MOTORISTA) OVER(PARTITION BY TMP.NOME_MOTORISTA ORDER BY 1 DESC),2) TOTAL_COMISSAO_MOTORISTA,
             ROUND(SUM(TMP.BS_CALCULO_COMISSAO_MOTORISTA) OVER(PARTITION BY TMP.NOME_MOTORISTA ORDER BY 1 DESC),2) TOTAL_BS_COMIS_MOTORISTA,
             ROUND(SUM(TMP.VALOR_DEDUCAO_MOTORISTA) OVER(PARTITION BY TMP.NOME_MOTORISTA ORDER BY 1 DESC),2) TOTAL_DEDUCAO_MOTORISTA,
             CASE WHEN ROUND(SUM(TMP.BS_CALCULO_COMISSAO_MOTORISTA) OVER(PARTITION BY TMP.NOME_MOTORISTA ORDER BY 1 DESC),2) > 0 THEN
                       ROUND(((ROUND(SUM(TMP.VALOR_COMISSAO_MOTORISTA) OVER(PARTITION BY TMP.NOME_MOTORISTA ORDER BY 1 DESC),2) / ROUND(SUM(TMP.BS_CALCULO_COMISSAO_MOTORISTA) OVER(PARTITION BY TMP.NOME_MOTORISTA ORDER BY 1 DESC),2)) * 100), 2)
                  ELSE 0 END PERCENTUAL_COMISSAO_MOTORISTA,
             CASE
               WHEN :FILTRO_DATA_EMISSAO = 0 THEN
                 TO_CHAR(:DATA_INICIO, 'DD/MM/YYYY')||' à '||TO_CHAR(:DATA_FIM, 'DD/MM/YYYY') || ' - Por Emissão'
               WHEN :FILTRO_DATA_EMISSAO = 1 THEN
                 TO_CHAR(:DATA_INICIO, 'DD/MM/YYYY')||' à '||TO_CHAR(:DATA_FIM, 'DD/MM/YYYY') || ' - Por Saída'
               WHEN :FILTRO_DATA_EMISSAO = 2 THEN
                 TO_CHAR(:DATA_INICIO, 'DD/MM/YYYY')||' à '||TO_CHAR(:DATA_FIM, 'DD/MM/YYYY') || ' - Por Prestação Serviço'
               ELSE
                 TO_CHAR(:DATA_INICIO, 'DD/MM/YYYY')||' à '||TO_CHAR(:DATA_FIM, 'DD/MM/YYYY') || ' - Por Retorno'
               END  DESC_PERIODO,
               DECODE(:CODIGO_EMPRESA,   0, '0 - Todas', TRIM(TO_CHAR(TMP.CODIGO_EMPRESA,'09'))||' - '||TMP.RAZAO_EMPRESA) DESC_EMPRESA,
               DECODE(:CODIGO_CLIENTE,   0, '0 - Todos', TMP.CLIENTE_CODIGO||' - '||TMP.CLIENTE_NOME)                      DESC_CLIENTE,
               DECODE(:CODIGO_MOTORISTA, 0, '0 - Todos', TMP.CODIGO_MOTORISTA||' - '||TMP.NOME_MOTORISTA)                  DESC_MOTORISTA,
               DECODE(:CODIGO_VEICULO, 0, '0 - Todos', TMP.DESCRICAO_VEICULO) DESC_VEICULO,
               DECODE(:ID_CTE, 0, '0 - TODOS', TMP.ID_CTE) DESC_CTE,
               DECODE(:ID_CTE_VIAGEM, 0, '0 - TODOS', TMP.ID_CTE_VIAGEM || ' - ' || TMP.NOME_MOTORISTA) DESC_CTE_VIAGEM,
               TRIM(USER) USUARIO
          FROM(
            SELECT T.*,
                   T.CODIGO_MOTORISTA || ' - ' || FUN.NOME NOME_MOTORISTA,
                   FUN.CNH,
                   FUN.DATA_VALIDADE_CNH
              FROM(
                 SELECT EMP.CODIGO_EMPRESA,
                       EMP.RAZAO_SOCIAL RAZAO_EMPRESA,
                       NVL(DECODE(CTE.TOMADOR_PAPEL,0,ENT_REM.CODIGO_ENTIDADE, 1, ENT_EXP.CODIGO_ENTIDADE,2,ENT_REC.CODIGO_ENTIDADE, 3,ENT_DES.CODIGO_ENTIDADE, ENT_TOM.CODIGO_ENTIDADE),0) CLIENTE_CODIGO,
                       DECODE(CTE.TOMADOR_PAPEL,0,ENT_REM.NOME, 1, ENT_EXP.NOME,2,ENT_REC.NOME, 3,ENT_DES.NOME, ENT_TOM.NOME) CLIENTE_NOME,
                       (SELECT M.CODIGO_MOTORISTA
                          FROM KORVA_FIS.CTE_MOTORISTA M
                         WHERE M.ID_CTE = CTE.ID_CTE
                           AND M.ID_CTE_MOTORISTA = (SELECT MIN(M2.ID_CTE_MOTORISTA)
                                                       FROM KORVA_FIS.CTE_MOTORISTA M2
                                                      WHERE M2.ID_CTE = M.ID_CTE)) CODIGO_MOTORISTA,
                       TO_DATE(VIA.DATA_EMISSAO,'DD/MM/YYYY') EMISSAO_VIAGEM,
                       TO_DATE(VIA.DATA_RETORNO,'DD/MM/YYYY') CHEGADA_VIAGEM,
                       CTE.DATA_EMISSAO,
                       CTE.DATA_SAIDA,
                       VIA.ID_CTE_VIAGEM,
                       CTE.NUMERO_DOCUMENTO,
                       CTE.PRODUTO_PREDOMINANTE PRODUTO,
                       VIA.CODIGO_VEICULO,
                       CTE.ID_CTE,
                       NVL(CTE.EXPEDIDOR_RAZAO_SOCIAL, CTE.REMETENTE_RAZAO_SOCIAL) EXPEDIDOR,
                       NVL(CTE.RECEBEDOR_RAZAO_SOCIAL, CTE.DESTINATARIO_RAZAO_SOCIAL) RECEBEDOR,
                       EQP.NUMERO_PLACA,
                       EQP.CODIGO_EQUIPAMENTO||' - '||KORVA_FRO.DESCRICAO_EQUIPAMENTO(EQP.CODIGO_EQUIPAMENTO) DESCRICAO_VEICULO,
                       nvl(VIP.VALOR_CTE_UTILIZADO ,(SELECT SUM(TR.VALOR)
                                                      FROM KORVA_FIN.TITULO_RECEBER TR,
                                                           KORVA_FIS.CTE_TITULO_RECEBER CTR2
                                                     WHERE TR.SEQUENCIAL_TITULO_RECEBER = CTR2.SEQUENCIAL_TITULO_RECEBER
                                                       AND CTR2.ID_CTE = CTE.ID_CTE      ) ) VALOR_FRETE,
                        NVL(CTE.PERCENTUAL_COMISSAO_MOTORISTA,0)COMISSAO_MOTORISTA,
                        NVL(CTE.VALOR_COMISSAO_MOTORISTA, 0) VALOR_COMISSAO_MOTORISTA, 
                        NVL(CTE.BS_CALCULO_COMISSAO_MOTORISTA, 0) BS_CALCULO_COMISSAO_MOTORISTA,
                        NVL(CTE.VALOR_DEDUCAO_MOTORISTA, 0) VALOR_DEDUCAO_MOTORISTA,
                        NVL(VIP.QUANTIDADE_CARGA,0)PESO_BRUTO,
                        NVL(VIP.PESO_CHEGADA,VIP.QUANTIDADE_CARGA)PESO_LIQUIDO,
                        (SELECT SUBSTR(I.DESCRICAO, 1, 20) ||'/'||I.UF FROM KORVA_FIN.CIDADE I
                         WHERE I.ID_CIDADE = CTE.ID_CIDADE_INICIO_PRESTACAO) ORIGEM,
                        (SELECT SUBSTR(D.DESCRICAO, 1, 20) ||'/'||D.UF FROM KORVA_FIN.CIDADE D
                         WHERE D.ID_CIDADE = CTE.ID_CIDADE_FIM_PRESTACAO) DESTINO ,
                        CTE.DATA_PRESTACAO_SERVICO
                  FROM KORVA_FIS.CTE                  CTE,
                       KORVA_FIS.CTE_TITULO_RECEBER   CTR,
                       KORVA_FIS.CTE_VIAGEM           VIA,
                       KORVA_FIS.CTE_VIAGEM_PEDIDO    VIP,
                       KORVA_FIS.CTE_PEDIDO           PED,
                       KORVA_FIS.EMPRESA              EMP,
                       KORVA_FIS.CTE_VEICULO          VEI,
                       KORVA_FRO.EQUIPAMENTO          EQP,
                       KORVA_VEN.ENTIDADE             ENT_EMI,
                       KORVA_VEN.ENTIDADE             ENT_REM,
                       KORVA_VEN.ENTIDADE             ENT_DES,
                       KORVA_VEN.ENTIDADE             ENT_TOM,
                       KORVA_VEN.ENTIDADE             ENT_REC,
                       KORVA_VEN.ENTIDADE             ENT_EXP
                 WHERE CTE.ID_CTE                     = CTR.ID_CTE(+)
                   AND CTE.ID_CTE                     = VIP.ID_CTE(+)
                   AND VIA.ID_CTE_VIAGEM(+)           = VIP.ID_CTE_VIAGEM
                   AND VIP.ID_CTE_PEDIDO              = PED.ID_CTE_PEDIDO(+)
                   AND CTE.ID_CTE                     = VEI.ID_CTE
                   AND VEI.ID_CTE_VEICULO = ( SELECT TMP.ID_CTE_VEICULO
                                                FROM(
                                                  SELECT V2.ID_CTE, V2.ID_CTE_VEICULO, ROW_NUMBER() OVER (PARTITION BY V2.ID_CTE ORDER BY DECODE(E2.TIPO_RODADO, '03', 0, 1)) LINHA
                                                    FROM KORVA_FIS.CTE_VEICULO V2,
                                                         KORVA_FRO.EQUIPAMENTO E2
                                                   WHERE V2.CODIGO_EQUIPAMENTO = E2.CODIGO_EQUIPAMENTO
                                                   GROUP BY V2.ID_CTE, V2.ID_CTE_VEICULO, DECODE(E2.TIPO_RODADO, '03', 0, 1)
                                                   ORDER BY V2.ID_CTE, DECODE(E2.TIPO_RODADO, '03', 0, 1)
                                                    ) TMP
                                               WHERE TMP.ID_CTE = CTE.ID_CTE
                                                 AND LINHA      = 1
                                            )
                   AND VEI.CODIGO_EQUIPAMENTO         = EQP.CODIGO_EQUIPAMENTO
                   AND EQP.CODIGO_EQUIPAMENTO         = DECODE(:CODIGO_VEICULO, 0, EQP.CODIGO_EQUIPAMENTO, :CODIGO_VEICULO)
                   AND CTE.CODIGO_EMPRESA             = EMP.CODIGO_EMPRESA(+)
                   AND CTE.REMETENTE_ID_ENTIDADE      = ENT_REM.ID_ENTIDADE(+)
                   AND CTE.TOMADOR_ID_ENTIDADE        = ENT_TOM.ID_ENTIDADE(+)
                   AND CTE.DESTINATARIO_ID_ENTIDADE   = ENT_DES.ID_ENTIDADE(+)
                   AND CTE.RECEBEDOR_ID_ENTIDADE      = ENT_REC.ID_ENTIDADE(+)
                   AND CTE.EXPEDIDOR_ID_ENTIDADE      = ENT_EXP.ID_ENTIDADE(+)
                   AND CTE.EMITENTE_ID_ENTIDADE       = ENT_EMI.ID_ENTIDADE(+)
                   AND NOT EXISTS (SELECT 1
                                     FROM KORVA_FIS.CTE CTSUB
                                    WHERE CTE.ID_CTE = CTSUB.ID_CTE_SUBSTITUIDO
                                      AND CTE.ID_CTE_VIAGEM = CTSUB.ID_CTE_VIAGEM)
                   AND VIA.COMISSAO_MOTORISTA > 0
                   AND CTE.SITUACAO <> 'C'
                   AND VIA.SITUACAO = 'F'
                   AND CTE.CODIGO_EMPRESA         = DECODE(:CODIGO_EMPRESA, 0, CTE.CODIGO_EMPRESA, :CODIGO_EMPRESA)
                   AND NVL(VIA.ID_CTE_VIAGEM,0)   = DECODE(:ID_CTE_VIAGEM, 0, NVL(VIA.ID_CTE_VIAGEM,0), :ID_CTE_VIAGEM)
                   AND NVL(CTE.ID_CTE, 0)         = DECODE(:ID_CTE, 0, NVL(CTE.ID_CTE,0), :ID_CTE)
                   AND ((:FILTRO_DATA_CTE = 0 AND :FILTRO_DATA_EMISSAO = 0 AND CTE.DATA_EMISSAO             BETWEEN :DATA_INICIO AND :DATA_FIM )OR
                        (:FILTRO_DATA_CTE = 0 AND :FILTRO_DATA_EMISSAO = 1 AND CTE.DATA_SAIDA               BETWEEN :DATA_INICIO AND :DATA_FIM )OR
                        (:FILTRO_DATA_CTE = 0 AND :FILTRO_DATA_EMISSAO = 2 AND CTE.DATA_PRESTACAO_SERVICO   BETWEEN :DATA_INICIO AND :DATA_FIM )OR
                        (:FILTRO_DATA_CTE = 0 AND :FILTRO_DATA_EMISSAO = 3 AND VIA.DATA_RETORNO             BETWEEN :DATA_INICIO AND :DATA_FIM ))
          UNION ALL
                   SELECT EMP.CODIGO_EMPRESA,
                       EMP.RAZAO_SOCIAL RAZAO_EMPRESA,
                       NVL(DECODE(CTE.TOMADOR_PAPEL,0,ENT_REM.CODIGO_ENTIDADE, 1, ENT_EXP.CODIGO_ENTIDADE,2,ENT_REC.CODIGO_ENTIDADE, 3,ENT_DES.CODIGO_ENTIDADE, ENT_TOM.CODIGO_ENTIDADE),0) CLIENTE_CODIGO,
                       DECODE(CTE.TOMADOR_PAPEL,0,ENT_REM.NOME, 1, ENT_EXP.NOME,2,ENT_REC.NOME, 3,ENT_DES.NOME, ENT_TOM.NOME) CLIENTE_NOME,
                       (SELECT M.CODIGO_MOTORISTA
                          FROM KORVA_FIS.CTE_MOTORISTA M
                         WHERE M.ID_CTE = CTE.ID_CTE
                           AND M.ID_CTE_MOTORISTA = (SELECT MIN(M2.ID_CTE_MOTORISTA)
                                                       FROM KORVA_FIS.CTE_MOTORISTA M2
                                                      WHERE M2.ID_CTE = M.ID_CTE)) CODIGO_MOTORISTA,
                       TO_DATE(VIA.DATA_EMISSAO,'DD/MM/YYYY') EMISSAO_VIAGEM,
                       TO_DATE(VIA.DATA_RETORNO,'DD/MM/YYYY') CHEGADA_VIAGEM,
                       CTE.DATA_EMISSAO,
                       CTE.DATA_SAIDA,
                       VIA.ID_CTE_VIAGEM,
                       CTE.NUMERO_DOCUMENTO,
                       CTE.PRODUTO_PREDOMINANTE PRODUTO,
                       VIA.CODIGO_VEICULO,
                       CTE.ID_CTE,
                       NVL(CTE.EXPEDIDOR_RAZAO_SOCIAL, CTE.REMETENTE_RAZAO_SOCIAL) EXPEDIDOR,
                       NVL(CTE.RECEBEDOR_RAZAO_SOCIAL, CTE.DESTINATARIO_RAZAO_SOCIAL) RECEBEDOR,
                       EQP.NUMERO_PLACA,
                       EQP.CODIGO_EQUIPAMENTO||' - '||KORVA_FRO.DESCRICAO_EQUIPAMENTO(EQP.CODIGO_EQUIPAMENTO) DESCRICAO_VEICULO,
                       nvl(VIP.VALOR_CTE_UTILIZADO ,(SELECT SUM(TR.VALOR)
                                                      FROM KORVA_FIN.TITULO_RECEBER TR,
                                                           KORVA_FIS.CTE_TITULO_RECEBER CTR2
                                                     WHERE TR.SEQUENCIAL_TITULO_RECEBER = CTR2.SEQUENCIAL_TITULO_RECEBER
                                                       AND CTR2.ID_CTE = CTE.ID_CTE      ) ) VALOR_FRETE,
                        NVL(CTE.PERCENTUAL_COMISSAO_MOTORISTA,0)COMISSAO_MOTORISTA,
                        NVL(CTE.VALOR_COMISSAO_MOTORISTA, 0) VALOR_COMISSAO_MOTORISTA, 
                        NVL(CTE.BS_CALCULO_COMISSAO_MOTORISTA, 0) BS_CALCULO_COMISSAO_MOTORISTA,
                        NVL(CTE.VALOR_DEDUCAO_MOTORISTA, 0) VALOR_DEDUCAO_MOTORISTA,
                        NVL(VIP.QUANTIDADE_CARGA,0)PESO_BRUTO,
                        NVL(VIP.PESO_CHEGADA,VIP.QUANTIDADE_CARGA)PESO_LIQUIDO,
                        (SELECT SUBSTR(I.DESCRICAO, 1, 20) ||'/'||I.UF FROM KORVA_FIN.CIDADE I
                         WHERE I.ID_CIDADE = CTE.ID_CIDADE_INICIO_PRESTACAO) ORIGEM,
                        (SELECT SUBSTR(D.DESCRICAO, 1, 20) ||'/'||D.UF FROM KORVA_FIN.CIDADE D
                         WHERE D.ID_CIDADE = CTE.ID_CIDADE_FIM_PRESTACAO) DESTINO ,
                       VIP.DATA_PRESTACAO_SERVICO
                  FROM KORVA_FIS.CTE                  CTE,
                       KORVA_FIS.CTE_TITULO_RECEBER   CTR,
                       KORVA_FIS.CTE_VIAGEM           VIA,
                       KORVA_FIS.CTE_VIAGEM_PEDIDO    VIP,
                       KORVA_FIS.CTE_PEDIDO           PED,
                       KORVA_FIS.EMPRESA              EMP,
                       KORVA_FIS.CTE_VEICULO          VEI,
                       KORVA_FRO.EQUIPAMENTO          EQP,
                       KORVA_VEN.ENTIDADE             ENT_EMI,
                       KORVA_VEN.ENTIDADE             ENT_REM,
                       KORVA_VEN.ENTIDADE             ENT_DES,
                       KORVA_VEN.ENTIDADE             ENT_TOM,
                       KORVA_VEN.ENTIDADE             ENT_REC,
                       KORVA_VEN.ENTIDADE             ENT_EXP
                 WHERE CTE.ID_CTE                     = CTR.ID_CTE(+)
                   AND CTE.ID_CTE                     = VIP.ID_CTE(+)
                   AND VIA.ID_CTE_VIAGEM(+)           = VIP.ID_CTE_VIAGEM
                   AND VIP.ID_CTE_PEDIDO              = PED.ID_CTE_PEDIDO(+)
                   AND CTE.ID_CTE                     = VEI.ID_CTE
                   AND VEI.ID_CTE_VEICULO = ( SELECT TMP.ID_CTE_VEICULO
                                                FROM(
                                                  SELECT V2.ID_CTE, V2.ID_CTE_VEICULO, ROW_NUMBER() OVER (PARTITION BY V2.ID_CTE ORDER BY DECODE(E2.TIPO_RODADO, '03', 0, 1)) LINHA
                                                    FROM KORVA_FIS.CTE_VEICULO V2,
                                                         KORVA_FRO.EQUIPAMENTO E2
                                                   WHERE V2.CODIGO_EQUIPAMENTO = E2.CODIGO_EQUIPAMENTO
                                                   GROUP BY V2.ID_CTE, V2.ID_CTE_VEICULO, DECODE(E2.TIPO_RODADO, '03', 0, 1)
                                                   ORDER BY V2.ID_CTE, DECODE(E2.TIPO_RODADO, '03', 0, 1)
                                                    ) TMP
                                               WHERE TMP.ID_CTE = CTE.ID_CTE
                                                 AND LINHA      = 1
                                            )
                   AND VEI.CODIGO_EQUIPAMENTO         = EQP.CODIGO_EQUIPAMENTO
                   AND EQP.CODIGO_EQUIPAMENTO         = DECODE(:CODIGO_VEICULO, 0, EQP.CODIGO_EQUIPAMENTO, :CODIGO_VEICULO)
                   AND CTE.CODIGO_EMPRESA             = EMP.CODIGO_EMPRESA(+)
                   AND CTE.REMETENTE_ID_ENTIDADE      = ENT_REM.ID_ENTIDADE(+)
                   AND CTE.TOMADOR_ID_ENTIDADE        = ENT_TOM.ID_ENTIDADE(+)
                   AND CTE.DESTINATARIO_ID_ENTIDADE   = ENT_DES.ID_ENTIDADE(+)
                   AND CTE.RECEBEDOR_ID_ENTIDADE      = ENT_REC.ID_ENTIDADE(+)
                   AND CTE.EXPEDIDOR_ID_ENTIDADE      = ENT_EXP.ID_ENTIDADE(+)
                   AND CTE.EMITENTE_ID_ENTIDADE       = ENT_EMI.ID_ENTIDADE(+)
                   AND NOT EXISTS (SELECT 1
                                     FROM KORVA_FIS.CTE CTSUB
                                    WHERE CTE.ID_CTE = CTSUB.ID_CTE_SUBSTITUIDO
                                      AND CTE.ID_CTE_VIAGEM = CTSUB.ID_CTE_VIAGEM)
                   AND VIA.COMISSAO_MOTORISTA > 0
                   AND CTE.SITUACAO <> 'C'
                   AND VIA.SITUACAO = 'F'
                   AND CTE.CODIGO_EMPRESA         = DECODE(:CODIGO_EMPRESA, 0, CTE.CODIGO_EMPRESA, :CODIGO_EMPRESA)
                   AND NVL(VIA.ID_CTE_VIAGEM,0)   = DECODE(:ID_CTE_VIAGEM, 0, NVL(VIA.ID_CTE_VIAGEM,0), :ID_CTE_VIAGEM)
                   AND NVL(CTE.ID_CTE, 0)         = DECODE(:ID_CTE, 0, NVL(CTE.ID_CTE,0), :ID_CTE)
                   AND ((:FILTRO_DATA_CTE = 1 AND :FILTRO_DATA_EMISSAO = 0 AND VIA.DATA_EMISSAO             BETWEEN :DATA_INICIO AND :DATA_FIM )OR
                        (:FILTRO_DATA_CTE = 1 AND :FILTRO_DATA_EMISSAO = 1 AND VIA.DATA_SAIDA               BETWEEN :DATA_INICIO AND :DATA_FIM )OR
                        (:FILTRO_DATA_CTE = 1 AND :FILTRO_DATA_EMISSAO = 2 AND VIP.DATA_PRESTACAO_SERVICO   BETWEEN :DATA_INICIO AND :DATA_FIM )OR
                        (:FILTRO_DATA_CTE = 1 AND :FILTRO_DATA_EMISSAO = 3 AND VIA.DATA_RETORNO             BETWEEN :DATA_INICIO AND :DATA_FIM ))
                   ) T,
                     KORVA_RH.FUNCIONARIO           FUN
               WHERE T.CODIGO_MOTORISTA = FUN.CODIGO_FUNCIONARIO
          GROUP BY T.CODIGO_EMPRESA,
                   T.RAZAO_EMPRESA,
                   T.CLIENTE_CODIGO,
                   T.CLIENTE_NOME,
                   T.CODIGO_MOTORISTA,
                   FUN.NOME,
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
                   T.VALOR_FRETE,
                   T.COMISSAO_MOTORISTA,
                   T.VALOR_COMISSAO_MOTORISTA, 
                   T.BS_CALCULO_COMISSAO_MOTORISTA,
                   T.VALOR_DEDUCAO_MOTORISTA,
                   FUN.CNH,
                   FUN.DATA_VALIDADE_CNH,
                   T.PESO_BRUTO,
                   T.PESO_LIQUIDO,
                   T.ORIGEM,
                   T.DESTINO,
                   T.DATA_PRESTACAO_SERVICO
             )TMP
         WHERE TMP.CLIENTE_CODIGO          = DECODE(:CODIGO_CLIENTE, 0, TMP.CLIENTE_CODIGO, :CODIGO_CLIENTE)
           AND TMP.CODIGO_MOTORISTA        = DECODE(:CODIGO_MOTORISTA, 0, TMP.CODIGO_MOTORISTA, :CODIGO_MOTORISTA)
           AND TMP.ID_CTE                  = DECODE(:ID_CTE, 0, TMP.ID_CTE, :ID_CTE)
          ) TMP2
          ORDER BY TMP2.NOME_MOTORISTA,
                   TMP2.CODIGO_MOTORISTA,
                   TMP2.ID_CTE_VIAGEM,
                   TMP2.DATA_PRESTACAO_SERVICO,
                   TMP2.NUMERO_DOCUMENTO
