#!/usr/bin/env bash
# Starts the program on a virtual X display (Xvfb), waits for a window and saves a PNG of it, for
# looking at a window without a screen. Not a test: it asserts nothing.
#
#   tools/screenshot.sh [options] OUTPUT.png [-- PROGRAM-ARGUMENTS...]
#
#   -w, --window TITLE   the window to grab: the first visible window whose title matches TITLE
#                        (a regular expression; default "^Quenmark v"); "root" grabs the screen
#   -s, --screen WxH     the virtual screen's size (default 1600x1000)
#   -d, --delay SECONDS  wait this long after the window appears, for it to paint (default 2)
#   -t, --timeout SECS   give up when no such window appears in time (default 30)
#   -p, --program PATH   the program to start (default build/bin/quenmark of this tree)
#
# Needs Xvfb, xdotool and ImageMagick's import (apt-get install -y xvfb xdotool imagemagick).
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
window='^Quenmark v'
screen=1600x1000
delay=2
timeout=30
program="$root/build/bin/quenmark"

usage() {
    sed -n '2,14p' "${BASH_SOURCE[0]}" | sed 's/^# \{0,1\}//'
    exit "${1:-2}"
}

output=""
while (($#)); do
    case "$1" in
    -w | --window) window="$2"; shift 2 ;;
    -s | --screen) screen="$2"; shift 2 ;;
    -d | --delay) delay="$2"; shift 2 ;;
    -t | --timeout) timeout="$2"; shift 2 ;;
    -p | --program) program="$2"; shift 2 ;;
    -h | --help) usage 0 ;;
    --) shift; break ;;
    -*) echo "screenshot.sh: unknown option $1" >&2; usage ;;
    *) [[ -z "$output" ]] || usage; output="$1"; shift ;;
    esac
done
[[ -n "$output" ]] || usage
[[ "$screen" =~ ^[0-9]+x[0-9]+$ ]] || { echo "screenshot.sh: bad screen size $screen" >&2; exit 2; }
for tool in Xvfb xdotool import; do
    command -v "$tool" >/dev/null || { echo "screenshot.sh: $tool is missing" >&2; exit 2; }
done
[[ -x "$program" ]] || { echo "screenshot.sh: $program is not built (make build)" >&2; exit 2; }

xvfb_pid=""
program_pid=""
workdir="$(mktemp -d)"
cleanup() {
    local status=$?
    set +e
    for pid in $program_pid $xvfb_pid; do
        kill "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
    done
    rm -rf "$workdir"
    exit "$status"
}
trap cleanup EXIT

# A free display: Xvfb picks the number and writes it to the pipe.
Xvfb -displayfd 3 -screen 0 "${screen}x24" -nolisten tcp 3>"$workdir/display" >"$workdir/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do
    [[ -s "$workdir/display" ]] && break
    sleep 0.1
done
[[ -s "$workdir/display" ]] || { echo "screenshot.sh: Xvfb did not start" >&2; cat "$workdir/xvfb.log" >&2; exit 1; }
export DISPLAY=":$(tr -d '\n' <"$workdir/display")"

QT_QPA_PLATFORM=xcb "$program" "$@" >"$workdir/program.log" 2>&1 </dev/null &
program_pid=$!

target=root
if [[ "$window" != root ]]; then
    target=""
    deadline=$((SECONDS + timeout))
    while ((SECONDS < deadline)); do
        if ! kill -0 "$program_pid" 2>/dev/null; then
            echo "screenshot.sh: the program ended" >&2
            cat "$workdir/program.log" >&2
            exit 1
        fi
        target="$(xdotool search --onlyvisible --name "$window" 2>/dev/null | head -n 1 || true)"
        [[ -n "$target" ]] && break
        sleep 0.2
    done
    if [[ -z "$target" ]]; then
        echo "screenshot.sh: no window matching \"$window\" within ${timeout}s; visible windows:" >&2
        xdotool search --onlyvisible --name '.' getwindowname %@ >&2 2>/dev/null || true
        exit 1
    fi
fi
sleep "$delay"
import -window "$target" "$output"
echo "$output"
