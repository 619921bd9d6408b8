#!/usr/bin/env bash
# The Debian package as a school gets it: made from the build folder, its
# files listed and checked, unpacked, the unpacked program asked for its
# version with no display, and started on the offscreen platform to its main
# window on a program folder as the package lays it out in /opt/pelmora.
# Then installed for real with dpkg in a throw-away root (this system seen
# through an overlay, in a mount namespace of the test's own): installed,
# updated from an older version, installed again after the school deleted
# sample tests, and purged. Where no such root can be made (not root, no
# overlay), that part is skipped with the reason (exit 77) after the rest.
#   package-test.sh SOURCE_FOLDER BUILD_FOLDER
set -euo pipefail
SOURCE="$1"
BUILD="$(realpath "$2")"
WORK="$(mktemp -d)"
trap 'rm -rf --one-file-system "$WORK"' EXIT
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
# Paths, one a line, without the leading ".", the folders' "/" and the
# links' targets.
awk '{ $1 = $2 = $3 = $4 = $5 = ""; sub(/^ +\./, ""); sub(/ -> .*/, ""); sub(/\/$/, ""); print }' "$WORK/contents" > "$WORK/paths"

for path in /opt/pelmora/pelmora /opt/pelmora/libpelmora-sound-device.so /opt/pelmora/libpelmora-print-device.so \
            /opt/pelmora/libpelmora-net-device.so /usr/libexec/pelmora/setup-programfolder \
            "/usr/share/pelmora/programfolder/設定/環境設定/ぺるもら環境設定.now" \
            "/usr/share/pelmora/programfolder/テスト/10 サンプル/02 算数 たし算とひき算.txt" \
            /usr/libexec/pelmora/update-shared-folder /usr/bin/pelmora /usr/share/man/man1/pelmora.1.gz \
            /usr/share/applications/pelmora.desktop /usr/share/metainfo/org.example.pelmora.metainfo.xml \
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
# /opt is the system's: the package listing it would remove it at a purge.
if grep -xF /opt "$WORK/paths"; then fail "the package lists /opt itself"; fi
# Files belong to root, no folder or file is writable by others (links have
# no modes of their own).
if awk '$2 != "root/root" || (substr($1, 1, 1) != "l" && (substr($1, 6, 1) == "w" || substr($1, 9, 1) == "w"))' "$WORK/contents" | grep .; then
  fail "files not root's or writable by others"
fi

depends="$(dpkg-deb --field "$deb" Depends)"
for needed in libasound2 libx11-6 libc6 libqt6widgets6 libqt6multimedia6 libqt6printsupport6 libqt6network6 qt6-translations-l10n \
              fonts-ipafont-gothic fonts-noto-cjk adduser; do
  grep -qE "(^|, )$needed( |,|$)" <<<"$depends" || fail "Depends lacks $needed: $depends"
done

dpkg-deb --extract "$deb" "$WORK/root"
installed="$WORK/root/opt/pelmora"
# The program finds nothing in the build folder.
if readelf -d "$installed/pelmora" "$installed"/*.so | grep -E 'RPATH|RUNPATH'; then fail "search paths left in"; fi
grep -q "^Exec=/opt/pelmora/pelmora$" "$WORK/root/usr/share/applications/pelmora.desktop" || fail "menu entry's Exec"
grep -q "^Name\[ja\]=ぺるもら$" "$WORK/root/usr/share/applications/pelmora.desktop" || fail "menu entry's Japanese name"
[ "$(readlink "$WORK/root/usr/bin/pelmora")" = /opt/pelmora/pelmora ] || fail "/usr/bin/pelmora is not the program"
if command -v appstreamcli >/dev/null 2>&1; then
  appstreamcli validate --no-net "$WORK/root/usr/share/metainfo/org.example.pelmora.metainfo.xml" ||
    fail "the AppStream metadata does not validate"
else
  echo "appstreamcli missing: the AppStream metadata was not validated"
fi
if command -v lintian >/dev/null 2>&1; then
  lint="$(lintian --fail-on error,warning "$deb" 2>&1)" || { echo "$lint"; fail "lintian finds fault with the package"; }
else
  echo "lintian missing: the package was not checked by lintian"
fi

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

# --- Installed for real, in a throw-away root ---
skip() {
  echo "SKIP: installing in a throw-away root: $*"
  exit 77
}
[ "$(id -u)" = 0 ] || skip "needs root (dpkg and the mounts of a throw-away root)"
unshare --mount --propagation private true 2>/dev/null || skip "no mount namespace of its own (unshare)"
command -v dpkg >/dev/null 2>&1 || skip "no dpkg"
# An older version of the package that lacked a sample test, made from this
# one: the update must lay in that sample, as a newer version's new sample.
old="$WORK/old"
dpkg-deb --raw-extract "$deb" "$old"
newsample="./テスト/10 サンプル/04 英語 ならべかえ.txt"
rm "$old/usr/share/pelmora/programfolder/$newsample"
sed -i "/04 英語 ならべかえ/d" "$old/DEBIAN/md5sums"
sed -i "s/^Version: .*/Version: ${version}~old/" "$old/DEBIAN/control"
dpkg-deb --root-owner-group --build "$old" "$WORK/pelmora-old.deb" >/dev/null
cp "$deb" "$WORK/pelmora-new.deb"

cat > "$WORK/in-root.sh" <<'IN_ROOT'
set -eu
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
export DEBIAN_FRONTEND=noninteractive
folder=/opt/pelmora
# This system's own state does not count: no earlier program folder, no
# group, no manual pages' index rebuilt for each step.
dpkg --purge pelmora >/dev/null 2>&1 || true
rm -rf "$folder" /var/lib/man-db/auto-update
# /opt as a fresh system has it, empty: a purge must leave it.
rm -rf /opt
mkdir -m 755 /opt
if getent group pelmora >/dev/null; then groupdel pelmora; fi
# The libraries are this system's; the checks are of the package's own steps.
dpkg_install() { dpkg --force-depends -i "$1" >/tmp/dpkg.log 2>&1 || { cat /tmp/dpkg.log; fail "dpkg -i $1"; }; }
samples="$folder/テスト/10 サンプル"

dpkg_install /tmp/pelmora-old.deb
getent group pelmora >/dev/null || fail "no group pelmora"
[ "$(stat -c %G:%a "$folder")" = pelmora:3775 ] || fail "the program folder is $(stat -c %G:%a "$folder")"
[ -f "$samples/01 社会 歴史のできごと.txt" ] || fail "the first install laid in no sample"
[ ! -e "$samples/04 英語 ならべかえ.txt" ] || fail "the old package had the new sample"
out="$(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb pelmora -v)"
[ "$out" = "pelmora $VERSION" ] || fail "pelmora -v on the path said '$out'"

# The school deletes a sample and changes its settings.
rm "$samples/01 社会 歴史のできごと.txt"
echo school >> "$folder/設定/環境設定/ぺるもら環境設定.now"
settings="$(md5sum < "$folder/設定/環境設定/ぺるもら環境設定.now")"
dpkg_install /tmp/pelmora-new.deb
[ "$(dpkg-query -W -f '${Version}' pelmora)" = "$VERSION" ] || fail "not updated"
[ ! -e "$samples/01 社会 歴史のできごと.txt" ] || fail "the update brought back a deleted sample"
[ -f "$samples/04 英語 ならべかえ.txt" ] || fail "the update did not lay in the sample new to it"
[ "$(stat -c %G "$samples/04 英語 ならべかえ.txt")" = pelmora ] || fail "the new sample is not the group's"
[ "$(md5sum < "$folder/設定/環境設定/ぺるもら環境設定.now")" = "$settings" ] || fail "the update changed the settings"

# Installed again after the school deleted that one too.
rm "$samples/04 英語 ならべかえ.txt"
dpkg_install /tmp/pelmora-new.deb
[ ! -e "$samples/04 英語 ならべかえ.txt" ] && [ ! -e "$samples/01 社会 歴史のできごと.txt" ] ||
  fail "installing again brought back a deleted sample"
[ -f "$samples/02 算数 たし算とひき算.txt" ] || fail "a kept sample is gone"
[ "$(pelmora --version)" = "pelmora $VERSION" ] || fail "pelmora --version on the path"

# Removed: the data stays; purged: the program folder goes, /opt stays.
dpkg --remove pelmora >/tmp/dpkg.log 2>&1 || { cat /tmp/dpkg.log; fail "dpkg --remove"; }
[ -f "$samples/02 算数 たし算とひき算.txt" ] || fail "the removal deleted the school's data"
[ ! -e /usr/bin/pelmora ] && [ ! -e "$folder/pelmora" ] || fail "the removal left the program"
dpkg --purge pelmora >/tmp/dpkg.log 2>&1 || { cat /tmp/dpkg.log; fail "dpkg --purge"; }
[ ! -e "$folder" ] || fail "the purge left $folder"
[ -d /opt ] || fail "the purge removed /opt"
echo "installed, updated, installed again and purged in a throw-away root"
IN_ROOT

status=0
VERSION="$version" WORK="$WORK" unshare --mount --propagation private bash -c '
  set -eu
  mkdir "$WORK/overlay" "$WORK/root-fs"
  mount -t tmpfs tmpfs "$WORK/overlay" || exit 77
  mkdir "$WORK/overlay/upper" "$WORK/overlay/work"
  mount -t overlay overlay -o "lowerdir=/,upperdir=$WORK/overlay/upper,workdir=$WORK/overlay/work" "$WORK/root-fs" ||
    exit 77
  mount --rbind /dev "$WORK/root-fs/dev"
  mount -t proc proc "$WORK/root-fs/proc"
  mount -t tmpfs tmpfs "$WORK/root-fs/tmp"
  cp "$WORK/pelmora-old.deb" "$WORK/pelmora-new.deb" "$WORK/in-root.sh" "$WORK/root-fs/tmp/"
  VERSION="$VERSION" chroot "$WORK/root-fs" /bin/sh /tmp/in-root.sh
' || status=$?
[ "$status" = 77 ] && skip "no overlay mount of / in a mount namespace here"
[ "$status" = 0 ] || fail "the package in a throw-away root (exit $status)"
echo "package ok in a throw-away root"
