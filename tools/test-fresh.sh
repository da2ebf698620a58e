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

# The part in its own namespaces: the system made, mounted, set up, and the run. Writes the
# run's exit status and seconds to $work/result.
in_namespace() {
  set -euo pipefail
  say() { echo "test-fresh: $(date +%T) $*" >&3; echo "==== test-fresh: $(date +%T) $*"; }
  exec 3>&1 >>"$log" 2>&1
  say "debootstrap from the cache"
  debootstrap --variant=minbase ${keyring:+--keyring="$keyring"} --unpack-tarball="$tarball" "$suite" "$root" "$mirror"

  mount -t proc proc "$root/proc"
  mount -t sysfs -o ro sysfs "$root/sys"
  mount --bind /dev "$root/dev"
  mount -t devpts -o newinstance,ptmxmode=0666,mode=0620,gid=5 devpts "$root/dev/pts"
  mount -t tmpfs -o mode=1777 shm "$root/dev/shm"
  in_root() { chroot "$root" /usr/bin/env -i TERM=dumb PATH=/usr/sbin:/usr/bin:/sbin:/bin "$@" </dev/null; }

  cp -L /etc/resolv.conf /etc/hosts "$root/etc/"
  rm -f "$root/etc/apt/sources.list"
  cat >"$root/etc/apt/sources.list.d/debian.sources" <<EOF
Types: deb
URIs: $mirror
Suites: $suite $suite-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb
URIs: $security
Suites: $suite-security
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
  [ -z "$acquire" ] || echo "$acquire" >"$root/etc/apt/apt.conf.d/90host-acquire"
  say "apt-get update, upgrade and git"
  in_root apt-get -q update
  in_root env DEBIAN_FRONTEND=noninteractive apt-get -q -y full-upgrade
  in_root env DEBIAN_FRONTEND=noninteractive apt-get -q -y install git
  cp "$work/prallino.bundle" "$root/tmp/prallino.bundle"
  chmod 644 "$root/tmp/prallino.bundle"

  local user=root home dir command
  case $mode in
    ci) home=/ci; command=".ci/run" ;;
    root-home) home=/root; command=".ci/run" ;;
    sudo-user)
      user=player; home=/home/player; command="./test.sh"
      in_root env DEBIAN_FRONTEND=noninteractive apt-get -q -y install sudo
      in_root useradd --create-home --shell /bin/bash --groups sudo "$user"
      echo "$user ALL=(ALL:ALL) NOPASSWD: ALL" >"$root/etc/sudoers.d/$user"
      chmod 0440 "$root/etc/sudoers.d/$user"
      ;;
  esac
  mkdir -p "$root$home"
  [ "$mode" != root-home ] || chmod 0700 "$root/root"
  dir="$home/prallino"
  in_root runuser -u "$user" -- git -c advice.detachedHead=false clone -q /tmp/prallino.bundle "$dir"
  if [ -d "$shared" ]; then
    cp -rL "$shared" "$root$home/shared"
    chmod -R a-w "$root$home/shared"
    in_root chown -R "$user:" "$home/shared"
  fi
  stat -c '%n %A %U' "$root/root" "$root$home" "$root$dir"
  in_root runuser -u "$user" -- git -C "$dir" log --oneline -1

  say "$command as $user in $dir"
  local began status=0
  began=$(date +%s)
  in_root runuser -l "$user" -c "cd $dir && $command" || status=$?
  echo "$status $(($(date +%s) - began))" >"$work/result"
  umount "$root/dev/shm" "$root/dev/pts" "$root/dev" "$root/sys" "$root/proc" 2>/dev/null || true
}

status=0
export -f in_namespace
export log root work mode suite tarball mirror security keyring shared acquire
unshare --mount --pid --fork --propagation private bash -c in_namespace || status=$?

echo "test-fresh: the end of $log:"
tail -n 40 "$log"
total=$(($(date +%s) - start))
if [ -f "$work/result" ]; then
  read -r run_status run_seconds <"$work/result"
  printf 'test-fresh: %s: exit status %s; the run took %dm%02ds, all %dm%02ds\n' "$mode" "$run_status" \
    $((run_seconds / 60)) $((run_seconds % 60)) $((total / 60)) $((total % 60))
  [ "$(findmnt -rn -o TARGET | grep -cF "$work/")" -eq 0 ] || echo "test-fresh: mounts left below $work" >&2
  exit "$run_status"
fi
echo "test-fresh: $mode: the set-up failed (exit status $status) after $((total / 60))m$((total % 60))s" >&2
exit 1
