#!/bin/sh
# docs/DEV-CLI.md against `pelmora-dev help`: every subcommand that help
# lists has its "### NAME" section, and its usage line as help prints it
# stands in the page on a line of its own.
# Usage: check-docs.sh PELMORA_DEV DEV-CLI.md
DEV="$1"
DOC="$2"
failed=0
count=0
"$DEV" help | sed -n 's/^  \([^ ].*\)$/\1/p' >"${TMPDIR:-/tmp}/devcli-usage.$$"
while IFS= read -r usage; do
  count=$((count + 1))
  name="${usage%% *}"
  if ! grep -qx "### $name" "$DOC"; then
    echo "missing section: ### $name"
    failed=1
  fi
  if ! grep -qxF -- "$usage" "$DOC"; then
    echo "missing or different usage of $name: $usage"
    failed=1
  fi
done <"${TMPDIR:-/tmp}/devcli-usage.$$"
rm -f "${TMPDIR:-/tmp}/devcli-usage.$$"
# Every section names a subcommand that exists.
for name in $(sed -n 's/^### \([^ ]*\)$/\1/p' "$DOC"); do
  if ! "$DEV" help | grep -q "^  $name\( \|$\)"; then
    echo "section of a subcommand help does not list: $name"
    failed=1
  fi
done
echo "$count subcommands checked"
[ "$failed" = 0 ] && [ "$count" -gt 0 ]
