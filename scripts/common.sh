# Sourced by scripts/test, scripts/demo and scripts/bench: the steps they share.
#   root                      the checkout
#   comissao_build BENCH [TARGET...]
#                             installs what is missing, configures $build (build/ unless
#                             the script chose another) when it has never been configured
#                             whole, sets the benchmarks ON or OFF, builds
#   sanitize                  ON for the sanitizer build (build-asan/), set by the script
#   configure_options         more cmake options for a first configure, set by the script
#   comissao_server           starts a throw-away PostgreSQL server in a temporary folder
#                             ($work) and stops it, and removes the folder, when the script ends
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$root/build"
sanitize=OFF
configure_options=()

comissao_build() {
  local bench=$1
  shift
  "$root/scripts/deps"
  local options=(-DCOMISSAO_BENCH="$bench" -DCOMISSAO_SANITIZE="$sanitize" "${configure_options[@]}")
  # The sanitizer build optimises less and keeps line tables only: it compiles in about
  # half the time, and its reports still name file and line.
  if [ "$sanitize" = ON ]; then
    options+=("-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1" "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O1 -g1")
  fi
  # ccache, when the machine has it, keyed on paths inside the checkout so that another
  # clone (CI's) reuses what this one compiled.
  if command -v ccache >/dev/null 2>&1; then
    export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1
    options+=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
  fi
  # A configure that failed half way leaves a cache without build.ninja: configure again.
  if [ ! -f "$build/build.ninja" ] ||
     ! grep -qx "COMISSAO_BENCH:BOOL=$bench" "$build/CMakeCache.txt" 2>/dev/null ||
     ! grep -qx "COMISSAO_SANITIZE:BOOL=$sanitize" "$build/CMakeCache.txt" 2>/dev/null; then
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${options[@]}" >/dev/null
  fi
  if [ $# -gt 0 ]; then
    local targets=()
    for t in "$@"; do targets+=(--target "$t"); done
    cmake --build "$build" -j "$(nproc)" "${targets[@]}"
  else
    cmake --build "$build" -j "$(nproc)"
  fi
}

comissao_server() {
  work=$(mktemp -d /tmp/comissao.XXXXXX)
  trap '"$root/scripts/pg" stop "$work/pg" || true; rm -rf "$work"' EXIT
  trap 'exit 130' INT TERM
  chmod 711 "$work"   # the server runs as the postgres user and must reach its folder
  eval "$("$root/scripts/pg" start "$work/pg")"
  export XDG_RUNTIME_DIR="$work/runtime"
  mkdir -m 700 "$XDG_RUNTIME_DIR"
}
