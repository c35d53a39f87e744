-- Oracle's conversions and text functions that the translated statements call
-- (platform/sql/README.md says when the translator uses each one).
--
-- The one-expression SQL functions are written so that the planner inlines them:
-- LANGUAGE sql, a single SELECT, no SET clause, volatility no stricter than the
-- body's, not STRICT. ora.to_char(text) then costs nothing: it becomes its argument.

CREATE SCHEMA IF NOT EXISTS ora;
GRANT USAGE ON SCHEMA ora TO PUBLIC;

-- Number to text as Oracle writes it: no trailing decimal zeros, no zero before the
-- decimal point (1.50 -> 1.5, 0.5 -> .5, -0.05 -> -.05). The body names its argument
-- once: the planner then inlines it whatever the argument is, and a subquery passed in
-- runs once (an inlined body that named it several times would run it several times).
CREATE OR REPLACE FUNCTION ora.to_char(numeric) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
  SELECT substr(replace(replace('#' || trim_scale($1)::text, '#0.', '#.'), '#-0.', '#-.'), 2)
$$;

-- Whole numbers convert directly (and are not taken for floating point by the
-- overload resolution).
CREATE OR REPLACE FUNCTION ora.to_char(smallint) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT $1::text $$;
CREATE OR REPLACE FUNCTION ora.to_char(integer) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT $1::text $$;
CREATE OR REPLACE FUNCTION ora.to_char(bigint) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT $1::text $$;
CREATE OR REPLACE FUNCTION ora.to_char(double precision) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT ora.to_char($1::numeric) $$;
CREATE OR REPLACE FUNCTION ora.to_char(real) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT ora.to_char($1::numeric) $$;

-- Text stays as it is; also what an untyped parameter or a literal resolves to.
CREATE OR REPLACE FUNCTION ora.to_char(text) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT $1 $$;

-- Dates in the session's date format, which the ERP sets to day/month/year.
CREATE OR REPLACE FUNCTION ora.to_char(timestamp without time zone) RETURNS text
LANGUAGE sql STABLE PARALLEL SAFE AS $$ SELECT to_char($1, 'DD/MM/YYYY') $$;
CREATE OR REPLACE FUNCTION ora.to_char(timestamp with time zone) RETURNS text
LANGUAGE sql STABLE PARALLEL SAFE AS $$ SELECT to_char($1, 'DD/MM/YYYY') $$;
CREATE OR REPLACE FUNCTION ora.to_char(date) RETURNS text
LANGUAGE sql STABLE PARALLEL SAFE AS $$ SELECT to_char($1, 'DD/MM/YYYY') $$;

-- TO_DATE of a date goes through the session's date format, which has no time of
-- day: the result is the day at midnight, whatever the format argument says.
CREATE OR REPLACE FUNCTION ora.to_date(timestamp without time zone, text) RETURNS timestamp without time zone
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT date_trunc('day', $1) $$;
CREATE OR REPLACE FUNCTION ora.to_date(date, text) RETURNS timestamp without time zone
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT $1::timestamp without time zone $$;
CREATE OR REPLACE FUNCTION ora.to_date(timestamp with time zone, text) RETURNS timestamp without time zone
LANGUAGE sql STABLE PARALLEL SAFE AS $$ SELECT date_trunc('day', $1::timestamp without time zone) $$;

-- TO_DATE of a text reads it with the format; the wall-clock time is kept exactly
-- (to_timestamp works in the session's time zone, so it runs in UTC here).
CREATE OR REPLACE FUNCTION ora.to_date(text, text) RETURNS timestamp without time zone
LANGUAGE sql STABLE PARALLEL SAFE SET timezone = 'UTC' AS $$
  SELECT to_timestamp($1, $2)::timestamp without time zone
$$;

-- SUBSTR with Oracle's rules, for positions and lengths that are not plain positive
-- numbers: position 0 counts as 1, a negative position counts from the end, a
-- length below 1 gives null, fractions are cut, an empty result is null. PL/pgSQL,
-- so that each argument is evaluated once.
CREATE OR REPLACE FUNCTION ora.substr(s text, p numeric, n numeric) RETURNS text
LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $$
DECLARE
  start numeric;
BEGIN
  IF s IS NULL OR p IS NULL OR n IS NULL OR trunc(n) < 1 THEN RETURN NULL; END IF;
  start := trunc(p);
  IF start < 0 THEN
    start := length(s) + start + 1;
    IF start < 1 THEN RETURN NULL; END IF;
  ELSIF start = 0 THEN
    start := 1;
  END IF;
  IF start > length(s) THEN RETURN NULL; END IF;
  RETURN substr(s, start::integer, least(trunc(n), 2147483647)::integer);
END
$$;

-- Without a length: to the end of the text.
CREATE OR REPLACE FUNCTION ora.substr(s text, p numeric) RETURNS text
LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $$
BEGIN
  RETURN ora.substr(s, p, 2147483647);
END
$$;
