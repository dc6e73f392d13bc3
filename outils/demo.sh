#!/usr/bin/env bash
# Starts the local company server with its demo company, then the application pointed at it.
# ZENDARO_ORIGINE_LOCALE set beforehand points the application at another loopback server and starts none.
set -euo pipefail
cd "$(dirname "$0")/.."
construit=build/dev

if [ -z "${ZENDARO_ORIGINE_LOCALE:-}" ]; then
    port="${ZENDARO_PORT_DEMO:-8765}"
    # The demo company is kept across runs in ZENDARO_ETAT_DEMO, by default
    # ${XDG_DATA_HOME:-~/.local/share}/zendaro-demo/serveur-local.json; delete it to start afresh.
    "$construit/serveur_local/serveur_local" --port "$port" --demo &
    serveur=$!
    trap 'kill "$serveur" 2>/dev/null || true' EXIT
    export ZENDARO_ORIGINE_LOCALE="http://127.0.0.1:$port"
    # Until it listens; a server that stops (a state it cannot read, a port in use) stops the demo with its message.
    until (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; do
        if ! kill -0 "$serveur" 2>/dev/null; then
            wait "$serveur" || exit $?
            exit 1
        fi
        sleep 0.1
    done
fi

# The session is kept in the desktop's secret store; without a desktop session, start a private one.
if [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ]; then
    exec_app() { dbus-run-session -- sh -c 'echo zendaro | gnome-keyring-daemon --unlock --components=secrets >/dev/null 2>&1; exec "$0" "$@"' "$construit/bin/zendaro" "$@"; }
else
    exec_app() { "$construit/bin/zendaro" "$@"; }
fi
exec_app "$@"
