#!/usr/bin/env bash
# Builds the Debian package velodat_<version>_amd64.deb from a Release build:
#   [JOBS=N] packaging/build-deb.sh [BUILD_DIR [OUT_DIR]]
# The compiler and linker flags are Debian's (dpkg-buildflags, every hardening feature on); the
# tests are not built. The package holds what `cmake --install` lays out below /usr, the man
# pages, the udev rule and the Debian documents; its dependencies come from dpkg-shlibdeps.
# lintian (pedantic) checks the result.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-deb}
out=${2:-$root/out}
case $build in /*) ;; *) build="$root/$build" ;; esac
case $out in /*) ;; *) out="$root/$out" ;; esac

generator=()
command -v ninja >/dev/null 2>&1 && generator=(-G Ninja)
launcher=()
command -v ccache >/dev/null 2>&1 &&
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
# CMake reads no CPPFLAGS: the preprocessor flags (_FORTIFY_SOURCE) go with the compiler's. The
# flags are passed on every run, as CMake reads CFLAGS and friends only into a new cache.
eval "$(cd "$root" && DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --export=sh)"
cmake -S "$root" -B "$build" "${generator[@]}" "${launcher[@]}" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_INSTALL_PREFIX=/usr -DVELODAT_BENCH=OFF -DVELODAT_TESTS=OFF \
  -DCMAKE_C_FLAGS="$CFLAGS $CPPFLAGS" -DCMAKE_CXX_FLAGS="$CXXFLAGS $CPPFLAGS" \
  -DCMAKE_EXE_LINKER_FLAGS="$LDFLAGS" -DCMAKE_SHARED_LINKER_FLAGS="$LDFLAGS" \
  -DCMAKE_MODULE_LINKER_FLAGS="$LDFLAGS"
cmake --build "$build" -j "${JOBS:-$(nproc)}"

version=$(sed -n 's/^project(Velodat VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
arch=$(dpkg --print-architecture)
stage="$build/deb-root"
rm -rf "$stage"
DESTDIR="$stage" cmake --install "$build" --strip >/dev/null

share="$stage/usr/share"
install -d "$share/man/man1" "$share/doc/velodat" "$stage/lib/udev/rules.d"
for page in "$root"/packaging/man/*.1; do
  gzip -9n -c "$page" > "$share/man/man1/$(basename "$page").gz"
done
install -m 644 "$root"/packaging/udev/*.rules "$stage/lib/udev/rules.d/" 2>/dev/null || true
install -m 644 "$root/packaging/copyright" "$share/doc/velodat/copyright"
sed -e "s/@VERSION@/$version/" -e "s/@DATE@/$(date -R -d @"${SOURCE_DATE_EPOCH:-$(date +%s)}")/" \
  "$root/packaging/changelog" | gzip -9n > "$share/doc/velodat/changelog.gz"
find "$stage" -type d -exec chmod 755 {} +
find "$stage" -type f -exec chmod go-w {} +

# Dependencies of every binary; the package's own libraries are found in its program folder.
work="$build/deb-work"
rm -rf "$work"
mkdir -p "$work/debian"
printf 'Source: velodat\n\nPackage: velodat\nArchitecture: any\n' > "$work/debian/control"
binaries=$(find "$stage/usr/lib/velodat" -type f \( -name '*.so' -o -perm -u+x \) \
  -exec sh -c 'file -b "$1" | grep -q ELF' _ {} \; -print)
depends=$(cd "$work" && dpkg-shlibdeps -O --ignore-missing-info -l"$stage/usr/lib/velodat" \
  $binaries 2>/dev/null | sed -n 's/^shlibs:Depends=//p')

mkdir -p "$stage/DEBIAN"
cat > "$stage/DEBIAN/control" <<CONTROL
Package: velodat
Version: $version
Architecture: $arch
Maintainer: The Velodat developers <developers@velodat.org>
Installed-Size: $(du -sk --exclude=DEBIAN "$stage" | cut -f1)
Depends: $depends, fonts-liberation, tzdata
Recommends: qt6-translations-l10n
Section: utils
Priority: optional
Description: cycling and sports computer tours: download, analysis, files
 Velodat downloads the memory of cycling and sports computers over a serial
 cable or an ANT radio stick, lists the recorded tours and analyses a tour:
 curves with cursors and zoom, statistics, heart-rate zones, marks,
 comparison, editing and printing. It keeps tours and memory images as files,
 configures TAV5 devices and updates their firmware. The package holds the
 program, its command-line tool velodat-cli and the device simulator
 velodat-sim.
CONTROL
(cd "$stage" && find . -path ./DEBIAN -prune -o -type f -printf '%P\0' | sort -z |
  xargs -0 md5sum > DEBIAN/md5sums)
chmod 644 "$stage/DEBIAN/control" "$stage/DEBIAN/md5sums"

mkdir -p "$out"
deb="$out/velodat_${version}_${arch}.deb"
dpkg-deb --root-owner-group -Zxz --build "$stage" "$deb" >/dev/null
echo "$deb"
if command -v lintian >/dev/null 2>&1; then
  lintian --pedantic --allow-root --tag-display-limit 0 "$deb" || true
fi
