#!/usr/bin/env bash
# Builds a Release configuration and runs every program of bench/, printing
# one line a benchmark: its time, its own counters, its budget and whether
# it kept to it (a benchmark over its budget or failing its check says why).
# Budgets are judged on the median of at least five iterations after a first one,
# never on a single run (bench/BenchBudget.h).
# Usage: scripts/bench.sh [build folder, default build-release]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-release}
generator=()
command -v ninja >/dev/null && generator=(-G Ninja)

cmake -S "$root" -B "$build" "${generator[@]}" -DCMAKE_BUILD_TYPE=Release >/dev/null
programs=()
for src in "$root"/bench/bench_*.cpp; do
    programs+=("$(basename "$src" .cpp)")
done
cmake --build "$build" -j"$(nproc)" --target "${programs[@]}" >/dev/null

results=$(mktemp -d)
trap 'rm -rf "$results"' EXIT
for program in "${programs[@]}"; do
    # A failing check is reported in the JSON; the program's status is not.
    QT_QPA_PLATFORM=offscreen "$build/bench/$program" --benchmark_format=json \
        >"$results/$program.json" 2>/dev/null || true
done

python3 - "$results" "${programs[@]}" <<'PY'
import json, os, sys

# The budget each benchmark checks in its own code, for the printed line.
BUDGETS = {
    "BM_ArchiveThroughGzip": "none (against zlib alone)",
    "BM_ZlibAloneSameBytes": "none (the reference)",
    "BM_CatalogueOpenClose": "20 ms",
    "BM_CatalogueTabProducts": "5 ms",
    "BM_CatalogueFindReference": "5 ms",
    "BM_DocumentSaveOpen/story:0/gzip:0": "none (the plain reference)",
    "BM_DocumentSaveOpen/story:1/gzip:0": "none (the plain reference)",
    "BM_DocumentSaveOpen": "1.2 x (the same save + open plain + zlib's deflate and inflate of the same bytes)",
    "BM_Thumbnail": "50 ms",
    "BM_ThumbnailerProcess": "1.5 x a bare Qt program reading the same preview (median of 21)",
    "BM_ThumbnailExtraction": "none",
    "BM_SkeletonDragMove": "16 ms a move",
    "BM_HitTestAtNested": "no allocation",
    "BM_PaintFilledSurfaces": "none",
    "BM_EllipsesReflatten": "5 ms",
    "BM_GradientThroughWindow": "zoom 50 within 2 x zoom 1",
    "BM_PolygonsAndText": "none",
    "BM_ShareGlyphRecords": "50 ms",
    "BM_LoadJpeg12MP": "none",
    "BM_ResampleToPreview": "none",
    "BM_PaintPreview": "none",
    "BM_LoadResamplePaint": "none",
    "BM_UndoDeleteOf1000": "100 ms",
    "BM_LineHitTestSelect": "1 ms, no allocation",
    "BM_LineRebuildDecorations": "10 ms",
    "BM_FloorPdfWriter": "none (the floor)",
    "BM_MergePrintToPdf/1000/": "none (the linearity reference)",
    "BM_MergePrintToPdf/10000/": "1.3 x the floor (median of paired runs), 1.5 x its peak memory (each alone), within 12 x 1,000",
    "BM_MergePrintToPdf/100000/": "1.3 x the floor (median of paired runs), 1.5 x its peak memory (each alone)",
    "BM_MergeToNewDocument": "3 s for 10,000, 20,000 within 2.4 x 10,000",
    "BM_SelectAllTwentyThousand": "100 ms",
    "BM_NewDocumentOpenOnLabels": "150 ms",
    "BM_NewDocumentTypedReference": "20 ms",
    "BM_PageDraw": "1 x a bare QPainter drawing the same shapes",
    "BM_PreviewColumnJpeg12MP": "400 ms",
    "BM_SavedObjectsAsIcons": "500 ms",
    "BM_Replicate20Over3x10": "100 ms each way",
    "BM_SortSelectionOf1000": "10 ms",
    "BM_StartToFirstWindow": "0.5 s (median of 10)",
    "BM_TemplateBrowserLoadsACategory": "2 s",
    "BM_PaintTextFrames": "16 ms",
    "BM_ReflowTwentyPages": "100 ms",
    "BM_TypeOneCharacter": "1 ms",
    "BM_TypeInCentredFrame": "16 ms",
    "BM_TypeThroughTheView": "16 ms",
    "BM_RightArrowThroughTheView": "2 ms",
    "BM_ViewPaint": "60 paints a second",
    "BM_WrapSpanOfClosedOutline": "20 us, no allocation beyond the gap walk's list",
}

def budget(name):
    best = ""
    for key in BUDGETS:
        if name.startswith(key) and len(key) > len(best):
            best = key
    return BUDGETS[best] if best else "none"

folder, programs = sys.argv[1], sys.argv[2:]
for program in programs:
    path = os.path.join(folder, program + ".json")
    try:
        with open(path) as f:
            data = json.load(f)
    except (OSError, ValueError):
        print(f"{program}: did not run")
        continue
    for b in data.get("benchmarks", []):
        # Repeated benchmarks report their mean only.
        if b.get("run_type") == "aggregate" and b.get("aggregate_name") != "mean":
            continue
        name = b["name"]
        if b.get("error_occurred"):
            print(f"{program} {name}: FAILED ({b.get('error_message', '')}); budget {budget(name)}")
            continue
        counters = {k: v for k, v in b.items()
                    if k not in ("name", "family_index", "per_family_instance_index", "run_name",
                                 "run_type", "repetitions", "repetition_index", "threads",
                                 "iterations", "real_time", "cpu_time", "time_unit",
                                 "error_occurred", "error_message", "label",
                                 "aggregate_name", "aggregate_unit")
                    and isinstance(v, (int, float))}
        extra = ", ".join(f"{k} {v:.4g}" for k, v in counters.items())
        line = f"{program} {name}: {b['real_time']:.4g} {b['time_unit']}"
        if extra:
            line += f" ({extra})"
        print(f"{line}; budget {budget(name)}: ok")
PY
