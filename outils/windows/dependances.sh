#!/usr/bin/env bash
# Builds, once per version, what the Windows build of the application needs and Debian does not ship for Windows:
# Qt (qtbase only) and SQLite, then Qt's WebP image plugin with libwebp, all from Debian's source packages,
# cross-built with MinGW-w64.
# The results live outside the clone, in folders named after the source versions and this recipe, so that every
# clone on the machine shares them and a second run reuses them. Prints the WebP plugin's folder, then the Qt and
# SQLite folder on its last line.
# ZENDARO_CACHE_WINDOWS picks another cache folder; ZENDARO_JOBS caps the parallel jobs of the builds.
# With --pret it builds nothing and only says (exit code 0 or 1) whether both folders are ready.
set -euo pipefail
racine="$(cd "$(dirname "$0")/../.." && pwd)"
cache="${ZENDARO_CACHE_WINDOWS:-${XDG_CACHE_HOME:-$HOME/.cache}/zendaro-windows}"
jobs="${ZENDARO_JOBS:-$(nproc)}"
toolchain="$racine/cmake/mingw-w64-x86_64.cmake"

# Only qtbase, and in it only what the application uses: no SQL (SQLite is used directly), no D-Bus, no XML,
# no printing module (PDF is written by QtGui), no tests or examples. Wintab's header is not in Debian's source,
# hence no tablet events; the Windows platform plugin needs OpenGL, left at its default (loaded at run time).
QT_OPTIONS=(
    -DCMAKE_BUILD_TYPE=Release
    -DBUILD_SHARED_LIBS=ON
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF -DQT_BUILD_MANUAL_TESTS=OFF
    -DQT_GENERATE_SBOM=OFF
    -DFEATURE_sql=OFF -DFEATURE_testlib=OFF -DFEATURE_dbus=OFF -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF
    -DFEATURE_printsupport=OFF -DFEATURE_vulkan=OFF -DFEATURE_tabletevent=OFF
    -DFEATURE_openssl=OFF -DFEATURE_schannel=ON -DFEATURE_dtls=OFF -DFEATURE_sctp=OFF -DFEATURE_libproxy=OFF
    -DFEATURE_zstd=OFF -DFEATURE_brotli=OFF -DFEATURE_icu=OFF -DFEATURE_glib=OFF -DFEATURE_pkg_config=OFF
    -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_png=OFF -DFEATURE_system_jpeg=OFF
    -DFEATURE_system_freetype=OFF -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_doubleconversion=OFF
    -DFEATURE_system_libb2=OFF
)
# SQLite as the library of the same name on Windows, with what Debian enables in its own build that matters here.
SQLITE_OPTIONS=(-O2 -DSQLITE_THREADSAFE=1 -DSQLITE_DQS=0 -DSQLITE_ENABLE_FTS5 -DSQLITE_ENABLE_JSON1
    -DSQLITE_ENABLE_COLUMN_METADATA -DSQLITE_SECURE_DELETE -DSQLITE_ENABLE_UNLOCK_NOTIFY
    -DSQLITE_API=__declspec\(dllexport\))
# libwebp as static libraries, so that qwebp.dll needs no other DLL; without its tools.
WEBP_OPTIONS=(
    -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF
    -DWEBP_BUILD_ANIM_UTILS=OFF -DWEBP_BUILD_CWEBP=OFF -DWEBP_BUILD_DWEBP=OFF -DWEBP_BUILD_GIF2WEBP=OFF
    -DWEBP_BUILD_IMG2WEBP=OFF -DWEBP_BUILD_VWEBP=OFF -DWEBP_BUILD_WEBPINFO=OFF -DWEBP_BUILD_WEBPMUX=OFF
    -DWEBP_BUILD_EXTRAS=OFF -DWEBP_BUILD_LIBWEBPMUX=ON
)
# qtimageformats with the WebP plugin alone, on Debian's libwebp rather than the copy Qt bundles: that copy lacks
# Debian's security fixes (CVE-2023-4863 among them), and the plugin reads files users pick.
IMAGEFORMATS_OPTIONS=(
    -DCMAKE_BUILD_TYPE=Release
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF
    -DINPUT_webp=system -DINPUT_tiff=no -DINPUT_mng=no -DINPUT_jasper=no
    -DFEATURE_tiff=OFF -DFEATURE_mng=OFF -DFEATURE_jasper=OFF
)
# libwebp's CMake package names Threads::Threads, which Qt 6.4 then tries to make global from a subfolder of
# qtimageformats, an error in CMake: made global at the top first, it is left alone.
THREADS_GLOBAL='find_package(Threads REQUIRED)
set_property(TARGET Threads::Threads PROPERTY IMPORTED_GLOBAL TRUE)'

message() { echo "zendaro windows: $*" >&2; }

# The archive of the machine's own apt sources, for source packages too.
sources_apt() {
    if apt-get source --print-uris qt6-base >/dev/null 2>&1 && apt-cache showsrc qt6-base 2>/dev/null | grep -q .; then
        return 0
    fi
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    local fichier=/etc/apt/sources.list.d/debian.sources
    if [ -f "$fichier" ]; then
        # deb822 form: the same entries, with Types: deb-src.
        sed -e 's/^Types:.*/Types: deb-src/' "$fichier" | $sudo tee /etc/apt/sources.list.d/zendaro-sources.sources >/dev/null
    else
        grep -hE '^deb ' /etc/apt/sources.list | sed -e 's/^deb /deb-src /' |
            $sudo tee /etc/apt/sources.list.d/zendaro-sources.list >/dev/null
    fi
    $sudo apt-get update >&2
}

version_source() {
    apt-cache showsrc "$1" | awk '/^Version:/ { print $2 }' | sort -V | tail -1
}

# Downloads and unpacks one source package (once) and prints its folder.
source_debian() {
    local paquet="$1" version="$2"
    local amont="${version#*:}"
    amont="${amont%-*}"
    local dossier="$cache/sources/$paquet-$amont"
    if [ ! -f "$dossier/.zendaro-$version" ]; then
        message "fetching the source of $paquet $version"
        rm -rf "$dossier"
        mkdir -p "$cache/sources"
        (cd "$cache/sources" && apt-get source --download-only "$paquet=$version" >&2 &&
            dpkg-source --no-check -x "${paquet}_${version#*:}.dsc" "$dossier" >&2)
        touch "$dossier/.zendaro-$version"
    fi
    echo "$dossier"
}

# --pret leaves the apt sources alone: without source entries nothing was ever built here.
if [ "${1:-}" = --pret ]; then
    apt-cache showsrc qt6-base 2>/dev/null | grep -q . || exit 1
else
    sources_apt
fi
version_qt="$(version_source qt6-base)"
version_sqlite="$(version_source sqlite3)"
version_imageformats="$(version_source qt6-imageformats)"
version_webp="$(version_source libwebp)"
version_hote="$(dpkg-query -W -f='${Version}' qt6-base-dev-tools)"
if [ "$version_qt" != "$version_hote" ]; then
    # The Windows Qt uses the machine's own moc, rcc and uic: both must be of one version.
    message "qt6-base source $version_qt differs from the installed qt6-base-dev-tools $version_hote"
    exit 1
fi
amont_qt="${version_qt%%[+-]*}"
if [ "${version_imageformats%%[+-]*}" != "$amont_qt" ]; then
    # A Qt plugin loads only into the Qt it was built for.
    message "qt6-imageformats source $version_imageformats is not of Qt $amont_qt"
    exit 1
fi
recette="$( (printf '%s\n' "${QT_OPTIONS[@]}" "${SQLITE_OPTIONS[@]}"; cat "$toolchain";
    x86_64-w64-mingw32-g++-posix --version | head -1) | sha256sum | cut -c1-10)"
cle="qt6-base-${version_qt}_sqlite3-${version_sqlite}_${recette}"
destination="$cache/$cle"
# The plugin is built against that Qt: its key carries the Qt folder's.
recette_webp="$( (echo "$cle"; printf '%s\n' "${WEBP_OPTIONS[@]}" "${IMAGEFORMATS_OPTIONS[@]}" "$THREADS_GLOBAL") |
    sha256sum | cut -c1-10)"
destination_webp="$cache/qt6-imageformats-${version_imageformats}_libwebp-${version_webp}_${recette_webp}"

if [ "${1:-}" = --pret ]; then
    [ -f "$destination/.complet" ] && [ -f "$destination_webp/.complet" ] &&
        printf '%s\n' "$destination_webp" "$destination" && exit 0
    exit 1
fi

mkdir -p "$cache"
exec 9>"$cache/.verrou"
flock 9

construire_qt() {
    local debut construction dossier_sqlite dossier_qt
    debut=$(date +%s)
    rm -rf "$destination"
    mkdir -p "$destination"
    # A copy of the toolchain file: Qt's own toolchain file refers to it, and the clone may go away.
    cp "$toolchain" "$destination/mingw-w64-x86_64.cmake"
    construction="$destination/construction"

    # SQLite: the amalgamation is generated on this machine (tclsh), then compiled as sqlite3.dll.
    dossier_sqlite="$(source_debian sqlite3 "$version_sqlite")"
    message "building SQLite $version_sqlite"
    mkdir -p "$construction/sqlite" "$destination/sqlite/include" "$destination/sqlite/bin" "$destination/sqlite/lib"
    (cd "$construction/sqlite" && "$dossier_sqlite/configure" --disable-tcl >/dev/null && make -s sqlite3.c >/dev/null)
    cp "$construction/sqlite/sqlite3.h" "$construction/sqlite/sqlite3ext.h" "$destination/sqlite/include/"
    x86_64-w64-mingw32-gcc-posix -shared "${SQLITE_OPTIONS[@]}" "$construction/sqlite/sqlite3.c" \
        -o "$destination/sqlite/bin/sqlite3.dll" -Wl,--out-implib,"$destination/sqlite/lib/libsqlite3.dll.a" -s
    cat >"$destination/sqlite/SQLite3Config.cmake" <<'EOF'
# SQLite for Windows, under the names CMake's FindSQLite3 gives.
if(NOT TARGET SQLite::SQLite3)
    add_library(SQLite::SQLite3 SHARED IMPORTED)
    set_target_properties(SQLite::SQLite3 PROPERTIES
        IMPORTED_LOCATION "${CMAKE_CURRENT_LIST_DIR}/bin/sqlite3.dll"
        IMPORTED_IMPLIB "${CMAKE_CURRENT_LIST_DIR}/lib/libsqlite3.dll.a"
        INTERFACE_INCLUDE_DIRECTORIES "${CMAKE_CURRENT_LIST_DIR}/include")
endif()
set(SQLite3_FOUND TRUE)
EOF

    # Qt: qtbase alone, with the machine's Qt tools as host tools.
    dossier_qt="$(source_debian qt6-base "$version_qt")"
    message "configuring Qt $version_qt for Windows"
    cmake -S "$dossier_qt" -B "$construction/qt" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$destination/mingw-w64-x86_64.cmake" \
        -DCMAKE_INSTALL_PREFIX="$destination/qt" \
        -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
        "${QT_OPTIONS[@]}" >"$destination/configuration-qt.log" 2>&1 ||
        { tail -40 "$destination/configuration-qt.log" >&2; exit 1; }
    message "building Qt $version_qt for Windows ($jobs jobs)"
    cmake --build "$construction/qt" --parallel "$jobs" >"$destination/construction-qt.log" 2>&1 ||
        { tail -40 "$destination/construction-qt.log" >&2; exit 1; }
    cmake --install "$construction/qt" >/dev/null
    rm -rf "$construction"
    touch "$destination/.complet"
    message "Qt and SQLite for Windows built in $(( $(date +%s) - debut )) s"
}

# Qt's WebP image plugin (imageformats/qwebp.dll) and the licences of what it holds.
construire_webp() {
    local debut construction dossier_webp dossier_imageformats
    debut=$(date +%s)
    rm -rf "$destination_webp"
    mkdir -p "$destination_webp/plugins/imageformats" "$destination_webp/licences"
    construction="$destination_webp/construction"
    dossier_webp="$(source_debian libwebp "$version_webp")"
    message "building libwebp $version_webp"
    cmake -S "$dossier_webp" -B "$construction/libwebp" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DCMAKE_INSTALL_PREFIX="$construction/libwebp-installe" "${WEBP_OPTIONS[@]}" \
        >"$destination_webp/construction-libwebp.log" 2>&1 &&
        cmake --build "$construction/libwebp" --parallel "$jobs" >>"$destination_webp/construction-libwebp.log" 2>&1 &&
        cmake --install "$construction/libwebp" >>"$destination_webp/construction-libwebp.log" 2>&1 ||
        { tail -40 "$destination_webp/construction-libwebp.log" >&2; exit 1; }

    dossier_imageformats="$(source_debian qt6-imageformats "$version_imageformats")"
    message "building Qt's WebP plugin ($version_imageformats)"
    echo "$THREADS_GLOBAL" >"$construction/threads-global.cmake"
    # Installing would write into the Qt folder: only the plugin is taken from the build tree.
    cmake -S "$dossier_imageformats" -B "$construction/imageformats" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$destination/qt/lib/cmake/Qt6/qt.toolchain.cmake" \
        -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
        -DCMAKE_INSTALL_PREFIX="$construction/imageformats-installe" \
        -DWebP_DIR="$construction/libwebp-installe/share/WebP/cmake" \
        -DCMAKE_PROJECT_INCLUDE="$construction/threads-global.cmake" \
        "${IMAGEFORMATS_OPTIONS[@]}" >"$destination_webp/construction-qwebp.log" 2>&1 &&
        grep -q 'Using system libwebp .* yes' "$construction/imageformats/config.summary" &&
        cmake --build "$construction/imageformats" --parallel "$jobs" --target QWebpPlugin \
            >>"$destination_webp/construction-qwebp.log" 2>&1 ||
        { tail -40 "$destination_webp/construction-qwebp.log" >&2; exit 1; }
    cp "$construction/imageformats/plugins/imageformats/qwebp.dll" "$destination_webp/plugins/imageformats/"
    cat "$dossier_webp/COPYING" "$dossier_webp/PATENTS" >"$destination_webp/licences/WebP.txt"
    cp "$dossier_imageformats/debian/copyright" "$destination_webp/licences/QtImageFormats.txt"
    rm -rf "$construction"
    touch "$destination_webp/.complet"
    message "Qt's WebP plugin for Windows built in $(( $(date +%s) - debut )) s"
}

if [ -f "$destination/.complet" ]; then
    message "reusing $destination"
else
    construire_qt
fi
if [ -f "$destination_webp/.complet" ]; then
    message "reusing $destination_webp"
else
    construire_webp
fi
printf '%s\n' "$destination_webp" "$destination"
