SET client_min_messages = warning;

-- Error messages for the user (PKG_ERRO) and the accounting inconsistencies of a failed
-- posting (PKG_INCONSISTENCIA_CONTABIL).

-- True when the text is a valid regular expression.
CREATE OR REPLACE FUNCTION korva.expressao_regular_valida(p_padrao text)
RETURNS boolean
LANGUAGE plpgsql IMMUTABLE
AS $$
BEGIN
    PERFORM '' ~ p_padrao;
    RETURN true;
EXCEPTION WHEN invalid_regular_expression THEN
    RETURN false;
END
$$;

-- Message patterns: a raw error message matching PADRAO (a regular expression, compared
-- without regard to letter case) is shown to the user as MENSAGEM. The lowest
-- ID_ERRO_MENSAGEM among the matching patterns wins. In MENSAGEM, "%1" stands for the part
-- of the raw message that the pattern's first parenthesised group matched (the whole match
-- when the pattern has no group).
CREATE TABLE IF NOT EXISTS korva.erro_mensagem (
    id_erro_mensagem  numeric(6)     NOT NULL,
    padrao            varchar(400)   NOT NULL,
    mensagem          varchar(1000)  NOT NULL,
    CONSTRAINT erro_mensagem_pk PRIMARY KEY (id_erro_mensagem),
    CONSTRAINT erro_mensagem_padrao_ck CHECK (korva.expressao_regular_valida(padrao))
);

INSERT INTO korva.erro_mensagem (id_erro_mensagem, padrao, mensagem) VALUES
    (10,  'senha inv[aá]lida para o papel',
          'Senha do papel de acesso ao banco de dados inválida. Verifique a configuração da instalação.'),
    (20,  'Empresa ([0-9]+) n[aã]o cadastrada',
          'Empresa %1 não cadastrada.'),
    (30,  'permission denied|permiss[aã]o negada',
          'Usuário sem permissão para executar esta operação no banco de dados.'),
    (40,  'duplicate key value violates unique constraint',
          'Registro já cadastrado.'),
    (50,  'violates foreign key constraint',
          'Operação não permitida: o registro está vinculado a outros cadastros.'),
    (60,  'null value in column "([^"]+)"',
          'Campo obrigatório não informado (%1).'),
    (70,  'value too long for type character varying\(([0-9]+)\)',
          'Texto maior que o tamanho permitido pelo campo (%1 caracteres).'),
    (80,  'numeric field overflow',
          'Valor numérico maior que o permitido pelo campo.'),
    (90,  'invalid input syntax for type (numeric|integer|bigint|smallint|double precision|real)',
          'Valor numérico inválido.'),
    (100, 'invalid input syntax for type (date|timestamp)|date/time field value out of range',
          'Data inválida.'),
    (110, 'division by zero',
          'Divisão por zero no cálculo.'),
    (120, 'deadlock detected|could not obtain lock|lock timeout',
          'Registro em uso por outro usuário. Tente novamente.'),
    (130, 'canceling statement due to statement timeout',
          'A consulta excedeu o tempo limite. Restrinja os filtros e tente novamente.'),
    (140, 'server closed the connection|terminating connection|no connection to the server|connection to server .* failed',
          'A conexão com o banco de dados foi perdida. Feche a tela e tente novamente.'),
    (150, 'CTB_ONLINE',
          'A contabilização on-line encontrou inconsistências contábeis.')
ON CONFLICT (id_erro_mensagem) DO NOTHING;

-- The user message for a raw error message (PKG_ERRO.MENSAGEM_ERRO). A message that no
-- pattern matches is shown as a generic sentence followed by the raw message on a line
-- of its own. Runs with the owner's rights so that it answers also on a session whose
-- role was never enabled (for example after a wrong role password).
CREATE OR REPLACE FUNCTION korva.pkg_erro__mensagem_erro(p_mensagem text)
RETURNS text
LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp
AS $$
DECLARE
    v_padrao    text;
    v_mensagem  text;
BEGIN
    IF p_mensagem IS NULL OR btrim(p_mensagem) = '' THEN
        RETURN 'Ocorreu um erro não identificado.';
    END IF;
    SELECT e.padrao, e.mensagem INTO v_padrao, v_mensagem
      FROM korva.erro_mensagem e
     WHERE p_mensagem ~* e.padrao
     ORDER BY e.id_erro_mensagem
     LIMIT 1;
    IF v_mensagem IS NULL THEN
        RETURN 'Ocorreu um erro não previsto.' || E'\n' || p_mensagem;
    END IF;
    IF strpos(v_mensagem, '%1') > 0 THEN
        v_mensagem := replace(v_mensagem, '%1',
                              coalesce(substring(p_mensagem FROM '(?i)' || v_padrao), ''));
    END IF;
    RETURN v_mensagem;
END
$$;

-- korva_fis.inconsistencia_contabilizacao: the inconsistencies of the session's last failed
-- posting. Private to the session (see korva.korva_session): the library empties it with a
-- plain DELETE, which must not touch what other users are looking at.
CREATE SEQUENCE IF NOT EXISTS korva_fis.inconsistencia_contabilizacao_sq;
CREATE TABLE IF NOT EXISTS korva_fis.inconsistencia_contabilizacao_dados (
    id_inconsistencia  numeric(12)   NOT NULL
        DEFAULT nextval('korva_fis.inconsistencia_contabilizacao_sq'),
    sessao             varchar(40)   NOT NULL DEFAULT korva.sessao_atual(),
    codigo_empresa     numeric(4),
    data               timestamp(0),
    chave              numeric(12),      -- internal key of the document
    especie            varchar(40),      -- document kind
    documento          varchar(30),      -- document number as printed
    descricao_erro     text,             -- the inconsistency, of any length
    CONSTRAINT inconsistencia_contabilizacao_pk PRIMARY KEY (id_inconsistencia)
);
CREATE INDEX IF NOT EXISTS inconsistencia_contabilizacao_sessao_ix
    ON korva_fis.inconsistencia_contabilizacao_dados (sessao);
REVOKE ALL ON korva_fis.inconsistencia_contabilizacao_dados FROM PUBLIC;

CREATE OR REPLACE VIEW korva_fis.inconsistencia_contabilizacao WITH (security_barrier = true) AS
    SELECT codigo_empresa, data, chave, especie, documento, descricao_erro
      FROM korva_fis.inconsistencia_contabilizacao_dados
     WHERE sessao = korva.sessao_atual();

DROP TRIGGER IF EXISTS inconsistencia_contabilizacao_limpa
    ON korva_fis.inconsistencia_contabilizacao_dados;
CREATE TRIGGER inconsistencia_contabilizacao_limpa
    AFTER INSERT ON korva_fis.inconsistencia_contabilizacao_dados
    FOR EACH STATEMENT EXECUTE FUNCTION korva.remove_linhas_sessoes_encerradas();

-- PKG_INCONSISTENCIA_CONTABIL. A posting that finds inconsistencies stages them in the
-- session (adiciona_inconsistencia), commits the staging and fails with an error whose
-- message holds CTB_ONLINE. grava_inconsistencia then moves the staged inconsistencies
-- into korva_fis.inconsistencia_contabilizacao, and zera_inconsistencia discards whatever
-- is still staged. The staging is a temporary table: it belongs to the session and
-- disappears with it.
CREATE OR REPLACE PROCEDURE korva_fis.pkg_inconsistencia_contabil__prepara_area()
LANGUAGE plpgsql
AS $$
BEGIN
    IF to_regclass('pg_temp.inconsistencia_contabil_pendente') IS NULL THEN
        CREATE TEMPORARY TABLE inconsistencia_contabil_pendente (
            ordem bigserial,
            LIKE korva_fis.inconsistencia_contabilizacao
        );
    END IF;
END
$$;

CREATE OR REPLACE PROCEDURE korva_fis.pkg_inconsistencia_contabil__adiciona_inconsistencia(
    p_codigo_empresa  numeric,
    p_data            timestamp,
    p_chave           numeric,
    p_especie         varchar,
    p_documento       varchar,
    p_descricao_erro  text)
LANGUAGE plpgsql
AS $$
BEGIN
    CALL korva_fis.pkg_inconsistencia_contabil__prepara_area();
    INSERT INTO pg_temp.inconsistencia_contabil_pendente
           (codigo_empresa, data, chave, especie, documento, descricao_erro)
    VALUES (p_codigo_empresa, p_data, p_chave, p_especie, p_documento, p_descricao_erro);
END
$$;

CREATE OR REPLACE PROCEDURE korva_fis.pkg_inconsistencia_contabil__grava_inconsistencia()
LANGUAGE plpgsql
AS $$
BEGIN
    CALL korva_fis.pkg_inconsistencia_contabil__prepara_area();
    INSERT INTO korva_fis.inconsistencia_contabilizacao
           (codigo_empresa, data, chave, especie, documento, descricao_erro)
    SELECT p.codigo_empresa, p.data, p.chave, p.especie, p.documento, p.descricao_erro
      FROM pg_temp.inconsistencia_contabil_pendente p
     ORDER BY p.ordem;
    DELETE FROM pg_temp.inconsistencia_contabil_pendente;
END
$$;

CREATE OR REPLACE PROCEDURE korva_fis.pkg_inconsistencia_contabil__zera_inconsistencia()
LANGUAGE plpgsql
AS $$
BEGIN
    CALL korva_fis.pkg_inconsistencia_contabil__prepara_area();
    DELETE FROM pg_temp.inconsistencia_contabil_pendente;
END
$$;
