#!/usr/bin/env bash
# The game's short clips played through the program's own sound path into a PulseAudio null sink, recorded
# from the sink's monitor: every clip is heard whole, its end and its start included.
# Arguments: korvel-soundcheck, the program folder (with the speech bundle).
set -u
soundcheck=$1
program=$2
if ! command -v pulseaudio >/dev/null || ! command -v parec >/dev/null; then
    echo "pulseaudio and parec are not installed (scripts/install-deps.sh installs them)"
    exit 77
fi
dir=$(mktemp -d)
daemon=
cleanup() {
    if [ -n "$daemon" ]; then kill "$daemon" 2>/dev/null; wait "$daemon" 2>/dev/null; fi
    rm -rf "$dir"
}
trap cleanup EXIT
# A daemon of our own, reached only through its socket in our folder; it may run as root here.
export XDG_RUNTIME_DIR=$dir HOME=$dir PULSE_RUNTIME_PATH=$dir/pulse PULSE_SERVER=unix:$dir/pulse/native
pulseaudio -n --daemonize=no --exit-idle-time=-1 --disable-shm=yes --use-pid-file=no \
    -L "module-native-protocol-unix auth-anonymous=1" -L "module-null-sink sink_name=korvel_check" \
    -L "module-always-sink" >"$dir/daemon.log" 2>&1 &
daemon=$!
for _ in $(seq 50); do
    pactl info >/dev/null 2>&1 && break
    sleep 0.1
done
if ! pactl info >/dev/null 2>&1; then
    echo "the PulseAudio daemon did not start:"
    cat "$dir/daemon.log"
    exit 1
fi
pactl set-default-sink korvel_check
QT_QPA_PLATFORM=offscreen "$soundcheck" korvel_check.monitor "$program"
status=$?
# On a heavily loaded machine the PulseAudio client library now and then aborts on its own assertion
# (pa_pdispatch_register_reply) inside Qt's sound backend; that says nothing of the clips, so a run killed
# by a signal is tried once more. A clip heard cut fails at once.
if [ "$status" -gt 128 ]; then
    echo "korvel-soundcheck was killed by signal $((status - 128)); trying once more"
    QT_QPA_PLATFORM=offscreen "$soundcheck" korvel_check.monitor "$program"
    status=$?
fi
exit "$status"
