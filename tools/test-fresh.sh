#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Runs the checkout's committed HEAD on a fresh Debian 12 as a new machine would: a minbase
# system made with debootstrap from the Debian mirror that this machine's apt uses, with the
# bookworm, bookworm-updates and bookworm-security suites in its sources, brought up to date,
# git installed, the source cloned (and ../shared beside it, as CI has it). Then, by mode:
#   (none)        .ci/run as root in /ci/prallino
#   --root-home   .ci/run as root in /root/prallino (/root is mode 0700)
#   --sudo-user   ./test.sh, the README's command, as a user in the sudo group with
#                 passwordless sudo, in its home
# Prints the time, the last lines and the exit status of that run, and exits with it. The
# system lives in a private mount and PID namespace below /var/tmp: nothing it mounts is seen
# outside, nothing it starts outlives it, and the folder is removed at the end. The packages
# debootstrap fetched are kept in /var/cache/prallino-fresh (PRALLINO_FRESH_CACHE) for the next
# run, which still starts from a pristine system; the log of each run is kept there too.
# Needs root.
set -euo pipefail
mode=ci
case ${1:-} in
  "") ;;
  --root-home) mode=root-home ;;
  --sudo-user) mode=sudo-user ;;
  *) echo "usage: tools/test-fresh.sh [--root-home | --sudo-user]" >&2; exit 2 ;;
esac
if [ "$(id -u)" -ne 0 ]; then
  echo "test-fresh: debootstrap and the mounts need root: run sudo tools/test-fresh.sh $*" >&2
  exit 1
fi
src=$(cd "$(dirname "$0")/.." && pwd)
head=$(git -C "$src" rev-parse HEAD)
shared="$src/../shared"
cache=${PRALLINO_FRESH_CACHE:-/var/cache/prallino-fresh}
suite=bookworm
arch=$(dpkg --print-architecture)
command -v debootstrap >/dev/null || "$src/tools/install-deps.sh" debootstrap

# The Debian archive and its security archive as this machine's apt has them (apt has read
# every sources file already; its Release files name origin and label).
targets=$(apt-get indextargets --format '$(TARGET_OF) $(REPO_URI) $(RELEASE) $(LABEL)' | sort -u)
repo_of() {  # the URI of a deb entry whose label is $1, or else whose release is $2
  awk -v label="$1" -v release="$2" '
    $1 == "deb" && $4 == label { print $2; found = 1; exit }
    $1 == "deb" && $3 == release && !fallback { fallback = $2 }
    END { if (!found && fallback) print fallback }' <<<"$targets"
}
mirror=$(repo_of Debian "$suite")
security=$(repo_of Debian-Security "$suite-security")
if [ -z "$mirror" ] || [ -z "$security" ]; then
  echo "test-fresh: apt's sources name no Debian archive and security archive to start from" \
    "(apt-get indextargets lists: ${targets:-nothing})" >&2
  exit 1
fi
keyring=/usr/share/keyrings/debian-archive-keyring.gpg
[ -f "$keyring" ] || keyring=""  # debootstrap's own then

mkdir -p "$cache/logs"
log="$cache/logs/$mode-$(date -u +%Y%m%dT%H%M%SZ).log"
tarball="$cache/$suite-minbase-$arch.tar.gz"
work=$(mktemp -d /var/tmp/prallino-fresh.XXXXXX)
root="$work/root"

# Removes the folder, and first anything still mounted below it (a namespace's mounts are gone
# with it; this is for one that leaked all the same). Never crosses into another file system.
cleanup() {
  local status=$? target
  for _ in 1 2 3; do
    target=$(findmnt -rn -o TARGET | grep -F "$work/" | sort -r | head -1 || true)
    [ -n "$target" ] || break
    umount -R -l "$target" || true
  done
  if findmnt -rn -o TARGET | grep -qF "$work/"; then
    echo "test-fresh: still mounted below $work, left there:" >&2
    findmnt -rn -o TARGET | grep -F "$work/" >&2
  else
    rm -rf --one-file-system "$work"
  fi
  exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

echo "test-fresh: $mode run of $head on a fresh Debian $suite; log: $log"
start=$(date +%s)

# The package files of a minbase system, fetched once.
if [ ! -f "$tarball" ]; then
  echo "test-fresh: fetching the base system's packages into $tarball"
  debootstrap --variant=minbase ${keyring:+--keyring="$keyring"} --make-tarball="$work/base.tar.gz" \
    "$suite" "$work/make-tarball" "$mirror" >>"$log" 2>&1 ||
    { echo "test-fresh: debootstrap --make-tarball failed; the end of $log:" >&2; tail -n 20 "$log" >&2; exit 1; }
  mv "$work/base.tar.gz" "$tarball"
  rm -rf --one-file-system "$work/make-tarball"
fi

git -C "$src" bundle create "$work/prallino.bundle" HEAD >>"$log" 2>&1

# The host settings apt needs to reach the mirror as this machine does (proxies, date checks).
acquire=$(apt-config dump Acquire | grep -E '^Acquire::(https?::Proxy|Check-Valid-Until|Check-Date) ' || true)

# The part in its own namespaces: the system made, given what it takes from this machine,
# mounted and made the root (pivot_root rather than chroot, so that user namespaces work in it
# as on a real machine: Chromium's sandbox needs them), set up, and the run. Writes the run's
# exit status and seconds to the new system's /run/test-fresh.result.
in_namespace() {
  set -euo pipefail
  # Everything below mounts and changes the root: never in this machine's own mount namespace.
  if [ -z "$root" ] || [ "$(readlink /proc/self/ns/mnt)" = "$host_namespace" ]; then
    echo "test-fresh: not in a namespace of its own, or no root folder: stopped" >&2
    return 1
  fi
  say() { echo "test-fresh: $(date +%T) $*" >&3; echo "==== test-fresh: $(date +%T) $*"; }
  exec 3>&1 >>"$log" 2>&1
  say "debootstrap from the cache"
  debootstrap --variant=minbase ${keyring:+--keyring="$keyring"} --unpack-tarball="$tarball" "$suite" "$root" "$mirror"

  # From this machine: its name resolution, the way its apt reaches the mirror, the source and ../shared.
  cp -L /etc/resolv.conf /etc/hosts "$root/etc/"
  rm -f "$root/etc/apt/sources.list"
  printf 'Types: deb\nURIs: %s\nSuites: %s %s-updates\nComponents: main\nSigned-By: %s\n\n' \
    "$mirror" "$suite" "$suite" /usr/share/keyrings/debian-archive-keyring.gpg >"$root/etc/apt/sources.list.d/debian.sources"
  printf 'Types: deb\nURIs: %s\nSuites: %s-security\nComponents: main\nSigned-By: %s\n' \
    "$security" "$suite" /usr/share/keyrings/debian-archive-keyring.gpg >>"$root/etc/apt/sources.list.d/debian.sources"
  [ -z "$acquire" ] || echo "$acquire" >"$root/etc/apt/apt.conf.d/90host-acquire"
  cp "$work/prallino.bundle" "$root/tmp/prallino.bundle"
  chmod 644 "$root/tmp/prallino.bundle"
  [ ! -d "$shared" ] || cp -rL "$shared" "$root/tmp/shared"

  mount --bind "$root" "$root"
  mount -t proc proc "$root/proc"
  mount -t sysfs -o ro sysfs "$root/sys"
  mount --bind /dev "$root/dev"
  mount -t devpts -o newinstance,ptmxmode=0666,mode=0620,gid=5 devpts "$root/dev/pts"
  mount -t tmpfs -o mode=1777 shm "$root/dev/shm"
  mkdir "$root/.host"
  cd "$root"
  pivot_root . .host
  cd /
  umount -l /.host
  rmdir /.host
  in_root() { /usr/bin/env -i TERM=dumb PATH=/usr/sbin:/usr/bin:/sbin:/bin "$@" </dev/null; }

  say "apt-get update, upgrade and git"
  in_root apt-get -q update
  in_root env DEBIAN_FRONTEND=noninteractive apt-get -q -y full-upgrade
  in_root env DEBIAN_FRONTEND=noninteractive apt-get -q -y install git

  local user=root home dir command
  case $mode in
    ci) home=/ci; command=".ci/run" ;;
    root-home) home=/root; command=".ci/run" ;;
    sudo-user)
      user=player; home=/home/player; command="./test.sh"
      in_root env DEBIAN_FRONTEND=noninteractive apt-get -q -y install sudo
      in_root useradd --create-home --shell /bin/bash --groups sudo "$user"
      echo "$user ALL=(ALL:ALL) NOPASSWD: ALL" >"/etc/sudoers.d/$user"
      chmod 0440 "/etc/sudoers.d/$user"
      ;;
  esac
  mkdir -p "$home"
  [ "$mode" != root-home ] || chmod 0700 /root
  dir="$home/prallino"
  in_root runuser -u "$user" -- git -c advice.detachedHead=false clone -q /tmp/prallino.bundle "$dir"
  if [ -d /tmp/shared ]; then
    mv /tmp/shared "$home/shared"
    chown -R "$user:" "$home/shared"
    chmod -R a-w "$home/shared"
  fi
  stat -c '%n %A %U' /root "$home" "$dir"
  in_root runuser -u "$user" -- git -C "$dir" log --oneline -1

  say "$command as $user in $dir"
  local began status=0
  began=$(date +%s)
  in_root runuser -l "$user" -c "cd $dir && $command" || status=$?
  echo "$status $(($(date +%s) - began))" >/run/test-fresh.result
}

status=0
host_namespace=$(readlink /proc/self/ns/mnt)
export -f in_namespace
export log root work mode suite tarball mirror security keyring shared acquire host_namespace
unshare --mount --pid --fork --propagation private bash -c in_namespace || status=$?

echo "test-fresh: the end of $log:"
tail -n 40 "$log"
total=$(($(date +%s) - start))
result="$root/run/test-fresh.result"
if [ -f "$result" ]; then
  read -r run_status run_seconds <"$result"
  printf 'test-fresh: %s: exit status %s; the run took %dm%02ds, all %dm%02ds\n' "$mode" "$run_status" \
    $((run_seconds / 60)) $((run_seconds % 60)) $((total / 60)) $((total % 60))
  exit "$run_status"
fi
echo "test-fresh: $mode: the set-up failed (exit status $status) after $((total / 60))m$((total % 60))s" >&2
exit 1
