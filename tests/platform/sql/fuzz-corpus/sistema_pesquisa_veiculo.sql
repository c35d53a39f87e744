SELECT * FROM (
SELECT DISTINCT e.codigo_equipamento "Código",
       substr(korva_fro.descricao_equipamento(e.codigo_equipamento), 1, 30) "Descrição",
       REPLACE(e.numero_placa, '-', ' ') "Placa"
  FROM korva_fro.equipamento e, korva_ven.parametro_equipamento p, korva_rh.funcionario f
 WHERE e.codigo_equipamento = p.codigo_equipamento (+)
   AND p.codigo_motorista = f.codigo_funcionario (+)
 ORDER BY e.codigo_equipamento
)
/* Clausula WHERE */
WHERE Upper("Código") LIKE '%1%' 
/* Clausula ORDER BY */
ORDER BY "Placa"
