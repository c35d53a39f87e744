SET client_min_messages = warning;

-- Drivers' bonus assessments (apuração de gratificação): an assessment per company and date
-- range, one line per driver and goal category, and the CT-e each line counted.
-- The bonus statements join all of these with inner joins, so the links carry keys.

CREATE TABLE IF NOT EXISTS korva_fis.apuracao_gratificacao (
    id_apuracao_gratificacao  numeric(10)   NOT NULL,
    codigo_empresa            numeric(4)    NOT NULL,
    data_inicial              timestamp(0)  NOT NULL,
    data_final                timestamp(0)  NOT NULL,
    codigo_motorista          numeric(8),              -- one driver only; 0 or null: all drivers
    data_apuracao             timestamp(0),
    observacao                varchar(200),
    CONSTRAINT apuracao_gratificacao_pk PRIMARY KEY (id_apuracao_gratificacao),
    CONSTRAINT apuracao_gratificacao_empresa_fk FOREIGN KEY (codigo_empresa)
        REFERENCES korva_fis.empresa (codigo_empresa) DEFERRABLE INITIALLY DEFERRED
);
CREATE INDEX IF NOT EXISTS apuracao_gratificacao_periodo_ix
    ON korva_fis.apuracao_gratificacao (codigo_empresa, data_inicial, data_final);
CREATE INDEX IF NOT EXISTS apuracao_gratificacao_data_inicial_ix
    ON korva_fis.apuracao_gratificacao (data_inicial);
-- The bonus statements select the assessments that lie inside the period (start on or after
-- its first day, end on or before its last). The two dates move together; taken apart the
-- planner expected a month to hold 2.5 times the assessments it holds, and the rows that
-- follow them, and read the whole CT-e table instead of each counted CT-e by its key.
CREATE STATISTICS IF NOT EXISTS korva_fis.apuracao_gratificacao_periodo_st (mcv, dependencies)
    ON data_inicial, data_final FROM korva_fis.apuracao_gratificacao;

CREATE TABLE IF NOT EXISTS korva_fis.apuracao_gratificacaomotorista (
    id_apuracao_gratificamotorista  numeric(12)    NOT NULL,
    id_apuracao_gratificacao        numeric(10)    NOT NULL,
    codigo_motorista                numeric(8)     NOT NULL,
    id_categoria_meta               numeric(6),
    faturamento_bruto               numeric(15,2),
    valor_meta                      numeric(15,2),
    percentual_gratificacao         numeric(7,4),
    valor_gratificacao              numeric(15,2),
    CONSTRAINT apuracao_gratificacaomotorista_pk PRIMARY KEY (id_apuracao_gratificamotorista),
    CONSTRAINT apuracao_gratificacaomotorista_apuracao_fk FOREIGN KEY (id_apuracao_gratificacao)
        REFERENCES korva_fis.apuracao_gratificacao (id_apuracao_gratificacao)
        DEFERRABLE INITIALLY DEFERRED,
    CONSTRAINT apuracao_gratificacaomotorista_motorista_fk FOREIGN KEY (codigo_motorista)
        REFERENCES korva_rh.funcionario (codigo_funcionario) DEFERRABLE INITIALLY DEFERRED,
    CONSTRAINT apuracao_gratificacaomotorista_categoria_fk FOREIGN KEY (id_categoria_meta)
        REFERENCES korva_fis.categoria_meta (id_categoria_meta) DEFERRABLE INITIALLY DEFERRED
);
CREATE INDEX IF NOT EXISTS apuracao_gratificacaomotorista_apuracao_ix
    ON korva_fis.apuracao_gratificacaomotorista (id_apuracao_gratificacao, codigo_motorista);
CREATE INDEX IF NOT EXISTS apuracao_gratificacaomotorista_motorista_ix
    ON korva_fis.apuracao_gratificacaomotorista (codigo_motorista, id_apuracao_gratificacao);

-- The CT-e counted by an assessment line. FATURAMENTO_BUTO (sic) is the CT-e's gross billing.
CREATE SEQUENCE IF NOT EXISTS korva_fis.apuracao_gratificacao_viagens_sq;
CREATE TABLE IF NOT EXISTS korva_fis.apuracao_gratificacao_viagens (
    id_apuracao_gratificacao_viagem  numeric(12)  NOT NULL
        DEFAULT nextval('korva_fis.apuracao_gratificacao_viagens_sq'),
    id_apuracao_gratificamotorista   numeric(12)  NOT NULL,
    id_cte_viagem                    numeric(10)  NOT NULL,
    id_cte                           numeric(12)  NOT NULL,
    faturamento_buto                 numeric(15,2),
    CONSTRAINT apuracao_gratificacao_viagens_pk PRIMARY KEY (id_apuracao_gratificacao_viagem),
    CONSTRAINT apuracao_gratificacao_viagens_linha_fk FOREIGN KEY (id_apuracao_gratificamotorista)
        REFERENCES korva_fis.apuracao_gratificacaomotorista (id_apuracao_gratificamotorista)
        DEFERRABLE INITIALLY DEFERRED,
    CONSTRAINT apuracao_gratificacao_viagens_viagem_fk FOREIGN KEY (id_cte_viagem)
        REFERENCES korva_fis.cte_viagem (id_cte_viagem) DEFERRABLE INITIALLY DEFERRED,
    CONSTRAINT apuracao_gratificacao_viagens_cte_fk FOREIGN KEY (id_cte)
        REFERENCES korva_fis.cte (id_cte) DEFERRABLE INITIALLY DEFERRED
);
CREATE INDEX IF NOT EXISTS apuracao_gratificacao_viagens_linha_ix
    ON korva_fis.apuracao_gratificacao_viagens (id_apuracao_gratificamotorista);
CREATE INDEX IF NOT EXISTS apuracao_gratificacao_viagens_cte_ix
    ON korva_fis.apuracao_gratificacao_viagens (id_cte);
CREATE INDEX IF NOT EXISTS apuracao_gratificacao_viagens_viagem_ix
    ON korva_fis.apuracao_gratificacao_viagens (id_cte_viagem);
