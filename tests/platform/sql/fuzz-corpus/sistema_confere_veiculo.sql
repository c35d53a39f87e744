SELECT DISTINCT 
       substr(korva_fro.descricao_equipamento(e.codigo_equipamento), 1, 30) descricao, 
       REPLACE(e.numero_placa, '-', ' ') placa 
  FROM korva_fro.equipamento e, 
       korva_ven.parametro_equipamento  p, 
       korva_rh.funcionario f 
 WHERE e.codigo_equipamento = p.codigo_equipamento (+) 
   AND p.codigo_motorista   = f.codigo_funcionario (+) 
   AND e.codigo_equipamento = :codigo_equipamento 
