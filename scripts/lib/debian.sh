# Shared by the scripts that install Debian packages or fetch Debian source packages.
# Sourced; the caller sets `log_name`, the word its messages start with.

as_root() {
  if ((EUID == 0)); then
    "$@"
  elif command -v sudo >/dev/null; then
    sudo "$@"
  else
    echo "$log_name: need root or sudo for: $*" >&2
    return 1
  fi
}

apt_updated=0
apt_update() {
  if ((apt_updated == 0)); then
    as_root env DEBIAN_FRONTEND=noninteractive apt-get update -q
    apt_updated=1
  fi
}

# apt-get source needs deb-src lines: the same archives as the binary entries.
ensure_deb_src() {
  local list=/etc/apt/sources.list.d/debian.sources src=/etc/apt/sources.list.d/dibo-deb-src.sources
  if grep -rqsE '^(Types:.*deb-src|deb-src )' /etc/apt/sources.list /etc/apt/sources.list.d/; then
    return
  fi
  if [[ ! -f "$list" ]]; then
    echo "$log_name: no $list to copy a deb-src entry from; add deb-src lines for Debian and run again" >&2
    return 1
  fi
  echo "$log_name: adding deb-src entries ($src)"
  sed 's/^Types:.*/Types: deb-src/' "$list" | as_root tee "$src" >/dev/null
  apt_updated=0
  apt_update
}
