SELECT * FROM (
select apuracao.id_apuracao_gratificacao "ID",
       substr(to_char(apuracao.data_inicial, 'dd/mm/yyyy'), 1, 15) "Data Inicial",
       substr(to_char(apuracao.data_final, 'dd/mm/yyyy'), 1, 15) "Data Final",
       apuracao.codigo_motorista "Motorista",
       decode(nvl(apuracao.codigo_motorista, 0), 0, '<Todos>', fun.nome) "Nome"
  from korva_fis.apuracao_gratificacao apuracao
  left join korva_rh.funcionario fun on apuracao.codigo_motorista = fun.codigo_funcionario
 where apuracao.data_inicial >= to_date('01/01/2024', 'dd/mm/yyyy')
   and apuracao.data_final <= to_date('31/12/2024', 'dd/mm/yyyy')
   and exists (select 1 from korva_fis.apuracao_gratificacaomotorista ag
                where ag.id_apuracao_gratificacao = apuracao.id_apuracao_gratificacao)
   and apuracao.codigo_empresa = 1
 order by apuracao.data_inicial desc
)
/* Clausula WHERE */
/* Clausula ORDER BY */
