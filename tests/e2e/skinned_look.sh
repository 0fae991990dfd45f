#!/usr/bin/env bash
# The program as the user sees it, with the house skin and without: Velkaris.exe runs in
# a Wine virtual desktop (where Wine draws the frames of windows the skin does not draw)
# on a display of its own, driven by xdotool. Screenshots of the main dialog, the About
# box and a warning box in both looks go to $VK_BINARY_DIR/screenshots; pixel probes
# find the skin's images in the caption, in the buttons, in a button under the pointer
# and in a held one; the system menu, opened and run from the keyboard, shows the skin's
# hot item, and the About box's link its tooltip in the skin's colours. A corrupt skin
# file gives the system's look (menu and tooltip included) and a working program.
# At 96, 144 and 192 DPI (LogPixels set for each run in a prefix of its own, a copy of
# the tests' one kept in the build folder), the caption band, the frame, the icon and
# the close button are their 96-DPI sizes times DPI / 96, and the caption's rounded
# corners are cut from the window (the desktop shows there and takes a click there).
#
# Env: VK_EXE (the built Velkaris.exe; vk.style beside it is the house skin),
#      VK_WINE (the script that runs a program of that build under Wine),
#      VK_BINARY_DIR, VK_SOURCE_DIR.
set -euo pipefail
: "${VK_EXE:?}" "${VK_WINE:?}" "${VK_BINARY_DIR:?}" "${VK_SOURCE_DIR:?}"

probe() { python3 "$VK_SOURCE_DIR/tests/e2e/skin_probe.py" "$@"; }
images=$VK_SOURCE_DIR/skins/house/images
shots=$VK_BINARY_DIR/screenshots
work=$VK_BINARY_DIR/e2e-skinned-look
mkdir -p "$shots"
rm -rf "$work"
mkdir -p "$work"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

house_skin=$(dirname "$VK_EXE")/vk.style
[ -f "$house_skin" ] || { echo "no house skin beside $VK_EXE (build the vkskin_house target)"; exit 1; }

# A display of our own, so that nothing else on the shared one gets in the way.
unset DISPLAY
# shellcheck source=/dev/null
source "$VK_SOURCE_DIR/scripts/virtual_display.sh"
display_if_none
desktop_pid=
# Ends the copies of the program this script started: those running in its folders
# (seen from here with the path of the root they run in before it, when Wine runs in one).
end_programs() {
  local p
  for p in $(pgrep -f 'Velkaris\.exe' || true); do
    case "$(readlink "/proc/$p/cwd" 2>/dev/null)" in *"$work"/*) kill "$p" 2>/dev/null || true ;; esac
  done
}
# The prefix's DPI, as Wine reads it when a program starts.
set_dpi() {
  "$VK_WINE" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null 2>&1 &&
    "$VK_WINE" reg add 'HKLM\System\CurrentControlSet\Hardware Profiles\Current\Software\Fonts' \
      /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null 2>&1
}
cleanup() {
  end_programs
  if [ -n "$desktop_pid" ]; then kill "$desktop_pid" 2>/dev/null || true; fi
  if [ -n "${vk_xvfb_pid:-}" ]; then kill "$vk_xvfb_pid" 2>/dev/null || true; fi
}
trap cleanup EXIT

# Top-level window of that title: its id, or nothing after two minutes. The bound is by
# the clock and generous: the first window of a new desktop waits for Wine's shell, which
# on a busy machine under qemu-i386 takes well over half a minute.
find_window() {
  local w= end=$((SECONDS + 120))
  while [ "$SECONDS" -lt "$end" ]; do
    w=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1) && [ -n "$w" ] && { echo "$w"; return 0; }
    sleep 0.5
  done
  return 1
}
# X Y W H of a window, in root coordinates.
geometry() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4} /Width:/{w=$2} /Height:/{h=$2} END{print x, y, w, h}'
}
# Screenshot of a window to $shots/NAME.png.
shoot() {
  local x y w h
  read -r x y w h < <(geometry "$1")
  import -window root -crop "${w}x${h}+${x}+${y}" +repage "$shots/$2.png"
}
# Colour at window point (X, Y) of a fresh screenshot.
pixel_at() {
  shoot "$1" probe-tmp
  probe pixel "$shots/probe-tmp.png" "$2" "$3"
}
# expect_near WHAT "r g b" "r g b"
expect_near() {
  # shellcheck disable=SC2086
  probe near $2 $3 6 || fail "$1: found ($2), expected ($3)"
}
expect_not_near() {
  # shellcheck disable=SC2086
  ! probe near $2 $3 6 || fail "$1: found the skin's colour ($2) in the system look"
}

# Runs one look: a copy of the program in FOLDER, in a desktop of its own (800 x 600, or
# the size given third).
start() {
  local folder=$1
  (cd "$folder" && exec "$VK_WINE" explorer "/desktop=vk-$2,${3:-800x600}" Velkaris.exe) >/dev/null 2>&1 &
  desktop_pid=$!
  main=$(find_window Velkaris) || { fail "$2: no main window"; return 1; }
  sleep 2
  read -r mx my mw mh < <(geometry "$main")
  # The client area and the main dialog's buttons (dialog units of the template: the
  # dialog is 151 x 159, the buttons 93 x 25 at x 28 and y 17, 52, 87, 122).
  shoot "$main" probe-tmp
  read -r cl ct cr cb < <(probe client "$shots/probe-tmp.png")
  cw=$((cr - cl)); ch=$((cb - ct))
  button_x() { echo $((cl + 28 * cw / 151 + 8)); }           # inside, left of the text
  button_y() { echo $((ct + ($1 + 12) * ch / 159)); }        # the middle row
  button_right() { echo $((cl + 121 * cw / 151)); }
}

# Closes the main window with Alt+F4 and waits for the program to end.
finish() {
  xdotool mousemove $((mx + mw / 2)) $((my + 8)) click 1
  sleep 0.5
  xdotool key alt+F4
  for _ in $(seq 1 40); do kill -0 "$desktop_pid" 2>/dev/null || break; sleep 0.5; done
  if kill -0 "$desktop_pid" 2>/dev/null; then fail "$1: the program did not end on Alt+F4"; fi
  desktop_pid=
}

# Screenshot of an area of the screen (X Y W H) to $shots/NAME.png.
shoot_area() {
  import -window root -crop "${3}x${4}+${1}+${2}" +repage "$shots/$5.png"
}
# Pixels of the popup item's hot frame in a screenshot, and of the tooltip's colour.
hot_item_pixels() {
  # shellcheck disable=SC2046
  probe count "$1" $(probe frame "$images/popup_item.png" 4 1) 6
}
tooltip_pixels() {
  # shellcheck disable=SC2046
  probe count "$1" $(probe frame "$images/tooltip.png" 1 0) 6
}

# Opens the About box from the system menu with the keyboard (Up from the first item
# wraps to the last one, the About item, and Enter runs it), with screenshots of the menu
# with that item hot, of the box, and of the area under the box's link before and while
# the pointer rests on it (its tooltip); closes the box. Sets menu_hot (the hot item's
# pixels in the menu's shot) and tip_pixels (the tooltip colour's pixels the pointer
# brought), for the caller to judge.
about_box() {
  menu_hot=0 tip_pixels=0
  xdotool mousemove $((mx + mw / 2)) $((my + 8)) click 1
  sleep 0.5
  xdotool key alt+space
  sleep 1
  xdotool key Up
  sleep 1
  # The menu opens at the client area's top left, over the dialog.
  shoot_area "$mx" "$my" "$mw" "$mh" "$1-menu"
  menu_hot=$(hot_item_pixels "$shots/$1-menu.png")
  xdotool key Return
  if a=$(find_window "关于"); then
    sleep 1
    shoot "$a" "$1-about"
    local ax ay aw ah lx ly before
    read -r ax ay aw ah < <(geometry "$a")
    # The link: dialog units 44, 25 (8 high) of the 198 x 53 box.
    lx=$((ax + aw * 52 / 198)) ly=$((ay + ah - aw * 24 / 198 - 4))
    shoot_area $((ax + 8)) "$ly" $((aw - 16)) $((aw / 3)) probe-tip
    before=$(tooltip_pixels "$shots/probe-tip.png")
    xdotool mousemove "$lx" "$ly"
    sleep 0.3
    xdotool mousemove $((lx + 2)) "$ly"
    sleep 2.5
    shoot_area $((ax + 8)) "$ly" $((aw - 16)) $((aw / 3)) "$1-tooltip"
    tip_pixels=$(($(tooltip_pixels "$shots/$1-tooltip.png") - before))
    xdotool mousemove "$ax" $((ay + ah + 40))
    xdotool key Escape
    sleep 1
  else
    fail "$1: no About box"
  fi
}
# The menu and the tooltip in the skin's look (true) or the system's (false).
expect_popups() {
  local min_hot=$((600 * ${3:-96} / 96)) min_tip=$((300 * ${3:-96} / 96))
  if $2; then
    [ "$menu_hot" -ge "$min_hot" ] || fail "$1: the menu's hot item is not the skin's ($menu_hot pixels)"
    [ "$tip_pixels" -ge "$min_tip" ] || fail "$1: the link's tooltip is not the skin's ($tip_pixels pixels)"
  else
    [ "$menu_hot" -lt "$min_hot" ] || fail "$1: the menu shows the skin's hot item ($menu_hot pixels)"
    [ "$tip_pixels" -lt "$min_tip" ] || fail "$1: the tooltip shows the skin's colour ($tip_pixels pixels)"
  fi
  echo "$1: menu hot item $menu_hot pixels, tooltip $tip_pixels pixels"
}

# Clicks the forced-shutdown button, screenshots the warning, answers No.
warning_box() {
  xdotool mousemove "$(button_x)" "$(button_y 87)"
  xdotool mousemove $((mx + $(button_x))) $((my + $(button_y 87))) click 1
  if m=$(find_window "警告"); then
    sleep 1
    shoot "$m" "$1-warning"
    xdotool key n
    sleep 1
    if xdotool search --name "^警告\$" >/dev/null 2>&1; then fail "$1: the warning did not close"; fi
  else
    fail "$1: no warning box"
  fi
}

# ---- The house skin ----------------------------------------------------------------
mkdir -p "$work/house"
cp "$VK_EXE" "$house_skin" "$work/house/"
if start "$work/house" house; then
  shoot "$main" house-main
  # The caption: one of the caption image's colours (active or inactive frame).
  probe colours "$images/caption.png" > "$work/caption-colours"
  c=$(probe pixel "$shots/house-main.png" $((mw / 2)) $((ct / 2)))
  # shellcheck disable=SC2086
  probe among $c "$work/caption-colours" 3 || fail "house caption: ($c) is none of the caption image's colours"
  # The buttons: the normal frame's face; the hot frame under the pointer; the pressed
  # frame while held.
  normal=$(probe frame "$images/push_button.png" 5 0)
  hot=$(probe frame "$images/push_button.png" 5 1)
  pressed=$(probe frame "$images/push_button.png" 5 2)
  expect_near "house button" "$(probe pixel "$shots/house-main.png" "$(button_x)" "$(button_y 122)")" "$normal"
  xdotool mousemove $((mx + $(button_x))) $((my + $(button_y 52)))
  sleep 1
  shoot "$main" house-hot
  expect_near "house hot button" "$(probe pixel "$shots/house-hot.png" "$(button_x)" "$(button_y 52)")" "$hot"
  xdotool mousedown 1
  sleep 1
  shoot "$main" house-pressed
  expect_near "house held button" "$(probe pixel "$shots/house-pressed.png" "$(button_x)" "$(button_y 52)")" "$pressed"
  # Let go away from the button: no click.
  xdotool mousemove $((mx + mw + 40)) $((my + mh + 40))
  sleep 0.3
  xdotool mouseup 1
  sleep 0.5
  expect_near "house released button" "$(pixel_at "$main" "$(button_x)" "$(button_y 52)")" "$normal"
  # The close button lights up under the pointer (the hot plate of its image).
  close_x=$((mw - cl - 2 - 14)); close_y=$(((cl + ct) / 2))
  xdotool mousemove $((mx + close_x)) $((my + close_y))
  sleep 1
  shoot "$main" house-close-hot
  expect_near "house close button under the pointer" \
    "$(probe pixel "$shots/house-close-hot.png" $((close_x - 9)) "$close_y")" \
    "$(probe frame "$images/close_button.png" 4 1)"
  about_box house
  expect_popups house true
  warning_box house
  # Dragged by the caption, the window follows the pointer.
  xdotool mousemove $((mx + mw / 3)) $((my + ct / 2)) mousedown 1
  sleep 0.3
  xdotool mousemove $((mx + mw / 3 + 30)) $((my + ct / 2 + 20))
  sleep 0.3
  xdotool mousemove $((mx + mw / 3 + 60)) $((my + ct / 2 + 40))
  sleep 0.3
  xdotool mouseup 1
  sleep 1
  read -r nx ny _ _ < <(geometry "$main")
  if [ "$nx" -ne $((mx + 60)) ] || [ "$ny" -ne $((my + 40)) ]; then
    fail "house: dragged by the caption from $mx,$my to $nx,$ny, expected $((mx + 60)),$((my + 40))"
  fi
  mx=$nx; my=$ny
  # The skin's close button ends the program as the system's does.
  xdotool mousemove $((mx + close_x)) $((my + close_y)) click 1
  for _ in $(seq 1 40); do kill -0 "$desktop_pid" 2>/dev/null || break; sleep 0.5; done
  if kill -0 "$desktop_pid" 2>/dev/null; then fail "house: the close button did not end the program"; fi
  desktop_pid=
fi

# The skin's minimise button hides the dialog into the notification area.
if start "$work/house" house-minimise; then
  min_x=$((close_x - 14 - 2 - 14)); min_y=$close_y
  xdotool mousemove $((mx + min_x)) $((my + min_y)) click 1
  sleep 2
  # Hidden, or minimised off the desktop (where the system parks minimised windows).
  if xwininfo -id "$main" 2>/dev/null | grep -q IsViewable; then
    read -r hx hy _ _ < <(geometry "$main")
    if [ "$hx" -gt -1000 ] && [ "$hy" -gt -1000 ]; then
      fail "house: the minimise button left the dialog on the desktop at $hx,$hy"
    fi
  fi
  # Hidden, it has no window to close: end it by its process id.
  end_programs
  for _ in $(seq 1 20); do kill -0 "$desktop_pid" 2>/dev/null || break; sleep 0.5; done
  desktop_pid=
fi

# ---- The house skin at 96, 144 and 192 DPI ------------------------------------------
# Sizes measured in the screenshots: the caption band (the frame's top edge with it), the
# frame's side and bottom, the icon, the close button's glyph and its lit plate. The
# glyph's anti-aliased strokes have no sharp edge to measure: its size is shown, not
# compared (the plate around it is).
measure_dpi() {
  local dpi=$1 iw ih gl gt gw gh pw ph
  shoot "$main" "house-$dpi-main"
  read -r iw ih gl gt gw gh < <(probe caption "$shots/house-$dpi-main.png")
  xdotool mousemove $((mx + gl + gw / 2)) $((my + gt + gh / 2))
  sleep 1
  shoot "$main" "house-$dpi-close-hot"
  # Across the plate above the glyph, and down it beside the glyph.
  read -r pw _ < <(probe extent "$shots/house-$dpi-close-hot.png" $((gl + gw / 2)) $((gt - 2)))
  read -r _ ph < <(probe extent "$shots/house-$dpi-close-hot.png" $((gl - 2)) $((gt + gh / 2)))
  xdotool mousemove $((mx + mw / 2)) $((my + mh + 40))
  echo "$ct $cl $((mh - cb)) $iw $ih $gw $gh $pw $ph"
}
# The caption's rounded top corners are cut from the window: their pixels show the desktop
# (the colour left of the window on that row), and a click there reaches the desktop, which
# takes the activation from the window (its caption's outline turns the inactive one),
# where a click just below the cut keeps it.
outline_check() {
  local dpi=$1 desk c corner
  local active inactive
  active=$(probe pixel "$images/caption.png" 6 0)     # frame 1's top outline
  inactive=$(probe pixel "$images/caption.png" 6 30)  # frame 2's
  top_outline() {
    import -window root "$work/root.png"
    probe pixel "$work/root.png" $((mx + mw / 2)) "$my"
  }
  # shellcheck disable=SC2086
  is_near() { probe near $1 $2 6; }
  # A click on the dialog's face, clear of its controls (a press on the caption starts
  # a move instead).
  activate() {
    for _ in 1 2 3 4 5; do
      xdotool mousemove $((mx + cl + 3)) $((my + ct + 3)) click 1
      sleep 1
      is_near "$(top_outline)" "$active" && return 0
    done
    return 1
  }
  import -window root "$work/root.png"
  desk=$(probe pixel "$work/root.png" $((mx - 2)) "$my")
  for corner in "$mx $my" "$((mx + mw - 1)) $my"; do
    # shellcheck disable=SC2086
    c=$(probe pixel "$work/root.png" $corner)
    expect_near "$dpi DPI: the window's corner pixel at $corner is the desktop's" "$c" "$desk"
  done
  # Under the Wine desktop the window may open drawn inactive: a click on the
  # desktop first, so that the click on the dialog activates it and draws it active.
  xdotool mousemove $((mx - 20)) $((my + mh / 2)) click 1
  sleep 1
  activate || { fail "$dpi DPI: a click on the dialog does not activate the window"; return; }
  xdotool mousemove "$mx" "$my" click 1
  sleep 1
  is_near "$(top_outline)" "$inactive" || fail "$dpi DPI: a click on the cut corner reached the window"
  activate || { fail "$dpi DPI: a click on the dialog does not activate the window again"; return; }
  # Below the cut at every DPI (4 pixels at 96 DPI, 8 at 192): the window's own.
  xdotool mousemove "$mx" $((my + 10 * dpi / 96)) click 1
  sleep 1
  is_near "$(top_outline)" "$active" || fail "$dpi DPI: a click on the left edge below the cut took the activation away"
}
names=(caption-band frame-side frame-bottom icon-width icon-height glyph-width glyph-height plate-width plate-height)
compared=(0 1 2 3 4 7 8)
# The 32-bit build's Wine takes its prefix from VELKARIS_WINEPREFIX32: both are set.
outer_prefix=${WINEPREFIX-} outer_prefix32=${VELKARIS_WINEPREFIX32-}
case "$VK_WINE" in
  *wine32.sh) export VK_WINEPREFIX_FROM=$outer_prefix32 ;;
  *) export VK_WINEPREFIX_FROM=$outer_prefix ;;
esac
export WINEPREFIX=$VK_BINARY_DIR/wineprefix-look VELKARIS_WINEPREFIX32=$VK_BINARY_DIR/wineprefix-look
for dpi in 96 144 192; do
  set_dpi $dpi || { fail "$dpi DPI: cannot set LogPixels"; continue; }
  if start "$work/house" "house-$dpi" 1000x740; then
    read -r -a sizes < <(measure_dpi $dpi)
    echo "$dpi DPI: $(for i in "${!names[@]}"; do printf '%s %s, ' "${names[$i]}" "${sizes[$i]}"; done)"
    if [ "$dpi" = 96 ]; then
      base=("${sizes[@]}")
    else
      for i in "${compared[@]}"; do
        # Within one pixel of the 96-DPI size times DPI / 96. The icon is the icon file's
        # own image of that size, drawn for it with a margin of its own: the drawn part
        # follows the DPI within a pixel per 48 DPI (its exact size is a unit test's).
        diff=$((sizes[i] * 96 - base[i] * dpi)) slack=96
        case "${names[$i]}" in icon-*) slack=$((96 * dpi / 48)) ;; esac
        [ "${diff#-}" -le "$slack" ] || fail "$dpi DPI: ${names[$i]} is ${sizes[$i]}, at 96 DPI ${base[$i]}"
      done
    fi
    outline_check "$dpi"
    about_box "house-$dpi"
    expect_popups "house-$dpi" true "$dpi"
    warning_box "house-$dpi"
    finish "house-$dpi"
  fi
done
if [ -n "$outer_prefix" ]; then export WINEPREFIX=$outer_prefix; else unset WINEPREFIX; fi
if [ -n "$outer_prefix32" ]; then export VELKARIS_WINEPREFIX32=$outer_prefix32; else unset VELKARIS_WINEPREFIX32; fi
unset VK_WINEPREFIX_FROM

# ---- No skin, and a corrupt one: the system's look, a working program ---------------
for look in system corrupt; do
  mkdir -p "$work/$look"
  cp "$VK_EXE" "$work/$look/"
  if [ "$look" = corrupt ]; then printf 'MZ this is no skin' > "$work/$look/vk.style"; fi
  start "$work/$look" "$look" || continue
  shoot "$main" "$look-main"
  c=$(probe pixel "$shots/$look-main.png" $((mw / 2)) $((ct / 2)))
  # shellcheck disable=SC2086
  ! probe among $c "$work/caption-colours" 3 || fail "$look caption: the skin's caption colour ($c)"
  # No skin image lights up under the pointer.
  xdotool mousemove $((mx + $(button_x))) $((my + $(button_y 52)))
  sleep 1
  expect_not_near "$look hot button" "$(pixel_at "$main" "$(button_x)" "$(button_y 52)")" "$hot"
  about_box "$look"
  expect_popups "$look" false
  if [ "$look" = system ]; then warning_box "$look"; fi
  finish "$look"
done

rm -f "$shots/probe-tmp.png" "$shots/probe-tip.png"
echo "screenshots in $shots"
[ "$failures" -eq 0 ] || { echo "$failures probe(s) failed"; exit 1; }
echo "all probes passed"
