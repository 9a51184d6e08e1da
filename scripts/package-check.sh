#!/usr/bin/env bash
# Installs a build into a temporary prefix and makes its Debian package, and
# checks both: exactly the program, its help pages, menu entry, icon, manual
# page and README; the installed program runs and opens its installed help;
# the menu entry is valid; the manual page has every command and option; apt
# takes the package. Takes a few seconds on a build that test.sh has made.
#   scripts/package-check.sh [BUILD]    (build/ when not given)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
ensure_deps
build=$(realpath "${1:-build}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "Pakkesjekk: $*" >&2
  exit 1
}

cmake --build "$build" --target storagecount storagecount_manpage >/dev/null
prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null
program=$prefix/bin/storagecount
# The program runs as a user's would: no folder named for it, no display.
export STORAGECOUNT_CONFIG_DIR=$work/config STORAGECOUNT_LOG_DIR=$work/logs QT_QPA_PLATFORM=offscreen
unset STORAGECOUNT_HELP_DIR

entries=("$prefix"/share/applications/*.desktop)
if [ ${#entries[@]} -ne 1 ] || [ ! -f "${entries[0]}" ]; then fail "fant ikke én menyoppføring i share/applications"; fi
id=$(basename "${entries[0]}" .desktop)
expected() {
  echo bin/storagecount
  echo "share/applications/$id.desktop"
  echo "share/icons/hicolor/scalable/apps/$id.svg"
  echo share/man/man1/storagecount.1.gz
  echo share/doc/storagecount/README.md
  for page in help/*; do echo "share/storagecount/$page"; done
}
expected | sort >"$work/expected"
(cd "$prefix" && find . -type f -printf '%P\n' | sort) >"$work/installed"
diff -u "$work/expected" "$work/installed" || fail "cmake --install la inn andre filer enn ventet"

version=$("$program" --version) || fail "det installerte programmet svarer ikke på --version"
[[ $version =~ ^storagecount\ [0-9]+\.[0-9]+\.[0-9]+$ ]] || fail "--version svarte «$version»"
page=$("$program" helppage finnes_ikke) || fail "det installerte programmet fant ikke hjelpesidene"
[ "$page" = "$prefix/share/storagecount/help/index.html" ] || fail "hjelpen åpner $page, ikke den installerte"

desktop-file-validate "${entries[0]}" || fail "menyoppføringen er ikke gyldig"
for line in "Exec=storagecount" "Icon=$id" "Categories=Office;" "Name=Lagertelling"; do
  grep -qxF "$line" "${entries[0]}" || fail "menyoppføringen mangler $line"
done

# The manual page as man shows it: no complaint from groff, and every
# command with every option its --help names.
manual=$prefix/share/man/man1/storagecount.1.gz
warnings=$(LC_ALL=C.UTF-8 MANWIDTH=200 man --warnings -l "$manual" 2>&1 >/dev/null)
[ -z "$warnings" ] || fail "man klager på manualsiden: $warnings"
LC_ALL=C.UTF-8 MANWIDTH=200 man -l "$manual" 2>/dev/null | col -b >"$work/manual"
"$program" --help | sed -n '/^Kommandoer:$/,$p' | tail -n +2 | awk '{
    name = ""
    for (i = 1; i <= NF && $i !~ /^[-[]/ && $i != toupper($i); i++) name = name (name == "" ? "" : " ") $i
    print name
  }' >"$work/commands"
[ -s "$work/commands" ] || fail "storagecount --help listet ingen kommandoer"
while read -r command; do
  grep -qF "storagecount $command" "$work/manual" || fail "manualsiden mangler kommandoen $command"
  # shellcheck disable=SC2086
  for option in $("$program" $command --help </dev/null | grep -oE -- '--[a-z][a-z-]*' | sort -u); do
    grep -qF -- "$option" "$work/manual" || fail "manualsiden mangler $option ($command)"
  done
done <"$work/commands"

# The package: the same files under /usr, dependencies found from the
# program's libraries, and apt would install it.
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/deb" >"$work/cpack" 2>&1 || {
  cat "$work/cpack" >&2
  fail "cpack laget ingen pakke"
}
debs=("$work"/deb/storagecount_*.deb)
if [ ${#debs[@]} -ne 1 ] || [ ! -f "${debs[0]}" ]; then fail "cpack laget ingen storagecount_*.deb"; fi
deb=${debs[0]}
dpkg-deb -c "$deb" | awk '$1 ~ /^-/ { sub(/^\.\/usr\//, "", $6); print $6 }' | sort >"$work/packaged"
diff -u "$work/expected" "$work/packaged" || fail "pakken har andre filer enn ventet"
[ "$(dpkg-deb -f "$deb" Version)" = "${version#storagecount }" ] || fail "pakken har en annen versjon enn programmet"
depends=$(dpkg-deb -f "$deb" Depends)
for package in libqt6widgets6 libsqlite3-0 libpq5 qt6-qpa-plugins libqt6svg6 adwaita-icon-theme; do
  [[ $depends == *"$package"* ]] || fail "pakken avhenger ikke av $package: $depends"
done
apt-get install --simulate "$deb" >"$work/apt" 2>&1 || { cat "$work/apt" >&2; fail "apt tar ikke pakken"; }
grep -q '^Inst storagecount ' "$work/apt" || { cat "$work/apt" >&2; fail "apt ville ikke installere storagecount"; }
echo "Pakkesjekk: $(basename "$deb") og cmake --install er i orden ($(wc -l <"$work/expected") filer)"
