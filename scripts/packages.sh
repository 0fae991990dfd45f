# Sourced by the set-up scripts: installing Debian's packages, with root only for apt.
# Every package installed here is written to /var/lib/velkaris/installed-packages, so that
# scripts/remove.sh can take away what the set-up added and nothing else.

vk_state=/var/lib/velkaris

# Runs a command as root: directly when root, else through sudo.
sudo_if_needed() {
  if [ "$(id -u)" = 0 ]; then "$@"
  elif command -v sudo >/dev/null 2>&1; then sudo "$@"
  else echo "setup: installing needs root; run as root or install sudo" >&2; exit 1
  fi
}

# The release's code name (bookworm, trixie, noble...).
vk_release() { . /etc/os-release && echo "${VERSION_CODENAME:-unknown}"; }

# Installs those of the named packages that are missing.
install_missing() {
  local missing=() p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -gt 0 ] || return 0
  echo "setup: installing ${missing[*]}"
  sudo_if_needed env DEBIAN_FRONTEND=noninteractive apt-get update -q ||
    { echo "setup: apt-get update failed; see its messages above" >&2; exit 1; }
  sudo_if_needed env DEBIAN_FRONTEND=noninteractive apt-get install -y -q "${missing[@]}" ||
    { echo "setup: installing ${missing[*]} failed; see apt-get's messages above" >&2; exit 1; }
  sudo_if_needed mkdir -p "$vk_state"
  printf '%s\n' "${missing[@]}" | sudo_if_needed tee -a "$vk_state/installed-packages" >/dev/null
}
