#!/bin/sh
# Runs the first-window benchmark as a desktop session has it: an X server of its own (Xvfb, 96 DPI), a session bus
# and an unlocked secret store. Usage: lancer.sh <bench_premiere_fenetre> <launcher> [benchmark options]
set -e
exec xvfb-run -a -s "-screen 0 1600x1000x24" dbus-run-session -- sh -c '
    export XDG_RUNTIME_DIR=$(mktemp -d)
    echo zendaro | gnome-keyring-daemon --unlock --components=secrets >/dev/null 2>&1 || true
    statut=0
    "$@" || statut=$?
    rm -rf "$XDG_RUNTIME_DIR"
    exit $statut
' sh "$@"
