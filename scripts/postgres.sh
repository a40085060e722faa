# A private PostgreSQL cluster for the tests: initdb into a temporary folder,
# run as the postgres user on a free port of 127.0.0.1, stopped on exit.

PG_TMP=""
start_private_postgres() {
  local bindir
  bindir=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
  if [ -z "$bindir" ]; then
    echo "PostgreSQL server binaries not found" >&2
    return 1
  fi
  PG_TMP=$(mktemp -d /tmp/tiz-pg.XXXXXX)
  chmod 755 "$PG_TMP"
  local run_as=()
  if [ "$(id -u)" -eq 0 ]; then
    chown postgres:postgres "$PG_TMP"
    run_as=(runuser -u postgres --)
  fi
  local port
  port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1]); s.close()')
  local password="tiz-test-password"
  echo "$password" > "$PG_TMP/pwfile"
  [ "$(id -u)" -eq 0 ] && chown postgres:postgres "$PG_TMP/pwfile"
  "${run_as[@]}" "$bindir/initdb" -D "$PG_TMP/data" -U postgres --auth=scram-sha-256 \
      --pwfile="$PG_TMP/pwfile" -E UTF8 --locale=C.UTF-8 >"$PG_TMP/initdb.log" 2>&1 || {
    cat "$PG_TMP/initdb.log" >&2; return 1; }
  "${run_as[@]}" "$bindir/pg_ctl" -D "$PG_TMP/data" -l "$PG_TMP/server.log" -w -t 60 \
      -o "-h 127.0.0.1 -p $port -k $PG_TMP -c fsync=off -c synchronous_commit=off -c full_page_writes=off -c max_connections=200" \
      start >/dev/null || { cat "$PG_TMP/server.log" >&2; return 1; }
  export TIZ_PG_HOST=127.0.0.1 TIZ_PG_PORT=$port TIZ_PG_USER=postgres TIZ_PG_PASSWORD=$password
  export TIZ_PG_BINDIR=$bindir
  echo "PostgreSQL ready on 127.0.0.1:$port"
}

stop_private_postgres() {
  [ -n "$PG_TMP" ] || return 0
  local run_as=()
  [ "$(id -u)" -eq 0 ] && run_as=(runuser -u postgres --)
  "${run_as[@]}" "$TIZ_PG_BINDIR/pg_ctl" -D "$PG_TMP/data" -m immediate stop >/dev/null 2>&1 || true
  rm -rf "$PG_TMP"
  PG_TMP=""
}
