#!/usr/bin/env bash
# Plays N seeds of the autopilot at once (one process per seed, as many at a time as there are cores), then
# prints the take-off time and each construction's time over the seeds (median, 10th and 90th percentile)
# and writes them as JSON.
# Usage: scripts/balance.sh N [--out DIR] [oilport autoplay options...]   e.g. balance.sh 20 --seconds 7200
#        scripts/balance.sh --from DIR                                     summarises reports already there
# Seeds are 1..N; the reports go to DIR/seed-K.json (DIR default: a new folder under /tmp, named at the end)
# and the table to DIR/balance.json. OILPORT names the program (default: build/release/app/oilport, built
# with scripts/setup.sh when missing).
# The runs are independent processes: past one machine any batch runner plays them, e.g. with GNU parallel
#   parallel oilport autoplay --quiet --seed {} --report out/seed-{}.json ::: $(seq 1 200)
# or one array job per seed, and then `scripts/balance.sh --from out` writes the table.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

usage() {
  sed -n 2,13p "$0" | sed 's/^# \{0,1\}//' >&2
  exit 2
}
[ $# -ge 1 ] || usage
out=""
count=""
if [ "$1" = --from ]; then
  [ $# -eq 2 ] || usage
  out="$2"
  [ -d "$out" ] || { echo "balance: no folder $out" >&2; exit 3; }
else
  count="$1"
  shift
  [[ "$count" =~ ^[1-9][0-9]*$ ]] || { echo "balance: N must be a whole number from 1, got '$count'" >&2; exit 2; }
  if [ "${1:-}" = --out ]; then
    [ $# -ge 2 ] || usage
    out="$2"
    shift 2
  fi
  for arg in "$@"; do
    case "$arg" in
      --seed | --seed=* | --report | --report=* | --store | --store=*)
        echo "balance: $arg is set per seed" >&2
        exit 2
        ;;
    esac
  done
  oilport="${OILPORT:-$root/build/release/app/oilport}"
  if [ ! -x "$oilport" ]; then
    "$root/scripts/setup.sh" release oilport
  fi
  [ -n "$out" ] || out="$(mktemp -d /tmp/oilport-balance-XXXXXX)"
  mkdir -p "$out"
  cores="$(nproc)"
  # Exit 1 (stalled or out of time) is a result to count, not a failure of the batch.
  seq 1 "$count" | xargs -P "$cores" -I{} sh -c '
    program="$0" folder="$1"
    shift
    code=0
    "$program" autoplay --quiet --seed {} --report "$folder/seed-{}.json" "$@" 2>"$folder/seed-{}.err" || code=$?
    [ "$code" -le 1 ] || { echo "balance: seed {} failed with exit $code: $(cat "$folder/seed-{}.err")" >&2; exit 255; }
  ' "$oilport" "$out" "$@"
fi

python3 - "$out" <<'PY'
import glob, json, os, sys

folder = sys.argv[1]
reports = []
for path in sorted(glob.glob(os.path.join(folder, "seed-*.json"))):
    with open(path) as file:
        reports.append(json.load(file))
if not reports:
    sys.exit(f"balance: no seed-*.json reports in {folder}")

def percentile(values, share):
    """Linear between the nearest ranks, as most spreadsheets do."""
    values = sorted(values)
    at = (len(values) - 1) * share
    low = int(at)
    high = min(low + 1, len(values) - 1)
    return values[low] + (values[high] - values[low]) * (at - low)

def row(name, values):
    if not values:
        return {"name": name, "runs": 0, "median": None, "p10": None, "p90": None}
    return {"name": name, "runs": len(values), "median": percentile(values, 0.5),
            "p10": percentile(values, 0.1), "p90": percentile(values, 0.9)}

stages = {}
for report in reports:
    for built in report["constructions"]:
        stages.setdefault(built["name"], []).append(built["seconds"])
rows = [row("take-off", [r["takeOffSeconds"] for r in reports if r["takeOffSeconds"] is not None])]
rows += [row(name, seconds) for name, seconds in stages.items()]
results = {}
for report in reports:
    results[report["result"]] = results.get(report["result"], 0) + 1
table = {"seeds": len(reports), "results": dict(sorted(results.items())), "stages": rows}
with open(os.path.join(folder, "balance.json"), "w") as file:
    json.dump(table, file, indent=2)
    file.write("\n")

def minutes(seconds):
    return "-" if seconds is None else f"{int(seconds) // 60}:{int(seconds) % 60:02}"

width = max(len(r["name"]) for r in rows)
print(f"{len(reports)} seeds: " + ", ".join(f"{n} {k}" for k, n in sorted(results.items())))
print(f"{'stage':<{width}}  runs  median     p10     p90")
for r in rows:
    print(f"{r['name']:<{width}}  {r['runs']:>4}  {minutes(r['median']):>6}  {minutes(r['p10']):>6}  {minutes(r['p90']):>6}")
print(f"table written to {os.path.join(folder, 'balance.json')}")
PY
