SET client_min_messages = warning;

-- Data generator: korva_gen.generate(scale) fills the business tables with the data of a
-- road freight company over the year 2024. Deterministic: every choice comes from a hash
-- of the row's number, so the same scale always gives the same rows. Set-based (one
-- INSERT ... SELECT per table), so scale 100 (about 100 000 CT-e) loads in seconds.
--
-- Scale s gives 390*s trips with 1 to 5 CT-e each (about 1 000*s CT-e, 80*s a month),
-- 4 + 6.5*s drivers, 30 + 15*s customers. The four companies, the cities and the goal
-- categories do not depend on the scale.

CREATE SCHEMA IF NOT EXISTS korva_gen;

-- A uniform number in [0, 1) drawn from a row key and a salt.
CREATE OR REPLACE FUNCTION korva_gen.rnd(p_chave bigint, p_sal integer)
RETURNS double precision
LANGUAGE sql IMMUTABLE PARALLEL SAFE
AS $$
    SELECT (hashint8extended(p_chave, p_sal) & 9007199254740991)::double precision
           / 9007199254740992.0
$$;

-- A whole number in [0, n).
CREATE OR REPLACE FUNCTION korva_gen.rint(p_chave bigint, p_sal integer, p_n integer)
RETURNS integer
LANGUAGE sql IMMUTABLE PARALLEL SAFE
AS $$
    SELECT floor(korva_gen.rnd(p_chave, p_sal) * p_n)::integer
$$;

-- One element of a list.
CREATE OR REPLACE FUNCTION korva_gen.escolhe(p_lista text[], p_chave bigint, p_sal integer)
RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE
AS $$
    SELECT p_lista[1 + korva_gen.rint(p_chave, p_sal, cardinality(p_lista))]
$$;

-- Modulo-11 check digit with the weights 2 to 9 repeated from the right (CNPJ, access key).
CREATE OR REPLACE FUNCTION korva_gen.dv11(p_digitos text)
RETURNS integer
LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE
AS $$
DECLARE
    n integer := length(p_digitos);
    b bytea := convert_to(p_digitos, 'UTF8');
    s integer := 0;
BEGIN
    FOR i IN 0 .. n - 1 LOOP
        s := s + (get_byte(b, i) - 48) * ((n - 1 - i) % 8 + 2);
    END LOOP;
    RETURN CASE WHEN s % 11 < 2 THEN 0 ELSE 11 - s % 11 END;
END
$$;

-- CPF check digit: weights from length+1 down to 2.
CREATE OR REPLACE FUNCTION korva_gen.dv_cpf(p_digitos text)
RETURNS integer
LANGUAGE sql IMMUTABLE PARALLEL SAFE
AS $$
    SELECT CASE WHEN s % 11 < 2 THEN 0 ELSE 11 - s % 11 END
      FROM (SELECT sum(substr(p_digitos, i, 1)::integer * (length(p_digitos) + 2 - i)) AS s
              FROM generate_series(1, length(p_digitos)) i) t
$$;

-- A valid CNPJ (head office, branch 0001) made from a number.
CREATE OR REPLACE FUNCTION korva_gen.cnpj(p_numero bigint)
RETURNS varchar
LANGUAGE sql IMMUTABLE PARALLEL SAFE
AS $$
    WITH b AS (SELECT lpad(((p_numero * 7919 + 10424) % 100000000)::text, 8, '0') || '0001' AS d),
         d1 AS (SELECT d || korva_gen.dv11(d)::text AS d FROM b)
    SELECT d || korva_gen.dv11(d)::text FROM d1
$$;

-- A valid CPF made from a number.
CREATE OR REPLACE FUNCTION korva_gen.cpf(p_numero bigint)
RETURNS varchar
LANGUAGE sql IMMUTABLE PARALLEL SAFE
AS $$
    WITH b AS (SELECT lpad(((p_numero * 104729 + 31337) % 1000000000)::text, 9, '0') AS d),
         d1 AS (SELECT d || korva_gen.dv_cpf(d)::text AS d FROM b)
    SELECT d || korva_gen.dv_cpf(d)::text FROM d1
$$;

-- Little-endian hexadecimal of a 32-bit and a 16-bit number.
CREATE OR REPLACE FUNCTION korva_gen.le32(p_n bigint)
RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE
AS $$
    SELECT substr(h, 7, 2) || substr(h, 5, 2) || substr(h, 3, 2) || substr(h, 1, 2)
      FROM (SELECT lpad(to_hex(p_n), 8, '0') AS h) t
$$;

CREATE OR REPLACE FUNCTION korva_gen.le16(p_n integer)
RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE
AS $$
    SELECT substr(h, 3, 2) || substr(h, 1, 2) FROM (SELECT lpad(to_hex(p_n), 4, '0') AS h) t
$$;

-- A Windows bitmap file (24 bits per pixel, bottom-up rows padded to 4 bytes): a band of
-- the company's colour (RGB as 0xRRGGBB) on white, with a diagonal stripe.
CREATE OR REPLACE FUNCTION korva_gen.logotipo_bmp(p_largura integer, p_altura integer, p_cor integer)
RETURNS bytea
LANGUAGE sql IMMUTABLE PARALLEL SAFE
AS $$
    WITH dim AS (
        SELECT p_largura AS w, p_altura AS h,
               ((p_largura * 3 + 3) / 4) * 4 AS linha,
               lpad(to_hex(p_cor & 255), 2, '0')
               || lpad(to_hex((p_cor >> 8) & 255), 2, '0')
               || lpad(to_hex((p_cor >> 16) & 255), 2, '0') AS bgr
    ),
    pixels AS (
        SELECT y, string_agg(
                   CASE WHEN y >= h / 3 AND y < h - h / 3 THEN bgr
                        WHEN (x + y) % 8 < 2 THEN bgr
                        ELSE 'ffffff' END, '' ORDER BY x)
                  || repeat('00', linha - w * 3) AS hex
          FROM dim, generate_series(0, p_altura - 1) y, generate_series(0, p_largura - 1) x
         GROUP BY y, linha, w
    )
    SELECT decode(
               '424d' || korva_gen.le32(54 + linha * h) || '00000000' || korva_gen.le32(54)
               || korva_gen.le32(40) || korva_gen.le32(w) || korva_gen.le32(h)
               || korva_gen.le16(1) || korva_gen.le16(24) || korva_gen.le32(0)
               || korva_gen.le32(linha * h) || korva_gen.le32(2835) || korva_gen.le32(2835)
               || korva_gen.le32(0) || korva_gen.le32(0)
               || (SELECT string_agg(hex, '' ORDER BY y) FROM pixels),
               'hex')
      FROM dim
$$;

-- Sample inconsistencies that a failed accounting posting reports (see simula_falha_contabil).
CREATE TABLE IF NOT EXISTS korva_gen.inconsistencia_exemplo (
    ordem integer NOT NULL PRIMARY KEY,
    LIKE korva_fis.inconsistencia_contabilizacao
);

-- An accounting posting that fails: stages the sample inconsistencies in the session,
-- commits the staging and raises the posting's error (message with CTB_ONLINE), as the
-- ERP's online accounting does. Call it outside an explicit transaction block.
CREATE OR REPLACE PROCEDURE korva_gen.simula_falha_contabil()
LANGUAGE plpgsql
AS $$
DECLARE
    r record;
    n integer := 0;
BEGIN
    FOR r IN SELECT * FROM korva_gen.inconsistencia_exemplo ORDER BY ordem LOOP
        CALL korva_fis.pkg_inconsistencia_contabil__adiciona_inconsistencia(
            r.codigo_empresa, r.data, r.chave, r.especie, r.documento, r.descricao_erro);
        n := n + 1;
    END LOOP;
    COMMIT;
    RAISE EXCEPTION 'CTB_ONLINE: a contabilização on-line encontrou % inconsistência(s).', n
        USING ERRCODE = 'raise_exception';
END
$$;

-- The ERP's users may run the simulated posting (the demo does).
GRANT USAGE ON SCHEMA korva_gen TO korva_user;
GRANT SELECT ON korva_gen.inconsistencia_exemplo TO korva_user;

CREATE OR REPLACE FUNCTION korva_gen.generate(scale integer)
RETURNS text
LANGUAGE plpgsql
SET client_min_messages = warning
AS $gen$
DECLARE
    v_viagens    integer;
    v_motoristas integer;
    v_ativos     integer;
    v_clientes   integer;
    v_subcontr   integer;
    v_conjuntos  integer;
    v_ent_cli    constant integer := 100004;   -- customer k is entity v_ent_cli + k
    v_ent_sub    integer;                      -- subcontractor k is entity v_ent_sub + k
    v_ent_mot    integer;                      -- driver k is entity v_ent_mot + k
    v_inicio     constant timestamp := '2024-01-01 00:00:00';
    v_ultimo     bigint;
    v_resumo     text;
    v_replicacao text;

    c_prenomes constant text[] := ARRAY[
        'João','José','Antônio','Francisco','Carlos','Paulo','Pedro','Lucas','Luiz','Marcos',
        'Gabriel','Rafael','Daniel','Marcelo','Bruno','Eduardo','Felipe','Raimundo','Rodrigo',
        'Sebastião','Márcio','Sérgio','Cláudio','Fábio','Jorge','Adriano','Geraldo','Valdir',
        'Edson','Gilberto','Rogério','Anderson','Wellington','Reinaldo','Maria','Ana','Juliana',
        'Célio','Nélson','Ivânia'];
    c_sobrenomes constant text[] := ARRAY[
        'Silva','Santos','Oliveira','Souza','Rodrigues','Ferreira','Alves','Pereira','Lima',
        'Gomes','Costa','Ribeiro','Martins','Carvalho','Almeida','Lopes','Soares','Fernandes',
        'Vieira','Barbosa','Rocha','Dias','Nascimento','Andrade','Moreira','Nunes','Marques',
        'Machado','Mendes','Freitas','Cardoso','Ramos','Gonçalves','Santana','Teixeira',
        'Araújo','da Conceição','Magalhães','D''Ávila','Brandão'];
    c_ramos constant text[] := ARRAY[
        'Cooperativa Agroindustrial','Comercial','Indústria de Alimentos',
        'Distribuidora de Insumos','Cerealista','Armazéns Gerais','Fertilizantes','Usina',
        'Moinho','Agropecuária','Transportes','Madeireira','Laticínios','Siderúrgica',
        'Papel e Celulose'];
    c_nucleos constant text[] := ARRAY[
        'Santa Helena','Vale Verde','Pau D''Arco','Boa Esperança','São Francisco','Três Rios',
        'Bom Jesus','Nova Aliança','Campos Gerais','Ouro Branco','Rio Claro','Serra Azul',
        'Planalto','Cerrado','Iguaçu','Paranapanema','Bandeirantes','Itaipu','Guaíra',
        'Araucária','Sol Nascente','Água Limpa','Coqueiral','Mato Grosso','Pioneira',
        'Maringá','Primavera','Horizonte','Estrela do Sul','Capão Alto'];
    c_naturezas constant text[] := ARRAY['Ltda','S.A.','EIRELI','Ltda - ME'];
    c_produtos constant text[] := ARRAY[
        'SOJA EM GRÃOS','MILHO EM GRÃOS','FARELO DE SOJA','TRIGO','AÇÚCAR VHP',
        'FERTILIZANTE NPK','CALCÁRIO AGRÍCOLA','CELULOSE','CIMENTO ENSACADO','ÓLEO DE SOJA',
        'ALGODÃO EM PLUMA','CAFÉ EM GRÃOS'];
    c_cavalos constant text[] := ARRAY[
        'SCANIA R 450 A6X2 CAVALO MECÂNICO','VOLVO FH 540 6X4 CAVALO MECÂNICO',
        'MERCEDES-BENZ ACTROS 2651 6X4','DAF XF 530 FTS 6X2','IVECO S-WAY 480 6X2',
        'VOLKSWAGEN METEOR 29.520 6X4'];
    c_reboques constant text[] := ARRAY[
        'RANDON SR GRANELEIRO 3 EIXOS','FACCHINI SR BAÚ FURGÃO 3 EIXOS',
        'LIBRELATO SR GRANELEIRA 3 EIXOS','GUERRA SR GRANELEIRA LS','NOMA SR BASCULANTE'];
    c_trucks constant text[] := ARRAY[
        'VOLKSWAGEN CONSTELLATION 24.280 6X2 TRUCK','MERCEDES-BENZ ATEGO 2430 TRUCK',
        'FORD CARGO 2429 TRUCK'];
BEGIN
    IF scale IS NULL OR scale < 1 THEN
        RAISE EXCEPTION 'A escala do gerador deve ser um número inteiro de 1 em diante.';
    END IF;

    v_viagens    := 390 * scale;
    v_motoristas := 4 + ceil(6.5 * scale)::integer;
    v_ativos     := v_motoristas - greatest(1, v_motoristas / 5);
    v_clientes   := 30 + 15 * scale;
    v_subcontr   := 3 + scale / 10;
    v_conjuntos  := v_motoristas + 2;   -- a vehicle set per driver, and two spare sets
    v_ent_sub    := v_ent_cli + v_clientes;
    v_ent_mot    := v_ent_sub + v_subcontr;

    -- The rows are consistent by construction: a superuser loads them without the
    -- row-by-row foreign key checks (the tests check the keys over the whole data).
    v_replicacao := current_setting('session_replication_role');
    IF EXISTS (SELECT 1 FROM pg_roles WHERE rolname = current_user AND rolsuper) THEN
        PERFORM set_config('session_replication_role', 'replica', true);
    END IF;

    TRUNCATE korva_fis.apuracao_gratificacao_viagens, korva_fis.apuracao_gratificacaomotorista,
             korva_fis.apuracao_gratificacao, korva_fis.cte_titulo_receber,
             korva_fin.titulo_receber, korva_fis.cte_motorista, korva_fis.cte_veiculo,
             korva_fis.cte_viagem_pedido, korva_fis.cte_pedido, korva_fis.cte,
             korva_fis.cte_viagem_motorista, korva_fis.cte_viagem,
             korva_ven.parametro_equipamento, korva_fro.equipamento, korva_rh.funcionario,
             korva_fis.categoria_meta, korva_ven.entidade, korva_fin.cidade,
             korva_fis.empresa, korva_gen.inconsistencia_exemplo;
    DROP TABLE IF EXISTS pg_temp.gen_conjunto, pg_temp.gen_veiculo, pg_temp.gen_viagem,
                         pg_temp.gen_cte, pg_temp.gen_vip, pg_temp.gen_titulo,
                         pg_temp.gen_apuracao, pg_temp.gen_contado;

    ---------------------------------------------------------------- companies, cities, goals
    INSERT INTO korva_fis.empresa (codigo_empresa, razao_social, nome_fantasia, cnpj,
                                   id_entidade, logotipo)
    SELECT e.codigo, e.razao, e.fantasia, korva_gen.cnpj(e.codigo * 1000003), 100000 + e.ordem,
           CASE WHEN e.cor IS NOT NULL THEN korva_gen.logotipo_bmp(48, 16, e.cor) END
      FROM (VALUES (1, 1,  'Transportes Águia Dourada Ltda',        'ÁGUIA DOURADA',        x'1f4e9a'::integer),
                   (2, 2,  'Rápido São Cristóvão Transportes S.A.', 'RÁPIDO SÃO CRISTÓVÃO', x'2e8b3a'::integer),
                   (3, 3,  'Logística Vale do Paraná Ltda',         'VALE DO PARANÁ',       NULL),
                   (4, 12, 'Expresso Três Fronteiras Ltda',         'TRÊS FRONTEIRAS',      x'b22222'::integer)
           ) AS e(ordem, codigo, razao, fantasia, cor);

    INSERT INTO korva_fin.cidade (id_cidade, descricao, uf, codigo_ibge)
    SELECT c.ordem, c.nome, c.uf, 4100000 + c.ordem * 37
      FROM (VALUES (1,'Curitiba','PR'),(2,'Ponta Grossa','PR'),(3,'Cascavel','PR'),
                   (4,'Foz do Iguaçu','PR'),(5,'Paranaguá','PR'),(6,'Maringá','PR'),
                   (7,'Londrina','PR'),(8,'Guarapuava','PR'),(9,'São José dos Pinhais','PR'),
                   (10,'Santa Terezinha de Itaipu','PR'),(11,'Chapecó','SC'),(12,'Itajaí','SC'),
                   (13,'Joinville','SC'),(14,'São Francisco do Sul','SC'),(15,'Porto Alegre','RS'),
                   (16,'Rio Grande','RS'),(17,'Passo Fundo','RS'),(18,'Santa Cruz do Sul','RS'),
                   (19,'São Paulo','SP'),(20,'Campinas','SP'),(21,'Santos','SP'),
                   (22,'Ribeirão Preto','SP'),(23,'São José do Rio Preto','SP'),
                   (24,'Santa Bárbara d''Oeste','SP'),(25,'São Bernardo do Campo','SP'),
                   (26,'Presidente Prudente','SP'),(27,'Rondonópolis','MT'),(28,'Sorriso','MT'),
                   (29,'Lucas do Rio Verde','MT'),(30,'Primavera do Leste','MT'),
                   (31,'Campo Novo do Parecis','MT'),(32,'Rio Verde','GO'),(33,'Jataí','GO'),
                   (34,'Anápolis','GO'),(35,'Campo Grande','MS'),(36,'Dourados','MS'),
                   (37,'Três Lagoas','MS'),(38,'Uberlândia','MG'),(39,'Uberaba','MG'),
                   (40,'Belo Horizonte','MG'),(41,'Cachoeiro de Itapemirim','ES'),
                   (42,'Vitória','ES'),(43,'Luís Eduardo Magalhães','BA'),(44,'Barreiras','BA'),
                   (45,'Balsas','MA'),(46,'Nova Mutum',NULL),(47,'Porto Murtinho',NULL)
           ) AS c(ordem, nome, uf);

    INSERT INTO korva_fis.categoria_meta (id_categoria_meta, descricao, valor_meta,
                                          percentual_gratificacao)
    VALUES (1, 'CARRETA GRANELEIRA', 15000.00, 1.5000),
           (2, 'BITREM',             18000.00, 1.8000),
           (3, 'TRUCK',              10000.00, 1.2000),
           (4, 'CARRETA BAÚ',        14000.00, 1.6000);

    ---------------------------------------------------------------- entities
    -- Entity number k has ID_ENTIDADE 100000 + k and CODIGO_ENTIDADE k: 1 to 4 the
    -- companies, then the customers, the subcontractors and the drivers.
    INSERT INTO korva_ven.entidade (id_entidade, codigo_entidade, nome, fantasia, cpf_cnpj,
                                    tipo_pessoa, id_cidade)
    SELECT e.id_entidade, e.id_entidade - 100000, e.razao_social, e.nome_fantasia, e.cnpj, 'J',
           CASE e.codigo_empresa WHEN 1 THEN 1 WHEN 2 THEN 19 WHEN 3 THEN 7 ELSE 4 END
      FROM korva_fis.empresa e;

    INSERT INTO korva_ven.entidade (id_entidade, codigo_entidade, nome, fantasia, cpf_cnpj,
                                    tipo_pessoa, id_cidade)
    SELECT v_ent_cli + i, v_ent_cli + i - 100000,
           c_ramos[1 + (i - 1) % 15] || ' ' || c_nucleos[1 + ((i - 1) / 15) % 30] || ' '
               || c_naturezas[1 + ((i - 1) / 450) % 4],
           upper(c_nucleos[1 + ((i - 1) / 15) % 30]),
           korva_gen.cnpj(i * 31 + 7), 'J', 1 + korva_gen.rint(i, 1, 47)
      FROM generate_series(1, v_clientes) i;

    INSERT INTO korva_ven.entidade (id_entidade, codigo_entidade, nome, fantasia, cpf_cnpj,
                                    tipo_pessoa, id_cidade)
    SELECT v_ent_sub + i, v_ent_sub + i - 100000,
           'Transportes ' || c_sobrenomes[1 + (i * 7) % 40] || ' & Filhos Ltda',
           upper('TRANSP. ' || c_sobrenomes[1 + (i * 7) % 40]),
           korva_gen.cnpj(900000 + i), 'J', 1 + korva_gen.rint(i, 2, 47)
      FROM generate_series(1, v_subcontr) i;

    ---------------------------------------------------------------- drivers
    -- Driver k has the code 5 + 11*(k-1): codes of one to four digits, whose text order
    -- differs from their numeric order. The last fifth were dismissed in July 2024.
    INSERT INTO korva_ven.entidade (id_entidade, codigo_entidade, nome, fantasia, cpf_cnpj,
                                    tipo_pessoa, id_cidade)
    SELECT v_ent_mot + i, v_ent_mot + i - 100000,
           c_prenomes[1 + (i - 1) % 40] || ' ' || c_sobrenomes[1 + (i * 13) % 40] || ' '
               || c_sobrenomes[1 + ((i * 13) % 40 + 1 + (i * 7 + (i - 1) / 40) % 39) % 40],
           NULL, korva_gen.cpf(i), 'F', 1 + korva_gen.rint(i, 3, 47)
      FROM generate_series(1, v_motoristas) i;

    INSERT INTO korva_rh.funcionario (codigo_funcionario, nome, situacao, cpf, cnh,
                                      categoria_cnh, data_validade_cnh, data_admissao,
                                      data_demissao, percentual_comissao, id_entidade)
    SELECT 5 + 11 * (i - 1), en.nome,
           CASE WHEN i > v_ativos THEN 'D' ELSE 'A' END,
           en.cpf_cnpj,
           lpad(((i::bigint * 2654435761 + 1234567890) % 100000000000)::text, 11, '0'),
           CASE WHEN i % 5 = 4 THEN 'D' ELSE 'E' END,
           -- One licence in seven expired during the year.
           CASE WHEN i % 7 = 2
                THEN timestamp '2024-02-01' + korva_gen.rint(i, 5, 300) * interval '1 day'
                ELSE timestamp '2025-01-01' + korva_gen.rint(i, 5, 1800) * interval '1 day' END,
           timestamp '2015-03-02' + korva_gen.rint(i, 6, 3000) * interval '1 day',
           CASE WHEN i > v_ativos
                THEN timestamp '2024-07-01' + korva_gen.rint(i, 7, 30) * interval '1 day' END,
           (ARRAY[8.0, 9.5, 10.0, 12.0])[1 + i % 4],
           en.id_entidade
      FROM generate_series(1, v_motoristas) i
      JOIN korva_ven.entidade en ON en.id_entidade = v_ent_mot + i;

    ---------------------------------------------------------------- vehicles
    -- Vehicle set j (driver j's, or a spare one): a rigid truck for every fifth set,
    -- otherwise a tractor (rolling type '03') with one trailer, or two for a B-train.
    -- The goal category belongs to the truck or tractor; trailers have none.
    CREATE TEMPORARY TABLE gen_conjunto ON COMMIT DROP AS
    SELECT j,
           CASE WHEN j % 5 = 4 THEN 'T' ELSE 'C' END AS tipo,
           CASE WHEN j % 5 = 4 THEN 0 WHEN j % 7 = 3 THEN 2 ELSE 1 END AS reboques,
           CASE WHEN j % 5 = 4 THEN 3 WHEN j % 7 = 3 THEN 2 WHEN j % 3 = 1 THEN 4 ELSE 1 END
               AS categoria
      FROM generate_series(1, v_conjuntos) j;

    CREATE TEMPORARY TABLE gen_veiculo ON COMMIT DROP AS
    SELECT (row_number() OVER (ORDER BY c.j, p.posicao))::integer AS codigo, c.j, p.posicao,
           c.tipo, c.categoria
      FROM gen_conjunto c
      CROSS JOIN LATERAL generate_series(0, c.reboques) AS p(posicao);

    INSERT INTO korva_fro.equipamento (codigo_equipamento, descricao, numero_placa,
                                       tipo_rodado, tipo_equipamento, id_categoria_meta,
                                       ano_fabricacao, tara_kg)
    SELECT v.codigo,
           CASE WHEN v.posicao > 0 THEN korva_gen.escolhe(c_reboques, v.codigo, 10)
                WHEN v.tipo = 'T' THEN korva_gen.escolhe(c_trucks, v.codigo, 10)
                ELSE korva_gen.escolhe(c_cavalos, v.codigo, 10) END,
           -- Old plates 'ABC-1234' and Mercosul plates 'ABC1D23'.
           chr(65 + korva_gen.rint(v.codigo, 11, 26)) || chr(65 + korva_gen.rint(v.codigo, 12, 26))
               || chr(65 + korva_gen.rint(v.codigo, 13, 26))
               || CASE WHEN korva_gen.rnd(v.codigo, 14) < 0.6
                       THEN '-' || lpad(((v.codigo * 7 + 1000) % 10000)::text, 4, '0')
                       ELSE (v.codigo % 10)::text || chr(65 + korva_gen.rint(v.codigo, 15, 26))
                            || lpad(((v.codigo * 3) % 100)::text, 2, '0') END,
           CASE WHEN v.posicao > 0 THEN '00' WHEN v.tipo = 'T' THEN '01' ELSE '03' END,
           CASE WHEN v.posicao > 0 THEN 'R' ELSE v.tipo END,
           CASE WHEN v.posicao = 0 THEN v.categoria END,
           2012 + korva_gen.rint(v.codigo, 16, 12),
           CASE WHEN v.posicao > 0 THEN 7000 WHEN v.tipo = 'T' THEN 9500 ELSE 8800 END
      FROM gen_veiculo v;

    -- The usual driver of each vehicle; the spare sets have none.
    INSERT INTO korva_ven.parametro_equipamento (id_parametro_equipamento, codigo_equipamento,
                                                 codigo_motorista)
    SELECT v.codigo, v.codigo, CASE WHEN v.j <= v_motoristas THEN 5 + 11 * (v.j - 1) END
      FROM gen_veiculo v;

    ---------------------------------------------------------------- trips
    -- Trip n (id 1000 + n), emitted through 2024 in id order at a time of day. 85% are
    -- closed ('F'), 8% open, 7% cancelled; 80% pay commission, half carry an average bonus.
    CREATE TEMPORARY TABLE gen_viagem ON COMMIT DROP AS
    SELECT n, 1000 + n AS id,
           v_inicio + floor((n - 1 + korva_gen.rnd(n, 1)) * 366.0 / v_viagens) * interval '1 day'
                    + (5 * 3600 + korva_gen.rint(n, 2, 15 * 3600)) * interval '1 second' AS emissao,
           CASE WHEN korva_gen.rnd(n, 3) < 0.55 THEN 1 WHEN korva_gen.rnd(n, 3) < 0.80 THEN 2
                WHEN korva_gen.rnd(n, 3) < 0.92 THEN 12 ELSE 3 END AS empresa,
           CASE WHEN korva_gen.rnd(n, 4) < 0.07 THEN 'C' WHEN korva_gen.rnd(n, 4) < 0.15 THEN 'A'
                ELSE 'F' END AS situacao,
           CASE WHEN korva_gen.rnd(n, 25) < 0.8 THEN 1 ELSE 0 END AS comissao,
           CASE WHEN korva_gen.rnd(n, 26) < 0.5
                THEN (ARRAY[1.5, 2.0, 2.5, 3.0])[1 + korva_gen.rint(n, 27, 4)] END AS pct_gratificacao,
           0 AS motorista, 0 AS conjunto, NULL::integer AS segundo
      FROM generate_series(1, v_viagens) n;

    -- Drivers dismissed in July drive only in the first half of the year; 15% of the trips
    -- use another vehicle set than the driver's own; 8% have a second driver.
    UPDATE gen_viagem SET
        motorista = 1 + floor(korva_gen.rnd(n, 5)
                              * CASE WHEN emissao < timestamp '2024-07-01'
                                     THEN v_motoristas ELSE v_ativos END)::integer;
    UPDATE gen_viagem SET
        conjunto = CASE WHEN korva_gen.rnd(n, 6) < 0.85 THEN motorista
                        ELSE 1 + korva_gen.rint(n, 9, v_conjuntos) END,
        segundo  = CASE WHEN korva_gen.rnd(n, 7) < 0.08
                        THEN 1 + (motorista + korva_gen.rint(n, 8, v_ativos - 1)) % v_ativos END;
    UPDATE gen_viagem SET segundo = NULL WHERE segundo = motorista;
    ANALYZE gen_viagem, gen_veiculo;

    ---------------------------------------------------------------- CT-e
    -- 1 to 5 CT-e per trip (2.5 on average). 8% were issued a day or two before their
    -- trip, 1.5% belong to no trip, 3% are cancelled. Money: freight = tons * rate per
    -- ton; commission = base * percentage / 100 rounded to cents, on trips that pay it.
    CREATE TEMPORARY TABLE gen_cte ON COMMIT DROP AS
    WITH slot AS (
        SELECT g.*, k, (g.n::bigint * 8 + k) AS h
          FROM gen_viagem g
          CROSS JOIN LATERAL generate_series(1,
              CASE WHEN korva_gen.rnd(g.n, 40) < 0.25 THEN 1 WHEN korva_gen.rnd(g.n, 40) < 0.55 THEN 2
                   WHEN korva_gen.rnd(g.n, 40) < 0.80 THEN 3 WHEN korva_gen.rnd(g.n, 40) < 0.92 THEN 4
                   ELSE 5 END) k
    ), c AS (
        SELECT s.*,
               (100000 + row_number() OVER (ORDER BY s.n, s.k))::bigint AS id_cte,
               CASE WHEN korva_gen.rnd(s.h, 41) < 0.08
                    THEN s.emissao - (1 + korva_gen.rint(s.h, 42, 2)) * interval '1 day'
                    ELSE s.emissao - korva_gen.rint(s.h, 42, 3 * 3600) * interval '1 second'
               END AS emissao_cte,
               CASE WHEN korva_gen.rnd(s.h, 43) < 0.45 THEN 0 WHEN korva_gen.rnd(s.h, 43) < 0.70 THEN 3
                    WHEN korva_gen.rnd(s.h, 43) < 0.77 THEN 1 WHEN korva_gen.rnd(s.h, 43) < 0.82 THEN 2
                    ELSE 4 END AS papel,
               (12000 + 10 * korva_gen.rint(s.h, 50, 2500))::numeric AS peso,
               (60 + korva_gen.rint(s.h, 51, 18000) / 100.0)::numeric AS tarifa
          FROM slot s
    )
    SELECT c.id_cte, c.n, c.h, c.empresa,
           CASE WHEN c.empresa = 12 THEN '3' ELSE '1' END::varchar AS serie,
           CASE WHEN korva_gen.rnd(c.h, 52) < 0.03 THEN 'C' ELSE 'A' END::char(1) AS situacao,
           c.emissao_cte AS data_emissao,
           c.emissao_cte + (1800 + korva_gen.rint(c.h, 53, 5 * 3600)) * interval '1 second' AS data_saida,
           c.emissao_cte + (20 * 3600 + korva_gen.rint(c.h, 54, 60 * 3600)) * interval '1 second'
               AS data_prestacao_servico,
           CASE WHEN korva_gen.rnd(c.h, 55) < 0.015 THEN NULL ELSE c.id END AS id_cte_viagem,
           NULL::bigint AS id_cte_substituido,
           c.papel AS tomador_papel,
           -- Big customers send more: squaring skews the choice towards the first ones.
           v_ent_cli + 1 + floor(v_clientes * korva_gen.rnd(c.h, 44) ^ 2)::integer AS remetente,
           v_ent_cli + 1 + korva_gen.rint(c.h, 45, v_clientes) AS destinatario,
           CASE WHEN c.papel = 1 OR korva_gen.rnd(c.h, 46) < 0.12
                THEN v_ent_cli + 1 + korva_gen.rint(c.h, 57, v_clientes) END AS expedidor,
           CASE WHEN c.papel = 2 OR korva_gen.rnd(c.h, 47) < 0.12
                THEN v_ent_cli + 1 + korva_gen.rint(c.h, 58, v_clientes) END AS recebedor,
           -- Another party pays; for one in twenty of them it was never filled in.
           CASE WHEN c.papel = 4 AND korva_gen.rnd(c.h, 56) >= 0.05
                THEN v_ent_cli + 1 + korva_gen.rint(c.h, 59, v_clientes) END AS tomador,
           1 + korva_gen.rint(c.h, 48, 47) AS origem,
           1 + (korva_gen.rint(c.h, 48, 47) + korva_gen.rint(c.h, 49, 46) + 1) % 47 AS destino,
           korva_gen.escolhe(c_produtos, c.h, 60) AS produto,
           CASE WHEN korva_gen.rnd(c.h, 61) < 0.4 THEN 5353 ELSE 6353 END AS cfop,
           c.peso,
           round(c.peso / 1000 * c.tarifa, 2) AS valor,
           round(round(c.peso / 1000 * c.tarifa, 2) * 0.12, 2) AS icms,
           c.comissao, c.motorista, c.segundo, c.conjunto
      FROM c;

    -- Replacement CT-e: 2% of the authorised CT-e of a trip were replaced by a new one,
    -- nearly always in the same trip (the old one then leaves the reports); one in five
    -- replacements went to the next trip, which leaves the old one in place.
    SELECT max(id_cte) INTO v_ultimo FROM gen_cte;
    INSERT INTO gen_cte
    SELECT v_ultimo + row_number() OVER (ORDER BY o.id_cte), o.n, o.h + 7, o.empresa, o.serie,
           'A', o.data_emissao + interval '1 day' + korva_gen.rint(o.id_cte, 70, 7200) * interval '1 second',
           o.data_saida + interval '1 day', o.data_prestacao_servico + interval '1 day',
           CASE WHEN korva_gen.rnd(o.id_cte, 71) < 0.2 AND o.n < v_viagens
                THEN o.id_cte_viagem + 1 ELSE o.id_cte_viagem END,
           o.id_cte, o.tomador_papel, o.remetente, o.destinatario, o.expedidor, o.recebedor,
           o.tomador, o.origem, o.destino, o.produto, o.cfop, o.peso, o.valor, o.icms,
           o.comissao, o.motorista, o.segundo, o.conjunto
      FROM gen_cte o
     WHERE o.situacao = 'A' AND o.id_cte_viagem IS NOT NULL
       AND korva_gen.rnd(o.id_cte, 72) < 0.02;

    -- A few CT-e travel on another vehicle set than their trip's.
    UPDATE gen_cte SET conjunto = 1 + korva_gen.rint(id_cte, 90, v_conjuntos)
     WHERE korva_gen.rnd(id_cte, 91) < 0.03;
    CREATE INDEX ON gen_cte (id_cte);
    ANALYZE gen_cte;

    INSERT INTO korva_fis.cte (id_cte, codigo_empresa, numero_documento, serie, chave_acesso,
                               situacao, data_emissao, data_saida, data_prestacao_servico,
                               id_cte_viagem, id_cte_substituido, tomador_papel,
                               emitente_id_entidade, remetente_id_entidade,
                               destinatario_id_entidade, expedidor_id_entidade,
                               recebedor_id_entidade, tomador_id_entidade,
                               remetente_razao_social, destinatario_razao_social,
                               expedidor_razao_social, recebedor_razao_social,
                               id_cidade_inicio_prestacao, id_cidade_fim_prestacao,
                               produto_predominante, cfop, valor_total_prestacao, valor_icms,
                               percentual_comissao_motorista, bs_calculo_comissao_motorista,
                               valor_comissao_motorista, valor_deducao_motorista)
    SELECT c.id_cte, c.empresa, x.numero, c.serie,
           x.chave || korva_gen.dv11(x.chave)::text,
           c.situacao, c.data_emissao, c.data_saida, c.data_prestacao_servico,
           c.id_cte_viagem, c.id_cte_substituido, c.tomador_papel,
           emp.id_entidade, c.remetente, c.destinatario, c.expedidor, c.recebedor, c.tomador,
           rem.nome, des.nome, exp.nome, rec.nome,
           c.origem, c.destino, c.produto, c.cfop, c.valor, c.icms,
           com.pct, com.base, round(com.base * com.pct / 100, 2), com.deducao
      FROM gen_cte c
      JOIN korva_fis.empresa emp ON emp.codigo_empresa = c.empresa
      JOIN korva_ven.entidade rem ON rem.id_entidade = c.remetente
      JOIN korva_ven.entidade des ON des.id_entidade = c.destinatario
      LEFT JOIN korva_ven.entidade exp ON exp.id_entidade = c.expedidor
      LEFT JOIN korva_ven.entidade rec ON rec.id_entidade = c.recebedor
      JOIN (SELECT g.id_cte,
                   (CASE g.empresa WHEN 1 THEN 15000 WHEN 2 THEN 3000 WHEN 3 THEN 0 ELSE 800 END
                    + row_number() OVER (PARTITION BY g.empresa ORDER BY g.data_emissao, g.id_cte))::numeric
                       AS numero
              FROM gen_cte g) n ON n.id_cte = c.id_cte
      CROSS JOIN LATERAL (
          SELECT CASE c.empresa WHEN 2 THEN '35' ELSE '41' END
                 || to_char(c.data_emissao, 'YYMM') || emp.cnpj || '57'
                 || lpad(c.serie, 3, '0') || lpad(n.numero::text, 9, '0') || '1'
                 || lpad(korva_gen.rint(c.id_cte, 73, 100000000)::text, 8, '0') AS chave,
                 n.numero
      ) x
      -- On a trip that pays commission: the driver's percentage over the freight; one CT-e
      -- in a hundred was left without figures, and 12% carry a deduction.
      CROSS JOIN LATERAL (
          SELECT CASE WHEN c.comissao = 1 AND korva_gen.rnd(c.id_cte, 74) >= 0.01
                      THEN (ARRAY[8.0, 9.5, 10.0, 12.0])[1 + c.motorista % 4] END::numeric AS pct,
                 CASE WHEN c.comissao = 1 AND korva_gen.rnd(c.id_cte, 74) >= 0.01
                      THEN c.valor END AS base,
                 CASE WHEN c.comissao = 1 AND korva_gen.rnd(c.id_cte, 74) >= 0.01
                      THEN CASE WHEN korva_gen.rnd(c.id_cte, 75) < 0.12
                                THEN round(c.valor * (0.005 + korva_gen.rint(c.id_cte, 76, 200) / 10000.0), 2)
                                ELSE 0 END END AS deducao
      ) com;

    ANALYZE korva_fis.cte;

    -- The trips, with their net billing (freight less ICMS of their authorised CT-e that
    -- were not replaced within the trip) and the average bonus over it.
    INSERT INTO korva_fis.cte_viagem (id_cte_viagem, codigo_empresa, situacao, data_emissao,
                                      data_saida, data_entrega, data_retorno, id_emitente,
                                      id_subcontratado, codigo_veiculo, km_inicial, km_final,
                                      comissao_motorista, valor_faturamento_liquido,
                                      percentual_gratificacao_media, valor_gratificacao_media,
                                      percentual_consumo)
    SELECT g.id, g.empresa, g.situacao, g.emissao, d.saida, d.entrega,
           CASE WHEN g.situacao = 'A' AND korva_gen.rnd(g.n, 20) < 0.6 THEN NULL
                ELSE d.entrega + (4 * 3600 + korva_gen.rint(g.n, 21, 44 * 3600)) * interval '1 second'
           END,
           emp.id_entidade,
           CASE WHEN korva_gen.rnd(g.n, 22) < 0.05 THEN v_ent_sub + 1 + korva_gen.rint(g.n, 23, v_subcontr) END,
           veic.codigo,
           100000 + g.n * 37, 100000 + g.n * 37 + 200 + korva_gen.rint(g.n, 24, 1800),
           g.comissao, l.liquido,
           g.pct_gratificacao,
           CASE WHEN g.pct_gratificacao IS NOT NULL THEN round(coalesce(l.liquido, 0) * g.pct_gratificacao / 100, 2) END,
           round((85 + korva_gen.rnd(g.n, 28) * 30)::numeric, 2)
      FROM gen_viagem g
      JOIN korva_fis.empresa emp ON emp.codigo_empresa = g.empresa
      JOIN gen_veiculo veic ON veic.j = g.conjunto AND veic.posicao = 0
      CROSS JOIN LATERAL (
          SELECT g.emissao + (1800 + korva_gen.rint(g.n, 29, 6 * 3600)) * interval '1 second' AS saida
      ) s
      CROSS JOIN LATERAL (
          SELECT s.saida,
                 s.saida + (8 * 3600 + korva_gen.rint(g.n, 30, 64 * 3600)) * interval '1 second' AS entrega
      ) d
      LEFT JOIN (
          SELECT c.id_cte_viagem, sum(c.valor_total_prestacao - c.valor_icms) AS liquido
            FROM korva_fis.cte c
           WHERE c.situacao <> 'C'
             AND NOT EXISTS (SELECT 1 FROM korva_fis.cte s2
                              WHERE s2.id_cte_substituido = c.id_cte
                                AND s2.id_cte_viagem = c.id_cte_viagem)
           GROUP BY c.id_cte_viagem
      ) l ON l.id_cte_viagem = g.id;

    -- The trip's drivers: the main one first, sometimes a second one.
    INSERT INTO korva_fis.cte_viagem_motorista (id_cte_viagem_motorista, id_cte_viagem,
                                                codigo_motorista)
    SELECT row_number() OVER (ORDER BY d.id, d.ordem), d.id, 5 + 11 * (d.motorista - 1)
      FROM (SELECT id, 1 AS ordem, motorista FROM gen_viagem
            UNION ALL
            SELECT id, 2, segundo FROM gen_viagem WHERE segundo IS NOT NULL) d;

    ---------------------------------------------------------------- trip-order lines
    -- One line per CT-e of a trip, two for 3% of them (the load split in 60% and 40%).
    -- 30% of the lines carry no VALOR_CTE_UTILIZADO (the receivables give the value),
    -- 10% were not weighed on arrival.
    CREATE TEMPORARY TABLE gen_vip ON COMMIT DROP AS
    SELECT row_number() OVER (ORDER BY c.id_cte, p.parte) AS id, c.id_cte, c.id_cte_viagem,
           c.empresa, c.tomador_papel, c.remetente, c.produto, c.data_emissao,
           c.data_prestacao_servico + (p.parte - 1) * interval '3 hours' AS prestacao,
           CASE WHEN p.partes = 1 THEN c.peso
                WHEN p.parte = 1 THEN round(c.peso * 0.6) ELSE c.peso - round(c.peso * 0.6) END AS carga,
           CASE WHEN p.partes = 1 THEN c.valor
                WHEN p.parte = 1 THEN round(c.valor * 0.6, 2) ELSE c.valor - round(c.valor * 0.6, 2) END AS valor,
           (c.id_cte * 2 + p.parte) AS h
      FROM gen_cte c
      CROSS JOIN LATERAL (SELECT CASE WHEN korva_gen.rnd(c.id_cte, 80) < 0.03 THEN 2 ELSE 1 END AS partes) q
      CROSS JOIN LATERAL (SELECT generate_series(1, q.partes) AS parte, q.partes) p
     WHERE c.id_cte_viagem IS NOT NULL;

    INSERT INTO korva_fis.cte_pedido (id_cte_pedido, codigo_empresa, numero_pedido, id_entidade,
                                      produto, quantidade, data_pedido)
    SELECT 700000 + v.id, v.empresa,
           row_number() OVER (PARTITION BY v.empresa ORDER BY v.id),
           v.remetente, v.produto, v.carga,
           date_trunc('day', v.data_emissao) - interval '2 days' + interval '9 hours'
      FROM gen_vip v;

    INSERT INTO korva_fis.cte_viagem_pedido (id_cte_viagem_pedido, id_cte_viagem, id_cte,
                                             id_cte_pedido, valor_cte_utilizado,
                                             quantidade_carga, peso_chegada,
                                             data_prestacao_servico)
    SELECT v.id, v.id_cte_viagem, v.id_cte, 700000 + v.id,
           CASE WHEN korva_gen.rnd(v.h, 81) < 0.7 THEN v.valor END,
           v.carga,
           CASE WHEN korva_gen.rnd(v.h, 82) >= 0.1
                THEN v.carga - round(v.carga * korva_gen.rint(v.h, 83, 50) / 10000.0) END,
           v.prestacao
      FROM gen_vip v;

    ---------------------------------------------------------------- vehicles and drivers of the CT-e
    -- The CT-e's vehicle set; for half of them the trailers were entered before the
    -- tractor. 2% of the CT-e have no vehicle.
    INSERT INTO korva_fis.cte_veiculo (id_cte_veiculo, id_cte, codigo_equipamento)
    SELECT row_number() OVER (ORDER BY c.id_cte,
                              CASE WHEN korva_gen.rnd(c.id_cte, 92) < 0.5 THEN v.posicao
                                   ELSE -v.posicao END),
           c.id_cte, v.codigo
      FROM gen_cte c
      JOIN gen_veiculo v ON v.j = c.conjunto
     WHERE korva_gen.rnd(c.id_cte, 93) >= 0.02;

    -- The trip's drivers; on a third of the CT-e with two drivers the second one was
    -- entered first. 2% of the CT-e have no driver.
    INSERT INTO korva_fis.cte_motorista (id_cte_motorista, id_cte, codigo_motorista)
    SELECT row_number() OVER (ORDER BY d.id_cte, d.ordem), d.id_cte, 5 + 11 * (d.motorista - 1)
      FROM (SELECT c.id_cte, c.motorista,
                   CASE WHEN c.segundo IS NOT NULL AND korva_gen.rnd(c.id_cte, 94) < 0.33 THEN 2 ELSE 1 END AS ordem
              FROM gen_cte c
             WHERE korva_gen.rnd(c.id_cte, 95) >= 0.02
            UNION ALL
            SELECT c.id_cte, c.segundo,
                   CASE WHEN korva_gen.rnd(c.id_cte, 94) < 0.33 THEN 1 ELSE 2 END
              FROM gen_cte c
             WHERE c.segundo IS NOT NULL AND korva_gen.rnd(c.id_cte, 95) >= 0.02) d;

    ---------------------------------------------------------------- receivables
    -- One receivable per authorised CT-e, two instalments for 10%, none for 2%.
    CREATE TEMPORARY TABLE gen_titulo ON COMMIT DROP AS
    SELECT row_number() OVER (ORDER BY c.id_cte, p.parcela) AS seq, c.id_cte, c.codigo_empresa,
           c.numero_documento, c.data_emissao, p.parcela,
           coalesce(CASE c.tomador_papel WHEN 0 THEN c.remetente_id_entidade
                                         WHEN 1 THEN c.expedidor_id_entidade
                                         WHEN 2 THEN c.recebedor_id_entidade
                                         WHEN 3 THEN c.destinatario_id_entidade
                                         ELSE c.tomador_id_entidade END,
                    c.remetente_id_entidade) AS devedor,
           CASE WHEN q.parcelas = 1 THEN c.valor_total_prestacao
                WHEN p.parcela = 1 THEN round(c.valor_total_prestacao / 2, 2)
                ELSE c.valor_total_prestacao - round(c.valor_total_prestacao / 2, 2) END AS valor
      FROM korva_fis.cte c
      CROSS JOIN LATERAL (SELECT CASE WHEN korva_gen.rnd(c.id_cte::bigint, 96) < 0.02 THEN 0
                                      WHEN korva_gen.rnd(c.id_cte::bigint, 96) < 0.12 THEN 2
                                      ELSE 1 END AS parcelas) q
      CROSS JOIN LATERAL generate_series(1, q.parcelas) AS p(parcela)
     WHERE c.situacao <> 'C';

    INSERT INTO korva_fin.titulo_receber (sequencial_titulo_receber, codigo_empresa, id_entidade,
                                          numero_titulo, parcela, data_emissao, data_vencimento,
                                          valor, situacao)
    SELECT 500000 + t.seq, t.codigo_empresa, t.devedor,
           'CTE' || t.numero_documento::text || '/' || t.parcela::text, t.parcela,
           date_trunc('day', t.data_emissao),
           date_trunc('day', t.data_emissao) + t.parcela * interval '30 days',
           t.valor,
           CASE WHEN t.data_emissao + t.parcela * interval '30 days' < timestamp '2024-11-01'
                THEN 'L' ELSE 'A' END
      FROM gen_titulo t;

    INSERT INTO korva_fis.cte_titulo_receber (id_cte, sequencial_titulo_receber)
    SELECT t.id_cte, 500000 + t.seq FROM gen_titulo t;

    ANALYZE korva_fis.cte_viagem, korva_fis.cte_viagem_motorista, korva_fis.cte_veiculo,
            korva_fro.equipamento;

    ---------------------------------------------------------------- bonus assessments
    -- A monthly assessment per company, plus: one across two months (16 Mar to 15 Apr),
    -- one for a single driver, and one without any driver line.
    CREATE TEMPORARY TABLE gen_apuracao ON COMMIT DROP AS
    SELECT row_number() OVER (ORDER BY a.ini, a.empresa, a.tipo) AS id, a.*
      FROM (SELECT e.codigo_empresa AS empresa, m AS ini,
                   m + interval '1 month' - interval '1 day' AS fim,
                   NULL::numeric AS motorista, true AS com_linhas, 0 AS tipo
              FROM korva_fis.empresa e,
                   generate_series(timestamp '2024-01-01', timestamp '2024-12-01', interval '1 month') m
            UNION ALL
            SELECT 1, timestamp '2024-03-16', timestamp '2024-04-15', 0, true, 1
            UNION ALL
            SELECT 1, timestamp '2024-05-01', timestamp '2024-05-31', 5, true, 2
            UNION ALL
            SELECT 2, timestamp '2024-12-01', timestamp '2024-12-15', NULL, false, 3) a;

    INSERT INTO korva_fis.apuracao_gratificacao (id_apuracao_gratificacao, codigo_empresa,
                                                 data_inicial, data_final, codigo_motorista,
                                                 data_apuracao, observacao)
    SELECT a.id, a.empresa, a.ini, a.fim, a.motorista,
           a.fim + interval '5 days 10 hours 15 minutes',
           CASE a.tipo WHEN 0 THEN 'Apuração mensal'
                       WHEN 1 THEN 'Apuração quinzenal cruzando o mês'
                       WHEN 2 THEN 'Reapuração de um motorista'
                       ELSE 'Apuração sem motoristas' END
      FROM gen_apuracao a;

    -- What an assessment counts: the authorised CT-e, not replaced within their trip, of
    -- the company's closed trips that returned within its dates, per first driver of the
    -- trip and goal category of the CT-e's main vehicle (the tractor first).
    CREATE TEMPORARY TABLE gen_contado ON COMMIT DROP AS
    SELECT a.id AS apuracao, vm.codigo_motorista, eq.id_categoria_meta, c.id_cte,
           c.id_cte_viagem, c.valor_total_prestacao AS valor
      FROM gen_apuracao a
      JOIN korva_fis.cte_viagem v
        ON v.codigo_empresa = a.empresa AND v.situacao = 'F'
       AND v.data_retorno >= a.ini AND v.data_retorno < a.fim + interval '1 day'
      CROSS JOIN LATERAL (
          SELECT m.codigo_motorista FROM korva_fis.cte_viagem_motorista m
           WHERE m.id_cte_viagem = v.id_cte_viagem
           ORDER BY m.id_cte_viagem_motorista LIMIT 1) vm
      JOIN korva_fis.cte c ON c.id_cte_viagem = v.id_cte_viagem AND c.situacao <> 'C'
      CROSS JOIN LATERAL (
          SELECT e.id_categoria_meta
            FROM korva_fis.cte_veiculo cv
            JOIN korva_fro.equipamento e ON e.codigo_equipamento = cv.codigo_equipamento
           WHERE cv.id_cte = c.id_cte
           ORDER BY (e.tipo_rodado = '03') DESC, cv.id_cte_veiculo LIMIT 1) eq
     WHERE a.com_linhas
       AND coalesce(a.motorista, 0) IN (0, vm.codigo_motorista)
       AND NOT EXISTS (SELECT 1 FROM korva_fis.cte s
                        WHERE s.id_cte_substituido = c.id_cte AND s.id_cte_viagem = c.id_cte_viagem);

    -- A line per assessment, driver and category: the bonus is the category's percentage
    -- of the gross billing when the billing reached the category's goal.
    INSERT INTO korva_fis.apuracao_gratificacaomotorista (id_apuracao_gratificamotorista,
        id_apuracao_gratificacao, codigo_motorista, id_categoria_meta, faturamento_bruto,
        valor_meta, percentual_gratificacao, valor_gratificacao)
    SELECT row_number() OVER (ORDER BY g.apuracao, g.codigo_motorista, g.id_categoria_meta),
           g.apuracao, g.codigo_motorista, g.id_categoria_meta, g.bruto, m.valor_meta,
           m.percentual_gratificacao,
           CASE WHEN g.bruto >= m.valor_meta THEN round(g.bruto * m.percentual_gratificacao / 100, 2)
                ELSE 0 END
      FROM (SELECT apuracao, codigo_motorista, id_categoria_meta, sum(valor) AS bruto
              FROM gen_contado GROUP BY apuracao, codigo_motorista, id_categoria_meta) g
      LEFT JOIN korva_fis.categoria_meta m ON m.id_categoria_meta = g.id_categoria_meta;

    INSERT INTO korva_fis.apuracao_gratificacao_viagens (id_apuracao_gratificacao_viagem,
        id_apuracao_gratificamotorista, id_cte_viagem, id_cte, faturamento_buto)
    SELECT row_number() OVER (ORDER BY l.id_apuracao_gratificamotorista, c.id_cte),
           l.id_apuracao_gratificamotorista, c.id_cte_viagem, c.id_cte, c.valor
      FROM gen_contado c
      JOIN korva_fis.apuracao_gratificacaomotorista l
        ON l.id_apuracao_gratificacao = c.apuracao AND l.codigo_motorista = c.codigo_motorista
       AND l.id_categoria_meta IS NOT DISTINCT FROM c.id_categoria_meta;

    ---------------------------------------------------------------- the rest
    -- Inconsistencies a failed posting of December's CT-e reports (simula_falha_contabil).
    INSERT INTO korva_gen.inconsistencia_exemplo (ordem, codigo_empresa, data, chave, especie,
                                                  documento, descricao_erro)
    SELECT x.ordem, c.codigo_empresa, c.data_emissao, c.id_cte, 'CT-e',
           c.numero_documento::text || '/' || c.serie, x.descricao
      FROM (VALUES
              (1, 0, 'Conta contábil não parametrizada para o CFOP 6353.'),
              (2, 1, 'Histórico padrão inexistente para o evento FATURAMENTO DE CT-E.'),
              (3, 2, 'Centro de custo obrigatório não informado para a conta 3.1.01.001 (Receita de fretes).'),
              (4, 3, 'Lançamento desbalanceado: a soma dos débitos (R$ 12.345,67) difere da soma dos '
                     || 'créditos (R$ 12.340,00) no lote de contabilização on-line do faturamento de '
                     || 'fretes. Verifique os parâmetros contábeis das contas de ICMS a recolher, de '
                     || 'receita de fretes e de clientes, e a configuração de rateio por centro de '
                     || 'custo da filial emitente antes de contabilizar o documento novamente.'),
              (5, 4, 'Período contábil 12/2024 encerrado: lançamento não permitido.')
           ) AS x(ordem, salto, descricao)
      JOIN LATERAL (SELECT * FROM korva_fis.cte c
                     WHERE c.codigo_empresa = 1 AND c.data_emissao >= timestamp '2024-12-01'
                     ORDER BY c.id_cte OFFSET x.salto LIMIT 1) c ON true;

    PERFORM setval('korva_ven.parametro_equipamento_sq',
                   (SELECT max(id_parametro_equipamento) FROM korva_ven.parametro_equipamento)::bigint);
    PERFORM setval('korva_fis.apuracao_gratificacao_viagens_sq',
                   greatest(1, (SELECT max(id_apuracao_gratificacao_viagem)
                                  FROM korva_fis.apuracao_gratificacao_viagens))::bigint);

    IF v_replicacao <> current_setting('session_replication_role') THEN
        PERFORM set_config('session_replication_role', v_replicacao, true);
    END IF;

    SELECT format('escala %s: %s viagens, %s CT-e, %s motoristas, %s veículos, %s clientes, '
                  '%s apurações com %s linhas',
                  scale, (SELECT count(*) FROM korva_fis.cte_viagem),
                  (SELECT count(*) FROM korva_fis.cte), v_motoristas,
                  (SELECT count(*) FROM korva_fro.equipamento), v_clientes,
                  (SELECT count(*) FROM korva_fis.apuracao_gratificacao),
                  (SELECT count(*) FROM korva_fis.apuracao_gratificacaomotorista))
      INTO v_resumo;
    RETURN v_resumo;
END
$gen$;
