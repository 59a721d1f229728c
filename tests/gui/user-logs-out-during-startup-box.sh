#!/usr/bin/env bash
# A session ends (SIGTERM, as at a logout) while the start-up shows a
# message box, once for each box a document given on the command line can
# bring: an unreadable document (its damage, then that it cannot be opened),
# a document whose database is missing, a file that does not exist. No box
# may open after the signal: the program ends with status 0 within 5 s.
#
#   user-logs-out-during-startup-box.sh PAVONEL QVSDUMP [SHOT_DIR]
set -euo pipefail
pavonel=$1
qvsdump=$2
shots=${3:-}

source "$(dirname "$0")/session.sh"
data=$(dirname "$0")/../data/document

whole=$data/graphic-text.qvs
head -c $(($(stat -c %s "$whole") / 2)) "$whole" >"$work/abime.qvs"
cp "$data/objects.qvs" "$work/sans-base.qvs"

for kind in abime sans-base absent; do
  "$pavonel" "$work/$kind.qvs" >>"$work/run.log" 2>&1 &
  app=$!
  wait_window "Pavonel"
  sleep 1
  shot "$kind-1-box"
  only_a_message_box "$kind"
  kill -TERM "$app"
  for _ in $(seq 1 50); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$app" 2>/dev/null; then
    shot "$kind-2-still-up"
    fail "$kind: the program was still up 5 s after SIGTERM"
  fi
  status=0
  wait "$app" || status=$?
  app=
  [ "$status" = 0 ] || fail "$kind: the program ended with status $status"
done
! grep -E "deleted directly|malloc|runtime error|AddressSanitizer" "$work/run.log" >&2 ||
  fail "the program's exit was not clean"
echo "PASS"
