#!/bin/sh
# A one-node Slurm cluster on this machine, for the feedsweep --slurm test.
#   scripts/slurm_cluster.sh start DIR   munged, slurmctld and slurmd with a
#                                        slurm.conf made in DIR (new or empty)
#   scripts/slurm_cluster.sh stop DIR    stops them
# After start, DIR/env holds the SLURM_CONF that sbatch, squeue, sacct and
# scancel need: . DIR/env
set -eu
action=${1:?start or stop}
dir=${2:?a scratch folder}

stop_pid() {
    if [ -f "$1" ]; then
        pid=$(cat "$1")
        kill "$pid" 2>/dev/null || true
        n=0
        while kill -0 "$pid" 2>/dev/null && [ $n -lt 50 ]; do sleep 0.1; n=$((n + 1)); done
        kill -9 "$pid" 2>/dev/null || true
        rm -f "$1"
    fi
}

if [ "$action" = stop ]; then
    stop_pid "$dir/slurmd.pid"
    stop_pid "$dir/slurmctld.pid"
    stop_pid "$dir/munged.pid"
    exit 0
fi

mkdir -p "$dir"
dir=$(cd "$dir" && pwd)
mkdir -p "$dir/state" "$dir/spool"
chmod 700 "$dir"
host=$(hostname -s)
cpus=$(nproc)
# Ports of their own, so that a second cluster on the machine does not meet this one.
base=$(( 20000 + $$ % 20000 ))

mungekey -c -k "$dir/munge.key" 2>/dev/null || dd if=/dev/urandom of="$dir/munge.key" bs=1024 count=1 2>/dev/null
chmod 400 "$dir/munge.key"
munged --key-file="$dir/munge.key" --socket="$dir/munge.socket" --pid-file="$dir/munged.pid" \
    --log-file="$dir/munged.log" --seed-file="$dir/munge.seed" -f

cat > "$dir/slurm.conf" <<CONF
ClusterName=feedsweep-test
SlurmctldHost=$host
SlurmUser=$(id -un)
SlurmdUser=$(id -un)
SlurmctldPort=$base
SlurmdPort=$((base + 1))
AuthType=auth/munge
AuthInfo=socket=$dir/munge.socket
CredType=cred/munge
StateSaveLocation=$dir/state
SlurmdSpoolDir=$dir/spool
SlurmctldPidFile=$dir/slurmctld.pid
SlurmdPidFile=$dir/slurmd.pid
SlurmctldLogFile=$dir/slurmctld.log
SlurmdLogFile=$dir/slurmd.log
ProctrackType=proctrack/pgid
TaskPlugin=task/none
SchedulerType=sched/backfill
SelectType=select/cons_tres
SelectTypeParameters=CR_CPU
AccountingStorageType=accounting_storage/none
JobCompType=jobcomp/none
JobAcctGatherType=jobacct_gather/none
MpiDefault=none
ReturnToService=2
MinJobAge=60
NodeName=$host NodeAddr=127.0.0.1 CPUs=$cpus State=UNKNOWN
PartitionName=test Nodes=$host Default=YES MaxTime=INFINITE State=UP
CONF
echo "SLURM_CONF=$dir/slurm.conf; export SLURM_CONF" > "$dir/env"
export SLURM_CONF="$dir/slurm.conf"
slurmctld -i
slurmd
# The node takes a moment to register.
n=0
until sinfo -h -o %T 2>/dev/null | grep -q idle; do
    n=$((n + 1))
    if [ $n -gt 100 ]; then
        echo "slurm_cluster.sh: the node did not come up; see $dir/*.log" >&2
        exit 1
    fi
    sleep 0.2
done
