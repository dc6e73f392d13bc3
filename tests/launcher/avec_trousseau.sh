#!/bin/sh
# Runs the launcher test in a fresh home with an unlocked secret store, as a desktop session has.
set -e
HOME=$(mktemp -d)
export HOME
export XDG_RUNTIME_DIR="$HOME/run"
mkdir -p "$XDG_RUNTIME_DIR" "$HOME/Documents"
chmod 700 "$XDG_RUNTIME_DIR"
echo zendaro | gnome-keyring-daemon --unlock --components=secrets >/dev/null 2>&1 || true
statut=0
"$@" || statut=$?
rm -rf "$HOME"
exit $statut
