# Sourced by make_sounds.sh and make_voices.sh: the one sample rate, repeatable sox, and
# the encoder that brings every sound to the same loudness.
rate=22050
# -R: repeatable noise, -D: no dither noise; both keep the output the same on every run.
sx() { sox -R -D -q "$@"; }

# encode IN.wav OUT.ogg. One loudness for all: the same RMS level; peaks above full scale (at most 2 dB) go
# through the limiter, so a peaky sound may stay a little quieter rather than distort.
target=-18
encode() {
  local in=$1 dest=$2
  local rms peak gain
  rms=$(sox "$in" -n stats 2>&1 | awk '/RMS lev dB/ {print $4}')
  peak=$(sox "$in" -n stats 2>&1 | awk '/Pk lev dB/ {print $4}')
  gain=$(echo "g = $target - ($rms); m = 2 - ($peak); if (g > m) g = m; g" | bc -l)
  gain=$(printf "%.2f" "$gain")
  if [ "$(echo "$gain > 0" | bc)" = 1 ]; then
    sx "$in" level.wav vol "$gain" dB 0.05
  else
    sx "$in" level.wav vol "$gain" dB
  fi
  ffmpeg -nostdin -loglevel error -y -i level.wav -map_metadata -1 -fflags +bitexact -flags:a +bitexact \
    -c:a libvorbis -q:a 4 -ar $rate -ac 1 "$dest"
}
