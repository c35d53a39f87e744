SET client_min_messages = warning;

-- Master data: companies, entities (customers and the other parties of a CT-e), cities,
-- employees (drivers), equipment (vehicles), goal categories and the equipment's usual driver.
--
-- Foreign keys are DEFERRABLE INITIALLY DEFERRED: a fixture file loaded as one transaction
-- may insert parents and children in any order. A reference the report statements reach
-- through an outer join (they expect the parent may be missing) carries no foreign key.

CREATE TABLE IF NOT EXISTS korva_fis.empresa (
    codigo_empresa  numeric(4)    NOT NULL,
    razao_social    varchar(100)  NOT NULL,
    nome_fantasia   varchar(60),
    cnpj            varchar(14),
    id_entidade     numeric(10),            -- the company as a party of its own CT-e (emitente)
    logotipo        bytea,                  -- Windows bitmap (BMP) file contents, may be null
    CONSTRAINT empresa_pk PRIMARY KEY (codigo_empresa)
);

CREATE TABLE IF NOT EXISTS korva_fin.cidade (
    id_cidade    numeric(8)   NOT NULL,
    descricao    varchar(60)  NOT NULL,
    uf           char(2),                   -- null for a city whose state was never filled in
    codigo_ibge  numeric(7),
    CONSTRAINT cidade_pk PRIMARY KEY (id_cidade)
);

CREATE TABLE IF NOT EXISTS korva_ven.entidade (
    id_entidade      numeric(10)   NOT NULL,   -- internal key, used by the CT-e's party columns
    codigo_entidade  numeric(10)   NOT NULL,   -- the code users type (customer code)
    nome             varchar(100)  NOT NULL,
    fantasia         varchar(60),
    cpf_cnpj         varchar(14),              -- digits only: 14 for a CNPJ, 11 for a CPF
    tipo_pessoa      char(1),                  -- 'J' company, 'F' person
    id_cidade        numeric(8),
    CONSTRAINT entidade_pk PRIMARY KEY (id_entidade),
    CONSTRAINT entidade_codigo_uk UNIQUE (codigo_entidade)
);

CREATE TABLE IF NOT EXISTS korva_fis.categoria_meta (
    id_categoria_meta        numeric(6)    NOT NULL,
    descricao                varchar(60)   NOT NULL,
    valor_meta               numeric(15,2),   -- gross billing a driver must reach in an assessment
    percentual_gratificacao  numeric(7,4),    -- bonus over the gross billing when the goal is met
    CONSTRAINT categoria_meta_pk PRIMARY KEY (id_categoria_meta)
);

CREATE TABLE IF NOT EXISTS korva_rh.funcionario (
    codigo_funcionario  numeric(8)    NOT NULL,
    nome                varchar(100)  NOT NULL,
    situacao            char(1)       NOT NULL DEFAULT 'A',   -- 'A' active, 'D' dismissed
    cpf                 varchar(11),
    cnh                 varchar(11),                          -- driving licence number
    categoria_cnh       varchar(2),
    data_validade_cnh   timestamp(0),
    data_admissao       timestamp(0),
    data_demissao       timestamp(0),
    percentual_comissao numeric(7,4),                         -- the driver's usual commission
    id_entidade         numeric(10),
    CONSTRAINT funcionario_pk PRIMARY KEY (codigo_funcionario),
    CONSTRAINT funcionario_entidade_fk FOREIGN KEY (id_entidade)
        REFERENCES korva_ven.entidade (id_entidade) DEFERRABLE INITIALLY DEFERRED
);
CREATE INDEX IF NOT EXISTS funcionario_entidade_ix ON korva_rh.funcionario (id_entidade);
CREATE INDEX IF NOT EXISTS funcionario_nome_ix ON korva_rh.funcionario (nome);

CREATE TABLE IF NOT EXISTS korva_fro.equipamento (
    codigo_equipamento  numeric(8)   NOT NULL,
    descricao           varchar(60)  NOT NULL,
    numero_placa        varchar(8),               -- 'ABC-1234' or the Mercosul 'ABC1D23'
    tipo_rodado         char(2),                  -- CT-e rolling type: '01' truck, '02' toco,
                                                  -- '03' tractor, ..., '00' trailer
    tipo_equipamento    char(1),                  -- 'C' tractor, 'R' trailer, 'T' rigid truck
    id_categoria_meta   numeric(6),
    ano_fabricacao      numeric(4),
    tara_kg             numeric(9),
    situacao            char(1)      NOT NULL DEFAULT 'A',
    CONSTRAINT equipamento_pk PRIMARY KEY (codigo_equipamento),
    CONSTRAINT equipamento_categoria_fk FOREIGN KEY (id_categoria_meta)
        REFERENCES korva_fis.categoria_meta (id_categoria_meta) DEFERRABLE INITIALLY DEFERRED
);
CREATE INDEX IF NOT EXISTS equipamento_categoria_ix ON korva_fro.equipamento (id_categoria_meta);

-- The equipment's usual driver. The lookups outer-join the driver, so no key on it.
CREATE SEQUENCE IF NOT EXISTS korva_ven.parametro_equipamento_sq;
CREATE TABLE IF NOT EXISTS korva_ven.parametro_equipamento (
    id_parametro_equipamento numeric(10) NOT NULL
        DEFAULT nextval('korva_ven.parametro_equipamento_sq'),
    codigo_equipamento  numeric(8)  NOT NULL,
    codigo_motorista    numeric(8),
    CONSTRAINT parametro_equipamento_pk PRIMARY KEY (id_parametro_equipamento),
    CONSTRAINT parametro_equipamento_equipamento_fk FOREIGN KEY (codigo_equipamento)
        REFERENCES korva_fro.equipamento (codigo_equipamento) DEFERRABLE INITIALLY DEFERRED
);
CREATE INDEX IF NOT EXISTS parametro_equipamento_equipamento_ix
    ON korva_ven.parametro_equipamento (codigo_equipamento);
CREATE INDEX IF NOT EXISTS parametro_equipamento_motorista_ix
    ON korva_ven.parametro_equipamento (codigo_motorista);

-- The equipment's description as the ERP shows it. The body reads the table, so the planner
-- cannot inline it: every call runs the query (a statement that has the equipment row joined
-- reads its column instead).
CREATE OR REPLACE FUNCTION korva_fro.descricao_equipamento(p_codigo_equipamento numeric)
RETURNS text
LANGUAGE sql STABLE PARALLEL SAFE
AS $$
    SELECT (SELECT e.descricao::text
              FROM korva_fro.equipamento e
             WHERE e.codigo_equipamento = p_codigo_equipamento)
$$;
