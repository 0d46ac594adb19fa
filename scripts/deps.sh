#!/usr/bin/env bash
# The one list of Debian packages Orvex needs to build, test and run.
# Installs whatever is missing; does nothing when all are present.
set -euo pipefail

packages=(
  build-essential cmake pkg-config git
  qt6-base-dev qt6-base-dev-tools libqt6printsupport6 libqt6test6 qt6-qpa-plugins
  qt6-translations-l10n
  libgl-dev
  libfreetype-dev libfontconfig-dev
  libjpeg62-turbo-dev libpng-dev
  libpotrace-dev libcairo2-dev libtiff-dev libdxflib-dev zlib1g-dev librsvg2-dev
  librsvg2-bin poppler-utils ghostscript python3-ezdxf potrace
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  fonts-liberation fonts-dejavu-core fonts-symbola
  fonts-urw-base35
  xvfb xauth imagemagick
  desktop-file-utils appstream shared-mime-info man-db
  clang-14 libclang-rt-14-dev
  locales
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get -o DPkg::Lock::Timeout=900 update -qq
  $SUDO apt-get -o DPkg::Lock::Timeout=900 install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# Our users sit at Russian desktops: the tests run under ru_RU.UTF-8 too, with
# the C library's locale set as a real start sets it (decimal comma).
if ! locale -a 2>/dev/null | grep -qix 'ru_RU\.utf-\?8'; then
  echo "Making the locale ru_RU.UTF-8"
  $SUDO localedef -i ru_RU -f UTF-8 ru_RU.UTF-8
fi
