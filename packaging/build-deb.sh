#!/bin/sh
# Makes the Debian package of Realmholds from a build directory whose
# programs are built:
#
#   packaging/build-deb.sh BUILD_DIR OUT_DIR
#
# Installs the build under /usr into a staging tree, strips the programs,
# compresses the manual pages, adds the copyright and changelog, works out
# the dependencies with dpkg-shlibdeps and builds the package with dpkg-deb.
# Nothing is compiled here. Prints the path of the package.
set -eu

if [ $# -ne 2 ]; then
  echo "usage: $0 BUILD_DIR OUT_DIR" >&2
  exit 2
fi
build=$(cd "$1" && pwd)
mkdir -p "$2"
out=$(cd "$2" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
changelog=$here/changelog

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM
# The staging tree lies where dpkg-shlibdeps expects a package's files.
root=$work/debian/realmholds
doc=$root/usr/share/doc/realmholds

# The files' times are the changelog's, so the same build gives the same package.
SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(dpkg-parsechangelog -l "$changelog" -S Timestamp)}
export SOURCE_DATE_EPOCH

DESTDIR=$root cmake --install "$build" --prefix /usr >/dev/null
# As dh_strip does for programs: no symbols, no compiler notes.
for program in "$root"/usr/games/*; do
  strip --remove-section=.comment --remove-section=.note "$program"
done
gzip -9n "$root"/usr/share/man/man6/*.6
mkdir -p "$doc"
cp "$here/copyright" "$doc/copyright"
gzip -9nc "$changelog" >"$doc/changelog.gz"
# Owners are root in the package (dpkg-deb --root-owner-group); the modes
# are the usual ones whatever the umask of the build was.
chmod -R u=rwX,go=rX "$root"
chmod 0755 "$root"/usr/games/*

# dpkg-shlibdeps reads debian/control of the directory it runs in, and
# knows the package's tree by its DEBIAN directory.
mkdir -p "$root/DEBIAN"
printf 'Source: realmholds\n\nPackage: realmholds\nArchitecture: any\n' >"$work/debian/control"
depends=$(cd "$work" && dpkg-shlibdeps -O debian/realmholds/usr/games/* | sed -n 's/^shlibs:Depends=//p')

version=$(dpkg-parsechangelog -l "$changelog" -S Version)
architecture=$(dpkg --print-architecture)
maintainer=$(dpkg-parsechangelog -l "$changelog" -S Maintainer)
installed_size=$(du -sk --apparent-size "$root/usr" | cut -f1)

sed -e "s|@VERSION@|$version|" -e "s|@ARCHITECTURE@|$architecture|" -e "s|@MAINTAINER@|$maintainer|" \
  -e "s|@INSTALLED_SIZE@|$installed_size|" -e "s|@DEPENDS@|$depends|" "$here/control.in" >"$root/DEBIAN/control"
(cd "$root" && find usr -type f | LC_ALL=C sort | xargs md5sum) >"$root/DEBIAN/md5sums"
chmod 0644 "$root/DEBIAN/control" "$root/DEBIAN/md5sums"

package=$out/realmholds_${version}_${architecture}.deb
dpkg-deb --root-owner-group --build "$root" "$package" >/dev/null
echo "$package"
