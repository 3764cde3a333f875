#!/usr/bin/env bash
# Checks the README's commands and CI on a fresh Debian 13 (trixie), as root in a chroot:
#   play  the play command (tools/play.sh) installs what it needs, builds the game and starts it;
#         with no display there, the game runs on Qt's offscreen platform and must still be
#         running 15 s after its start;
#   test  the test command (tools/test.sh);
#   ci    .ci/run;
#   fuzz  (only when asked for) the saved-game fuzzer (fuzz/run.sh) for 60 s;
#   bench (only when asked for) the window benchmark (bench/ui/valdorin_ui_bench, its own Xvfb
#         and openbox) with the arguments of --bench-args, built in the test command's build
#         folder; the build runs under nice like the others, the benchmark itself at the normal
#         priority, since it measures CPU shares; its table is in ROOT.logs/bench.log.
# The last four install their packages first (tools/deps.sh) and then run without the network,
# so that their X servers stay apart from the machine's (see inside() below).
# The system is made with debootstrap from Debian's archive into ROOT (outside the repository)
# and kept for the next run; a run on an existing ROOT puts the commit to check into its clone
# of the repository. The checked commit is REV of the repository this script lives in (default
# HEAD): only what is committed is checked.
#
# Usage: tools/debian13-check.sh [options] ROOT [REV]
#   --fresh        remove ROOT and make the system again (the downloaded packages are kept in
#                  ROOT.cache), so that the commands meet a system without their packages
#   --keep-builds  keep the clone's build folders from the last run: the builds only redo what
#                  changed (without it every build starts from nothing, as on a new machine)
#   --steps LIST   comma-separated steps to run, in this order (default: play,test,ci;
#                  fuzz and bench only when named)
#   --bench-args A the benchmark's arguments (default: --runs 3 --seconds 4)
# Logs and a summary (times, the test counts) go to ROOT.logs/. Needs root, debootstrap
# (apt-get install debootstrap) and the network. The builds inside run under nice -n 19.
set -euo pipefail
# All of the script is read before it runs, so that editing it meanwhile changes nothing.
{
usage() {
  sed -n '/^# Usage:/,/^# Logs/p' "$0" | sed 's/^# \{0,1\}//' >&2
  exit "${1:-2}"
}

args=("$@")
fresh=0 keep=0 steps=play,test,ci bench_args='--runs 3 --seconds 4'
while [ $# -gt 0 ]; do
  case $1 in
  --fresh) fresh=1 ;;
  --keep-builds) keep=1 ;;
  --steps) steps=${2:?--steps needs a list} && shift ;;
  --bench-args) bench_args=${2:?--bench-args needs the arguments} && shift ;;
  -h | --help) usage 0 ;;
  -*) usage ;;
  *) break ;;
  esac
  shift
done
[ $# -ge 1 ] && [ $# -le 2 ] || usage
if [ "$(id -u)" != 0 ]; then
  echo "tools/debian13-check.sh: run it as root (chroot, mount)" >&2
  exit 1
fi

repo=$(cd "$(dirname "$0")/.." && pwd)
root=$(realpath -m "$1")
commit=$(git -C "$repo" rev-parse --verify "${2:-HEAD}^{commit}")
case $root/ in
"$repo"/*) echo "tools/debian13-check.sh: ROOT must lie outside the repository" >&2; exit 2 ;;
/ | //) usage ;;
esac
for s in ${steps//,/ }; do
  case $s in
  play | test | ci | fuzz | bench) ;;
  *) echo "unknown step '$s' (play, test, ci, fuzz, bench)" >&2 && exit 2 ;;
  esac
done
logs=$root.logs
cache=$root.cache
mirror=${DEBIAN_MIRROR:-http://deb.debian.org/debian}

# The mounts live in a mount namespace of their own: they go away with the script, however it
# ends, and nobody else on the machine sees them.
if [ -z "${VALDORIN_CHECK_NS:-}" ]; then
  exec unshare --mount --propagation private env VALDORIN_CHECK_NS=1 bash "$0" "${args[@]}"
fi

mkdir -p "$logs" "$cache"
exec 9> "$logs/lock"
flock -n 9 || { echo "tools/debian13-check.sh: another check is running on $root" >&2; exit 1; }
summary=$logs/summary.txt
say() { echo "$*" | tee -a "$summary"; }
: > "$summary"
say "Debian 13 check of $commit ($(git -C "$repo" log -1 --format=%s "$commit" | cut -c1-70))"
say "started $(date -u '+%F %T') UTC in $root"
if [ -n "$(git -C "$repo" status --porcelain --untracked-files=no)" ]; then
  say "note: the working tree has uncommitted changes; they are not checked"
fi

if [ "$fresh" = 1 ] && [ -e "$root" ]; then
  say "removing the old system in $root"
  rm -rf --one-file-system "$root"
fi
if [ ! -x "$root/usr/bin/apt-get" ]; then
  command -v debootstrap > /dev/null || { echo "install debootstrap first" >&2; exit 1; }
  start=$SECONDS
  debootstrap --variant=minbase --include=ca-certificates --cache-dir="$cache" trixie \
    "$root" "$mirror" > "$logs/debootstrap.log" 2>&1 ||
    { tail -20 "$logs/debootstrap.log"; exit 1; }
  say "debootstrap trixie: $((SECONDS - start)) s"
fi
# A fresh installation has the security and point-release updates as well.
cat > "$root/etc/apt/sources.list" << EOF
deb $mirror trixie main
deb $mirror trixie-updates main
deb http://deb.debian.org/debian-security trixie-security main
EOF
cp -L /etc/resolv.conf "$root/etc/resolv.conf"
# Packages do not start services inside the chroot.
printf '#!/bin/sh\nexit 101\n' > "$root/usr/sbin/policy-rc.d"
chmod 755 "$root/usr/sbin/policy-rc.d"

mount -t proc proc "$root/proc"
mount -t sysfs sysfs "$root/sys" 2> /dev/null || mount --rbind /sys "$root/sys"
mount --bind /dev "$root/dev"
mount --bind /dev/pts "$root/dev/pts"
mount -t tmpfs -o mode=1777,nosuid,nodev shm "$root/dev/shm"
mount -t tmpfs -o mode=1777,nosuid,nodev tmp "$root/tmp"
mount --bind "$cache" "$root/var/cache/apt/archives"

# inside LOG [--no-network] COMMAND: runs the shell command in the clone as root, in a clean
# environment, under nice -n $niceness (19 unless a step sets it). With --no-network, in a
# network namespace of its own with only the loopback: an X client reaches its server through an
# abstract socket, and those belong to the network namespace, not to the chroot, so the tests' X
# servers would meet (and break) the X servers of the same display number on the machine.
inside() {
  local log=$1 net=()
  shift
  if [ "$1" = --no-network ]; then
    net=(unshare --net bash -c 'ip link set lo up 2> /dev/null || true; exec "$@"' _)
    shift
  fi
  "${net[@]}" nice -n "${niceness:-19}" chroot "$root" /usr/bin/env -i HOME=/root LANG=C.UTF-8 \
    TERM=dumb PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    bash -c "cd /root/valdorin 2> /dev/null || cd; $*" >> "$log" 2>&1
}

# The clone: the README's way to get the source (git first), then the commit to check.
start=$SECONDS
chroot "$root" bash -c 'command -v git > /dev/null' ||
  inside "$logs/clone.log" 'apt-get update && DEBIAN_FRONTEND=noninteractive apt-get install -y git'
src=$root/root/valdorin
if [ ! -d "$src/.git" ]; then
  rm -rf "$src"
  git clone --quiet --no-checkout "$repo" "$src"
fi
git -C "$src" fetch --quiet --no-tags "$repo" "$commit"
git -C "$src" checkout --quiet --force --detach "$commit"
if [ "$keep" = 1 ]; then
  git -C "$src" clean -ffdxq -e '/build*/'
else
  git -C "$src" clean -ffdxq
fi
say "clone at $(git -C "$src" rev-parse --short HEAD): $((SECONDS - start)) s"

# ctest_lines LOG: the lines of ctest's summaries in the log, and the tests that failed.
ctest_lines() {
  local failed='^[[:space:]]+[0-9]+ - .*\((Failed|Timeout|SEGFAULT|Subprocess|Not Run|Exception)'
  grep -E "tests passed|tests failed|$failed" "$1" || true
}

# run_step NAME DEPS COMMAND [FETCH]: the command in the clone; with DEPS (tasks of
# tools/deps.sh), the packages are installed first, with the network, then FETCH (what else the
# command must download) runs, and the command runs without the network.
failed=0 last=
run_step() {
  local name=$1 deps=$2 log=$logs/$1.log start=$SECONDS status=passed
  : > "$log"
  if [ -n "$deps" ]; then
    inside "$log" "bash tools/deps.sh $deps${4:+ && $4}" && inside "$log" --no-network "$3" ||
      status="FAILED (exit $?)"
  else
    inside "$log" "$3" || status="FAILED (exit $?)"
  fi
  [ "$status" = passed ] || failed=1
  last=$status
  say "$name: $status after $((SECONDS - start)) s (log: $log)"
  ctest_lines "$log" | sed 's/^/    /' | tee -a "$summary"
}

# The game is started as tools/play.sh starts it (exec), so the script's process becomes the
# game: once it is the game, it must keep running.
play='QT_QPA_PLATFORM=offscreen bash tools/play.sh & pid=$!
  for _ in $(seq 1 7200); do
    kill -0 $pid 2> /dev/null || { wait $pid; echo "tools/play.sh ended with $?"; exit 1; }
    case $(readlink /proc/$pid/exe) in */build-play/valdorin) break ;; esac
    sleep 0.5
  done
  echo "the game started; letting it run for 15 s"
  sleep 15
  kill -0 $pid 2> /dev/null || { wait $pid; echo "the game ended with $?"; exit 1; }
  kill $pid; wait $pid || true; echo "the game was still running"'

for s in ${steps//,/ }; do
  case $s in
  # The game runs offscreen: no X server, so the play command runs as it is, network and all.
  play) run_step play "" "$play" ;;
  test) run_step test test 'bash tools/test.sh' ;;
  # The Windows build's packages and Debian's Qt sources come from the network: its static Qt
  # is built (or found in the chroot's cache) before .ci/run goes without it.
  ci) run_step ci test 'bash .ci/run' \
    'VALDORIN_WINDOWS_JOBS=$(nproc) bash tools/windows/build.sh qt' ;;
  fuzz) run_step fuzz "play fuzz" 'bash fuzz/run.sh build-fuzz -max_total_time=60' ;;
  bench)
    run_step bench-build test 'cmake -S . -B build -G Ninja -DVALDORIN_WERROR=ON \
      -DVALDORIN_BUILD_TESTS=ON && cmake --build build -j"$(nproc)" --target valdorin_ui_bench'
    if [ "$last" = passed ]; then
      niceness=0 run_step bench test "build/bench/ui/valdorin_ui_bench $bench_args"
      # The tables: the line that names the display and Qt, each style's table to its load
      # average, and the verdict (not the children's own lines).
      awk '/^display /; /^style /{t=1} t; /^load average/{t=0}
        /^every target held|^some target MISSED/' "$logs/bench.log" | sed 's/^/    /' >> "$summary"
    fi
    ;;
  esac
done
say "finished $(date -u '+%F %T') UTC: $([ "$failed" = 0 ] && echo "all passed" || echo "FAILURES")"
exit "$failed"
}
