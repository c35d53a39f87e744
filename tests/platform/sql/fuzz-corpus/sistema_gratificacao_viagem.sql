select percentual_consumo
    ,  percentual_gratificacao_media
    ,  valor_faturamento_liquido  faturamento_liquido
    ,  nvl(valor_gratificacao_media,0) gratificacao
    ,  id_cte_viagem
 from korva_fis.cte_viagem
where valor_gratificacao_media >0
  and id_cte_viagem = :id_cte_viagem
