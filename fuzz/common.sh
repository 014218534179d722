# Shared by run-corpora.sh and run.sh: builds the fuzz targets into build-fuzz/ with clang and
# the sanitizers, and gives them scratch folders of their own. Sourced, not run.

top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
fuzz_build="${QUICKLEAF_FUZZ_BUILD_DIR:-$top/build-fuzz}"
fuzz_targets=()
for corpus in "$top"/fuzz/corpus/*/; do
  fuzz_targets+=("$(basename "$corpus")")
done

build_fuzzers() {
  cmake -S "$top" -B "$fuzz_build" -DCMAKE_CXX_COMPILER="${QUICKLEAF_FUZZ_CXX:-clang++-14}" \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUICKLEAF_FUZZ=ON -DQUICKLEAF_SANITIZE=ON >/dev/null
  # Only the core library and the targets: the windows and the tests are not built here.
  cmake --build "$fuzz_build" --target quickleaf_fuzzers -j"${QUICKLEAF_JOBS:-2}"
}

# The targets that read files write them under TMPDIR: on tmpfs when there is one.
scratch_parent=/dev/shm
[ -d "$scratch_parent" ] && [ -w "$scratch_parent" ] || scratch_parent="${TMPDIR:-/tmp}"
scratch=$(mktemp -d "$scratch_parent/quickleaf-fuzz.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/tmp" "$scratch/home"
export TMPDIR="$scratch/tmp" HOME="$scratch/home" LC_ALL=C.UTF-8
unset XDG_CONFIG_HOME XDG_DOCUMENTS_DIR XDG_DATA_HOME
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1}"
