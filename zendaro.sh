#!/usr/bin/env bash
# Set-up, build, run and test in one place. Usage: ./zendaro.sh run | test | windows | bench | deps
set -euo pipefail
cd "$(dirname "$0")"
# Cache hits across clones of the repository in other folders.
export CCACHE_BASEDIR="$PWD"

PAQUETS=(
    build-essential cmake ninja-build ccache pkg-config clang-format
    qt6-base-dev qt6-base-dev-tools libqt6opengl6-dev qt6-image-formats-plugins qt6-translations-l10n qcoro-qt6-dev
    qtkeychain-qt6-dev
    nlohmann-json3-dev libboost-dev libsqlite3-dev libcpp-httplib-dev libssl-dev
    libgtest-dev libgmock-dev googletest libbenchmark-dev
    fonts-dejavu-core fonts-material-design-icons-iconfont xvfb xauth x11-utils imagemagick poppler-utils
    dbus dbus-x11 gnome-keyring libsecret-tools openssl
    g++-mingw-w64-x86-64-posix mingw-w64-x86-64-dev binutils-mingw-w64-x86-64 wine wine64
    dpkg-dev tcl zip
)

installer() {
    local manquants=()
    for paquet in "${PAQUETS[@]}"; do
        dpkg-query -W -f='${Status}' "$paquet" 2>/dev/null | grep -q "install ok installed" || manquants+=("$paquet")
    done
    [ ${#manquants[@]} -eq 0 ] && return 0
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${manquants[@]}"
}

construire() {
    cmake --preset "$@" >/dev/null
    cmake --build --preset "$1"
}

case "${1:-}" in
deps)
    installer
    ;;
run)
    installer
    # Only what the demo runs (the launcher, the application library, the local server), from the same batches as
    # the tests: a first run builds no test.
    cmake --preset dev >/dev/null
    cmake --build --preset application
    exec ./outils/demo.sh
    ;;
test)
    installer
    # The Windows application and its test under Wine. Its Qt is built once per machine and kept outside the clone;
    # cold, that build alone would take a machine of two cores most of the 90 minutes a test run may last, so there,
    # unless it is already built, the test is reported skipped with the reason. ZENDARO_WINDOWS=oui builds it
    # anyway, ZENDARO_WINDOWS=non leaves it out.
    windows=""
    case "${ZENDARO_WINDOWS:-auto}" in
    oui) windows=1 ;;
    non) ;;
    *)
        if ./outils/windows/dependances.sh --pret >/dev/null 2>&1 || [ "$(nproc)" -ge 4 ]; then
            windows=1
        fi
        ;;
    esac
    if [ -n "$windows" ]; then
        ./outils/windows/construire.sh
        windows="$PWD/build/windows"
    else
        echo "zendaro: Windows application not built or tested here (fewer than 4 cores and no Windows Qt built yet);" \
            "ZENDARO_WINDOWS=oui ./zendaro.sh test builds and tests it, ./zendaro.sh windows builds it" >&2
    fi
    # Everything once, under AddressSanitizer + UndefinedBehaviorSanitizer; then the core and its tests again,
    # optimised, for the faults that only fast code meets (a sender outrun by its reader, or the reverse).
    construire test -DZENDARO_WINDOWS_APPLICATION="$windows"
    construire optimise
    statut=0
    ctest --preset optimise -j "$(nproc)" || statut=1
    ctest --preset test -j "$(nproc)" || statut=1
    exit "$statut"
    ;;
windows)
    installer
    # Qt and SQLite for Windows from Debian's sources (built once per version, outside the clone), then the
    # application, laid out in build/windows/Zendaro and zipped.
    exec ./outils/windows/construire.sh
    ;;
bench)
    installer
    construire bench
    for programme in build/bench/bench/bench_*; do
        # The folder also holds CMake's bench_*_autogen folders.
        [ -f "$programme" ] && [ -x "$programme" ] || continue
        case "$programme" in
        # Timed from outside the launcher, on an X server and a secret store of its own.
        */bench_premiere_fenetre)
            bench/premiere_fenetre/lancer.sh "$programme" build/bench/bin/zendaro --benchmark_counters_tabular=true ;;
        *) "$programme" --benchmark_counters_tabular=true ;;
        esac
    done
    ;;
*)
    echo "usage: $0 run | test | windows | bench | deps" >&2
    exit 2
    ;;
esac
