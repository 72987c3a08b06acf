#!/usr/bin/env bash
# window_fps.sh - frames a second of wall time of the real game in a large window under
# Xvfb, software drawing, on the egg screen with motion (Kiblo idle, balloons swaying).
#
# Usage: bench/window_fps.sh [-s WxH] [-r RUNS] [-b BUILD_DIR] [-t SECONDS]
#   -s WxH     window and Xvfb screen size (default 3440x1440)
#   -r RUNS    measured runs (default 3)
#   -b DIR     build folder holding app/kiblo-eggs (default build/release)
#   -t SECONDS game seconds of the steady stretch (default 20)
#
# The game runs its frames at 60 a second by the wall clock when it can, one frame per 1/60 s
# of game time (a --script run), so frames it cannot make in time stretch the run. A small
# shim preloaded into the game notes the wall time at each frame's event pump (the
# SDL_PollEvent that finds the queue empty, once a frame). Over the steady stretch, from 15 s
# of game time (the egg screen settled) to 15 + SECONDS:
#   fps = frames / wall seconds, 60 when the window keeps up,
# with the frame intervals' median, 99th percentile and longest, and the CPU time a frame
# takes in the game's frame loop (its main thread) and in the X server. Prints one line per run
# and "fps egg_screen WxH: N (median of RUNS, target >= 59)".
set -u -o pipefail

SIZE=3440x1440 RUNS=3 BUILD=build/release STRETCH=20
while getopts ":s:r:b:t:h" opt; do
  case $opt in
    s) SIZE=$OPTARG ;; r) RUNS=$OPTARG ;; b) BUILD=$OPTARG ;; t) STRETCH=$OPTARG ;;
    h) sed -n '2,/^set -u/p' "$0" | sed '$d; s/^# \{0,1\}//'; exit 0 ;;
    *) echo "window_fps.sh: bad option -$OPTARG (try -h)" >&2; exit 2 ;;
  esac
done
[[ $SIZE =~ ^[0-9]+x[0-9]+$ ]] || { echo "window_fps.sh: -s needs WxH" >&2; exit 2; }
[[ $RUNS =~ ^[1-9][0-9]*$ && $STRETCH =~ ^[1-9][0-9]*$ ]] || { echo "window_fps.sh: -r and -t need whole numbers" >&2; exit 2; }
REPO=$(cd "$(dirname "$0")/.." && pwd)
[[ $BUILD = /* ]] || BUILD=$REPO/$BUILD
GAME=$BUILD/app/kiblo-eggs
[[ -x $GAME ]] || { echo "window_fps.sh: no $GAME (cmake --preset release && cmake --build --preset release)" >&2; exit 2; }
for tool in Xvfb xdpyinfo cc; do
  command -v $tool >/dev/null || { echo "window_fps.sh: needs $tool (apt-get install xvfb x11-utils gcc)" >&2; exit 2; }
done

WORK=$(mktemp -d "${TMPDIR:-/tmp}/window-fps.XXXXXX")
XVFB=""
cleanup() {
  [[ -n $XVFB ]] && { kill -TERM "$XVFB" 2>/dev/null; wait "$XVFB" 2>/dev/null; }
  rm -rf "$WORK"
}
trap cleanup EXIT

DISP=""
for n in $(seq 140 199); do
  [[ -e /tmp/.X$n-lock || -e /tmp/.X11-unix/X$n ]] || { DISP=:$n; break; }
done
[[ -n $DISP ]] || { echo "window_fps.sh: no free display in :140..:199" >&2; exit 2; }
Xvfb "$DISP" -screen 0 "${SIZE}x24" -nolisten tcp -noreset >"$WORK/xvfb.log" 2>&1 &
XVFB=$!
for ((i = 0; i < 100; i++)); do xdpyinfo -display "$DISP" >/dev/null 2>&1 && break; sleep 0.05; done
xdpyinfo -display "$DISP" >/dev/null 2>&1 || { echo "window_fps.sh: Xvfb did not start" >&2; exit 2; }

cat >"$WORK/frame_stamps.c" <<'SHIM'
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
typedef union SDL_Event SDL_Event;
enum { kMax = 1 << 20 };
static double wall[kMax], busy[kMax];
static long long server[2];
static int count;
static double Seconds(clockid_t clock) {
  struct timespec t;
  clock_gettime(clock, &t);
  return (double)t.tv_sec + (double)t.tv_nsec / 1e9;
}
// The X server's CPU time so far, in clock ticks (utime + stime).
static long long ServerTicks(void) {
  const char* pid = getenv("XVFB_PID");
  char path[64], buf[1024];
  snprintf(path, sizeof path, "/proc/%s/stat", pid ? pid : "0");
  FILE* f = fopen(path, "r");
  if (!f) return -1;
  size_t n = fread(buf, 1, sizeof buf - 1, f);
  fclose(f);
  buf[n] = 0;
  char* p = buf;
  for (char* q = buf; *q; ++q)
    if (*q == ')') p = q + 1;  // after the command's name
  long long ut = 0, st = 0;
  if (sscanf(p, " %*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %lld %lld", &ut, &st) != 2) return -1;
  return ut + st;
}
int SDL_PollEvent(SDL_Event* e) {
  static int (*next)(SDL_Event*);
  if (!next) next = (int (*)(SDL_Event*))dlsym(RTLD_NEXT, "SDL_PollEvent");
  int r = next(e);
  if (!r && count < kMax) {
    static int first = -1, last = -1;
    if (first < 0) {
      const char* frames = getenv("STRETCH_FRAMES");
      if (!frames || sscanf(frames, "%d %d", &first, &last) != 2) first = last = kMax;
    }
    if (count == first) server[0] = ServerTicks();
    if (count == last) server[1] = ServerTicks();
    wall[count] = Seconds(CLOCK_MONOTONIC);
    busy[count] = Seconds(CLOCK_THREAD_CPUTIME_ID);  // the frame loop's thread
    ++count;
  }
  return r;
}
__attribute__((destructor)) static void Write(void) {
  const char* file = getenv("FRAME_STAMPS_FILE");
  FILE* f = file ? fopen(file, "w") : NULL;
  if (!f) return;
  fprintf(f, "server %lld %lld\n", server[0], server[1]);
  for (int i = 0; i < count; ++i) fprintf(f, "%.6f %.6f\n", wall[i], busy[i]);
  fclose(f);
}
SHIM
cc -O2 -shared -fPIC -o "$WORK/frame_stamps.so" "$WORK/frame_stamps.c" -ldl ||
  { echo "window_fps.sh: cannot build the frame shim" >&2; exit 2; }

START=15 END=$((15 + STRETCH))
cat >"$WORK/egg.txt" <<EOF
at 7.0 tap Canvas/IntroDialog/Intro 1
at 7.5 tap Canvas/IntroDialog/Intro 2
at 8.0 tap Canvas/IntroDialog/Intro 3
at 9.5 tap Canvas/MainMenuPanel/PlayButton
at 10.5 tap Canvas/SelectThemePanel/Views/All themes/Viewport/Content/Food
at 11.2 tap Canvas/PopupPanel/CameraDialog/CloseButton
at $END quit
EOF

echo "window_fps.sh: $SIZE on $DISP, egg screen, steady stretch ${START}-${END} s of game time, $RUNS runs"
results=()
for ((r = 1; r <= RUNS; r++)); do
  rm -rf "$WORK/data"
  (cd "$WORK" && env DISPLAY="$DISP" SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software \
    LD_PRELOAD="$WORK/frame_stamps.so" FRAME_STAMPS_FILE="$WORK/stamps$r.txt" XVFB_PID=$XVFB \
    STRETCH_FRAMES="$((START * 60)) $((END * 60 - 1))" \
    "$GAME" --window "$SIZE" --network online --test-ads answer=never --data-dir "$WORK/data" --script "$WORK/egg.txt" \
    >"$WORK/run$r.log" 2>&1)
  rc=$?
  if ((rc != 0)); then echo "window_fps.sh: the game ended with $rc:" >&2; tail -5 "$WORK/run$r.log" >&2; exit 1; fi
  grep -q "Window $SIZE pixels" "$WORK/run$r.log" ||
    echo "window_fps.sh: warning: the window is not $SIZE: $(grep -m1 '^Window' "$WORK/run$r.log")" >&2
  # Frame n runs at n/60 s of game time: the stretch's frames, then their intervals sorted.
  a=$((START * 60)) b=$((END * 60 - 1))
  frames=$(($(wc -l <"$WORK/stamps$r.txt") - 1))
  ((frames > b)) || { echo "window_fps.sh: the run ended before ${END} s of game time" >&2; exit 1; }
  line=$(awk -v a=$a -v b=$b -v tck="$(getconf CLK_TCK)" '
      $1 == "server" { server = ($3 - $2) / tck; next }
      { i = NR - 2 }
      i == a { w0 = $1; c0 = $2 }
      i > a && i <= b { print $1 - w; if (i == b) { print "total", $1 - w0, $2 - c0, server } }
      { w = $1 }' "$WORK/stamps$r.txt" | sort -k1,1 -g |
    awk -v n=$((b - a)) '
      $1 == "total" { total = $2; busy = $3; server = $4; next }
      { d[++k] = $1 }
      END {
        printf "%.1f fps over %d frames (%.2f s); frame intervals: median %.1f ms, 99th percentile %.1f ms, longest %.1f ms; busy a frame: game %.1f ms, X server %.1f ms\n",
          n / total, n, total, d[int(k / 2) + 1] * 1000, d[int(k * 0.99)] * 1000, d[k] * 1000, busy / n * 1000, server / n * 1000
      }')
  echo "run $r: $line"
  awk -v end=$END 'NR == 2 { w0 = $1 } NR > 1 { w = $1 }
    END { printf "       the whole run, start-up and intro included: %.1f s of wall time for %d s of game\n", w - w0, end }' "$WORK/stamps$r.txt"
  results+=("${line%% *}")
done
median=$(printf '%s\n' "${results[@]}" | sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }')
echo "fps egg_screen $SIZE: $median (median of $RUNS, target >= 59)"
