SELECT * FROM (
select a.codigo_motorista "Código", fun.nome "Motorista",
       decode(fun.situacao, 'D', 'INATIVO', 'ATIVO') "Situação"
  from korva_fis.apuracao_gratificacao ap
  join korva_fis.apuracao_gratificacaomotorista a on a.id_apuracao_gratificacao = ap.id_apuracao_gratificacao
  join korva_rh.funcionario fun on a.codigo_motorista = fun.codigo_funcionario
 where ap.data_inicial >= to_date('01/01/2024', 'dd/mm/yyyy')
   and ap.data_final <= to_date('31/12/2024', 'dd/mm/yyyy')
   and ap.codigo_empresa = 1
 group by a.codigo_motorista, fun.nome, decode(fun.situacao, 'D', 'INATIVO', 'ATIVO')
 order by fun.nome
)
/* Clausula WHERE */
/* Clausula ORDER BY */
