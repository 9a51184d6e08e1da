# Installs the Debian packages the build, the tests and the program need.
# Sourced by run.sh and test.sh.
STORAGECOUNT_PACKAGES=(
  cmake ninja-build g++ pkg-config ccache
  qt6-base-dev qt6-base-dev-tools libqt6opengl6-dev
  qt6-l10n-tools qt6-translations-l10n adwaita-icon-theme libqt6svg6
  libgtest-dev libgmock-dev
  libsqlite3-dev libpq-dev libxlsxwriter-dev libspdlog-dev libzip-dev libfreexl-dev
  postgresql fonts-dejavu-core xvfb xauth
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
