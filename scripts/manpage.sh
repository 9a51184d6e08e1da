#!/usr/bin/env bash
# Makes the manual page of storagecount from the program's own help: the
# options of the program (help2man over --help and --version) and, for every
# command that --help lists, that command's --help. Written gzipped.
#   scripts/manpage.sh PROGRAM OUT.1.gz
set -euo pipefail
# The help's words are taken one by one; "[valg]" is no pattern.
set -f
program=$1
out=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The program writes nothing at --help, but keep it off the builder's own
# settings and display.
export STORAGECOUNT_CONFIG_DIR=$work/config STORAGECOUNT_LOG_DIR=$work/logs QT_QPA_PLATFORM=offscreen

# Help text as roff: backslashes and dashes kept as typed, no line taken for
# a request.
roff() { sed -e 's/\\/\\e/g' -e 's/-/\\-/g' -e "s/^[.']/\\\\\&&/"; }

# The commands of the "Kommandoer:" list: the leading lower-case words of
# each line ("lock hold TYPE [valg]" is "lock hold").
commands() {
  "$program" --help | sed -n '/^Kommandoer:$/,$p' | tail -n +2 | while read -r line; do
    name=""
    for word in $line; do
      case $word in -* | \[* ) break ;; esac
      [ "$word" = "${word^^}" ] && break
      name="${name:+$name }$word"
    done
    if [ -n "$name" ]; then echo "$name"; fi
  done
}

{
  echo "[KOMMANDOER]"
  commands | while read -r command; do
    echo ".SS \"storagecount $command\""
    echo ".nf"
    # shellcheck disable=SC2086
    "$program" $command --help | roff
    echo ".fi"
  done
  cat <<'FILES'
[FILER]
.TP
.I ~/.config/storagecount/
innstillingene per program (INI\-filer), med det lagrede tellearket;
mappen kan settes med STORAGECOUNT_CONFIG_DIR
.TP
.I ~/.local/state/storagecount/logs/
feilloggen; mappen kan settes med STORAGECOUNT_LOG_DIR
.TP
.I ~/.local/share/storagecount/storagecount/demo.sqlite
demofirmaet, laget første gang programmet startes uten \-\-db
.TP
.I /usr/share/storagecount/help/
hjelpesidene (share/storagecount/help/ under mappen programmet er
installert i); mappen kan settes med STORAGECOUNT_HELP_DIR
.TP
.I /usr/share/doc/storagecount/README.md
hele beskrivelsen
FILES
} >"$work/include"

# help2man finds the synopsis by the English "Usage:"; a wrapper under the
# program's name says that where the program says "Bruk:". The help is UTF-8.
cat >"$work/storagecount" <<WRAPPER
#!/bin/sh
[ "\$1" = --help ] || exec "$program" "\$@"
"$program" --help | sed -e 's/^Bruk: /Usage: /' -e 's/^      storagecount /   or: storagecount /'
WRAPPER
chmod +x "$work/storagecount"
help2man --locale=C.UTF-8 --no-info --section 1 --name "lagertelling: tell varer, les inn tellinger og lagre avvik" \
  --include "$work/include" --output "$work/storagecount.1" "$work/storagecount"
# Every command must have made it in.
count=$(commands | wc -l)
found=$(grep -c '^\.SS "storagecount ' "$work/storagecount.1")
if [ "$count" -eq 0 ] || [ "$found" -ne "$count" ]; then
  echo "manpage.sh: $found av $count kommandoer kom med i manualsiden" >&2
  exit 1
fi
gzip -9n <"$work/storagecount.1" >"$out"
