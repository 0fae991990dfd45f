# Sourced by the run and test scripts: when there is no X display, starts Xvfb on a free
# display number and stops it when the calling script ends.
if [ -z "${DISPLAY:-}" ]; then
  for n in $(seq 90 120); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || { vk_display=$n; break; }
  done
  Xvfb ":$vk_display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
  vk_xvfb_pid=$!
  export DISPLAY=":$vk_display"
  for _ in $(seq 1 50); do [ -e "/tmp/.X11-unix/X$vk_display" ] && break; sleep 0.1; done
  trap 'kill $vk_xvfb_pid 2>/dev/null || true' EXIT
fi
