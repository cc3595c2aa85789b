#!/usr/bin/env bash
# Installs the Debian 12 packages the build, the tests and the demo need; only what is missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build ccache pkg-config clang libclang-rt-14-dev
  qt6-base-dev qt6-base-dev-tools libqt6printsupport6 libgl-dev qt6-translations-l10n
  qt6-tools-dev qt6-l10n-tools
  libzip-dev zlib1g-dev libsqlite3-dev libhowardhinnant-date-dev tzdata libgtest-dev libgmock-dev
  libbenchmark-dev libcli11-dev nlohmann-json3-dev
  fonts-liberation fontconfig poppler-utils xvfb xauth libx11-dev gpsbabel
  shared-mime-info libglib2.0-bin locales
)

# `--package`: what building and checking the Debian package needs.
if [ "${1:-}" = "--package" ]; then
  packages=(dpkg-dev file lintian)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
# The FIT read-back test runs a decoder from the npm registry; a machine may already carry its
# own Node.js (with npm inside), which the Debian packages must not replace.
if [ "${1:-}" != "--package" ] && { ! command -v node >/dev/null 2>&1 || ! command -v npm >/dev/null 2>&1; }; then
  missing+=(nodejs npm)
fi
# The windows are tested at German, French and English desks, so those locales must exist: a
# locale that is not generated silently falls back to C and hides what a real desk shows.
desk_locales=(de_DE.UTF-8 fr_FR.UTF-8 en_US.UTF-8)
missing_locales=()
if [ "${1:-}" != "--package" ]; then
  for l in "${desk_locales[@]}"; do
    # `locale -a` spells UTF-8 as "utf8".
    locale -a 2>/dev/null | grep -qx "${l%.UTF-8}.utf8" || missing_locales+=("$l")
  done
fi
[ ${#missing[@]} -eq 0 ] && [ ${#missing_locales[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  as_root=()
elif command -v sudo >/dev/null 2>&1; then
  as_root=(sudo)
else
  echo "These packages or locales are missing and neither root nor sudo is available: ${missing[*]} ${missing_locales[*]}" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  "${as_root[@]}" apt-get update -qq
  "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
if [ ${#missing_locales[@]} -gt 0 ]; then
  echo "Generating locales: ${missing_locales[*]}"
  for l in "${missing_locales[@]}"; do
    "${as_root[@]}" sed -i "s/^# *\(${l} UTF-8\)/\1/" /etc/locale.gen
    grep -qx "${l} UTF-8" /etc/locale.gen || echo "${l} UTF-8" | "${as_root[@]}" tee -a /etc/locale.gen >/dev/null
  done
  "${as_root[@]}" locale-gen
fi
