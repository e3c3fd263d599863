# Sourced by the bench scripts: side-by-side timings with perf stat.

# Mean task-clock and elapsed milliseconds of 50 runs of the shell
# function named first, which runs its program through the command it is
# given. The runs share perf's standard input, so any answers on it are
# rewound before each run, by a step that is not measured.
rewind='python3 -c "import os; os.lseek(0, 0, os.SEEK_SET)"'
timed() {
    "$@" perf stat -r 50 -e task-clock --pre "$rewind" 2>&1 >/dev/null |
        awk '/task-clock/ { t = $1 } /time elapsed/ { e = $1 * 1000 } END { print t, e }'
}

# best_of_rounds ROUNDS A B: times the functions A and B in turn, ROUNDS
# times each, so that a slow spell of the machine falls on both; prints
# "NAME TASK_CLOCK ELAPSED" for each, its best mean of the rounds.
best_of_rounds() {
    round=1
    while [ "$round" -le "$1" ]; do
        echo "$2 $(timed "$2")"
        echo "$3 $(timed "$3")"
        round=$((round + 1))
    done | awk '
        !($1 in t) { order[++n] = $1; t[$1] = $2; e[$1] = $3 }
        $2 < t[$1] { t[$1] = $2 }
        $3 < e[$1] { e[$1] = $3 }
        END { for (k = 1; k <= n; k++) print order[k], t[order[k]], e[order[k]] }'
}
