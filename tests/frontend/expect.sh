#!/bin/sh
# expect.sh RC REGEX CMD...: runs CMD, passes when it exits with RC and its output (stdout and
# stderr together) matches the extended regular expression REGEX.
rc_want="$1"; pattern="$2"; shift 2
out="$("$@" 2>&1)"
rc=$?
printf '%s\n' "$out"
if [ "$rc" -ne "$rc_want" ]; then
  echo "expected exit $rc_want, got $rc" >&2
  exit 1
fi
if ! printf '%s\n' "$out" | grep -Eq -- "$pattern"; then
  echo "output does not match: $pattern" >&2
  exit 1
fi
