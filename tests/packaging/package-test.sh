#!/usr/bin/env bash
# The Debian package as a school gets it: made from the build folder, its
# files listed and checked, unpacked, the unpacked program asked for its
# version with no display, and started on the offscreen platform to its main
# window on a program folder as the package lays it out in /opt/pelmora.
#   package-test.sh SOURCE_FOLDER BUILD_FOLDER
set -euo pipefail
SOURCE="$1"
BUILD="$(realpath "$2")"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

deb="$(BUILD_DIR="$BUILD" "$SOURCE/scripts/package" --no-build "$WORK")"
[ -f "$deb" ] || fail "no package made"
version="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$BUILD/CMakeCache.txt")"
[ "$(basename "$deb")" = "pelmora_${version}_$(dpkg --print-architecture).deb" ] || fail "package named $(basename "$deb")"
dpkg-deb --field "$deb"
dpkg-deb --contents "$deb" | tee "$WORK/contents"
# Paths, one a line, without the leading "." and the folders' "/".
awk '{ $1 = $2 = $3 = $4 = $5 = ""; sub(/^ +\./, ""); sub(/\/$/, ""); print }' "$WORK/contents" > "$WORK/paths"

for path in /opt/pelmora/pelmora /opt/pelmora/libpelmora-sound-device.so /opt/pelmora/libpelmora-print-device.so \
            /opt/pelmora/libpelmora-net-device.so /usr/libexec/pelmora/setup-programfolder \
            "/usr/share/pelmora/programfolder/設定/環境設定/ぺるもら環境設定.now" \
            "/usr/share/pelmora/programfolder/テスト/10 サンプル/02 算数 たし算とひき算.txt" \
            /usr/share/applications/pelmora.desktop /usr/share/metainfo/pelmora.metainfo.xml \
            /usr/share/icons/hicolor/16x16/apps/pelmora.png /usr/share/icons/hicolor/48x48/apps/pelmora.png \
            /usr/share/icons/hicolor/256x256/apps/pelmora.png /usr/share/doc/pelmora/copyright \
            /usr/share/doc/pelmora/changelog.gz; do
  grep -qxF "$path" "$WORK/paths" || fail "the package lacks $path"
done
# The data is the package's to copy, never its own files in the program
# folder: an update would overwrite the school's settings and tests.
if grep -E '^/opt/pelmora/.+/' "$WORK/paths"; then fail "data files inside /opt/pelmora"; fi
# Nothing of a build folder's own use (a program folder that was run).
if grep -E 'テスト成績|休み時間|\.keep$' "$WORK/paths"; then fail "files of a used program folder"; fi
# Files belong to root, no folder or file is writable by others.
if awk '$2 != "root/root" || substr($1, 6, 1) == "w" || substr($1, 9, 1) == "w"' "$WORK/contents" | grep .; then
  fail "files not root's or writable by others"
fi

depends="$(dpkg-deb --field "$deb" Depends)"
for needed in libc6 libqt6widgets6 libqt6multimedia6 libqt6printsupport6 libqt6network6 qt6-translations-l10n \
              fonts-ipafont-gothic fonts-noto-cjk adduser; do
  grep -qE "(^|, )$needed( |,|$)" <<<"$depends" || fail "Depends lacks $needed: $depends"
done

dpkg-deb --extract "$deb" "$WORK/root"
installed="$WORK/root/opt/pelmora"
# The program finds nothing in the build folder.
if readelf -d "$installed/pelmora" "$installed"/*.so | grep -E 'RPATH|RUNPATH'; then fail "search paths left in"; fi
grep -q "^Exec=/opt/pelmora/pelmora$" "$WORK/root/usr/share/applications/pelmora.desktop" || fail "menu entry's Exec"
grep -q "^Name\[ja\]=ぺるもら$" "$WORK/root/usr/share/applications/pelmora.desktop" || fail "menu entry's Japanese name"

# The version, with no display to reach.
out="$(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$installed/pelmora" --version)"
[ "$out" = "pelmora $version" ] || fail "--version said '$out'"

# A program folder as the package's set-up makes it: the program and its
# modules, then the data laid in (without the group, which needs root).
folder="$WORK/pelmora"
cp -a "$installed" "$folder"
sh "$WORK/root/usr/libexec/pelmora/setup-programfolder" "$WORK/root/usr/share/pelmora/programfolder" "$folder"
mkdir -m 700 "$WORK/runtime"
out="$(cd "$WORK" && env -u PELMORA_PROGRAM_FOLDER XDG_RUNTIME_DIR="$WORK/runtime" QT_QPA_PLATFORM=offscreen \
       PELMORA_QUIT_AT_FIRST_PAINT=1 timeout 300 "$folder/pelmora" </dev/null)" || fail "the program ended with $?: $out"
echo "$out"
grep -q "^first paint: ぺるもら" <<<"$out" || fail "the main window did not come up"
# It ran on its own folder: a first start makes the records folder there.
[ -d "$folder/テスト成績" ] || fail "the program did not start on its folder"
echo "package ok: $deb"
