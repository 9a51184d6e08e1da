# Installs the Debian packages the build, the tests and the program need, and
# those that make and check its manual page and Debian package.
# Sourced by run.sh and test.sh.
STORAGECOUNT_PACKAGES=(
  cmake ninja-build g++ pkg-config ccache
  qt6-base-dev qt6-base-dev-tools libqt6opengl6-dev
  qt6-l10n-tools qt6-translations-l10n adwaita-icon-theme libqt6svg6
  libgtest-dev libgmock-dev
  libsqlite3-dev libpq-dev libxlsxwriter-dev libspdlog-dev libzip-dev libfreexl-dev
  postgresql fonts-dejavu-core xvfb xauth poppler-utils
  clang libfuzzer-14-dev
  help2man man-db desktop-file-utils dpkg-dev file
  qt6-httpserver-dev qt6-websockets-dev libzxing-dev libssl-dev
  chromium chromium-driver python3-selenium
)

ensure_deps() {
  local missing=()
  for p in "${STORAGECOUNT_PACKAGES[@]}"; do
    dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installerer: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# Builds the given targets, or everything without any (the tests need it all).
build_project() {
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  local targets=()
  [ $# -eq 0 ] || targets=(--target "$@")
  cmake --build build -j"$(nproc)" "${targets[@]}"
}

# The sanitizers stop a program at the first report, with its stack; leaks
# are reports too.
use_sanitizer_options() {
  export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1"
  export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
}

# build-asan: everything ("all"), or the host and component test programs
# and the program they start ("core").
build_sanitized() {
  cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSTORAGECOUNT_SANITIZE=ON >/dev/null
  if [ "$1" = core ]; then
    local targets
    # One program per folder of tests (see CMakeLists.txt).
    targets=$(find tests/host tests/component -name '*_test.cpp' -printf '%h\n' | sort -u | sed 's|^tests/|test_|; s|/|_|g')
    # shellcheck disable=SC2086
    cmake --build build-asan -j"$(nproc)" --target storagecount $targets
  else
    cmake --build build-asan -j"$(nproc)"
  fi
}
