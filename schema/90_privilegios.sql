SET client_min_messages = warning;

-- Rights of the role korva_user, which the ERP's users enable with their role password.
-- A login that has not enabled it reaches only what every user may call: the role check
-- itself, the error messages and the company permission.

GRANT USAGE ON SCHEMA korva TO PUBLIC;
GRANT USAGE ON SCHEMA korva, korva_fis, korva_fin, korva_fro, korva_rh, korva_ven TO korva_user;

GRANT SELECT, INSERT, UPDATE, DELETE
    ON ALL TABLES IN SCHEMA korva_fis, korva_fin, korva_fro, korva_rh, korva_ven TO korva_user;
GRANT USAGE, SELECT
    ON ALL SEQUENCES IN SCHEMA korva_fis, korva_fin, korva_fro, korva_rh, korva_ven TO korva_user;

-- Session-private tables: through their views only.
REVOKE ALL ON korva_fis.inconsistencia_contabilizacao_dados FROM korva_user;
GRANT SELECT, INSERT, UPDATE, DELETE ON korva.korva_session TO korva_user;

GRANT SELECT ON korva.erro_mensagem TO korva_user;
