#!/bin/sh
# Runs the README as a new user would: clones this repository into a
# temporary folder and, from the clone's top, runs every block that follows
# an HTML comment "runs" in README.md (sh example.sh, the PATH line, then
# the examples) exactly as written, in order, in one shell. Fails on a
# command that fails and on a note on the error stream, which an example
# that means none must not print.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
tmp=$(mktemp -d "${TMPDIR:-/tmp}/readme-check.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
git clone -q "$root" "$tmp/clone"
cd "$tmp/clone"
awk '
    /^<!-- runs -->$/ { on = 1; started = 0; next }
    on && /^    / { print substr($0, 5); started = 1; next }
    on && started && /^$/ { on = 0; print "" }
' README.md >"$tmp/readme-commands.sh"
echo "readme_check: $(grep -c . "$tmp/readme-commands.sh") lines of commands"
status=0
sh -e "$tmp/readme-commands.sh" >"$tmp/out.txt" 2>"$tmp/err.txt" || status=$?
if [ "$status" -ne 0 ]; then
    cat "$tmp/err.txt" >&2
    echo "readme_check: the README's commands failed (status $status)" >&2
    exit 1
fi
if grep -i "note" "$tmp/err.txt" >&2; then
    echo "readme_check: a README example printed a note" >&2
    exit 1
fi
echo "readme_check: every README command ran"
