# Shared helpers of the set-up scripts: one clear line on failure, and root
# rights through sudo when we are not root.

die() {
  echo "norv: $*" >&2
  exit 1
}

as_root() {
  if [ "$(id -u)" -eq 0 ]; then
    "$@"
  elif command -v sudo >/dev/null 2>&1; then
    sudo "$@"
  else
    die "need root rights for '$*' and sudo is not installed"
  fi
}
