#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need, when
# any of them is missing. Run as root (or with sudo available).
set -euo pipefail

packages=(
  g++ cmake make pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev qt6-translations-l10n
  libcanberra-dev libwayland-dev libfontconfig-dev
  sound-theme-freedesktop fonts-dejavu-core fonts-liberation
)
for arg in "$@"; do
  case $arg in
    --test) testing=1 ;;
    --tidy) packages+=(clang-tidy) ;; # scripts/tidy.sh
    *) echo "usage: install-deps.sh [--test] [--tidy]" >&2; exit 2 ;;
  esac
done
if ((${testing:-0})); then
  # The widget tests hand the window input as the window system does, through
  # Qt's platform interface (its private headers).
  # The test suite also starts a real X server, drives it and takes screenshots
  # (the launch timer of tools/ is built against xcb); it is built with clang and
  # linked with lld, its fuzzers use clang's libFuzzer, and it checks the
  # format with clang-format 19, which Debian 12 and 13 both have (the
  # compiler is the release's own).
  # The end-to-end lanes are pytest scenarios (Pillow reads the pictures)
  # that find the game's windows in the accessibility tree (GLib's D-Bus
  # client, Atspi's AT-SPI tables) in four sessions, each with a session bus
  # and its accessibility bus: bare Xvfb; Xvfb with a window manager
  # (openbox); a headless sway (keys by wtype, pictures by grim, a pointer and
  # a keyboard of the tests' own built against the Wayland client and keyboard
  # libraries), where the game runs on
  # Qt's Wayland plugin; a headless GNOME Shell with XWayland, driven over its
  # session bus, where the game goes to X by itself. On X keys go in by
  # xdotool and python3-xlib reads the windows' frames and icons and sends
  # close requests and pings.
  # The package lane (pytest too) makes the Debian package (dpkg-dev for shlibdeps),
  # checks it with lintian and validates its desktop files. The sanitizers'
  # reports and leak suppressions name functions through llvm's symbolizer,
  # found by cmake/Sanitizers.cmake.
  packages+=(qt6-base-private-dev xvfb xauth xdotool libxcb1-dev clang lld libclang-rt-dev llvm util-linux
             openbox dbus-daemon dbus-bin at-spi2-core
             python3-pytest python3-pil python3-gi gir1.2-atspi-2.0 python3-xlib
             sway wtype grim qt6-wayland libxkbcommon-dev
             clang-format-19 dpkg-dev lintian desktop-file-utils appstream
             gnome-shell xwayland)
fi

installed=$(dpkg-query -W -f='${Package} ${Status}\n' "${packages[@]}" 2>/dev/null || true)
missing=()
for p in "${packages[@]}"; do
  grep -qx "$p install ok installed" <<<"$installed" || missing+=("$p")
done
((${#missing[@]} == 0)) && exit 0

echo "Installing: ${missing[*]}"
sudo=()
((EUID == 0)) || sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -q
"${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
