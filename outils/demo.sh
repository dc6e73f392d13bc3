#!/usr/bin/env bash
# Starts the application from the dev build.
set -euo pipefail
cd "$(dirname "$0")/.."
exec build/dev/bin/zendaro "$@"
