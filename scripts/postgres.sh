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

# The tests' login (./test.sh) keeps SCRAM-SHA-256, as a shop's server asks
# it, but with a verifier of few rounds: the suite opens thousands of
# sessions, and the server's default (4,096 rounds, on each side of every
# sign-in) cost the server and each test program milliseconds of processor
# time a session. A benchmark's server keeps the default, as a shop's has.
lighten_test_login() {
  local bindir=$TIZ_PG_BINDIR port=$TIZ_PG_PORT password=$TIZ_PG_PASSWORD verifier
  verifier=$(TIZ_PW="$password" python3 -c '
import base64, hashlib, hmac, os
rounds, salt = 16, os.urandom(16)
salted = hashlib.pbkdf2_hmac("sha256", os.environ["TIZ_PW"].encode(), salt, rounds)
client = hmac.new(salted, b"Client Key", hashlib.sha256).digest()
server = hmac.new(salted, b"Server Key", hashlib.sha256).digest()
text = lambda b: base64.b64encode(b).decode()
print("SCRAM-SHA-256$%d:%s$%s:%s" % (rounds, text(salt), text(hashlib.sha256(client).digest()), text(server)))') || return 1
  PGPASSWORD="$password" "$bindir/psql" -h 127.0.0.1 -p "$port" -U postgres -d postgres -q -X \
      -c "ALTER ROLE postgres PASSWORD '$verifier'" >/dev/null
}

stop_private_postgres() {
  [ -n "$PG_TMP" ] || { stop_small_postgres; return 0; }
  local run_as=()
  [ "$(id -u)" -eq 0 ] && run_as=(runuser -u postgres --)
  "${run_as[@]}" "$TIZ_PG_BINDIR/pg_ctl" -D "$PG_TMP/data" -m immediate stop >/dev/null 2>&1 || true
  rm -rf "$PG_TMP"
  PG_TMP=""
  stop_small_postgres
}

# Two more clusters whose disks are small, for the tests of a restore that
# fills the server's disk or does not fit on it. The first (TIZ_PG_SMALL_*):
# its data folder on a tmpfs of its own, its WAL on another. A WAL on the very disk the rows fill leaves the server no room to
# start again after the PANIC that follows (it stays down, and nothing can be
# dropped); with the WAL apart, the server panics and comes back as a real one
# with room for its WAL does. Its WAL is kept small (segments of 1 MB,
# checkpoints every few MB) so that its disk stays small. The second
# (TIZ_PG_ONEDISK_*): data and WAL on one tmpfs, as a small server is
# usually laid out. Mounting a tmpfs
# needs root: without it, or if anything of it fails, the tests that need it
# are told why (TIZ_PG_SMALL_MISSING) and say so, and the rest of the suite
# runs.
PG_SMALL_TMPS=()
PG_SMALL_MOUNTS=()
SMALL_VARS="HOST PORT USER PASSWORD DISK WAL CTL"
start_small_postgres() {
  local bindir=$1 prefix
  for prefix in TIZ_PG_SMALL TIZ_PG_ONEDISK; do
    forget_small_postgres "$prefix"
  done
  if [ "$(id -u)" -ne 0 ]; then
    export TIZ_PG_SMALL_MISSING="the small-disk server needs a tmpfs mounted, and only root mounts one"
    export TIZ_PG_ONEDISK_MISSING="$TIZ_PG_SMALL_MISSING"
    echo "No small-disk PostgreSQL: $TIZ_PG_SMALL_MISSING" >&2
    return 0
  fi
  # The ordinary layout of a small server: data and WAL on one disk. A
  # restore that filled it would take that server down for good; its tests
  # only restore what the restore has worked out to fit, or is refused.
  start_one_small_postgres "$bindir" TIZ_PG_SMALL apart
  start_one_small_postgres "$bindir" TIZ_PG_ONEDISK together
}

forget_small_postgres() {
  local var
  for var in $SMALL_VARS; do unset "$1_$var"; done
}

start_one_small_postgres() {
  local bindir=$1 prefix=$2 layout=$3
  if ! small_postgres_up "$bindir" "$prefix" "$layout"; then
    forget_small_postgres "$prefix"
    export "${prefix}_MISSING=the small-disk server did not start (its script said why)"
    echo "No small-disk PostgreSQL ($prefix): the server did not start" >&2
    return 0
  fi
  unset "${prefix}_MISSING"
}

small_postgres_up() {
  local bindir=$1 prefix=$2 layout=$3 port disk wal owner tmp
  tmp=$(mktemp -d /tmp/tiz-pgsmall.XXXXXX) || return 1
  PG_SMALL_TMPS+=("$tmp")
  chmod 755 "$tmp"
  chown postgres:postgres "$tmp"
  disk="$tmp/disk"
  mkdir "$disk" || return 1
  # The disk's top folder is the server account's. On the first server it
  # is closed to other accounts: an ordinary account sees the data folder's
  # disk only where it is mounted. On the second it is open, as the folders
  # above a distribution's data folder are (the data folder itself stays
  # closed): the data folder is seen, its owner judged.
  owner="uid=$(id -u postgres),gid=$(id -g postgres)"
  local closed="mode=0700,$owner" open="mode=0755,$owner"
  if [ "$layout" = apart ]; then
    wal="$tmp/wal"
    mkdir "$wal" || return 1
    mount -t tmpfs -o "size=64m,$closed" tmpfs "$disk" || return 1
    PG_SMALL_MOUNTS+=("$disk")
    mount -t tmpfs -o "size=24m,$closed" tmpfs "$wal" || return 1
    PG_SMALL_MOUNTS+=("$wal")
  else
    wal="$disk"
    mount -t tmpfs -o "size=96m,$open" tmpfs "$disk" || return 1
    PG_SMALL_MOUNTS+=("$disk")
  fi
  echo "tiz-test-password" > "$tmp/pwfile"
  chown postgres:postgres "$tmp/pwfile"
  runuser -u postgres -- "$bindir/initdb" -D "$disk/data" --waldir="$wal/pg_wal" --wal-segsize=1 -U postgres \
      --auth=scram-sha-256 --pwfile="$tmp/pwfile" -E UTF8 --locale=C.UTF-8 >"$tmp/initdb.log" 2>&1 || {
    cat "$tmp/initdb.log" >&2; return 1; }
  port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1]); s.close()')
  # Its settings live in its own file, so that a test that stops and starts
  # it (${prefix}_CTL) starts the same server. Full pages go to the WAL:
  # after a crash the server comes back whole.
  printf '%s\n' "listen_addresses = '127.0.0.1'" "port = $port" "unix_socket_directories = '$tmp'" \
      "fsync = off" "synchronous_commit = off" "full_page_writes = on" "max_connections = 50" \
      "min_wal_size = 2MB" "max_wal_size = 4MB" >> "$disk/data/postgresql.conf"
  # pg_ctl as the server's user, on this cluster and its log, for a test:
  # "$TIZ_PG_SMALL_CTL -m immediate stop", "$TIZ_PG_SMALL_CTL start".
  printf '%s\n' '#!/bin/sh' \
      "exec runuser -u postgres -- '$bindir/pg_ctl' -D '$disk/data' -l '$tmp/server.log' -w -t 60 \"\$@\"" \
      > "$tmp/ctl"
  chmod 755 "$tmp/ctl"
  "$tmp/ctl" start >/dev/null || { cat "$tmp/server.log" >&2; return 1; }
  export "${prefix}_HOST=127.0.0.1" "${prefix}_PORT=$port" "${prefix}_USER=postgres"
  export "${prefix}_PASSWORD=tiz-test-password" "${prefix}_DISK=$disk" "${prefix}_WAL=$wal" "${prefix}_CTL=$tmp/ctl"
  echo "PostgreSQL on a small disk ($layout WAL) ready on 127.0.0.1:$port"
}

# Stops every small server and unmounts its disks, whatever state a test
# left it in (a server whose disk filled may not stop cleanly, or at all).
stop_small_postgres() {
  local tmp mount
  for tmp in "${PG_SMALL_TMPS[@]}"; do
    [ -x "$tmp/ctl" ] && "$tmp/ctl" -m immediate stop >/dev/null 2>&1
  done
  for mount in "${PG_SMALL_MOUNTS[@]}"; do
    umount "$mount" 2>/dev/null || umount -l "$mount" 2>/dev/null || true
  done
  PG_SMALL_MOUNTS=()
  for tmp in "${PG_SMALL_TMPS[@]}"; do
    rm -rf "$tmp"
  done
  PG_SMALL_TMPS=()
}
