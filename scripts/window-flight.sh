#!/usr/bin/env bash
# Flies the window client (SDL2 + OpenGL, not --headless) with synthetic key
# presses under a virtual X server and saves what the player sees as PNGs.
#
#   scripts/window-flight.sh [--plane N | --all] [--binary PATH] [--build-dir DIR]
#                            [--out DIR] [--display :N] [--timeline FILE] [--scale PCT]
#
# Pictures go to --out (default $TMPDIR/windhop-window-flight, outside the
# repository: they record one wall-clock run, not documentation).
#
# Open loop: a fixed key timeline per aircraft, played in real time. It shows
# that keys reach the game and what a take-off looks like; it checks nothing
# about the flight itself (look at the pictures).
#
# Timeline lines: "SECONDS ACTION [ARG]", seconds counted from the moment the
# window has focus; lines run in file order, each waiting for its time.
#   down KEY / up KEY   hold / release an X key name (Down, Left, Right, q, e, b, g, 0..9, Delete)
#   tap KEY             hold KEY for 0.15 s (a press shorter than one frame can be missed)
#   pulse KEY ON OFF UNTIL
#                       from now until second UNTIL: hold KEY for ON s, release for OFF s,
#                       and again (a part deflection on a keyboard axis); runs beside
#                       the lines that follow, as one xdotool command so the pulses keep time
#   shot NAME           save OUT/window-<aircraft>-NAME.png
#   end                 stop here (the game is asked to quit)
#
# Needs: Xvfb (xvfb), xdotool, ImageMagick's import and convert (imagemagick).
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build_dir="$here/build/release"
binary=""
plane=0
all=0
out="${TMPDIR:-/tmp}/windhop-window-flight"
display=""
timeline_file=""
scale=50  # percent of 1280×720 kept in the saved pictures (256-colour PNGs, about 85 kB)

usage() { sed -n '2,26p' "${BASH_SOURCE[0]}" | sed 's/^# \{0,1\}//'; }

while [ $# -gt 0 ]; do
  case "$1" in
    --plane) plane="$2"; shift 2 ;;
    --all) all=1; shift ;;
    --binary) binary="$2"; shift 2 ;;
    --build-dir) build_dir="$2"; shift 2 ;;
    --out) out="$2"; shift 2 ;;
    --display) display="$2"; shift 2 ;;
    --timeline) timeline_file="$2"; shift 2 ;;
    --scale) scale="$2"; shift 2 ;;
    -h|--help) usage; exit 0 ;;
    *) echo "window-flight: unknown option \"$1\" (see --help)" >&2; exit 2 ;;
  esac
done

[ -n "$binary" ] || binary="$build_dir/apps/windhop/windhop"
if [ ! -x "$binary" ]; then
  echo "window-flight: no windhop binary at $binary (build it, or pass --binary PATH)" >&2
  exit 2
fi
for tool in Xvfb xdotool import convert; do
  command -v "$tool" >/dev/null || { echo "window-flight: $tool is missing (apt-get install xvfb xdotool imagemagick)" >&2; exit 2; }
done
case "$plane" in 0|1|2|3) ;; *) echo "window-flight: --plane must be 0..3, not \"$plane\"" >&2; exit 2 ;; esac
if [ -n "$timeline_file" ] && [ "$all" = 1 ]; then
  echo "window-flight: --timeline flies one aircraft; use it with --plane, not --all" >&2
  exit 2
fi
if [ -n "$timeline_file" ] && [ ! -r "$timeline_file" ]; then
  echo "window-flight: cannot read the timeline $timeline_file" >&2
  exit 2
fi
mkdir -p "$out"

names=(trainer aerobatic bushplane waterbomber)

# Built-in timelines, found by trying on llvmpipe at about 55 frames per second.
# On the runway every aircraft swings right (into the north-north-east wind),
# so short left-rudder pulses hold it straight, and right-rudder pulses catch
# the swing to the left as the nose comes up. The elevator follows the
# "Vertical" axis, which moves 3 units/s while an arrow key is held: a held
# Down arrow is full nose-up, pulses give part of it.
timeline() {
  case "$1" in
    0) cat <<'EOF2'
0.5  shot runway
1.0  tap 0
2.0  pulse q 0.1 0.5 13.4
9.1  shot takeoff-roll
13.5 pulse e 0.1 0.5 19
14.5 down Down
18.1 shot liftoff
19.5 up Down
19.5 pulse Down 0.25 0.1 30
22.1 shot climb
23.0 down Right
23.3 up Right
24.3 down Left
24.45 up Left
26.1 shot turn
28.1 shot turn-2
29.0 end
EOF2
    ;;
    1) cat <<'EOF2'
0.5  shot runway
1.0  tap 0
2.0  pulse q 0.1 0.65 6.4
5.1  shot takeoff-roll
6.5  down Down
6.5  pulse e 0.1 0.5 9
8.0  up Down
8.0  pulse Down 0.2 0.15 14
11.1 shot liftoff
13.1 shot climb
15.0 down Right
15.12 up Right
15.1 shot turn
17.1 shot turn-2
17.5 end
EOF2
    ;;
    2) cat <<'EOF2'
0.5  shot lake
1.0  tap 0
1.5  pulse q 0.1 0.5 30
8.1  shot water-run
15.0 down Down
20.1 shot water-run-2
28.1 shot water-run-3
30.0 up Down
30.0 pulse Down 0.25 0.1 40
33.1 shot water-run-4
36.0 down Right
36.3 up Right
38.1 shot water-run-5
40.0 end
EOF2
    ;;
    3) cat <<'EOF2'
0.5  shot runway
1.0  tap 0
2.0  pulse q 0.12 0.5 18
10.1 shot takeoff-roll
18.0 down Down
25.1 shot takeoff-roll-2
32.1 shot takeoff-roll-3
38.0 tap g
38.1 shot takeoff-roll-4
40.0 up Down
40.0 pulse Down 0.25 0.1 50
44.0 down Right
44.3 up Right
44.1 shot takeoff-roll-5
48.1 shot takeoff-roll-6
50.0 end
EOF2
    ;;
  esac
}

xvfb_pid=""
game_pid=""
data_dir="$(mktemp -d /tmp/window-flight.XXXXXX)"

cleanup() {
  if [ -n "$game_pid" ] && kill -0 "$game_pid" 2>/dev/null; then
    kill "$game_pid" 2>/dev/null || true
    wait "$game_pid" 2>/dev/null || true
  fi
  if [ -n "$xvfb_pid" ] && kill -0 "$xvfb_pid" 2>/dev/null; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
  rm -rf "$data_dir"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# A display nobody holds: no lock file and no socket.
if [ -z "$display" ]; then
  for n in $(seq 97 140); do
    if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then display=":$n"; break; fi
  done
  [ -n "$display" ] || { echo "window-flight: no free X display between :97 and :140" >&2; exit 1; }
fi

Xvfb "$display" -screen 0 1280x720x24 -nolisten tcp >"$data_dir/xvfb.log" 2>&1 &
xvfb_pid=$!
export DISPLAY="$display"
for _ in $(seq 50); do
  xdotool getmouselocation >/dev/null 2>&1 && break
  kill -0 "$xvfb_pid" 2>/dev/null || { echo "window-flight: Xvfb on $display failed:" >&2; cat "$data_dir/xvfb.log" >&2; exit 1; }
  sleep 0.1
done

now() { echo "$EPOCHREALTIME"; }
# Sleeps until T seconds after START (both in seconds, fractions allowed).
sleep_until() {
  local left
  left=$(awk -v s="$1" -v t="$2" -v n="$(now)" 'BEGIN { d = s + t - n; if (d < 0) d = 0; printf "%.3f", d }')
  [ "$left" = "0.000" ] || sleep "$left"
}

held=()
pulse_pids=()
release_all() {
  local k p
  for p in "${pulse_pids[@]}"; do kill "$p" 2>/dev/null || true; wait "$p" 2>/dev/null || true; done
  pulse_pids=()
  for k in "${held[@]}"; do xdotool keyup "$k" || true; done
  held=()
}

fly() {
  local p="$1" name="${names[$1]}" log="$data_dir/windhop-$1.log"
  echo "window-flight: $name (--plane $p) on $DISPLAY"
  WINDHOP_NO_AUDIO=1 "$binary" --scene Game --plane "$p" --data-dir "$data_dir/save-$p" >"$log" 2>&1 &
  game_pid=$!

  local win
  if ! win=$(timeout 30 xdotool search --sync --onlyvisible --name '^Windhop$' | head -1) || [ -z "$win" ]; then
    echo "window-flight: no \"Windhop\" window within 30 s" >&2
    cat "$log" >&2
    exit 1
  fi
  # No window manager runs, so focus is set by hand; the pointer goes to the
  # middle of the window so the focus does not follow it elsewhere.
  xdotool windowfocus --sync "$win"
  xdotool mousemove --window "$win" 640 200
  sleep 1  # first frames: the scene loads and the camera settles

  local start t action arg
  start=$(now)
  while read -r t action arg; do
    case "$t" in ''|'#'*) continue ;; esac
    sleep_until "$start" "$t"
    if ! kill -0 "$game_pid" 2>/dev/null; then
      echo "window-flight: windhop exited at ${t} s:" >&2
      cat "$log" >&2
      exit 1
    fi
    case "$action" in
      down) xdotool keydown "$arg"; held+=("$arg") ;;
      up)
        xdotool keyup "$arg"
        local keep=() k
        for k in "${held[@]}"; do [ "$k" = "$arg" ] || keep+=("$k"); done
        held=("${keep[@]}")
        ;;
      tap) xdotool keydown "$arg"; sleep 0.15; xdotool keyup "$arg" ;;
      pulse)
        local key on off until n cmd=()
        read -r key on off until <<<"$arg"
        n=$(awk -v t="$t" -v a="$on" -v b="$off" -v u="$until" 'BEGIN { print int((u - t) / (a + b)) }')
        for _ in $(seq "$n"); do cmd+=(keydown "$key" sleep "$on" keyup "$key" sleep "$off"); done
        if [ "$n" -gt 0 ]; then
          xdotool "${cmd[@]}" &
          pulse_pids+=($!)
          held+=("$key")  # released again at the end, should the pulses be cut short
        fi
        ;;
      shot)
        local file="$out/window-$name-$arg.png"
        import -window root "$data_dir/shot.png"
        convert "$data_dir/shot.png" -resize "$scale%" -strip -colors 256 "PNG8:$file"
        echo "  ${t} s: $file"
        ;;
      end) break ;;
      *) echo "window-flight: unknown timeline action \"$action\" at ${t} s" >&2; exit 2 ;;
    esac
  done < <(if [ -n "$timeline_file" ]; then cat "$timeline_file"; else timeline "$p"; fi)
  release_all

  # Escape is the game's back button (it pauses); SIGTERM reaches SDL as a
  # quit, the same as closing the window. Give it a few seconds, then stop it.
  kill -TERM "$game_pid" 2>/dev/null || true
  local rc=0
  for _ in $(seq 50); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$game_pid" 2>/dev/null; then
    echo "window-flight: windhop did not quit when asked; stopping it" >&2
    kill "$game_pid"
    wait "$game_pid" 2>/dev/null || true
    game_pid=""
    exit 1
  fi
  wait "$game_pid" || rc=$?
  game_pid=""
  if [ "$rc" != 0 ]; then
    echo "window-flight: windhop exited with $rc:" >&2
    cat "$log" >&2
    exit 1
  fi
}

if [ "$all" = 1 ]; then
  for p in 0 1 2 3; do fly "$p"; done
else
  fly "$plane"
fi
echo "window-flight: done"
