#!/bin/sh
# The README's first commands on clean machines. For each release (Debian 12
# and 13, or those given: scripts/test-fresh.sh [bookworm] [trixie]) a minimal
# root from mmdebstrap --variant=apt with git, this commit cloned into it, and
# in it, as a newcomer would run them as root:
#   - the README's run command without a display, which must end with its
#     message, and under xvfb-run, where the window must appear;
#   - the README's test command: the whole test suite;
#   - scripts/test-package.sh: the packages built by scripts/package.sh,
#     checked, and installed with apt-get install ./...deb.
# The root runs in mount and process namespaces of their own, so that every
# process started in it ends, and every mount goes, with the run. Only the
# base tarballs are kept between runs, in /var/cache/karvon-fresh.
set -eu
cd "$(dirname "$0")/.."
./scripts/install-deps.sh mmdebstrap
releases=${*:-trixie bookworm}
commit=$(git rev-parse HEAD)
CACHE=/var/cache/karvon-fresh
mkdir -p "$CACHE"
# A base older than two weeks is made again: a clean machine is a recent one.
find "$CACHE" -name '*.tar' -mtime +14 -delete

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# One list of packages: no package an extra check names is also a Build-Depend.
build_depends=$(sed -n '/^Build-Depends:/,/^[A-Z]/p' debian/control | sed '$d; s/^Build-Depends://; s/<[^>]*>//g; s/([^)]*)//g' |
    tr ',' '\n' | tr -d ' ' | grep -v '^$')
named=$(cat scripts/*.sh .ci/run | sed -e ':a' -e '/\\$/N; s/\\\n//; ta' | sed -n 's|^ *\./scripts/install-deps\.sh||p' |
    tr ' ' '\n' | grep -v -e '^$' -e '^\$' | sort -u)
twice=$(printf '%s\n' $named | grep -x -F "$build_depends" || true)
[ -z "$twice" ] || fail "named in scripts/ and in debian/control's Build-Depends: $twice"

work=$(mktemp -d /var/tmp/karvon-fresh.XXXXXX)
trap 'clean_up' EXIT
clean_up() {
    # Nothing may be mounted below the roots before they are removed.
    if grep -q " $work/" /proc/mounts; then
        echo "still mounted, left in place: $work" >&2
        return
    fi
    rm -rf --one-file-system "$work"
}

# Runs a shell script as root inside a root: fresh /proc, /sys, a /dev of its
# own (a tmpfs with the usual nodes, never the host's), and a PID namespace
# whose end kills every process the script started.
inside() {
    unshare --mount --pid --fork --kill-child --propagation private sh -eu -c '
        root=$1
        mount -t proc proc "$root/proc"
        mount -t sysfs -o ro sysfs "$root/sys"
        mount -t tmpfs -o mode=755,nosuid tmpfs "$root/dev"
        mknod -m 666 "$root/dev/null" c 1 3
        mknod -m 666 "$root/dev/zero" c 1 5
        mknod -m 666 "$root/dev/full" c 1 7
        mknod -m 666 "$root/dev/random" c 1 8
        mknod -m 666 "$root/dev/urandom" c 1 9
        mknod -m 666 "$root/dev/tty" c 5 0
        mkdir "$root/dev/pts" "$root/dev/shm"
        mount -t devpts -o newinstance,ptmxmode=0666 devpts "$root/dev/pts"
        ln -s pts/ptmx "$root/dev/ptmx"
        mount -t tmpfs -o mode=1777 tmpfs "$root/dev/shm"
        ln -s /proc/self/fd "$root/dev/fd"
        exec chroot "$root" /usr/bin/env -i HOME=/root LANG=C.UTF-8 TERM=dumb \
            PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin sh -eu -c "$2"' sh "$1" "$2"
}

# timed LABEL COMMAND...: runs one part of a release into its log, says how
# long it took, and on a failure shows the log's end.
timed() {
    label=$1
    shift
    part=$((part + 1))
    log="$work/$release-$part.log"
    start=$(date +%s)
    if ! "$@" >"$log" 2>&1; then
        tail -n 150 "$log" >&2
        fail "$release: $label (after $(($(date +%s) - start)) s)"
    fi
    echo "== $release: $label: $(($(date +%s) - start)) s"
}

# The README's commands, as its first code block writes them (without their comments).
readme=$(awk '/^```sh$/ { inside = 1; next } /^```$/ && inside { exit } inside { sub(/[ \t]*#.*$/, ""); print }' README.md)
run_command=$(printf '%s\n' "$readme" | grep '^\./scripts/run\.sh')
test_command=$(printf '%s\n' "$readme" | grep '^\./scripts/test\.sh')
[ -n "$run_command" ] && [ -n "$test_command" ] || fail "README.md does not open with run.sh and test.sh"

# fresh RELEASE: every part in a new root of the release.
fresh() {
    release=$1 part=0
    base="$CACHE/$release.tar"
    root="$work/$release"
    make_base() {
        [ -f "$base" ] && return
        mmdebstrap --quiet --variant=apt --include=git,ca-certificates "$release" "$base.part.tar"
        mv "$base.part.tar" "$base"
    }
    timed "the base root" make_base
    mkdir "$root"
    tar -x -C "$root" -f "$base"
    cp /etc/resolv.conf "$root/etc/resolv.conf"
    git clone --quiet --no-local --no-checkout . "$root/root/karvon-calc"
    git -C "$root/root/karvon-calc" checkout --quiet --detach "$commit"

    # Without a display: the packages, the build, and the message. A compiler
    # or CMake warning of either release fails the run: it is fixed in the code.
    timed "the run command without a display (packages, build)" inside "$root" "
        cd /root/karvon-calc
        status=0
        $run_command >/root/run.log 2>&1 || status=\$?
        cat /root/run.log
        [ \$status -ne 0 ] || { echo 'the run command without a display ended with 0'; exit 1; }
        tail -n 1 /root/run.log | grep -q '^No display' || { echo 'the run command did not end with its message'; exit 1; }
        ! grep -E -A5 '^[^ ]+:[0-9]+:[0-9]+: warning: |^CMake Warning' /root/run.log || { echo 'the build warns'; exit 1; }"
    # On a virtual display the window appears.
    timed "the run command under xvfb-run" inside "$root" "
        cd /root/karvon-calc
        xvfb-run -a ./scripts/window_appears.sh sh -c '$run_command'"
    timed "the test command" inside "$root" "cd /root/karvon-calc && $test_command"
    timed "the packages (scripts/test-package.sh)" inside "$root" "cd /root/karvon-calc && ./scripts/test-package.sh"
    timed "apt-get install of the packages" inside "$root" "
        cd /root/karvon-calc
        ./scripts/apt-get.sh install -y ./build-debian/karvon-calc_*.deb ./build-debian/karvon-calc-cli_*.deb
        cd /tmp && karvon-calc-cli settings --family karvon --osc 16 --bus 40 | grep -q '^FDIV  *0x0F$' && karvon-calc --version"
    rm -rf --one-file-system "$root"
}

# The releases side by side: much of each run waits on the network and apt.
pids=""
for release in $releases; do
    fresh "$release" &
    pids="$pids $!"
done
failed=0
for pid in $pids; do
    wait "$pid" || failed=1
done
[ "$failed" -eq 0 ] || fail "a release failed (see above)"
echo "fresh machines: all pass"
