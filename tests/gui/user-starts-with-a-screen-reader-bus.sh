#!/usr/bin/env bash
# A user whose desktop has a session bus, where a screen reader's bus
# would appear: the program, started, shows its start-up wizard and has
# asked that bus whether the accessibility bus is there ("org.a11y.Bus")
# and to be told when it comes; when a screen reader's bus then takes that
# name, the program asks it whether a screen reader is on. The bus is the
# test's own (no service is started from it); a monitor records what the
# program says to it, and a small client of the test's own takes the name.
#
#   user-starts-with-a-screen-reader-bus.sh PAVONEL QVSDUMP [SHOT_DIR]
#
# Run under `xvfb-run -a -s "-screen 0 1280x800x24"`.
set -euo pipefail
pavonel=$1
shots=${3:-}

source "$(dirname "$0")/session.sh"

cat >"$work/bus.conf" <<CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=$work</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
CONF
dbus-daemon --config-file="$work/bus.conf" --nofork --print-address=3 3>"$work/bus.address" &
bus=$!
trap 'status=$?; kill "$monitor" "$bus" 2>/dev/null; end_session "$status"' EXIT
for _ in $(seq 1 50); do [ -s "$work/bus.address" ] && break; sleep 0.1; done
DBUS_SESSION_BUS_ADDRESS=$(head -1 "$work/bus.address")
[ -n "$DBUS_SESSION_BUS_ADDRESS" ] || fail "no session bus"
export DBUS_SESSION_BUS_ADDRESS
unset AT_SPI_BUS_ADDRESS
dbus-monitor --address "$DBUS_SESSION_BUS_ADDRESS" >"$work/monitor.log" 2>&1 &
monitor=$!
for _ in $(seq 1 50); do grep -q NameAcquired "$work/monitor.log" 2>/dev/null && break; sleep 0.1; done

"$pavonel" >>"$work/run.log" 2>&1 &
app=$!
wait_window "Pavonel"
shot 1-wizard
# The question and the watch, each once the program is on the bus.
asked() { grep -A1 'member=NameHasOwner' "$work/monitor.log" | grep -q '"org.a11y.Bus"'; }
watches() { grep -A1 'member=AddMatch' "$work/monitor.log" | grep -q "arg0='org.a11y.Bus'"; }
eventually asked || { cat "$work/monitor.log" >&2; fail "the program never asked the session bus for the accessibility bus"; }
eventually watches || { cat "$work/monitor.log" >&2; fail "the program does not watch for the accessibility bus"; }

# The accessibility bus's name taken by a bare client (python3 speaking
# the bus's protocol), which leaves without answering once asked: the
# program then gets the bus's error at once and goes on.
cat >"$work/owner.py" <<'PY'
import os, socket, struct, sys, time
class W:
    def __init__(self): self.b = bytearray()
    def align(self, n): self.b += bytes(-len(self.b) % n)
    def u8(self, v): self.b.append(v)
    def u32(self, v): self.align(4); self.b += struct.pack('<I', v)
    def text(self, v): e = v.encode(); self.u32(len(e)); self.b += e + b'\0'
    def sig(self, v): e = v.encode(); self.u8(len(e)); self.b += e + b'\0'
def call(serial, member, signature='', body=None):
    h, b = W(), W()
    if body: body(b)
    h.b += b'l\x01\x00\x01'; h.u32(len(b.b)); h.u32(serial); h.u32(0)
    fields = [(1, 'o', '/org/freedesktop/DBus'), (2, 's', 'org.freedesktop.DBus'), (3, 's', member),
              (6, 's', 'org.freedesktop.DBus')] + ([(8, 'g', signature)] if signature else [])
    for code, kind, value in fields:
        h.align(8); h.u8(code); h.sig(kind)
        h.sig(value) if kind == 'g' else h.text(value)
    struct.pack_into('<I', h.b, 12, len(h.b) - 16)
    h.align(8)
    return bytes(h.b + b.b)
s = socket.socket(socket.AF_UNIX)
s.connect(sys.argv[1])
s.sendall(b'\0AUTH EXTERNAL ' + str(os.getuid()).encode().hex().encode() + b'\r\n')
assert s.recv(256).startswith(b'OK')
s.sendall(b'BEGIN\r\n' + call(1, 'Hello') +
          call(2, 'RequestName', 'su', lambda b: (b.text('org.a11y.Bus'), b.u32(4))))
while True:
    time.sleep(1)
PY
socket_path=$(sed -n 's/^unix:path=\([^,]*\).*/\1/p' "$work/bus.address")
[ -n "$socket_path" ] || fail "the bus's address is no socket path: $(cat "$work/bus.address")"
python3 "$work/owner.py" "$socket_path" &
owner=$!
trap 'status=$?; kill "$owner" "$monitor" "$bus" 2>/dev/null; end_session "$status"' EXIT
# A screen reader's bus is asked through its properties (org.a11y.Status).
told() { grep -A2 'destination=org.a11y.Bus.*member=Get' "$work/monitor.log" | grep -q '"org.a11y.Status"'; }
eventually told || { cat "$work/monitor.log" >&2; fail "the program did not notice the accessibility bus"; }
kill "$owner"
sleep 1
kill -0 "$app" 2>/dev/null || fail "the program ended"
shot 2-after-the-bus
echo PASS
