# Shared by the scripts: messages, packages and building. Source it, do not run it.

set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
jobs=${FW_JOBS:-$(nproc)}

# Progress goes to stderr, so that a script's own output can be piped.
say() { printf '==> %s\n' "$*" >&2; }
fail() { printf 'error: %s\n' "$*" >&2; exit 1; }

# Installs those of the given Debian packages that are missing.
require_packages() {
  command -v dpkg-query >/dev/null || fail "these scripts need Debian 12; elsewhere use CMake directly with: $*"
  local package missing=() as_root=()
  for package; do
    [[ $(dpkg-query -W -f='${Status}' "$package" 2>/dev/null) == *"ok installed"* ]] || missing+=("$package")
  done
  ((${#missing[@]})) || return 0

  if ((EUID != 0)); then
    command -v sudo >/dev/null || fail "sudo is missing; as root, install: ${missing[*]}"
    as_root=(sudo)
  fi
  say "Installing ${missing[*]}"
  {
    "${as_root[@]}" apt-get update -qq &&
      "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
  } >&2 || fail "could not install ${missing[*]}"
}

# configure PRESET
configure() {
  require_packages cmake ninja-build libboost-dev googletest openssl
  case $1 in
    windows | checked)
      # Without the preloader, about one Wine process in 9,000 finds its fixed addresses taken and fails to start.
      require_packages g++-mingw-w64-x86-64-posix mingw-w64-tools wine wine64 wine64-preloader libwine-dev osslsigncode
      ;;
    native) require_packages clang libclang-rt-14-dev ;;
    bench) require_packages g++ ;;
    *) fail "unknown preset '$1'; choose windows, checked, native or bench" ;;
  esac
  [[ -f $root/build/$1/build.ninja ]] && return
  say "Configuring the $1 preset"
  cmake -S "$root" --preset "$1" --log-level=WARNING >/dev/null || fail "configuring the $1 preset failed"
}

# build PRESET [TARGET...]
build() {
  local preset=$1
  shift
  configure "$preset"
  say "Building ${*:-everything} in build/$preset"
  local quiet=()
  [[ -t 2 ]] || quiet=(--quiet)
  ninja -C "$root/build/$preset" -j "$jobs" "${quiet[@]}" "$@" >&2 || fail "the build failed"
}
