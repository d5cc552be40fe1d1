#!/usr/bin/env bash
# Load test of dibo-records on loopback. For each database (SQLite, PostgreSQL) it seeds
# 100,000 players and 1,000,000 records, starts the service, and runs wrk with 64
# connections on queryAll and on putClear, printing requests/s and p99 latency.
#
#   bench/server/run.sh                      (uses ./build; DIBO_BUILD_DIR=... to change)
#   BENCH_DURATION=5s BENCH_BACKENDS=sqlite bench/server/run.sh
#
# Targets: queryAll >= 20,000 requests/s with p99 < 10 ms; putClear >= 2,000 committed/s.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)
build=${DIBO_BUILD_DIR:-$repo/build}
duration=${BENCH_DURATION:-10s}
connections=${BENCH_CONNECTIONS:-64}
wrk_threads=${BENCH_WRK_THREADS:-2}
backends=${BENCH_BACKENDS:-sqlite postgres}
players=${BENCH_PLAYERS:-100000}
records=${BENCH_RECORDS:-1000000}

server=$build/server/dibo-records
seed=$build/server/bench/dibo-records-seed
if [[ ! -x $server || ! -x $seed ]]; then
  echo "run.sh: build first: cmake --build $build --target dibo-records dibo-records-seed" >&2
  exit 1
fi
command -v wrk >/dev/null || { echo "run.sh: wrk is not installed (apt-get install wrk)" >&2; exit 1; }

work=$(mktemp -d /tmp/dibo-bench-XXXXXX)
chmod 755 "$work"
server_pid=""
pg_bin=""
pg_dir=""

as_db_user() {
  # PostgreSQL refuses to run as root.
  if [[ $(id -u) == 0 ]]; then runuser -u nobody -- "$@"; else "$@"; fi
}

cleanup() {
  if [[ -n $server_pid ]]; then kill "$server_pid" 2>/dev/null || true; wait "$server_pid" 2>/dev/null || true; fi
  if [[ -n $pg_dir ]]; then as_db_user "$pg_bin/pg_ctl" -D "$pg_dir/data" -m immediate -w stop >/dev/null 2>&1 || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

start_postgres() {
  pg_bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -1)
  [[ -x $pg_bin/initdb ]] || { echo "run.sh: PostgreSQL is not installed" >&2; return 1; }
  pg_dir=$work/pg
  mkdir -p "$pg_dir"
  [[ $(id -u) == 0 ]] && chown nobody "$pg_dir"
  (cd "$pg_dir" && as_db_user "$pg_bin/initdb" -D "$pg_dir/data" -U dibo --auth=trust -E UTF8 --locale=C >/dev/null)
  # Durable settings (fsync and synchronous commit stay on); unix socket only.
  (cd "$pg_dir" && as_db_user "$pg_bin/pg_ctl" -D "$pg_dir/data" -l "$pg_dir/log" -w -o \
    "-k $pg_dir -c listen_addresses='' -p 5432 -c max_connections=300 -c shared_buffers=512MB" start >/dev/null)
  url="postgresql://dibo@/postgres?host=$pg_dir&port=5432"
}

start_server() {
  local url=$1
  : >"$work/server.out"
  "$server" --listen 127.0.0.1:0 --db "$url" >"$work/server.out" 2>"$work/server.log" &
  server_pid=$!
  for _ in $(seq 100); do
    grep -q '^listening on ' "$work/server.out" && break
    sleep 0.1
  done
  base=$(sed -n 's/^listening on //p' "$work/server.out")
  [[ -n $base ]] || { echo "run.sh: dibo-records did not start:" >&2; cat "$work/server.log" >&2; return 1; }
  base=${base%/}
}

stop_server() {
  kill -TERM "$server_pid"
  wait "$server_pid" || true
  server_pid=""
}

# Prints: requests/s, p99, and the count of non-2xx answers.
run_wrk() {
  local script=$1 path=$2 out=$work/wrk.txt
  wrk -t "$wrk_threads" -c "$connections" -d "$duration" --latency -s "$here/$script" "$base$path" >"$out"
  local rps p99 errors seconds
  rps=$(awk '/^Requests\/sec:/ {print $2}' "$out")
  p99=$(awk '$1 == "99%" {print $2}' "$out")
  errors=$(awk '/Non-2xx or 3xx responses:/ {print $5}' "$out")
  seconds=$(sed -n 's/.* requests in \([0-9.]*\)s.*/\1/p' "$out")
  echo "$rps ${p99:-?} ${errors:-0} ${seconds:-0}"
}

printf '%-10s %-9s %12s %10s %8s %14s\n' database request "requests/s" p99 errors "committed/s"
for backend in $backends; do
  case $backend in
    sqlite) url="sqlite:$work/bench.sqlite" ;;
    postgres) start_postgres ;;
    *) echo "run.sh: unknown backend $backend" >&2; exit 1 ;;
  esac
  "$seed" --db "$url" --players "$players" --records "$records" >&2
  start_server "$url"
  # Warm the caches before measuring.
  wrk -t "$wrk_threads" -c "$connections" -d 3s -s "$here/queryAll.lua" "$base/Prod/queryAll" >/dev/null

  read -r rps p99 errors seconds < <(run_wrk queryAll.lua /Prod/queryAll)
  printf '%-10s %-9s %12s %10s %8s %14s\n' "$backend" queryAll "$rps" "$p99" "$errors" -

  before=$("$seed" --db "$url" --count)
  read -r rps p99 errors seconds < <(run_wrk putClear.lua /Prod/putClear)
  after=$("$seed" --db "$url" --count)
  committed=$(awk -v a="$after" -v b="$before" -v s="$seconds" 'BEGIN { printf "%.0f", (a - b) / s }')
  printf '%-10s %-9s %12s %10s %8s %14s\n' "$backend" putClear "$rps" "$p99" "$errors" "$committed"

  stop_server
  if [[ $backend == postgres ]]; then
    as_db_user "$pg_bin/pg_ctl" -D "$pg_dir/data" -m fast -w stop >/dev/null
    pg_dir=""
  fi
done
