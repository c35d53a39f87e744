SET client_min_messages = warning;

-- The database session: its identity, its private tables, current company, date settings
-- and which companies its user may see.

-- Identity of the calling database session: backend process id and start time, so that
-- a later session reusing the process id is a different session.
CREATE OR REPLACE FUNCTION korva.chave_sessao(p_pid integer, p_inicio timestamptz)
RETURNS varchar
LANGUAGE sql IMMUTABLE PARALLEL SAFE
AS $$
    SELECT p_pid::text || '.' || floor(extract(epoch FROM p_inicio) * 1000000)::bigint::text
$$;

-- With the owner's rights: once a session has switched to another role (SET ROLE), the
-- server hides the session's own start time from that role.
CREATE OR REPLACE FUNCTION korva.sessao_atual()
RETURNS varchar
LANGUAGE sql STABLE PARALLEL RESTRICTED SECURITY DEFINER SET search_path = pg_catalog, pg_temp
AS $$
    SELECT korva.chave_sessao(a.pid, a.backend_start)
      FROM pg_catalog.pg_stat_get_activity(pg_catalog.pg_backend_pid()) a
$$;

-- Session-private tables. Each session sees and changes only its own rows of such a table,
-- through a view named as the table; the rows live in a base table "<name>_dados" keyed by
-- the session. Rows left behind by sessions that ended are removed whenever rows are added.
CREATE OR REPLACE FUNCTION korva.remove_linhas_sessoes_encerradas()
RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp
AS $$
BEGIN
    -- Only a role that sees every session's start time may tell a live session from an
    -- ended one; otherwise keep everything.
    IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = current_user AND rolsuper)
       AND NOT pg_has_role(current_user, 'pg_read_all_stats', 'USAGE') THEN
        RETURN NULL;
    END IF;
    EXECUTE format(
        'DELETE FROM %I.%I d
          WHERE NOT EXISTS (SELECT 1 FROM pg_stat_get_activity(NULL) a
                             WHERE korva.chave_sessao(a.pid, a.backend_start) = d.sessao)',
        TG_TABLE_SCHEMA, TG_TABLE_NAME);
    RETURN NULL;
END
$$;

-- korva.korva_session: parameters the host hands to the library within its own session.
-- They may include connection secrets, so no session can read another's rows.
CREATE TABLE IF NOT EXISTS korva.korva_session_dados (
    sessao   varchar(40)    NOT NULL DEFAULT korva.sessao_atual(),
    name     varchar(100),
    c_value  varchar(4000),
    n_value  numeric
);
CREATE INDEX IF NOT EXISTS korva_session_dados_sessao_ix ON korva.korva_session_dados (sessao);
REVOKE ALL ON korva.korva_session_dados FROM PUBLIC;

CREATE OR REPLACE VIEW korva.korva_session WITH (security_barrier = true) AS
    SELECT name, c_value, n_value
      FROM korva.korva_session_dados
     WHERE sessao = korva.sessao_atual();

DROP TRIGGER IF EXISTS korva_session_limpa ON korva.korva_session_dados;
CREATE TRIGGER korva_session_limpa AFTER INSERT ON korva.korva_session_dados
    FOR EACH STATEMENT EXECUTE FUNCTION korva.remove_linhas_sessoes_encerradas();

-- Current company of the session (PKG_KORVA.GET_EMPRESA / SET_EMPRESA), kept in the
-- session setting korva.empresa. Like any session setting, a change made in a transaction
-- that is rolled back is undone.
CREATE OR REPLACE FUNCTION korva.pkg_korva__get_empresa()
RETURNS numeric
LANGUAGE sql STABLE PARALLEL RESTRICTED
AS $$
    SELECT nullif(current_setting('korva.empresa', true), '')::numeric
$$;

-- Makes a company the session's current company. 0 stands for all companies and null
-- clears the setting; any other code must be a company of korva_fis.empresa.
CREATE OR REPLACE PROCEDURE korva.pkg_korva__set_empresa(p_codigo_empresa numeric)
LANGUAGE plpgsql
AS $$
BEGIN
    IF p_codigo_empresa IS NOT NULL AND p_codigo_empresa <> 0
       AND NOT EXISTS (SELECT 1 FROM korva_fis.empresa e
                        WHERE e.codigo_empresa = p_codigo_empresa) THEN
        RAISE EXCEPTION 'Empresa % não cadastrada.', p_codigo_empresa
            USING ERRCODE = 'no_data_found';
    END IF;
    PERFORM set_config('korva.empresa', coalesce(p_codigo_empresa::text, ''), false);
END
$$;

-- National-language settings of the session: dates typed as day/month/year. The output
-- stays ISO (year-month-day), which is what the library's database layer reads.
CREATE OR REPLACE PROCEDURE korva.set_nls_parameters()
LANGUAGE plpgsql
AS $$
BEGIN
    PERFORM set_config('datestyle', 'ISO, DMY', false);
END
$$;

-- Companies each database user may see. A row with company 0 grants every company.
CREATE TABLE IF NOT EXISTS korva.usuario_empresa (
    usuario         varchar(63)  NOT NULL,     -- database user name (session_user)
    codigo_empresa  numeric(4)   NOT NULL,     -- 0: every company
    CONSTRAINT usuario_empresa_pk PRIMARY KEY (usuario, codigo_empresa)
);
REVOKE ALL ON korva.usuario_empresa FROM PUBLIC;

-- 1 when the session's user may see the company, else 0. Superusers see every company;
-- any other user sees the companies its rows of korva.usuario_empresa grant, and a user
-- without rows sees none.
CREATE OR REPLACE FUNCTION korva.permissao_empresa(p_codigo_empresa numeric)
RETURNS numeric
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp
AS $$
    SELECT CASE
             WHEN p_codigo_empresa IS NULL THEN 0
             WHEN EXISTS (SELECT 1 FROM pg_roles r WHERE r.rolname = session_user AND r.rolsuper)
               THEN 1
             WHEN EXISTS (SELECT 1 FROM korva.usuario_empresa u
                           WHERE u.usuario = session_user
                             AND u.codigo_empresa IN (0, p_codigo_empresa))
               THEN 1
             ELSE 0
           END::numeric
$$;
