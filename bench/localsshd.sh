# Sourced by the benchmarks that go over ssh: starts a throwaway sshd on 127.0.0.1 and a free
# port, with a host key and a user key of its own in a temporary folder, and sets
#   ssh_user, ssh_port, ssh_command (the ssh command line both velmo and rsync use)
# start_sshd FOLDER starts it (FOLDER must exist and is the caller's to remove);
# stop_sshd ends it.

sshd_pid=

start_sshd() {
    local folder=$1
    [ -x /usr/sbin/sshd ] || { echo "sshd is not installed (apt-get install openssh-server)" >&2; return 1; }
    ssh-keygen -q -t ed25519 -N '' -f "$folder/host_key"
    ssh-keygen -q -t ed25519 -N '' -f "$folder/user_key"
    cp "$folder/user_key.pub" "$folder/authorized_keys"
    # As root, sshd wants its privilege separation folder, which a container may not have.
    [ "$(id -u)" = 0 ] && mkdir -p /run/sshd
    ssh_port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
    ssh_user=$(id -un)
    cat > "$folder/sshd_config" << EOF
Port $ssh_port
ListenAddress 127.0.0.1
HostKey $folder/host_key
PidFile $folder/sshd.pid
AuthorizedKeysFile $folder/authorized_keys
StrictModes no
UsePAM no
PasswordAuthentication no
KbdInteractiveAuthentication no
PubkeyAuthentication yes
PermitRootLogin prohibit-password
EOF
    /usr/sbin/sshd -D -e -f "$folder/sshd_config" 2> "$folder/sshd.log" &
    sshd_pid=$!
    ssh_command="ssh -o BatchMode=yes -o StrictHostKeyChecking=no -o UserKnownHostsFile=/dev/null -o LogLevel=ERROR -i $folder/user_key -p $ssh_port"
    # Waits for the server to listen; gives up after ten seconds.
    local attempt
    for attempt in $(seq 100); do
        if $ssh_command "$ssh_user@127.0.0.1" true 2> /dev/null; then
            return 0
        fi
        kill -0 "$sshd_pid" 2> /dev/null || break
        sleep 0.1
    done
    echo "sshd does not answer: $(tail -c 600 "$folder/sshd.log")" >&2
    return 1
}

stop_sshd() {
    if [ -n "$sshd_pid" ]; then
        kill "$sshd_pid" 2> /dev/null || true
        wait "$sshd_pid" 2> /dev/null || true
        sshd_pid=
    fi
}
