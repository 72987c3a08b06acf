#!/usr/bin/env bash
# install_test.sh play_through|validate|package BUILD_DIR SOURCE_DIR
#   play_through  install into a scratch prefix and play tests/scripts/play_through.txt from
#                 it, headless, with nothing of the source or build tree on its paths
#   validate      desktop-file-validate and appstreamcli validate on the installed files
#   package       cpack -G DEB from this build, then scripts/check-package on the .deb
set -euo pipefail
what=$1 build=$2 source=$3
scratch=$(mktemp -d /tmp/kiblo-install.XXXXXX)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

if [ "$what" = package ]; then
  cpack -G DEB --config "$build/CPackConfig.cmake" -B "$scratch" -D CPACK_DEBIAN_COMPRESSION_TYPE=gzip >"$scratch/cpack.txt" 2>&1 ||
    { cat "$scratch/cpack.txt"; fail "cpack"; }
  "$source/scripts/check-package" "$(ls "$scratch"/kiblo-eggs_*.deb)"
  exit
fi

prefix=$scratch/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null
id=com.kiblo.surpriseeggs

case $what in
  play_through)
    runpath=$(readelf -d "$prefix/bin/kiblo-eggs" | grep -E 'R(UN)?PATH' || true)
    grep -qF '[$ORIGIN/../lib/kiblo-eggs]' <<<"$runpath" || fail "run path: $runpath"
    mkdir "$scratch/run"
    cp "$source/tests/scripts/play_through.txt" "$scratch/run/"
    cd "$scratch/run"
    env -u DISPLAY -u WAYLAND_DISPLAY -u LD_LIBRARY_PATH "$prefix/bin/kiblo-eggs" --headless \
      --data-dir "$scratch/data" --test-ads answer=never --script play_through.txt >out.txt 2>&1 || { cat out.txt; fail "the play-through"; }
    log=$scratch/data/kiblo-eggs.log
    for shot in 0-intro 1-intro-pictures 2-main-menu 3-theme-list 4-cracked-egg 5-revealed-item 6-next-egg \
                7-back-to-theme-list; do
      [ -s "$shot.png" ] || fail "no $shot.png"
    done
    cmp -s 2-main-menu.png 3-theme-list.png && fail "the play button changed nothing"
    cmp -s 3-theme-list.png 4-cracked-egg.png && fail "the theme button changed nothing"
    grep -q open_egg_food "$log" || fail "the egg never opened"
    if grep -E "Cannot load|No content folder|\[error\]" "$log"; then fail "errors in the log"; fi
    # The game found its content and modules under the prefix, never in the trees.
    grep -q "$source\|$build" "$log" && fail "the log names the source or build tree"
    echo "played from $prefix"
    ;;
  validate)
    desktop-file-validate "$prefix/share/applications/$id.desktop" || fail "desktop-file-validate"
    appstreamcli validate --no-net --pedantic "$prefix/share/metainfo/$id.metainfo.xml" || fail "appstreamcli validate"
    for size in 48 64 128 256 512; do
      f=$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png
      # A PNG's width and height are the big-endian words at bytes 16 and 20.
      read -r w0 w1 w2 w3 h0 h1 h2 h3 < <(od -An -tu1 -j16 -N8 "$f")
      [ $(((w0 << 24) | (w1 << 16) | (w2 << 8) | w3)) -eq "$size" ] && [ $(((h0 << 24) | (h1 << 16) | (h2 << 8) | h3)) -eq "$size" ] ||
        fail "$f is not $size px"
    done
    grep -q "<svg" "$prefix/share/icons/hicolor/scalable/apps/$id.svg" || fail "no scalable icon"
    man_text=$(MANWIDTH=80 man --warnings -l "$prefix/share/man/man6/kiblo-eggs.6.gz" 2>"$scratch/man.err")
    [ -s "$scratch/man.err" ] && { cat "$scratch/man.err"; fail "man page warnings"; }
    for word in --kiosk --mute-music --mute-effects Ctrl+Alt+Q settings.json; do
      grep -qF -- "$word" <<<"$man_text" || fail "the man page does not mention $word"
    done
    grep -q "^Icon=$id$" "$prefix/share/applications/$id.desktop" || fail "the desktop entry's icon"
    # Every screenshot the metadata names is one of the play-through's, kept in data/screenshots.
    shots=$(grep -o 'screenshots/[a-z-]*\.png' "$prefix/share/metainfo/$id.metainfo.xml")
    [ -n "$shots" ] || fail "no screenshots in the metadata"
    for shot in $shots; do [ -s "$source/data/$shot" ] || fail "the metadata names $shot, which data/ lacks"; done
    echo "validated $prefix"
    ;;
  *) fail "unknown test $what" ;;
esac
