# Sourced by the run, test and benchmark scripts.
#
# start_virtual_display: starts an Xvfb on a display number it picks itself (-displayfd:
# free in the file system and in the abstract socket space, which other roots on the
# machine share), prints it (":N") and adds its process to vk_xvfb_pids. Call it in the
# calling shell (display=$(...) would lose the pid): it sets vk_started_display.
#
# display_if_none: with no $DISPLAY set, starts one, exports DISPLAY and stops it when the
# calling script ends (its EXIT trap).
vk_xvfb_pids=()
start_virtual_display() {
  local file number="" pid
  file=$(mktemp)
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$file" >/dev/null 2>&1 &
  pid=$!
  vk_xvfb_pids+=("$pid")
  for _ in $(seq 1 100); do
    number=$(head -n 1 "$file")
    [ -n "$number" ] && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  rm -f "$file"
  if [ -z "$number" ]; then
    echo "virtual display: Xvfb did not start" >&2
    return 1
  fi
  vk_started_display=":$number"
}
stop_virtual_displays() {
  local pid
  for pid in "${vk_xvfb_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  vk_xvfb_pids=()
}

display_if_none() {
  [ -z "${DISPLAY:-}" ] || return 0
  start_virtual_display || exit 1
  export DISPLAY=$vk_started_display
  vk_xvfb_pid=${vk_xvfb_pids[0]}
  trap 'stop_virtual_displays' EXIT
}
