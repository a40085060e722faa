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
  start_small_postgres "$bindir"
}

stop_private_postgres() {
  [ -n "$PG_TMP" ] || return 0
  local run_as=()
  [ "$(id -u)" -eq 0 ] && run_as=(runuser -u postgres --)
  "${run_as[@]}" "$TIZ_PG_BINDIR/pg_ctl" -D "$PG_TMP/data" -m immediate stop >/dev/null 2>&1 || true
  rm -rf "$PG_TMP"
  PG_TMP=""
  stop_small_postgres
}

# A second cluster whose disk is small, for the tests of a restore that fills
# the server's disk: its data folder on a tmpfs of its own, its WAL on
# another. A WAL on the very disk the rows fill leaves the server no room to
# start again after the PANIC that follows (it stays down, and nothing can be
# dropped); with the WAL apart, the server panics and comes back as a real one
# with room for its WAL does. Its WAL is kept small (segments of 1 MB,
# checkpoints every few MB) so that its disk stays small. Mounting a tmpfs
# needs root: without it, or if anything of it fails, the tests that need it
# are told why (TIZ_PG_SMALL_MISSING) and say so, and the rest of the suite
# runs.
PG_SMALL_TMP=""
PG_SMALL_MOUNTS=()
start_small_postgres() {
  local bindir=$1
  unset TIZ_PG_SMALL_HOST TIZ_PG_SMALL_PORT TIZ_PG_SMALL_USER TIZ_PG_SMALL_PASSWORD TIZ_PG_SMALL_DISK TIZ_PG_SMALL_CTL
  if [ "$(id -u)" -ne 0 ]; then
    export TIZ_PG_SMALL_MISSING="the small-disk server needs a tmpfs mounted, and only root mounts one"
    echo "No small-disk PostgreSQL: $TIZ_PG_SMALL_MISSING" >&2
    return 0
  fi
  if ! small_postgres_up "$bindir"; then
    stop_small_postgres
    unset TIZ_PG_SMALL_HOST TIZ_PG_SMALL_PORT TIZ_PG_SMALL_USER TIZ_PG_SMALL_PASSWORD TIZ_PG_SMALL_DISK TIZ_PG_SMALL_CTL
    export TIZ_PG_SMALL_MISSING="the small-disk server did not start (its script said why)"
    echo "No small-disk PostgreSQL: $TIZ_PG_SMALL_MISSING" >&2
    return 0
  fi
  unset TIZ_PG_SMALL_MISSING
}

small_postgres_up() {
  local bindir=$1 port disk wal owner
  PG_SMALL_TMP=$(mktemp -d /tmp/tiz-pgsmall.XXXXXX) || return 1
  chmod 755 "$PG_SMALL_TMP"
  chown postgres:postgres "$PG_SMALL_TMP"
  disk="$PG_SMALL_TMP/disk"
  wal="$PG_SMALL_TMP/wal"
  mkdir "$disk" "$wal" || return 1
  owner="mode=0700,uid=$(id -u postgres),gid=$(id -g postgres)"
  mount -t tmpfs -o "size=64m,$owner" tmpfs "$disk" || return 1
  PG_SMALL_MOUNTS+=("$disk")
  mount -t tmpfs -o "size=24m,$owner" tmpfs "$wal" || return 1
  PG_SMALL_MOUNTS+=("$wal")
  echo "tiz-test-password" > "$PG_SMALL_TMP/pwfile"
  chown postgres:postgres "$PG_SMALL_TMP/pwfile"
  runuser -u postgres -- "$bindir/initdb" -D "$disk/data" --waldir="$wal/pg_wal" --wal-segsize=1 -U postgres \
      --auth=scram-sha-256 --pwfile="$PG_SMALL_TMP/pwfile" -E UTF8 --locale=C.UTF-8 >"$PG_SMALL_TMP/initdb.log" 2>&1 || {
    cat "$PG_SMALL_TMP/initdb.log" >&2; return 1; }
  port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1]); s.close()')
  # Its settings live in its own file, so that a test that stops and starts
  # it (TIZ_PG_SMALL_CTL) starts the same server. Full pages go to the WAL:
  # after a crash the server comes back whole.
  printf '%s\n' "listen_addresses = '127.0.0.1'" "port = $port" "unix_socket_directories = '$PG_SMALL_TMP'" \
      "fsync = off" "synchronous_commit = off" "full_page_writes = on" "max_connections = 50" \
      "min_wal_size = 2MB" "max_wal_size = 4MB" >> "$disk/data/postgresql.conf"
  # pg_ctl as the server's user, on this cluster and its log, for a test:
  # "$TIZ_PG_SMALL_CTL -m immediate stop", "$TIZ_PG_SMALL_CTL start".
  printf '%s\n' '#!/bin/sh' \
      "exec runuser -u postgres -- '$bindir/pg_ctl' -D '$disk/data' -l '$PG_SMALL_TMP/server.log' -w -t 60 \"\$@\"" \
      > "$PG_SMALL_TMP/ctl"
  chmod 755 "$PG_SMALL_TMP/ctl"
  "$PG_SMALL_TMP/ctl" start >/dev/null || { cat "$PG_SMALL_TMP/server.log" >&2; return 1; }
  export TIZ_PG_SMALL_HOST=127.0.0.1 TIZ_PG_SMALL_PORT=$port TIZ_PG_SMALL_USER=postgres
  export TIZ_PG_SMALL_PASSWORD=tiz-test-password TIZ_PG_SMALL_DISK=$disk TIZ_PG_SMALL_CTL=$PG_SMALL_TMP/ctl
  echo "PostgreSQL on a small disk ready on 127.0.0.1:$port"
}

stop_small_postgres() {
  [ -n "$PG_SMALL_TMP" ] || return 0
  [ -x "$PG_SMALL_TMP/ctl" ] && "$PG_SMALL_TMP/ctl" -m immediate stop >/dev/null 2>&1
  local mount
  for mount in "${PG_SMALL_MOUNTS[@]}"; do
    umount "$mount" 2>/dev/null || umount -l "$mount" 2>/dev/null || true
  done
  PG_SMALL_MOUNTS=()
  rm -rf "$PG_SMALL_TMP"
  PG_SMALL_TMP=""
}
