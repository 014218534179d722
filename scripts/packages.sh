# require_packages NAME...: installs the Debian packages that are missing, with apt-get
# when run as root; otherwise prints the command to run and exits.
require_packages() {
  local missing=() p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" = 0 ]; then
    echo "Installing: ${missing[*]}"
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
  else
    echo "Quickleaf needs these Debian packages first. Run:"
    echo "  sudo apt-get install -y ${missing[*]}"
    exit 1
  fi
}
