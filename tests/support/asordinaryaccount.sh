#!/bin/sh
# Runs a test program as an ordinary account, as a shop's desktop runs the
# program: as root (as CI runs the suite) it runs as nobody, with no group
# of root's and the environment it was given; as any other account it runs
# as that account.
if [ "$(id -u)" -eq 0 ]; then
  exec setpriv --reuid=nobody --regid=nogroup --clear-groups --inh-caps=-all -- "$@"
fi
exec "$@"
