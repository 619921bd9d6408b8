#!/usr/bin/env bash
# README's "Several PCs, one program folder", step by step as README writes
# it, on two fresh Debian 12 systems made here (roots made by mmdebstrap, run
# with chroot): PC A holds the share on its disk, PC B mounts it. Each PC gets
# the package with `apt install`, the group and its number, the accounts of a
# pupil, the shared program folder and the menu entry; then a pupil on each
# PC registers, takes sample test 02 and saves a record into the one shared
# folder, both at once, and the records page of each shows both. Last, an
# update of the shared program with update-shared-folder.
#
# A folder of this machine bind-mounted at /mnt/school on PC B stands in for
# the NFS or SMB share: this kernel mounts neither. So PC B sees the folder on
# a local file system and runs as a server too, where over NFS it would be a
# client (which starts only after the server's first start, README step 2).
#
# By hand, as root, with the network to Debian's mirrors; a few minutes and
# about 1.5 GB in WORK (kept; a second run reuses the base system made there):
#   shared-folder-two-roots.sh PACKAGE.deb PELMORA-DEV [WORK]
# PELMORA-DEV (build/tools/pelmora-dev/pelmora-dev) drives the program:
# `pelmora-dev drive` runs the program's own code on the shared folder, on
# the offscreen platform. The installed program itself is started once on
# each PC under Xvfb (X11) to its main window, with a screenshot kept.
set -euo pipefail
if [ $# -lt 2 ]; then
  echo "usage: shared-folder-two-roots.sh PACKAGE.deb PELMORA-DEV [WORK]" >&2
  exit 2
fi
DEB="$(realpath "$1")"
DEV="$(realpath "$2")"
WORK="$(realpath -m "${3:-/tmp/pelmora-two-roots}")"
[ "$(id -u)" = 0 ] || { echo "run it as root" >&2; exit 1; }
for tool in mmdebstrap unshare chroot Xvfb import; do
  command -v "$tool" >/dev/null || { echo "needs $tool (apt-get install mmdebstrap xvfb imagemagick)" >&2; exit 1; }
done
# Everything mounted here goes with this process.
if [ -z "${PELMORA_TWO_ROOTS_NS:-}" ]; then
  exec env PELMORA_TWO_ROOTS_NS=1 unshare --mount --propagation private "$0" "$@"
fi

say() { printf '\n=== %s\n' "$*"; }
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
mkdir -p "$WORK"
log="$WORK/log"
: >"$log"

base="$WORK/bookworm.tar"
if [ ! -f "$base" ]; then
  say "a Debian 12 base system (mmdebstrap --variant=apt bookworm)"
  mmdebstrap --variant=apt bookworm "$base" \
    "deb http://deb.debian.org/debian bookworm main" \
    "deb http://deb.debian.org/debian bookworm-updates main" \
    "deb http://deb.debian.org/debian-security bookworm-security main" >>"$log" 2>&1
fi

# The share's contents, on PC A's disk; and the apt downloads, kept for a
# second run.
share="$WORK/share"
cache="$WORK/apt-archives"
rm -rf "$share"
mkdir -p "$share" "$cache/partial"

# The X server the installed program shows its window on.
display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp >>"$log" 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true' EXIT

pc() { echo "$WORK/pc-$1"; }
for name in a b; do
  root="$(pc "$name")"
  say "PC $name: a fresh root at $root"
  rm -rf --one-file-system "$root"
  mkdir -p "$root"
  tar -C "$root" -xf "$base"
  mount -t proc proc "$root/proc"
  mount --rbind /dev "$root/dev"
  mount -t tmpfs tmpfs "$root/run"
  mount --bind "$cache" "$root/var/cache/apt/archives"
  mkdir -p "$root/tmp/.X11-unix"
  mount --bind /tmp/.X11-unix "$root/tmp/.X11-unix"
  cp /etc/resolv.conf "$root/etc/resolv.conf"
  cp "$DEB" "$root/root/"
  install -m 755 "$DEV" "$root/usr/local/bin/pelmora-dev"
done
# PC A's disk holds the share at /srv/share; PC B mounts it at /mnt/school
# (the stand-in for the NFS or SMB mount of README step 3).
mkdir -p "$(pc a)/srv/share" "$(pc b)/mnt/school"
mount --bind "$share" "$(pc a)/srv/share"
mount --bind "$share" "$(pc b)/mnt/school"

# on PC COMMAND...: a command as root on that PC, shown as README writes it.
on() {
  local name="$1"
  shift
  printf '[PC %s]# %s\n' "$name" "$*"
  chroot "$(pc "$name")" /usr/bin/env -i PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    HOME=/root LANG=C.UTF-8 DEBIAN_FRONTEND=noninteractive sh -c "$*"
}
# as PC USER COMMAND...: a command of a pupil's account (its groups from
# that PC's group file), with a runtime folder of its own.
as() {
  local name="$1" user="$2"
  shift 2
  printf '[PC %s]%s$ %s\n' "$name" "$user" "$*"
  chroot "$(pc "$name")" runuser -u "$user" -- /usr/bin/env -i PATH=/usr/local/bin:/usr/bin:/bin HOME="/home/$user" \
    LANG=C.UTF-8 XDG_RUNTIME_DIR="/tmp/run-$user" DISPLAY="$display" sh -c "mkdir -p -m 700 /tmp/run-$user && $*"
}
deb="/root/$(basename "$DEB")"

say "step 1 on PC A: the group's number first, then the package"
on a "apt-get update -qq"
on a "getent group 990 || echo 'number 990 free'"
on a "addgroup --system --gid 990 pelmora"
on a "apt install -y -q $deb >/tmp/apt.log 2>&1 || { cat /tmp/apt.log; exit 1; }; tail -3 /tmp/apt.log"
# The driver of the pupils' runs below needs the toolkit's test library.
on a "apt-get install -y -q libqt6test6 >/dev/null"
on a "adduser --disabled-password --gecos '' taro >/dev/null"
on a "adduser taro pelmora"
on a "pelmora --version"
on a "dpkg-query -W -f '\${Package} \${Version}\n' libasound2 libx11-6"
[ "$(stat -c %g "$(pc a)/opt/pelmora")" = 990 ] || fail "PC A's /opt/pelmora is not the group 990's"

say "step 1 on PC B: the package first, then the group's number changed and its files given to it"
on b "apt-get update -qq"
on b "apt install -y -q $deb >/tmp/apt.log 2>&1 || { cat /tmp/apt.log; exit 1; }; tail -3 /tmp/apt.log"
on b "apt-get install -y -q libqt6test6 >/dev/null"
on b "adduser --disabled-password --gecos '' hanako >/dev/null"
on b "adduser hanako pelmora"
on b "getent group pelmora"
on b "groupmod -g 990 pelmora"
on b "dpkg-reconfigure pelmora"
on b "pelmora -v"
[ "$(stat -c %g "$(pc b)/opt/pelmora")" = 990 ] || fail "PC B's /opt/pelmora is not the group 990's after dpkg-reconfigure"
if find "$(pc b)/opt/pelmora" ! -gid 990 ! -gid 0 | grep .; then fail "files of the old number left on PC B"; fi

say "step 2 on PC A: the program folder onto the share, the same path as the other PCs, the first start"
on a "mkdir -p /srv/share /mnt/school"
on a "cp -a /opt/pelmora /srv/share/pelmora"
on a "echo '/srv/share /mnt/school none bind 0 0' | tee -a /etc/fstab"
on a "mount /mnt/school"
on a "stat -f -c 'file system of /mnt/school/pelmora: %T' /mnt/school/pelmora"
# The first start as the server: to its main window under Xvfb, then the
# normal end (PELMORA_QUIT_AT_FIRST_PAINT closes it after the first paint).
as a taro "cd && PELMORA_QUIT_AT_FIRST_PAINT=1 /mnt/school/pelmora/pelmora"

say "step 3 on PC B: the share mounted at /mnt/school (stand-in: a bind mount of the folder PC A holds)"
on b "ls -ld /mnt/school/pelmora /mnt/school/pelmora/テスト成績"

say "step 4 on both: the menu entry starts the shared program"
for name in a b; do
  on "$name" "mkdir -p /usr/local/share/applications"
  on "$name" "sed 's|^Exec=.*|Exec=/mnt/school/pelmora/pelmora|' /usr/share/applications/pelmora.desktop | tee /usr/local/share/applications/pelmora.desktop >/dev/null"
  grep -qx 'Exec=/mnt/school/pelmora/pelmora' "$(pc "$name")/usr/local/share/applications/pelmora.desktop" ||
    fail "PC $name's menu entry"
done

say "the installed program on each PC, from the share, to its main window (Xvfb, X11)"
for who in "a taro" "b hanako"; do
  set -- $who
  as "$1" "$2" "cd && /mnt/school/pelmora/pelmora >/tmp/run-$2.out 2>&1 & sleep 1"
done
# The two windows come up; a picture of each, then their normal end.
for ((n = 0; n < 120; n++)); do
  count=$(DISPLAY="$display" xwininfo -root -tree 2>/dev/null | grep -c '"ぺるもら' || true)
  [ "$count" -ge 2 ] && break
  sleep 1
done
DISPLAY="$display" xwininfo -root -tree | grep '"ぺるもら' || fail "the program's windows did not come up"
DISPLAY="$display" import -window root "$WORK/two-programs.png"
echo "screenshot: $WORK/two-programs.png"
pkill_pelmora() {
  local pid
  for pid in $(pgrep -x pelmora); do
    case "$(readlink "/proc/$pid/root")" in
      "$(pc a)" | "$(pc b)") kill "$pid" ;;
    esac
  done
}

say "update of the shared program: refused while it runs on PC A, done once it has ended"
on a "/usr/libexec/pelmora/update-shared-folder /srv/share/pelmora" 2>&1 | tee "$WORK/update-refused.out" || true
grep -q "still runs" "$WORK/update-refused.out" || fail "the update did not refuse while the program ran"
pkill_pelmora
for ((n = 0; n < 30; n++)); do pgrep -x pelmora >/dev/null || break; sleep 1; done
inode_before=$(stat -c %i "$share/pelmora/pelmora")
on a "/usr/libexec/pelmora/update-shared-folder /srv/share/pelmora"
[ "$(stat -c %i "$share/pelmora/pelmora")" != "$inode_before" ] || fail "the program was not replaced by rename"
[ "$(stat -c %U:%G:%a "$share/pelmora/pelmora")" = root:root:755 ] || fail "the shared program's owner or mode"
[ "$(stat -c %g "$share/pelmora/テスト成績")" = 990 ] || fail "the shared records folder is not the group's"

say "a pupil on each PC registers, takes sample test 02 and saves a record, both at once"
cat >"$WORK/pupil.sh" <<'PUPIL'
# pupil.sh NAME: registers NAME in the player window, chooses sample test 02
# and answers its five questions in test mode (one mistake first), then the
# normal end; prints what the steps print.
name="$1"
coproc DRIVE { timeout 900 pelmora-dev drive --data /mnt/school/pelmora 2>/tmp/drive-$name.err; }
pid=$DRIVE_PID
# The coprocess's pipes under fixed numbers only: the driver ends when the
# steps' pipe closes.
exec 5>&"${DRIVE[1]}" 6<&"${DRIVE[0]}"
eval "exec ${DRIVE[1]}>&- ${DRIVE[0]}<&-"
send() { printf '%s\n' "$@" >&5; }
ask() {
  send "$1"
  while IFS= read -r -t 120 reply <&6; do
    echo "$reply"
    [[ "$reply" == "box "* ]] || return 0
  done
  echo "no answer to $1" >&2
  exit 1
}
send 'click btPlayer' 'click edNewName' "type $name" 'select cobNewYomi さ' 'select cobNewGakunen ３' \
  'select cobNewKumi １組' 'select cobNewKen 東京' 'click edNewPassWord' 'type pw' 'click bbTouroku' 'answer はい' \
  'answer OK' 'click edPassWord' 'type pw' 'key F4'
send 'click btMondaiSentaku' 'select ftvTestFolder サンプル' 'select flb1 02' 'click btOK'
ask 'print btPlayer'
ask 'print edTitle'
send 'click memoAns' 'key Return'
mistake=1
for ((n = 0; n < 5; n++)); do
  ask 'print question' >/tmp/q-$name
  a=$(sed -n 's/^question=.*\[\([^]]*\)\].*/\1/p' /tmp/q-$name)
  [ -n "$a" ] || break
  if [ "$mistake" = 1 ]; then
    send 'type 999' 'key Return' 'key Return'
    mistake=0
  fi
  send "type $a" 'key Return'
done
ask 'print lbMondaiIndex'
ask 'print cobKiroku'
send 'shot /tmp/after-test.png' quit 'answer はい'
exec 5>&-
cat <&6
wait "$pid"
PUPIL
cp "$WORK/pupil.sh" "$(pc a)/tmp/pupil.sh"
cp "$WORK/pupil.sh" "$(pc b)/tmp/pupil.sh"
as a taro "cd && QT_QPA_PLATFORM=offscreen bash /tmp/pupil.sh さくら" >"$WORK/pupil-a.out" 2>&1 &
pupil_a=$!
as b hanako "cd && QT_QPA_PLATFORM=offscreen bash /tmp/pupil.sh はなこ" >"$WORK/pupil-b.out" 2>&1 &
pupil_b=$!
status=0
wait "$pupil_a" || status=$?
wait "$pupil_b" || status=$((status + $?))
cat "$WORK/pupil-a.out" "$WORK/pupil-b.out"
[ "$status" = 0 ] || fail "a pupil's run failed"
grep -q "lbMondaiIndex text=5 / 5" "$WORK/pupil-a.out" || fail "さくら did not finish the test on PC A"
grep -q "lbMondaiIndex text=5 / 5" "$WORK/pupil-b.out" || fail "はなこ did not finish the test on PC B"
cp "$(pc a)/tmp/after-test.png" "$WORK/after-test-a.png"
cp "$(pc b)/tmp/after-test.png" "$WORK/after-test-b.png"

say "the records in the shared folder, as each PC reads them"
ls -l "$share/pelmora/テスト成績"
# The record file of sample 02 is the one whose ranking names both pupils.
for who in "a taro さくら" "b hanako はなこ"; do
  set -- $who
  found=""
  for file in "$share/pelmora/テスト成績"/*; do
    [ -f "$file" ] || continue
    as "$1" "$2" "pelmora-dev record list '/mnt/school/pelmora/テスト成績/$(basename "$file")' --player $3" \
      >"$WORK/records-$1.out" 2>&1 || continue
    if grep -q さくら "$WORK/records-$1.out" && grep -q はなこ "$WORK/records-$1.out"; then
      found="$file"
      break
    fi
  done
  [ -n "$found" ] || fail "PC $1 does not see both pupils' records"
  echo "PC $1 reads $(basename "$found"):"
  cat "$WORK/records-$1.out"
done
ls -ln "$share/pelmora/テスト成績"
echo
echo "two PCs, one shared folder: both pupils' records saved and seen from both (log: $log)"
