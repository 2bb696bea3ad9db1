#!/usr/bin/env bash
# scripts/run-client starts the local test world only for a [SERVER] of 127.0.0.1 on a port that
# nothing listens on, and the world it would start names a map file that the content holds and
# the peer's full world (whose kinds tests/peer checks against the content).
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
scratch=$(mktemp -d)
listener=""
trap '[ -z "$listener" ] || kill "$listener" 2>/dev/null; rm -rf "$scratch"' EXIT
failures=0
expect() {  # expect WHAT PATTERN TEXT
  if [[ "$3" != $2 ]]; then
    echo "FAIL: $1: got '$3'"
    failures=$((failures + 1))
  fi
}
config() {  # config IP PORT: a config.ini as shipped, with [SERVER] at IP:PORT
  printf '[SYSTEM]\r\nSCREENWIDTH=1024\r\n\r\n[SERVER]\r\nIP=%s\r\nPORT = %s\r\n\r\n[TEST]\r\nIP=127.0.0.1\r\nPORT=1\r\n' \
    "$1" "$2" >"$scratch/config.ini"
  echo "$scratch/config.ini"
}
plan() { "$root/scripts/run-client" --plan "$(config "$1" "$2")"; }

# A listener on a free port of the kernel's choosing.
python3 -c '
import socket, time
s = socket.socket()
s.bind(("127.0.0.1", 0))
s.listen()
print(s.getsockname()[1], flush=True)
time.sleep(600)' >"$scratch/port" &
listener=$!
for _ in $(seq 100); do [ -s "$scratch/port" ] && break; sleep 0.1; done
port=$(cat "$scratch/port")

expect "a port that something listens on" "no local test world: something already listens on 127.0.0.1:$port" \
  "$(plan 127.0.0.1 "$port")"
expect "another machine" "no local test world: [[]SERVER] points at 10.1.2.3:$port" "$(plan 10.1.2.3 "$port")"
expect "a port that is not one" "no local test world: *PORT 'http' *" "$(plan 127.0.0.1 http)"
expect "the last port, with none after it" "no local test world: *PORT '65535' *" "$(plan 127.0.0.1 65535)"

kill "$listener"
wait "$listener" 2>/dev/null || true
listener=""
started=$(plan 127.0.0.1 "$port")
expect "a free port" "local test world: peer on 127.0.0.1:$port and $((port + 1)), map 1 (*), world full" "$started"

# The map file exists: map 1's of MapIdToNameConfig.ini.
sys="$root/content/Localization/zh_cn/Settings/Sys"
map_name=$(tr -d '\r' <"$sys/MapIdToNameConfig.ini" | sed -n 's/^MapID1=//p')
walk_map=$(sed -E 's/.*map 1 \(([^)]*)\).*/\1/' <<<"$started")
expect "the walk map is map 1's" "*/Map/$map_name.hmp" "$walk_map"
[ -f "$walk_map" ] || { echo "FAIL: no walk map $walk_map"; failures=$((failures + 1)); }

[ "$failures" -eq 0 ] && echo "run-client: all cases pass"
exit "$failures"
