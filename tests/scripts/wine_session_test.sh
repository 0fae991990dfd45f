#!/usr/bin/env bash
# A test run's Wine session ends clean however the run ends: after Ctrl+C, the virtual
# displays, the wine server and the programs it served are gone, and so is the folder
# Wine made for the server in /tmp; so are those of a prefix that vkskin preview makes for
# another DPI beside the session's (PREFIX-dpiN). The prefix the session made has Wine's crash dialog
# off, so that a crashing test program ends instead of waiting for its time-out.
#   wine_session_test.sh SOURCE_DIR WORK_DIR
set -euo pipefail
src=$1 work=$2
[ -x /usr/lib/wine/wine64 ] || { echo "skipped: no Wine"; exit 77; }
rm -rf "$work"; mkdir -p "$work"
prefix=$work/prefix
dpi_prefix=$prefix-dpi192

# A run as scripts/test.sh starts one, stopped by Ctrl+C while a program runs.
cat >"$work/session.sh" <<EOF
set -euo pipefail
top=$src
source "\$top/scripts/virtual_display.sh"
source "\$top/scripts/wine_servers.sh"
trap 'stop_wine_servers; stop_virtual_displays' EXIT
trap 'exit 130' INT
start_virtual_display
export DISPLAY=\$vk_started_display
echo "\${vk_xvfb_pids[*]}" >"$work/xvfb-pids"
start_wine_server 64 "$prefix" "${WINEPREFIX:-}"
VK_WINEPREFIX_FROM="$prefix" WINEPREFIX="$dpi_prefix" "\$top/scripts/wine.sh" cmd /c "ping -n 120 127.0.0.1 >nul" &
WINEPREFIX="$prefix" "\$top/scripts/wine.sh" cmd /c "ping -n 120 127.0.0.1 >nul" &
touch "$work/running"
wait \$!
EOF
# Ctrl+C goes to every process of the terminal's foreground group: the session runs in a
# process group of its own (job control on), which gets SIGINT as a whole.
set -m
bash "$work/session.sh" >"$work/out" 2>&1 &
session=$!
set +m
for _ in $(seq 1 1200); do [ -e "$work/running" ] && break; sleep 0.1; done
[ -e "$work/running" ] || { echo "FAIL: the session did not start:"; cat "$work/out"; kill $session; exit 1; }
# The copy of a prefix holds its source's "wineserver" file for a moment before it is
# removed: a name already found is the source's, not the copy's.
server_dirs=()
for p in "$prefix" "$dpi_prefix"; do
  dir=
  for _ in $(seq 1 300); do
    name=$(cat "$p/wineserver" 2>/dev/null || true)
    if [ -n "$name" ] && [[ " ${server_dirs[*]} " != *" /tmp/$name "* ]] && ls "/tmp/$name"/server-* >/dev/null 2>&1; then
      dir=/tmp/$name
      break
    fi
    sleep 0.1
  done
  [ -n "$dir" ] || { echo "FAIL: no server started for $p:"; cat "$work/out"; kill -INT -- "-$session"; exit 1; }
  server_dirs+=("$dir")
done
kill -INT -- "-$session"
wait "$session" || true

failures=0
for pid in $(cat "$work/xvfb-pids"); do
  if kill -0 "$pid" 2>/dev/null; then echo "FAIL: Xvfb ($pid) still runs"; failures=$((failures + 1)); fi
done
# The servers and their programs work in the server folders.
for server_dir in "${server_dirs[@]}"; do
  for p in /proc/[0-9]*; do
    case "$(readlink "$p/cwd" 2>/dev/null)" in "$server_dir"*) echo "FAIL: ${p#/proc/} ($(tr '\0' ' ' <"$p/cmdline")) still runs"; failures=$((failures + 1)) ;; esac
  done
  if [ -e "$server_dir" ]; then echo "FAIL: $server_dir is left in /tmp"; failures=$((failures + 1)); fi
done
tr -d '\r' <"$prefix/user.reg" | grep -A3 '^\[Software\\\\Wine\\\\WineDbg\]' | grep -q '"ShowCrashDialog"=dword:00000000' ||
  { echo "FAIL: the prefix shows Wine's crash dialog"; failures=$((failures + 1)); }
[ "$failures" = 0 ] || exit 1
rm -rf "$work"
echo ok
