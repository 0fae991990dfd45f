#!/usr/bin/env bash
# vkskin preview as a skin author runs it: the house skin's picture and that of a copy
# whose caption image is recoloured differ in every window, and only in its caption.
# A second preview, with Wine already up, is timed in bench/, not here.
#
# Env: VK_VKSKIN (the host's vkskin), VK_PREVIEW (this build's vkpreview.exe),
#      VK_WINE (the script that runs a program of that build under Wine),
#      VK_BINARY_DIR, VK_SOURCE_DIR.
set -euo pipefail
: "${VK_VKSKIN:?}" "${VK_PREVIEW:?}" "${VK_WINE:?}" "${VK_BINARY_DIR:?}" "${VK_SOURCE_DIR:?}"

probe() { python3 "$VK_SOURCE_DIR/tests/e2e/skin_probe.py" "$@"; }
work=$VK_BINARY_DIR/e2e-preview
rm -rf "$work"
mkdir -p "$work"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

export VELKARIS_PREVIEW_EXE=$VK_PREVIEW VELKARIS_WINE=$VK_WINE
# The preview starts and ends a display of its own.
unset DISPLAY

cp -r "$VK_SOURCE_DIR/skins/house" "$work/house"
cp -r "$VK_SOURCE_DIR/skins/house" "$work/recoloured"
convert "$work/house/images/caption.png" -channel RGB -negate "$work/recoloured/images/caption.png"

for skin in house recoloured; do
  "$VK_VKSKIN" preview "$work/$skin" "$work/$skin.png" >"$work/$skin.txt" ||
    { cat "$work/$skin.txt"; echo "FAIL: vkskin preview of the $skin skin"; exit 1; }
done
cat "$work/house.txt"
places=$(grep ' at [0-9]* DPI: ' "$work/house.txt" || true)
[ "$(echo "$places" | grep -c DPI)" -eq 6 ] ||
  fail "six windows are placed (main dialog twice, system menu, About box, link tooltip, warning)"
[ "$places" = "$(grep ' at [0-9]* DPI: ' "$work/recoloured.txt" || true)" ] || fail "both pictures have one layout"

# Of the windows with a caption (the menu and the tooltip have none), the caption is
# drawn at its image's frame height (caption.png holds three frames:
# active, inactive, disabled); what lies below it comes from other images, which are
# the same in both skins.
caption_rows=$(($(identify -format %h "$work/house/images/caption.png") / 3))
while read -r line; do
  label=${line%% at *}
  read -r x y w h < <(echo "${line##*: }" | tr ',x' '  ')
  box=$(probe changed "$work/house.png" "$work/recoloured.png" "$x" "$y" "$w" "$h")
  echo "$label: changed $box"
  if [ "$box" = none ]; then
    fail "$label: the recoloured caption does not show"
    continue
  fi
  read -r _ top _ bottom <<<"$box"
  [ "$bottom" -le "$caption_rows" ] || fail "$label: pixels below the caption changed (rows $top to $bottom)"
done < <(echo "$places" | grep -v -e '^  SYSTEM MENU ' -e '^  ABOUT LINK TOOLTIP ')

# The house skin's caption has rounded corners, which the window's region cuts from it:
# the picture shows the backdrop there, as a user sees the desktop, and the caption
# beside them.
read -r x y w _ < <(grep '^  MAIN DIALOG (ACTIVE) at 96 DPI: ' "$work/house.txt" | sed 's/.*: //; s/[,x]/ /g')
backdrop=$(probe pixel "$work/house.png" 2 2)
for corner in "$x $y" "$((x + w - 1)) $y"; do
  read -r cx cy <<<"$corner"
  [ "$(probe pixel "$work/house.png" "$cx" "$cy")" = "$backdrop" ] || fail "the caption's corner at $cx,$cy is not cut"
done
[ "$(probe pixel "$work/house.png" "$((x + w / 2))" "$y")" != "$backdrop" ] || fail "the caption's top edge is cut"

# Each window at each DPI asked for, side by side: one row per window, one column per DPI.
"$VK_VKSKIN" preview --dpi 96,192 "$work/house" "$work/house-dpi.png" >"$work/house-dpi.txt" ||
  fail "vkskin preview --dpi 96,192"
for dpi in 96 192; do
  [ "$(grep -c " at $dpi DPI: " "$work/house-dpi.txt")" -eq 6 ] || fail "six windows pictured at $dpi DPI"
done
# Each column is what a user at its DPI sees: the whole window at that DPI, the client
# area's template, controls and font too, not only the frame around a 96-DPI client
# area. Every window the program lays out is at 192 DPI near twice its 96-DPI size each
# way (the font's own sizes are not exactly twice theirs).
while read -r label; do
  read -r w1 h1 < <(grep "^  $label at 96 DPI: " "$work/house-dpi.txt" | sed 's/.* //; s/x/ /')
  read -r w2 h2 < <(grep "^  $label at 192 DPI: " "$work/house-dpi.txt" | sed 's/.* //; s/x/ /')
  echo "$label: ${w1}x$h1 at 96 DPI, ${w2}x$h2 at 192 DPI"
  for pair in "$w1 $w2" "$h1 $h2"; do
    read -r a b <<<"$pair"
    [ $((b * 100)) -ge $((a * 175)) ] && [ $((b * 100)) -le $((a * 215)) ] ||
      fail "$label at 192 DPI is ${w2}x$h2, at 96 DPI ${w1}x$h1: not drawn at 192 DPI throughout"
  done
done < <(grep -e '^  MAIN DIALOG' -e '^  ABOUT BOX' -e '^  WARNING' "$work/house-dpi.txt" | grep ' at 96 DPI: ' |
  sed 's/^  //; s/ at 96 DPI: .*//')

# The 96-DPI column shows each window as the preview at 96 DPI alone does, pixel for pixel:
# the columns are drawn apart and joined, and joining must not change them.
# The geometry "WxH+X+Y" of window LABEL at 96 DPI in the picture whose lines are in FILE.
geometry_at_96() { grep "^  $1 at 96 DPI: " "$2" | sed 's/.*: //; s/\([0-9]*\),\([0-9]*\) \(.*\)/\3+\1+\2/'; }
while read -r label; do
  convert "$work/house.png" -crop "$(geometry_at_96 "$label" "$work/house.txt")" +repage "$work/alone.png"
  convert "$work/house-dpi.png" -crop "$(geometry_at_96 "$label" "$work/house-dpi.txt")" +repage "$work/joined.png"
  differing=$(compare -metric AE "$work/alone.png" "$work/joined.png" null: 2>&1 || true)
  [ "$differing" = 0 ] || fail "$label at 96 DPI: the joined picture differs from the preview alone ($differing pixels)"
done < <(grep ' at 96 DPI: ' "$work/house-dpi.txt" | sed 's/^  //; s/ at 96 DPI: .*//')

echo "pictures: $work/house.png $work/recoloured.png $work/house-dpi.png"
[ "$failures" -eq 0 ] || { echo "$failures failure(s)"; exit 1; }
echo "preview picture: all checks passed"
