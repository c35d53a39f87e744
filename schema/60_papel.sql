SET client_min_messages = warning;

-- The role KORVA_USER and its password (SET ROLE KORVA_USER IDENTIFIED BY ...).
--
-- PostgreSQL roles have no password of their own for SET ROLE, so the password is checked
-- here: its bcrypt hash lives in korva_seg.senha_papel, which only the owner can read, and
-- korva.set_role_identified checks it before it runs SET ROLE for the caller (who must be
-- a member of the role; the server checks that). The password is a setting of each
-- installation, set by a superuser with korva.definir_senha_papel; the schema holds none.

-- Roles belong to the whole server: another database may have created it already.
DO $$
BEGIN
    IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'korva_user') THEN
        CREATE ROLE korva_user NOLOGIN;
    END IF;
EXCEPTION WHEN duplicate_object OR unique_violation THEN
    NULL;   -- created at the same moment by a load into another database
END
$$;

CREATE SCHEMA IF NOT EXISTS korva_seg;
REVOKE ALL ON SCHEMA korva_seg FROM PUBLIC;
CREATE EXTENSION IF NOT EXISTS pgcrypto WITH SCHEMA korva_seg;

CREATE TABLE IF NOT EXISTS korva_seg.senha_papel (
    papel        name         NOT NULL,
    hash         text         NOT NULL,      -- crypt() with a bcrypt salt
    alterada_em  timestamptz  NOT NULL DEFAULT now(),
    CONSTRAINT senha_papel_pk PRIMARY KEY (papel)
);
REVOKE ALL ON korva_seg.senha_papel FROM PUBLIC;

-- True when the password is the role's password. Role names are compared as unquoted
-- identifiers: folded to lower case.
CREATE OR REPLACE FUNCTION korva.confere_senha_papel(p_papel text, p_senha text)
RETURNS boolean
LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp
AS $$
DECLARE
    v_hash text;
BEGIN
    IF p_papel IS NULL OR p_senha IS NULL OR p_senha = '' THEN
        RETURN false;
    END IF;
    SELECT s.hash INTO v_hash FROM korva_seg.senha_papel s WHERE s.papel = lower(btrim(p_papel));
    IF v_hash IS NULL THEN
        RETURN false;
    END IF;
    RETURN korva_seg.crypt(p_senha, v_hash) = v_hash;
END
$$;

-- SET ROLE role_name IDENTIFIED BY password. A wrong password (or a role without a
-- password) raises "Senha inválida para o papel <role>." (SQLSTATE 28P01); the password
-- never appears in a message.
CREATE OR REPLACE PROCEDURE korva.set_role_identified(role_name text, password text)
LANGUAGE plpgsql
AS $$
DECLARE
    v_papel text := lower(btrim(role_name));
BEGIN
    IF NOT korva.confere_senha_papel(v_papel, password) THEN
        RAISE EXCEPTION 'Senha inválida para o papel %.', v_papel
            USING ERRCODE = 'invalid_password';
    END IF;
    EXECUTE format('SET ROLE %I', v_papel);
END
$$;

-- Sets (or replaces) a role's password. Superusers only.
CREATE OR REPLACE PROCEDURE korva.definir_senha_papel(p_papel text, p_senha text)
LANGUAGE plpgsql SET search_path = pg_catalog, pg_temp
AS $$
DECLARE
    v_papel text := lower(btrim(p_papel));
BEGIN
    IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = current_user AND rolsuper) THEN
        RAISE EXCEPTION 'Somente um superusuário define a senha de um papel.'
            USING ERRCODE = 'insufficient_privilege';
    END IF;
    IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = v_papel) THEN
        RAISE EXCEPTION 'Papel % não existe.', v_papel USING ERRCODE = 'undefined_object';
    END IF;
    IF p_senha IS NULL OR p_senha = '' THEN
        RAISE EXCEPTION 'A senha do papel % não pode ser vazia.', v_papel
            USING ERRCODE = 'invalid_password';
    END IF;
    INSERT INTO korva_seg.senha_papel (papel, hash)
    VALUES (v_papel, korva_seg.crypt(p_senha, korva_seg.gen_salt('bf', 8)))
    ON CONFLICT (papel) DO UPDATE SET hash = EXCLUDED.hash, alterada_em = now();
END
$$;
REVOKE EXECUTE ON PROCEDURE korva.definir_senha_papel(text, text) FROM PUBLIC;
