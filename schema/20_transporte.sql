SET client_min_messages = warning;

-- Transport documents: trips, orders, CT-e with their vehicles, drivers and receivables.
--
-- Keys and foreign keys. The report statements reach the trip, the trip-order line, the
-- order, the company and the six parties of a CT-e through outer joins and the cities
-- through scalar subqueries: they expect any of these to be missing, so those references
-- carry no foreign key. Tables that only exist as children of a CT-e (its vehicles,
-- drivers and receivable links) do carry one. All foreign keys are deferred to commit.

CREATE TABLE IF NOT EXISTS korva_fis.cte_viagem (
    id_cte_viagem                  numeric(10)   NOT NULL,
    codigo_empresa                 numeric(4),
    situacao                       char(1)       DEFAULT 'A',  -- 'A' open, 'F' closed, 'C' cancelled
    data_emissao                   timestamp(0),
    data_saida                     timestamp(0),
    data_entrega                   timestamp(0),
    data_retorno                   timestamp(0),
    id_emitente                    numeric(10),      -- korva_ven.entidade (outer-joined)
    id_subcontratado               numeric(10),      -- korva_ven.entidade (outer-joined)
    codigo_veiculo                 numeric(8),       -- korva_fro.equipamento (outer-joined)
    km_inicial                     numeric(9),
    km_final                       numeric(9),
    comissao_motorista             numeric(1)    DEFAULT 0,    -- 1: the trip pays commission
    valor_faturamento_liquido      numeric(15,2),
    percentual_gratificacao_media  numeric(7,4),
    valor_gratificacao_media       numeric(15,2),
    percentual_consumo             numeric(7,4),
    CONSTRAINT cte_viagem_pk PRIMARY KEY (id_cte_viagem)
);
CREATE INDEX IF NOT EXISTS cte_viagem_data_emissao_ix ON korva_fis.cte_viagem (data_emissao);
CREATE INDEX IF NOT EXISTS cte_viagem_data_saida_ix ON korva_fis.cte_viagem (data_saida);
CREATE INDEX IF NOT EXISTS cte_viagem_data_retorno_ix ON korva_fis.cte_viagem (data_retorno);
CREATE INDEX IF NOT EXISTS cte_viagem_veiculo_ix ON korva_fis.cte_viagem (codigo_veiculo);

-- The trip's drivers; the first one is the row with the lowest id of the trip.
CREATE TABLE IF NOT EXISTS korva_fis.cte_viagem_motorista (
    id_cte_viagem_motorista  numeric(12)  NOT NULL,
    id_cte_viagem            numeric(10)  NOT NULL,
    codigo_motorista         numeric(8)   NOT NULL,
    CONSTRAINT cte_viagem_motorista_pk PRIMARY KEY (id_cte_viagem_motorista),
    CONSTRAINT cte_viagem_motorista_viagem_fk FOREIGN KEY (id_cte_viagem)
        REFERENCES korva_fis.cte_viagem (id_cte_viagem) DEFERRABLE INITIALLY DEFERRED
);
CREATE INDEX IF NOT EXISTS cte_viagem_motorista_viagem_ix
    ON korva_fis.cte_viagem_motorista (id_cte_viagem, id_cte_viagem_motorista);
CREATE INDEX IF NOT EXISTS cte_viagem_motorista_motorista_ix
    ON korva_fis.cte_viagem_motorista (codigo_motorista);

-- Transport orders (what the customer asked to carry).
CREATE TABLE IF NOT EXISTS korva_fis.cte_pedido (
    id_cte_pedido     numeric(12)   NOT NULL,
    codigo_empresa    numeric(4),
    numero_pedido     numeric(10),
    id_entidade       numeric(10),          -- the customer
    produto           varchar(60),
    quantidade        numeric(15,3),        -- kg
    data_pedido       timestamp(0),
    CONSTRAINT cte_pedido_pk PRIMARY KEY (id_cte_pedido)
);

CREATE TABLE IF NOT EXISTS korva_fis.cte (
    id_cte                          numeric(12)   NOT NULL,
    codigo_empresa                  numeric(4),
    numero_documento                numeric(9),
    serie                           varchar(3),
    chave_acesso                    varchar(44),
    situacao                        char(1)       DEFAULT 'A',  -- 'A' authorised, 'C' cancelled
    data_emissao                    timestamp(0),
    data_saida                      timestamp(0),
    data_prestacao_servico          timestamp(0),
    id_cte_viagem                   numeric(10),
    id_cte_substituido              numeric(12),      -- the CT-e this one replaces
    tomador_papel                   numeric(1),       -- 0 sender, 1 dispatcher, 2 receiver,
                                                      -- 3 consignee, 4 another party
    emitente_id_entidade            numeric(10),
    remetente_id_entidade           numeric(10),
    destinatario_id_entidade        numeric(10),
    expedidor_id_entidade           numeric(10),
    recebedor_id_entidade           numeric(10),
    tomador_id_entidade             numeric(10),
    remetente_razao_social          varchar(100),
    destinatario_razao_social       varchar(100),
    expedidor_razao_social          varchar(100),
    recebedor_razao_social          varchar(100),
    id_cidade_inicio_prestacao      numeric(8),
    id_cidade_fim_prestacao         numeric(8),
    produto_predominante            varchar(60),
    cfop                            numeric(4),
    valor_total_prestacao           numeric(15,2),
    valor_icms                      numeric(15,2),
    percentual_comissao_motorista   numeric(7,4),
    bs_calculo_comissao_motorista   numeric(15,2),
    valor_comissao_motorista        numeric(15,2),
    valor_deducao_motorista         numeric(15,2),
    CONSTRAINT cte_pk PRIMARY KEY (id_cte),
    CONSTRAINT cte_substituido_fk FOREIGN KEY (id_cte_substituido)
        REFERENCES korva_fis.cte (id_cte) DEFERRABLE INITIALLY DEFERRED
);
CREATE INDEX IF NOT EXISTS cte_data_emissao_ix ON korva_fis.cte (data_emissao);
CREATE INDEX IF NOT EXISTS cte_data_saida_ix ON korva_fis.cte (data_saida);
CREATE INDEX IF NOT EXISTS cte_data_prestacao_servico_ix ON korva_fis.cte (data_prestacao_servico);
CREATE INDEX IF NOT EXISTS cte_viagem_ix ON korva_fis.cte (id_cte_viagem);
CREATE INDEX IF NOT EXISTS cte_substituido_ix ON korva_fis.cte (id_cte_substituido, id_cte_viagem);
CREATE INDEX IF NOT EXISTS cte_empresa_ix ON korva_fis.cte (codigo_empresa, data_emissao);

-- Trip-order lines: which CT-e carried which order on which trip.
CREATE TABLE IF NOT EXISTS korva_fis.cte_viagem_pedido (
    id_cte_viagem_pedido    numeric(12)    NOT NULL,
    id_cte_viagem           numeric(10),
    id_cte                  numeric(12),
    id_cte_pedido           numeric(12),
    valor_cte_utilizado     numeric(15,2),     -- null: the CT-e's receivables give the value
    quantidade_carga        numeric(15,3),     -- kg loaded
    peso_chegada            numeric(15,3),     -- kg delivered, null until weighed
    data_prestacao_servico  timestamp(0),
    CONSTRAINT cte_viagem_pedido_pk PRIMARY KEY (id_cte_viagem_pedido)
);
CREATE INDEX IF NOT EXISTS cte_viagem_pedido_cte_ix ON korva_fis.cte_viagem_pedido (id_cte);
CREATE INDEX IF NOT EXISTS cte_viagem_pedido_viagem_ix ON korva_fis.cte_viagem_pedido (id_cte_viagem);
CREATE INDEX IF NOT EXISTS cte_viagem_pedido_pedido_ix ON korva_fis.cte_viagem_pedido (id_cte_pedido);
CREATE INDEX IF NOT EXISTS cte_viagem_pedido_data_ix
    ON korva_fis.cte_viagem_pedido (data_prestacao_servico);

CREATE TABLE IF NOT EXISTS korva_fis.cte_veiculo (
    id_cte_veiculo      numeric(12)  NOT NULL,
    id_cte              numeric(12)  NOT NULL,
    codigo_equipamento  numeric(8)   NOT NULL,
    CONSTRAINT cte_veiculo_pk PRIMARY KEY (id_cte_veiculo),
    CONSTRAINT cte_veiculo_cte_fk FOREIGN KEY (id_cte)
        REFERENCES korva_fis.cte (id_cte) DEFERRABLE INITIALLY DEFERRED,
    CONSTRAINT cte_veiculo_equipamento_fk FOREIGN KEY (codigo_equipamento)
        REFERENCES korva_fro.equipamento (codigo_equipamento) DEFERRABLE INITIALLY DEFERRED
);
CREATE INDEX IF NOT EXISTS cte_veiculo_cte_ix ON korva_fis.cte_veiculo (id_cte, codigo_equipamento);
CREATE INDEX IF NOT EXISTS cte_veiculo_equipamento_ix ON korva_fis.cte_veiculo (codigo_equipamento);

-- The CT-e's drivers; the first one is the row with the lowest id of the CT-e.
CREATE TABLE IF NOT EXISTS korva_fis.cte_motorista (
    id_cte_motorista  numeric(12)  NOT NULL,
    id_cte            numeric(12)  NOT NULL,
    codigo_motorista  numeric(8),
    CONSTRAINT cte_motorista_pk PRIMARY KEY (id_cte_motorista),
    CONSTRAINT cte_motorista_cte_fk FOREIGN KEY (id_cte)
        REFERENCES korva_fis.cte (id_cte) DEFERRABLE INITIALLY DEFERRED,
    CONSTRAINT cte_motorista_funcionario_fk FOREIGN KEY (codigo_motorista)
        REFERENCES korva_rh.funcionario (codigo_funcionario) DEFERRABLE INITIALLY DEFERRED
);
CREATE INDEX IF NOT EXISTS cte_motorista_cte_ix ON korva_fis.cte_motorista (id_cte, id_cte_motorista);
CREATE INDEX IF NOT EXISTS cte_motorista_motorista_ix ON korva_fis.cte_motorista (codigo_motorista);

CREATE TABLE IF NOT EXISTS korva_fin.titulo_receber (
    sequencial_titulo_receber  numeric(12)    NOT NULL,
    codigo_empresa             numeric(4),
    id_entidade                numeric(10),     -- the debtor
    numero_titulo              varchar(20),
    parcela                    numeric(3),
    data_emissao               timestamp(0),
    data_vencimento            timestamp(0),
    valor                      numeric(15,2)  NOT NULL,
    situacao                   char(1)        NOT NULL DEFAULT 'A',   -- 'A' open, 'L' settled
    CONSTRAINT titulo_receber_pk PRIMARY KEY (sequencial_titulo_receber)
);

-- Receivables raised for a CT-e.
CREATE TABLE IF NOT EXISTS korva_fis.cte_titulo_receber (
    id_cte                     numeric(12)  NOT NULL,
    sequencial_titulo_receber  numeric(12)  NOT NULL,
    CONSTRAINT cte_titulo_receber_pk PRIMARY KEY (id_cte, sequencial_titulo_receber),
    CONSTRAINT cte_titulo_receber_cte_fk FOREIGN KEY (id_cte)
        REFERENCES korva_fis.cte (id_cte) DEFERRABLE INITIALLY DEFERRED,
    CONSTRAINT cte_titulo_receber_titulo_fk FOREIGN KEY (sequencial_titulo_receber)
        REFERENCES korva_fin.titulo_receber (sequencial_titulo_receber) DEFERRABLE INITIALLY DEFERRED
);
CREATE INDEX IF NOT EXISTS cte_titulo_receber_titulo_ix
    ON korva_fis.cte_titulo_receber (sequencial_titulo_receber);
