#!/usr/bin/env bash
# Where a build's time went, read from ninja's log: the build's wall time,
# the compile time summed over every step, each target's share, and the
# slowest steps. A step counts once (its last run in the log), so run it
# after a build from scratch (CCACHE_DISABLE=1) for figures that mean
# something; with unity batches a step is a batch of files.
#   scripts/build-times.sh [BUILD_DIR] [COUNT]
set -euo pipefail
cd "$(dirname "$0")/.."
dir="${1:-${PAVO_BUILD_DIR:-build}}"
count="${2:-15}"
log="$dir/.ninja_log"
[ -f "$log" ] || { echo "no $log: build first" >&2; exit 1; }
python3 - "$log" "$count" <<'EOF'
import collections, sys
log, count = sys.argv[1], int(sys.argv[2])
last = {}
for line in open(log, encoding="utf-8", errors="replace"):
    if line.startswith("#"):
        continue
    fields = line.rstrip("\n").split("\t")
    if len(fields) < 4:
        continue
    start, end, output = int(fields[0]), int(fields[1]), fields[3]
    last[output] = (start, end)
if not last:
    sys.exit("the log is empty")
wall = max(e for s, e in last.values()) - min(s for s, e in last.values())
total = sum(e - s for s, e in last.values())
print(f"wall {wall / 1000:.1f} s, steps {len(last)}, summed {total / 1000:.1f} s "
      f"(about {total / max(wall, 1):.1f} steps at a time)")
targets = collections.Counter()
for output, (s, e) in last.items():
    parts = output.split("/")
    target = next((p[:-4] for p in parts if p.endswith(".dir")), "(links and others)")
    targets[target] += e - s
print("\nby target:")
for target, ms in targets.most_common(count):
    print(f"{ms / 1000:8.1f} s {100 * ms / total:5.1f} %  {target}")
print("\nslowest steps:")
for output, (s, e) in sorted(last.items(), key=lambda kv: kv[1][0] - kv[1][1])[:count]:
    print(f"{(e - s) / 1000:8.1f} s  {output}")
EOF
