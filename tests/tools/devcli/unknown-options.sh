#!/bin/sh
# Every subcommand that `pelmora-dev help` lists refuses an option it does
# not know with exit status 2 and names the options it knows; an unknown
# subcommand is refused the same way with the list of subcommands.
# Usage: unknown-options.sh PELMORA_DEV
DEV="$1"
export QT_QPA_PLATFORM=offscreen
failed=0
count=0
for name in $("$DEV" help | sed -n 's/^  \([^ ][^ ]*\).*$/\1/p' | sort -u); do
  count=$((count + 1))
  err="$("$DEV" "$name" --no-such-option 1 </dev/null 2>&1 >/dev/null)"
  rc=$?
  if [ "$rc" != 2 ]; then
    echo "$name: exit status $rc for an unknown option"
    failed=1
  fi
  case "$err" in
    *"unknown option '--no-such-option'; known: "*) ;;
    *) echo "$name: no list of the known options: $err"; failed=1 ;;
  esac
done
err="$("$DEV" no-such-command 2>&1 >/dev/null)"
rc=$?
[ "$rc" = 2 ] || { echo "unknown subcommand: exit status $rc"; failed=1; }
case "$err" in
  *"unknown command 'no-such-command'; known: "*help*) ;;
  *) echo "unknown subcommand: no list of the subcommands: $err"; failed=1 ;;
esac
echo "$count subcommands checked"
[ "$failed" = 0 ] && [ "$count" -gt 0 ]
