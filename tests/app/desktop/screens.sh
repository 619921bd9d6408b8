#!/usr/bin/env bash
# The main window on real displays of several sizes and scales: X11 (Xvfb
# with a window manager where one is installed) or Wayland (weston without a
# screen, with its desktop panel). After the start the window with its frame
# lies whole inside the room the desktop leaves it, at the largest scale at
# which it fits, at most the one asked for.
#
#   screens.sh x11|wayland PROGRAM PROGRAMFOLDER
# SHOTS=DIR keeps a screenshot of each X11 screen there.
set -euo pipefail
kind=$1
program=$2
source_folder=$3
skip() {
  echo "skipped: $*"
  exit 77
}
[ -x "$program" ] || skip "program not built"
[ -d "$source_folder" ] || skip "no laid-out program folder"
case "$kind" in
  x11)
    command -v Xvfb >/dev/null || skip "Xvfb is not installed"
    # screen, the scale asked for, the scale expected
    cases=("1366x768 1.25 1.04" "1366x768 1.5 1.04" "1920x1080 1.5 1.47" "1920x1080 2 1.47"
      "1280x1024 1.5 1.25" "2560x1440 2 1.96" "1920x1080 1.25 1.25")
    ;;
  wayland)
    command -v weston >/dev/null || skip "weston is not installed"
    [ -n "$(find /usr/lib -path '*platforms*' -name 'libqwayland*.so' -print -quit 2>/dev/null)" ] ||
      skip "the toolkit's Wayland platform is not installed"
    # weston's panel takes 32 pixels at the top
    cases=("1280x800 1 1" "1280x800 1.25 1.04" "1280x800 1.5 1.04")
    ;;
  *)
    echo "usage: screens.sh x11|wayland PROGRAM PROGRAMFOLDER" >&2
    exit 2
    ;;
esac

work=$(mktemp -d)
pids=()
cleanup() {
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
mkdir -m 700 "$work/runtime"
folder=$work/pelmora
cp -a "$source_folder" "$folder"

# Starts the display of one screen size; sets display_env.
start_display() {
  local size=$1 n=$2
  if [ "$kind" = x11 ]; then
    mkfifo "$work/displayfd$n"
    Xvfb -displayfd 3 -screen 0 "${size}x24" -ac -nolisten tcp 3>"$work/displayfd$n" 2>"$work/xvfb$n.log" &
    pids+=($!)
    local number
    read -r -t 30 number <"$work/displayfd$n" || fail "Xvfb did not start on $size"
    display_env=(DISPLAY=":$number" QT_QPA_PLATFORM=xcb)
    if command -v openbox >/dev/null; then
      DISPLAY=":$number" openbox --sm-disable >/dev/null 2>&1 &
      pids+=($!)
      # The desktop is there before the program, as on a real one.
      for _ in $(seq 300); do
        [[ "$(DISPLAY=":$number" xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null)" == *"window id"* ]] && break
        sleep 0.1
      done
    fi
  else
    local socket=pelmora-screens-$$-$n
    XDG_RUNTIME_DIR=$work/runtime weston --backend=headless-backend.so --width="${size%x*}" \
      --height="${size#*x}" --socket="$socket" --idle-time=0 >"$work/weston$n.log" 2>&1 &
    pids+=($!)
    # The socket is there once weston listens; its panel comes with the shell.
    timeout 30 bash -c "until [ -S '$work/runtime/$socket' ]; do sleep 0.05; done" ||
      fail "weston did not start on $size: $(cat "$work/weston$n.log")"
    display_env=(WAYLAND_DISPLAY="$socket" QT_QPA_PLATFORM=wayland)
  fi
}

n=0
for entry in "${cases[@]}"; do
  read -r size asked expected <<<"$entry"
  n=$((n + 1))
  [ "$kind" = x11 ] || [ "$n" = 1 ] && start_display "$size" "$n"
  # weston's panel comes up a moment after weston itself: the first start on
  # it is made again until the panel has taken its part of the screen.
  for try in 1 2 3 4 5 6 7 8 9 10; do
    out=$(env -i PATH="$PATH" HOME="$work" XDG_RUNTIME_DIR="$work/runtime" "${display_env[@]}" \
      QT_SCALE_FACTOR="$asked" PELMORA_PROGRAM_FOLDER="$folder" PELMORA_QUIT_AFTER_START=1 \
      timeout 120 "$program" 2>"$work/err$n") || fail "$size at $asked ended with $?: $(tail -5 "$work/err$n")"
    line=$(grep '^window: ' <<<"$out") || fail "$size at $asked: no window line in: $out"
    [ "$kind" = wayland ] && [ "$n" = 1 ] && [[ "$line" == *" work=$size+"* ]] || break
  done
  [[ "$line" =~ frame=([0-9]+)x([0-9]+)\+(-?[0-9]+)\+(-?[0-9]+)\ work=([0-9]+)x([0-9]+)\+(-?[0-9]+)\+(-?[0-9]+)\ scale=([0-9.]+) ]] ||
    fail "unreadable: $line"
  fw=${BASH_REMATCH[1]} fh=${BASH_REMATCH[2]} fx=${BASH_REMATCH[3]} fy=${BASH_REMATCH[4]}
  ww=${BASH_REMATCH[5]} wh=${BASH_REMATCH[6]} wx=${BASH_REMATCH[7]} wy=${BASH_REMATCH[8]} scale=${BASH_REMATCH[9]}
  echo "$kind $size at $asked: $line"
  [ "$scale" = "$(printf '%.2f' "$expected")" ] || fail "$size at $asked: scale $scale, expected $expected"
  if [ "$kind" = x11 ]; then
    ((fx >= wx && fy >= wy && fx + fw <= wx + ww && fy + fh <= wy + wh)) || fail "$size at $asked: outside: $line"
  else
    # A Wayland program does not know where its window stands: its frame
    # is as large as the room at most, and the desktop places it there.
    ((fw <= ww && fh <= wh)) || fail "$size at $asked: larger than the room: $line"
    (( ${size#*x} - wh >= 24 )) || fail "$size at $asked: the panel was not left out of the room: $line"
  fi
  if [ "$kind" = x11 ]; then
    kill "${pids[@]}" 2>/dev/null || true
    wait "${pids[@]}" 2>/dev/null || true
    pids=()
  fi
done
echo "screens $kind: passed"
