# Sourced by the test and benchmark scripts: long-lived wine servers, one per prefix, so
# that each Windows program of a run starts in a fraction of a second, and all of them
# ended, with the folders Wine keeps for them in /tmp, when the run ends.
#   start_wine_server 64|32 PREFIX [FROM]   makes the prefix when missing (as a copy of
#                                           the prefix FROM when given), starts its server
#   stop_wine_servers                 ends every server started, and its programs, and
#                                     those of the DPI prefixes vkskin preview made from them
vk_wine_servers=()

# Runs the wine server command of a build (ARGS...) for PREFIX.
vk_wineserver() {
  local bits=$1 prefix=$2; shift 2
  if [ "$bits" = 32 ]; then
    "$top/scripts/wine32_root.sh" enter env WINEPREFIX="$prefix" /usr/lib/wine/wineserver64 "$@"
  else
    WINEPREFIX="$prefix" /usr/lib/wine/wineserver64 "$@"
  fi
}

start_wine_server() {
  local bits=$1 prefix=$2 from=${3:-}
  vk_wine_servers+=("$bits:$prefix")
  if [ "$bits" = 32 ]; then
    VK_WINEPREFIX_FROM=$from VELKARIS_WINEPREFIX32=$prefix "$top/scripts/wine32.sh" cmd /c exit >/dev/null
  else
    VK_WINEPREFIX_FROM=$from WINEPREFIX=$prefix "$top/scripts/wine.sh" cmd /c exit >/dev/null
  fi
  # -p fails when the server of the command above is still there, which is as good.
  vk_wineserver "$bits" "$prefix" -p 2>/dev/null || true
}

stop_wine_servers() {
  local entry bits prefix name derived
  # vkskin preview keeps a program for each other DPI in a prefix of its own beside the
  # one it was given (PREFIX-dpiN), whose server started with it: those end too.
  for entry in "${vk_wine_servers[@]}"; do
    bits=${entry%%:*} prefix=${entry#*:}
    for derived in "$prefix"-dpi*; do
      [ -d "$derived" ] && vk_wine_servers+=("$bits:$derived")
    done
  done
  for entry in "${vk_wine_servers[@]}"; do
    bits=${entry%%:*} prefix=${entry#*:}
    vk_wineserver "$bits" "$prefix" -k 2>/dev/null || true
    vk_wineserver "$bits" "$prefix" -w 2>/dev/null || true
  done
  for entry in "${vk_wine_servers[@]}"; do
    prefix=${entry#*:}
    # Debian's Wine names the prefix's server folder in the temporary folder in the file
    # "wineserver" of the prefix (wine-XXXXXX), and makes it again when it is gone.
    name=$(cat "$prefix/wineserver" 2>/dev/null) || continue
    case "$name" in wine-?*) rm -rf "${TMPDIR:-/tmp}/$name" ;; esac
  done
  vk_wine_servers=()
}
