#!/usr/bin/env bash
# The Windows build of Zendaro: Qt and SQLite for Windows (built once, cached outside the clone), then the engine
# library app.dll and the host Zendaro.exe, laid out in build/windows/Zendaro (a folder to copy and run) and
# zipped as build/windows/Zendaro-<version>-windows-x64.zip.
set -euo pipefail
cd "$(dirname "$0")/../.."
racine="$PWD"
construction="$racine/build/windows"
mingw=x86_64-w64-mingw32

# Two folders: Qt's WebP plugin, then Qt and SQLite.
dossiers="$(./outils/windows/dependances.sh | tail -2)"
webp="$(head -1 <<<"$dossiers")"
dependances="$(tail -1 <<<"$dossiers")"
qt="$dependances/qt"

# -O2 as in the Linux builds: GCC 12 warns wrongly on std::string copies at -O3.
cmake -S . -B "$construction" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$qt/lib/cmake/Qt6/qt.toolchain.cmake" \
    -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" -DCMAKE_C_FLAGS_RELEASE="-O2 -DNDEBUG" \
    -DCMAKE_CXX_COMPILER_LAUNCHER="$racine/cmake/ccache_pch.sh" \
    -DCMAKE_C_COMPILER_LAUNCHER="$racine/cmake/ccache_pch.sh" \
    -DZENDARO_WINDOWS_DEPENDANCES="$dependances" \
    -DZENDARO_UNITE=ON -DZENDARO_WERROR=ON >/dev/null
cmake --build "$construction"

version="$(sed -n 's/^project(Zendaro VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)"
dossier="$construction/Zendaro"
rm -rf "$dossier"
mkdir -p "$dossier"
cp "$construction/bin/Zendaro.exe" "$construction/bin/app.dll" "$dossier/"

# Qt's plugins the application needs: the Windows platform, the native style, the image formats of photos and
# logos (WebP from its own folder), and TLS through Schannel.
for plugin in platforms/qwindows styles/qwindowsvistastyle imageformats/qjpeg imageformats/qgif imageformats/qico \
    tls/qschannelbackend; do
    mkdir -p "$dossier/$(dirname "$plugin")"
    cp "$qt/plugins/$plugin.dll" "$dossier/$plugin.dll"
done
cp "$webp/plugins/imageformats/qwebp.dll" "$dossier/imageformats/"
# Qt's French texts (its file picker, standard buttons, context menus), from Debian's catalogues of the same Qt version;
# English is Qt's own language and it has no Swahili. The application looks for them in translations/ beside it.
mkdir -p "$dossier/translations"
cp /usr/share/qt6/translations/qtbase_fr.qm "$dossier/translations/"

# Every DLL those files import that is not part of Windows: from Qt, SQLite or the MinGW runtime.
cherche=("$qt/bin" "$dependances/sqlite/bin" "$(dirname "$($mingw-gcc-posix -print-libgcc-file-name)")"
    "/usr/$mingw/lib")
a_voir=("$dossier"/*.exe "$dossier"/*.dll "$dossier"/*/*.dll)
while [ ${#a_voir[@]} -gt 0 ]; do
    fichier="${a_voir[0]}"
    a_voir=("${a_voir[@]:1}")
    for dll in $($mingw-objdump -p "$fichier" | sed -n 's/^\s*DLL Name: //p'); do
        [ -e "$dossier/$dll" ] && continue
        for dossier_dll in "${cherche[@]}"; do
            if [ -f "$dossier_dll/$dll" ]; then
                cp "$dossier_dll/$dll" "$dossier/"
                a_voir+=("$dossier/$dll")
                break
            fi
        done
    done
done

# The fonts of the receipt and of the icons are in app.dll's resources; their licences go along, with those of
# Qt, SQLite, and the WebP plugin and libwebp.
mkdir -p "$dossier/licences"
cp "$webp/licences/"* "$dossier/licences/"
cp /usr/share/doc/fonts-dejavu-core/copyright "$dossier/licences/DejaVu.txt"
cp /usr/share/doc/fonts-material-design-icons-iconfont/copyright "$dossier/licences/MaterialIcons.txt"
cp /usr/share/doc/libqt6core6/copyright "$dossier/licences/Qt.txt"
cp /usr/share/doc/libsqlite3-0/copyright "$dossier/licences/SQLite.txt"

archive="$construction/Zendaro-$version-windows-x64.zip"
rm -f "$archive"
(cd "$construction" && zip -qr "$archive" Zendaro)
echo "Windows folder: $dossier"
echo "Archive: $archive"
