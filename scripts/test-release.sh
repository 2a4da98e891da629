#!/usr/bin/env bash
# Runs the test command (or any other) in a Debian system tree of another
# release, built from this machine's own package mirror:
#   bash scripts/test-release.sh trixie                 the whole test suite
#   bash scripts/test-release.sh trixie bash scripts/run.sh
#   bash scripts/test-release.sh bookworm bash          a shell in the tree
# The tree lives in ${XDG_CACHE_HOME:-~/.cache}/bramvel/releases/RELEASE and is
# reused; its packages are refreshed when they are more than a day old. The
# checkout's files (tracked, and new ones not ignored) are copied into the
# tree's /root/NAME, NAME being the checkout's folder name, where the build
# folders stay between runs. Needs root
# (or sudo) and debootstrap, which it installs when missing.
set -euo pipefail
cd "$(dirname "$0")/.."

if (($# < 1)) || [[ $1 == -* ]]; then
  echo "usage: test-release.sh RELEASE [COMMAND...]" >&2
  exit 2
fi
release=$1
shift
(($# > 0)) || set -- bash scripts/test.sh

if ((EUID != 0)); then
  exec sudo --preserve-env=XDG_CACHE_HOME bash "$0" "$release" "$@"
fi

cache=${XDG_CACHE_HOME:-$HOME/.cache}/bramvel/releases
tree=$cache/$release
stamp=$tree/var/lib/bramvel-refreshed
mkdir -p "$cache"

# The mirror and the security archive that this machine's apt uses, with the
# host's release names turned into the wanted one's.
host_release=$(. /etc/os-release && echo "$VERSION_CODENAME")
mapfile -t archives < <(
  apt-get indextargets --format '$(URI) $(CODENAME) $(LABEL)' 'Identifier: Packages' |
    awk '$3 == "Debian" || $3 == "Debian-Security" {
           sub(/\/dists\/.*/, "", $1); print $1, $2 }' | sort -u)
mirror=
sources=
for line in "${archives[@]}"; do
  read -r uri suite <<<"$line"
  suite=${suite/#$host_release/$release}
  [[ -z $mirror && $suite == "$release" ]] && mirror=$uri
  sources+="deb $uri $suite main"$'\n'
done
if [[ -z $mirror ]]; then
  echo "test-release.sh: this machine's apt names no Debian mirror" >&2
  exit 1
fi

# One run at a time builds, refreshes or installs into the tree; the others
# wait for it.
exec 8>"$cache/$release.lock"
flock 8
if [[ ! -x $tree/usr/bin/apt-get ]]; then
  command -v debootstrap >/dev/null || {
    DEBIAN_FRONTEND=noninteractive apt-get install -y -q debootstrap
  }
  echo "test-release.sh: building a $release tree in $tree from $mirror"
  rm -rf "$tree"
  debootstrap --variant=minbase --include=ca-certificates "$release" "$tree" "$mirror"
  printf '%s' "$sources" >"$tree/etc/apt/sources.list"
fi
cp /etc/resolv.conf "$tree/etc/resolv.conf"

# The tree's own dpkg and apt run inside a mount namespace of their own, with
# the kernel's file systems mounted; the mounts go when the namespace does.
in_tree() {
  unshare --mount --propagation private -- bash -c '
    tree=$1; shift
    mount -t proc proc "$tree/proc"
    mount -t sysfs sys "$tree/sys"
    mount --rbind /dev "$tree/dev"
    mount -t tmpfs tmpfs "$tree/dev/shm"
    mount -t tmpfs tmpfs "$tree/run"
    mount -t tmpfs tmpfs "$tree/tmp"
    exec chroot "$tree" /usr/bin/env -i HOME=/root TERM="${TERM:-dumb}" \
      PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
      LANG=C.UTF-8 "$@"' in_tree "$tree" "$@"
}

if [[ -z $(find "$stamp" -mmin -1440 2>/dev/null) ]]; then
  echo "test-release.sh: refreshing the $release tree's packages"
  in_tree bash -c 'export DEBIAN_FRONTEND=noninteractive
    apt-get update -q && apt-get dist-upgrade -y -q'
  date >"$stamp"
fi
# The packages the command needs are installed under the lock too.
in_tree bash /dev/stdin --test <scripts/install-deps.sh
flock -u 8

# The checkout's files, as git sees them; the build folders stay. A file
# whose content changed comes in with the time of the copy, so that the
# build sees it whatever its own time says; the others keep theirs.
name=$(basename "$PWD")
work=$tree/root/$name
stage=$tree/root/.$name.incoming
rm -rf "$stage"
mkdir -p "$work" "$stage"
git ls-files -z --cached --others --exclude-standard |
  tar --null --no-recursion --ignore-failed-read -T - -cf - | tar -xf - -C "$stage"
export LC_ALL=C
sums() { (cd "$1" && find . -path './build*' -prune -o -type f -print0 | sort -z | xargs -0r md5sum); }
# Files gone from the checkout go from the copy.
comm -23 <(sums "$work" | cut -c35- | sort) <(sums "$stage" | cut -c35- | sort) |
  while IFS= read -r file; do rm -f "$work/$file"; done
# New and changed ones come in.
comm -13 <(sums "$work" | sort) <(sums "$stage" | sort) | cut -c35- |
  while IFS= read -r file; do
    mkdir -p "$(dirname "$work/$file")"
    cp "$stage/$file" "$work/$file"
  done
rm -rf "$stage"

echo "test-release.sh: in $release: $*"
in_tree bash -c 'cd "$1" && shift && exec "$@"' test-release "/root/$name" "$@"
