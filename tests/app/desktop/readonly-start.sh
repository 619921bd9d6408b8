#!/usr/bin/env bash
# An account that may not write the program folder, on a real X display with
# a window manager that keeps the splash on top: the one refusal box stands
# above everything (the splash is gone, the box's own face fills its place
# on the screen), Enter ends the start with status 0 and nothing is written.
#
#   readonly-start.sh PROGRAM PROGRAMFOLDER
# SHOTS=DIR keeps the screenshot there.
set -euo pipefail
program=$1
source_folder=$2
skip() {
  echo "skipped: $*"
  exit 77
}
for tool in Xvfb xdotool xwininfo xprop import convert; do
  command -v "$tool" >/dev/null || skip "$tool is not installed"
done
[ -x "$program" ] || skip "program not built"
[ -d "$source_folder" ] || skip "no laid-out program folder"

work=$(mktemp -d)
pids=()
cleanup() {
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
chmod 755 "$work"
fail() {
  echo "FAIL: $*" >&2
  [ -n "${DISPLAY:-}" ] && xwininfo -root -tree 2>/dev/null | grep -v ' 1x1+' | head -20 >&2
  [ -f "$work/shot.png" ] && [ -n "${SHOTS:-}" ] && cp "$work/shot.png" "$SHOTS/readonly-start-failed.png"
  exit 1
}

folder=$work/pelmora
cp -a "$source_folder" "$folder"
# The account: as root, "nobody", outside the group that may write the folder
# (the package's folder: root's, writable by its group); otherwise this
# account, on a folder nobody may write.
run=()
if [ "$(id -u)" = 0 ]; then
  command -v setpriv >/dev/null || skip "setpriv is not installed"
  nobody_group=$(id -gn nobody 2>/dev/null) || skip "no account nobody"
  chown -R root:users "$folder" 2>/dev/null || chown -R root:root "$folder"
  chmod -R g+w,o-w "$folder"
  run=(setpriv --reuid=nobody --regid="$nobody_group" --clear-groups --)
  "${run[@]}" test -x "$program" || skip "nobody may not run $program"
else
  chmod -R a-w "$folder"
fi
mkdir -m 700 "$work/runtime" "$work/home"
[ "$(id -u)" = 0 ] && chown nobody "$work/runtime" "$work/home"
touch "$work/before"

# A display of its own, with a window manager where one is installed.
mkfifo "$work/displayfd"
Xvfb -displayfd 3 -screen 0 1280x800x24 -ac -nolisten tcp 3>"$work/displayfd" 2>"$work/xvfb.log" &
pids+=($!)
read -r -t 30 number <"$work/displayfd" || fail "Xvfb did not start"
export DISPLAY=:$number
if command -v openbox >/dev/null; then
  openbox --sm-disable >/dev/null 2>&1 &
  pids+=($!)
  # The desktop is there before the program, as on a real one.
  for _ in $(seq 300); do
    [[ "$(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null)" == *"window id"* ]] && break
    sleep 0.1
  done
fi

env -i PATH="$PATH" DISPLAY="$DISPLAY" QT_QPA_PLATFORM=xcb HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime" \
  PELMORA_PROGRAM_FOLDER="$folder" timeout ${PROGRAM_TIMEOUT:-120} "${run[@]}" "$program" >"$work/out" 2>&1 &
program_pid=$!
pids+=("$program_pid")

# The box: the toolkit's window captioned "エラー" (its name is UTF-8, which
# xdotool's name search does not read).
box=
for _ in $(seq 600); do
  box=$(xwininfo -root -tree | awk '$2 == "\"エラー\":" && !found {print $1; found = 1}')
  [ -n "$box" ] && [[ "$(xwininfo -id "$box")" == *"Map State: IsViewable"* ]] && break
  box=
  jobs -rp >"$work/running"
  if ! grep -qx "$program_pid" "$work/running"; then
    status=0
    wait "$program_pid" || status=$?
    fail "the program ended with $status without the box: $(cat "$work/out")"
  fi
  sleep 0.1
done
[ -n "$box" ] || fail "no error box: $(cat "$work/out")"
eval "$(xdotool getwindowgeometry --shell "$box")"
# The box is drawn once the toolkit has painted it: its face fills most of it.
face=0
for _ in $(seq 50); do
  import -window root "$work/shot.png"
  face=$(convert "$work/shot.png" -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage -fill white -opaque '#efefef' \
    -fill black +opaque white -format '%[fx:int(100*mean)]' info:)
  [ "$face" -ge 60 ] && break
done
[ -n "${SHOTS:-}" ] && cp "$work/shot.png" "$SHOTS/readonly-start.png"
[ "$face" -ge 60 ] || fail "the box is covered: ${face}% of its place shows its face"
# The splash (569 x 425) is no longer on the screen.
while read -r id; do
  if [[ "$(xwininfo -id "$id")" == *"Map State: IsViewable"* ]]; then fail "the splash is still on the screen"; fi
done < <(xwininfo -root -tree | grep -E ' 569x425\+' | awk '{print $1}')

xdotool key --window "$box" Return
status=0
wait "$program_pid" || status=$?
[ "$status" = 0 ] || fail "the start ended with $status: $(cat "$work/out")"
written=$(find "$folder" -newer "$work/before" | head -5)
[ -z "$written" ] || fail "written into the folder: $written"
echo "readonly start: passed (box ${WIDTH}x${HEIGHT}, ${face}% face)"
