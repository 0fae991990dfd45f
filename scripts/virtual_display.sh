# Sourced by the run and test scripts: when there is no X display, starts Xvfb on a
# display number it picks itself (-displayfd: free in the file system and in the
# abstract socket space, which other roots on the machine share) and stops it when the
# calling script ends.
if [ -z "${DISPLAY:-}" ]; then
  vk_display_file=$(mktemp)
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$vk_display_file" >/dev/null 2>&1 &
  vk_xvfb_pid=$!
  vk_display=
  for _ in $(seq 1 100); do
    vk_display=$(head -n 1 "$vk_display_file")
    [ -n "$vk_display" ] && break
    kill -0 "$vk_xvfb_pid" 2>/dev/null || break
    sleep 0.1
  done
  rm -f "$vk_display_file"
  if [ -z "$vk_display" ]; then
    echo "virtual display: Xvfb did not start" >&2
    exit 1
  fi
  export DISPLAY=":$vk_display"
  trap 'kill $vk_xvfb_pid 2>/dev/null || true' EXIT
fi
