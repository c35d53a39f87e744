SELECT * FROM (
SELECT E.CODIGO_ENTIDADE "Código", E.NOME "Razão Social", E.CPF_CNPJ "CNPJ", E.FANTASIA "Nome Fantasia"
  FROM KORVA_VEN.ENTIDADE E
 ORDER BY E.NOME
)
/* Clausula WHERE */
WHERE Upper("Razão Social") LIKE '%PAU D''ARCO%' 
/* Clausula ORDER BY */
ORDER BY "Código"
