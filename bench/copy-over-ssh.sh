#!/usr/bin/env bash
# Times copying new files to another machine - this one, through a throwaway sshd on 127.0.0.1 -
# with the whole velmo program (update all, unattended, velmo-agent from the build) against
# rsync -a over the same ssh command line, each into an empty target, and prints the MB/s of
# each (median of three runs, the programs take turns) and the ratio velmo / rsync. Every copy is
# checked: the names, sizes and modification times of all files and the bytes of a few.
#
#   bench/copy-over-ssh.sh [--small] [FOLDER]
#
# The files are 256 of 4 MiB (1 GiB); --small adds a second set of 16384 files of 16 KiB
# (256 MiB), reported separately. FOLDER (default /tmp) receives the temporary source and
# targets; they are removed at the end. The programs are taken from build/release (./run.sh
# builds them).
set -euo pipefail

usage='usage: copy-over-ssh.sh [--small] [FOLDER]'
small=false
base=/tmp
while [ $# -gt 0 ]; do
    case $1 in
        --small) small=true; shift ;;
        -*) echo "$usage" >&2; exit 2 ;;
        *) base=$1; shift ;;
    esac
done
here=$(cd "$(dirname "$0")/.." && pwd)
velmo=${VELMO:-$here/build/release/src/app/velmo}
agent=${VELMO_AGENT:-$here/build/release/src/agent/velmo-agent}
[ -x "$velmo" ] && [ -x "$agent" ] || { echo "copy-over-ssh: build with ./run.sh first ($velmo, $agent)" >&2; exit 1; }
[ -x /usr/bin/time ] || { echo "copy-over-ssh: /usr/bin/time is missing (apt-get install time)" >&2; exit 1; }

work=$(mktemp -d "$base/copy-over-ssh.XXXXXX")
source "$here/bench/localsshd.sh"
trap 'stop_sshd; rm -rf "$work"' EXIT
mkdir "$work/sshd"
start_sshd "$work/sshd"
# velmo starts the agent with exactly the ssh command line rsync is given. The agent runs from a
# copy so that its command line names no worktree (quiet.sh stops what does).
cp "$agent" "$work/velmo-agent"
mkdir -p "$work/config/Tessaline"
printf '[Config]\nRemoteShell=%s\nRemoteAgent=%s\n' "$ssh_command" "$work/velmo-agent" \
    > "$work/config/Tessaline/velmo.ini"

# make_files FOLDER COUNT KIB: COUNT files of random bytes, in folders of 64, with mtimes of
# their own (whole seconds apart) so that a copy with a wrong time shows.
make_files() {
    local folder=$1 count=$2 kib=$3 i
    mkdir -p "$folder"
    head -c $((count * kib * 1024)) /dev/urandom |
        split -a 5 -d -b $((kib * 1024)) - "$folder/f"
    i=0
    for file in "$folder"/f*; do
        mkdir -p "$folder/d$((i / 64))"
        mv "$file" "$folder/d$((i / 64))/"
        touch -d "@$((1700000000 + i * 7))" "$folder/d$((i / 64))/${file##*/}"
        i=$((i + 1))
    done
    find "$folder" -mindepth 1 -type d -exec touch -d @1700000000 {} +
}

listing() { (cd "$1" && find . -type f -printf '%p %s %T@\n' | sed 's/\.[0-9]*$//' | sort); }

# Every file with its size and mtime (to the second: rsync -a keeps whole seconds on some
# systems), then the bytes of the first, a middle and the last file.
check_copy() {
    local from=$1 to=$2 who=$3 file
    if ! diff <(listing "$from") <(listing "$to") > /dev/null; then
        echo "copy-over-ssh: the copy by $who differs in names, sizes or times" >&2
        exit 1
    fi
    mapfile -t files < <(cd "$from" && find . -type f | sort)
    for file in "${files[0]}" "${files[${#files[@]} / 2]}" "${files[-1]}"; do
        if ! cmp -s "$from/$file" "$to/$file"; then
            echo "copy-over-ssh: the copy by $who of $file differs" >&2
            exit 1
        fi
    done
}

run_velmo() {
    XDG_CONFIG_HOME="$work/config" "$velmo" /s "$1" /t "ssh://$ssh_user@127.0.0.1:$ssh_port$2" \
        /u /q /h /d 2> /dev/null
}
run_rsync() { rsync -a -e "$ssh_command" "$1/" "$ssh_user@127.0.0.1:$2/"; }

# Prints "seconds peak-KiB" of copying FROM into a new empty target with the named function.
measure() {
    local program=$1 from=$2 to=$work/target
    rm -rf "$to"
    mkdir "$to"
    sync
    /usr/bin/time -f '%e %M' -o "$work/time" \
        bash -c "$(declare -f "$program"); $(declare -p work velmo ssh_command ssh_user ssh_port); $program \"\$1\" \"\$2\"" \
        measure "$from" "$to" > /dev/null
    check_copy "$from" "$to" "$program"
    cat "$work/time"
}

median() { printf '%s\n' "$@" | sort -g | sed -n 2p; }

sets=(large)
declare -A describe=([large]="256 files of 4 MiB" [small]="16384 files of 16 KiB")
make_files "$work/large" 256 4096
if $small; then
    sets+=(small)
    make_files "$work/small" 16384 16
fi

printf '%-22s %-28s %9s %9s   %-22s %11s\n' files program median MB/s runs "peak memory"
for set in "${sets[@]}"; do
    bytes=$(find "$work/$set" -type f -printf "%s\n" | awk "{ s += \$1 } END { print s }")
    files=$(find "$work/$set" -type f | wc -l)
    declare -A seconds=() memory=() rate=()
    for round in 1 2 3; do
        for program in run_velmo run_rsync; do
            result=$(measure "$program" "$work/$set")
            seconds[$program]+="${result% *} "
            memory[$program]=${result#* }
        done
    done
    for program in run_velmo run_rsync; do
        read -r -a runs <<< "${seconds[$program]}"
        med=$(median "${runs[@]}")
        rate[$program]=$(awk -v b="$bytes" -v s="$med" 'BEGIN { printf "%.1f", b / s / 1e6 }')
        label="velmo /u over ssh"
        [ "$program" = run_rsync ] && label="rsync -a over ssh"
        printf '%-22s %-28s %8.2fs %9s   %-22s %8.1f MB\n' "${describe[$set]}" "$label" "$med" \
            "${rate[$program]}" "${runs[*]}" "$(awk -v k="${memory[$program]}" 'BEGIN { print k * 1024 / 1e6 }')"
    done
    echo "$set ($files files, $bytes bytes): velmo / rsync throughput =" \
        "$(awk -v a="${rate[run_velmo]}" -v b="${rate[run_rsync]}" 'BEGIN { printf "%.2f", a / b }') (target >= 0.8)"
done
echo "every copy checked: names, sizes and modification times of all files, the bytes of three"
