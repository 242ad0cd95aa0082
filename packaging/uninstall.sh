#!/bin/sh
# Removes what one install put in place, as a list of its files names them
# (one path a line, below the DESTDIR of that install; `make install` keeps
# the list in BUILD_DIR/installed-files.txt):
#
#   packaging/uninstall.sh FILE_LIST
#
# Every file of the list goes, then each directory of Realmholds' own
# (share/realmholds, share/doc/realmholds and their folders) that this leaves
# empty. Shared directories (games, man6, share/doc) stay, even empty. The
# list goes last, so a second run finds nothing to remove.
set -eu

if [ $# -ne 1 ]; then
  echo "usage: $0 FILE_LIST" >&2
  exit 2
fi
list=$1
if [ ! -f "$list" ]; then
  echo "$0: $list: no install to remove (make install writes it)" >&2
  exit 1
fi

while IFS= read -r file || [ -n "$file" ]; do
  [ -n "$file" ] || continue
  rm -f -- "$file"
done <"$list"

# Realmholds' own directories: its data directory and its documentation's,
# and the folders in each (the help, the examples, the guide's docs/);
# children sort after their parents, so in reverse a folder is tried before
# the directory that holds it.
sed -n -e 's|^\(.*/share/realmholds\)/\([^/]*\)/[^/]*$|\1/\2\n\1|p' \
  -e 's|^\(.*/share/doc/realmholds\)/\([^/]*\)/[^/]*$|\1/\2\n\1|p' \
  -e 's|^\(.*/share/doc/realmholds\)/[^/]*$|\1|p' "$list" | LC_ALL=C sort -ru |
  while IFS= read -r dir; do
    rmdir -- "$dir" 2>/dev/null || true
  done

rm -f -- "$list"
