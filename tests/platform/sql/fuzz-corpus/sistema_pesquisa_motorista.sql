SELECT * FROM (
select f.codigo_funcionario "Código", f.nome "Motorista", decode(f.situacao, 'D', 'INATIVO', 'ATIVO') "Situação"
  from korva_rh.funcionario f
 order by f.nome
)
/* Clausula WHERE */
WHERE Lower("Motorista") LIKE '%a%' 
/* Clausula ORDER BY */
ORDER BY "Situação"
