#!/usr/bin/env bash
# A user whose home folder is read-only starts the program: before the
# start-up wizard, one message box says that the folders of the settings and
# of the recovery files cannot be written; after it, the wizard comes as
# usual. The home is made read-only by a bind mount in a namespace of the
# program's own (root writes in any folder whatever its permission bits).
#
#   user-starts-with-read-only-home.sh PAVONEL QVSDUMP [SHOT_DIR]
set -euo pipefail
pavonel=$1
qvsdump=$2
shots=${3:-}

source "$(dirname "$0")/session.sh"
home=$work/maison
mkdir -p "$home"
export HOME=$home XDG_CONFIG_HOME=$home/.config XDG_DATA_HOME=$home/.local/share
windows() { xdotool search --onlyvisible --name . 2>/dev/null; }
width_of() { xdotool getwindowgeometry --shell "$1" | sed -n 's/^WIDTH=//p'; }

# Root needs no user namespace of its own (and a chroot, as CI's root is,
# refuses to make one); another user maps itself to root in one.
namespace=(--mount)
[ "$(id -u)" = 0 ] || namespace+=(--map-root-user)
# In a chroot "/" is no mount point, whose propagation cannot be changed:
# there the namespace keeps its parent's (CI's own, private).
mountpoint -q / || namespace+=(--propagation unchanged)
unshare "${namespace[@]}" sh -c 'mount --bind "$1" "$1" && mount -o remount,bind,ro "$1" && exec "$2"' \
  sh "$home" "$pavonel" >>"$work/run.log" 2>&1 &
app=$!
wait_window "Pavonel"
sleep 1
shot 1-message
only_a_message_box "read-only home"
xdotool key Return
for _ in $(seq 1 50); do
  mapfile -t shown < <(windows)
  [ "${#shown[@]}" -ge 1 ] && [ "$(width_of "${shown[-1]}")" -ge 600 ] && break
  sleep 0.1
done
sleep 1
shot 2-wizard
[ -z "$(ls -A "$home")" ] || fail "something was written in the read-only home"
echo "PASS"
