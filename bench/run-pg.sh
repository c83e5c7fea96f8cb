#!/bin/sh
# Runs rankha_bench_pg inside a throwaway PostgreSQL cluster (pg_virtualenv, server defaults:
# fsync and synchronous commit on, C locale): loads the cached --scale shop into it with
# `rankha-admin migrate`, then runs the benchmark on the SQLite file and the server side by side.
#   bench/run-pg.sh <build-dir> <cache-dir> [scale] [google benchmark flags]
# The cache must already hold the shop (`rankha_bench --cache DIR` generates it). Another
# benchmark program that takes RANKHA_BENCH_PG runs the same way with
#   RANKHA_BENCH_PROGRAM=rankha_bench_listings bench/run-pg.sh ...
set -eu
build=$(cd "${1:?usage: bench/run-pg.sh <build-dir> <cache-dir> [scale] [flags]}" && pwd)
cache=$(cd "${2:?cache dir}" && pwd)
scale=${3:-10000}
program=${RANKHA_BENCH_PROGRAM:-rankha_bench_pg}
[ $# -ge 3 ] && shift 3 || shift $#
exec pg_virtualenv -i '--locale=C --encoding=UTF8' sh -c '
  set -eu
  build=$1 cache=$2 scale=$3 program=$4
  shift 4
  createdb rankha_bench
  start=$(date +%s)
  "$build/rankha-admin" migrate --from "$cache/scale$scale/vorlak10/data.s3db" --to postgresql:///rankha_bench
  echo "migrate took $(( $(date +%s) - start )) s" >&2
  psql -q -d rankha_bench -c "VACUUM ANALYZE"
  RANKHA_BENCH_PG=postgresql:///rankha_bench "$build/bench/$program" --cache "$cache" --scale "$scale" "$@"
' sh "$build" "$cache" "$scale" "$program" "$@"
