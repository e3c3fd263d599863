// feedsweep's openEMS engine: Python scripts with placeholders run by the
// system's Python with openEMS' bindings, their nf2ff files read as
// feedeff reads them by hand, their failures named, the cores shared, a
// point alike another run once; through a real Slurm when one answers.
#ifdef FEEDSWEEP_BIN

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <thread>

#include <nlohmann/json.hpp>

#include "run_program.h"

namespace {

const std::string feedsweep = FEEDSWEEP_BIN;
const std::string python = "/usr/bin/python3";

bool has_openems_python()
{
    std::string dir = make_scratch_dir();
    return run_program(python, {"-c", "import CSXCAD; from openEMS import openEMS"}, "", dir)
               .status == 0;
}

#define NEEDS_OPENEMS()                                                              \
    if (!has_openems_python())                                                       \
    GTEST_SKIP() << python << " with openEMS' bindings (python3-openems) is needed"

// A stand-in model: by the value of {v}, it copies a real nf2ff file of
// openEMS as its own, raises an exception, writes nothing, or says its
// thread count.
std::string stand_in_model(const std::string& dir)
{
    const std::string text =
        "import os, shutil\n"
        "v = {v}\n"
        "options = {'copy': 1}  # a brace of Python's own\n"
        "if v == 2:\n"
        "    raise ValueError('the flare is longer than the horn')\n"
        "if v == 3:\n"
        "    raise SystemExit('threads ' + os.environ.get('FEEDSWEEP_THREADS', 'unset'))\n"
        "if v != 4:\n"
        "    shutil.copy('" + data_path("openems/waveguide-5deg.h5") + "', 'nf2ff.h5')\n";
    write_file(dir + "/model.py", text);
    return dir + "/model.py";
}

std::string without_python_braces(const std::string& model)
{
    std::string text = read_file(model);
    const std::string brace = "options = {'copy': 1}  # a brace of Python's own\n";
    text.erase(text.find(brace), brace.size());
    write_file(model, text);
    return model;
}

// feedeff's best row of the file, by its JSON, each value as the CSV's
// text reads it.
std::map<std::string, double> feedeff_best(const std::string& file, const std::string& dir)
{
    run_result fe = run_program(FEEDEFF_BIN, {file, "--format", "json"}, "", dir);
    EXPECT_EQ(fe.status, 0) << fe.err;
    std::map<std::string, double> row;
    const nlohmann::json doc = nlohmann::json::parse(fe.out);
    for (const auto& item : doc.at("best").items())
        if (item.value().is_number())
            row[item.key()] = item.value().get<double>();
    return row;
}

TEST(FeedsweepOpenems, APythonBraceIsRefusedWithWhatToWriteInstead)
{
    NEEDS_OPENEMS();
    std::string dir = make_scratch_dir();
    std::string model = stand_in_model(dir);
    run_result r = run_program(feedsweep, {"--engine", "openems", model, "--vary", "v=1"}, "", dir);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "feedsweep: " + model +
                         ": line 3: {'copy': 1} does not read: Unexpected token \"'copy': 1 \" found "
                         "at position 0. (a brace of Python's own is no placeholder: write dict() "
                         "or % formatting)\n");
}

// Each point's status, the rows of the good ones against feedeff on the
// same file by hand, the thread count of -j 2, the filled script kept.
TEST(FeedsweepOpenems, PointsAreFeedeffOnTheirFilesAndFailuresAreNamed)
{
    NEEDS_OPENEMS();
    std::string dir = make_scratch_dir();
    std::string model = without_python_braces(stand_in_model(dir));
    run_result r = run_program(feedsweep,
                               {"--engine", "openems", model, "--vary", "v=1,2,3,4,5", "-j", "2",
                                "--format", "csv", "--quiet", "--keep", "kept"},
                               "", dir);
    EXPECT_EQ(r.status, 0) << r.err;
    auto rows = csv_rows(r.out);
    ASSERT_EQ(rows.size(), 6u) << r.out;
    const std::vector<std::string>& head = rows[0];
    unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const std::string statuses[] = {
        "", "the engine failed (exit status 1): ValueError: the flare is longer than the horn",
        "the engine failed (exit status 1): threads " + std::to_string(std::max(1u, cores / 2)),
        "the model wrote no nf2ff.h5 in its folder", ""};
    std::map<std::string, double> fe = feedeff_best(data_path("openems/waveguide-5deg.h5"), dir);
    for (int p = 0; p < 5; ++p) {
        SCOPED_TRACE("v=" + std::to_string(p + 1));
        EXPECT_EQ(rows[p + 1].back(), statuses[p]);
        if (!statuses[p].empty())
            continue;
        int compared = 0;
        for (std::size_t c = 1; c + 1 < head.size(); ++c)
            if (fe.count(head[c])) {
                EXPECT_EQ(std::stod(rows[p + 1][c]), fe[head[c]]) << head[c];
                ++compared;
            }
        EXPECT_EQ(compared, 6);
    }
    std::string kept = read_file(dir + "/kept/point-000005/model.py");
    EXPECT_EQ(kept.substr(0, 24), "import os, shutil\nv = 5\n");
    EXPECT_EQ(kept.substr(24), read_file(model).substr(26));
}

// Two values whose filled scripts are byte for byte the same: the script
// runs once (it counts its runs in a file outside its folder), the rows
// are equal but for the value. A line that begins with cm or ce is no
// NEC-2 comment card in a script: its placeholder is filled.
TEST(FeedsweepOpenems, APointAlikeAnotherIsRunOnce)
{
    NEEDS_OPENEMS();
    std::string dir = make_scratch_dir();
    write_file(dir + "/model.py",
               "import shutil\n"
               "cells = {rint(v)}\n"
               "open('" + dir + "/runs', 'a').write('run\\n')\n"
               "shutil.copy('" + data_path("openems/waveguide-5deg.h5") + "', 'nf2ff.h5')\n");
    run_result r = run_program(feedsweep,
                               {"--engine", "openems", "model.py", "--vary", "v=1,1.2,2,0.9",
                                "--format", "csv", "--quiet"},
                               "", dir);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(read_file(dir + "/runs"), "run\nrun\n");
    auto rows = csv_rows(r.out);
    ASSERT_EQ(rows.size(), 5u) << r.out;
    for (int p : {2, 3, 4}) {
        std::vector<std::string> a = rows[1], b = rows[p];
        a.erase(a.begin());
        b.erase(b.begin());
        EXPECT_EQ(a, b) << p;
    }
}

// Resumed after a point lost its finished run (as an interruption leaves
// it), only that point's script runs again, and the rows are those of the
// whole sweep.
TEST(FeedsweepOpenems, AResumedSweepRunsOnlyThePointsNotFinished)
{
    NEEDS_OPENEMS();
    std::string dir = make_scratch_dir();
    write_file(dir + "/model.py",
               "import shutil\n"
               "v = {v}\n"
               "open('" + dir + "/runs', 'a').write('%g\\n' % v)\n"
               "shutil.copy('" + data_path("openems/waveguide-5deg.h5") + "', 'nf2ff.h5')\n");
    const std::vector<std::string> sweep = {"--engine", "openems", "model.py", "--vary", "v=1,2,3",
                                            "--format", "csv", "--quiet", "-j", "1"};
    std::vector<std::string> kept = sweep, resumed = sweep;
    kept.insert(kept.end(), {"--keep", "k"});
    resumed.insert(resumed.end(), {"--resume", "k"});
    run_result first = run_program(feedsweep, kept, "", dir);
    EXPECT_EQ(first.status, 0) << first.err;
    ASSERT_EQ(unlink((dir + "/k/point-000002/engine.status").c_str()), 0);
    run_result again = run_program(feedsweep, resumed, "", dir);
    EXPECT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(again.out, first.out);
    EXPECT_EQ(read_file(dir + "/runs"), "1\n2\n3\n2\n");
}

TEST(FeedsweepOpenems, APythonWithoutTheBindingsIsRefusedBeforeTheSweep)
{
    std::string dir = make_scratch_dir();
    write_file(dir + "/m.py", "v = {v}\n");
    write_file(dir + "/bare-python",
               "#!/bin/sh\necho 'Traceback (most recent call last):' >&2\n"
               "echo \"ModuleNotFoundError: No module named 'CSXCAD'\" >&2\nexit 1\n");
    chmod((dir + "/bare-python").c_str(), 0755);
    const struct {
        std::vector<std::string> args;
        std::string err;
    } cases[] = {
        {{"--python", "./bare-python"},
         "feedsweep: --python " + dir + "/bare-python does not import openEMS' bindings "
         "(ModuleNotFoundError: No module named 'CSXCAD'); Debian: apt-get install "
         "python3-openems\n"},
        {{"--python", "./no-such-python"}, "feedsweep: --python ./no-such-python: no such program\n"},
        {{"--slurm"}, "feedsweep: --slurm needs --workdir DIR (or --keep DIR), a folder the "
                      "cluster's nodes share (feedsweep --help tells the options)\n"},
        {{"--workdir", "."}, "feedsweep: --workdir is for --slurm (feedsweep --help tells the "
                             "options)\n"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {"--engine", "openems", "m.py", "--vary", "v=1"};
        args.insert(args.begin(), c.args.begin(), c.args.end());
        run_result r = run_program(feedsweep, args, "", dir);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(r.out, "");
    }
    run_result r = run_program(feedsweep, {"--python", python, "m.nec", "--vary", "v=1"}, "", dir);
    EXPECT_EQ(r.err, "feedsweep: --python is for --engine openems (feedsweep --help tells the "
                     "options)\n");
}

// A cluster answers when SLURM_CONF names one and sinfo reaches it
// (scripts/slurm_cluster.sh starts one on this machine).
bool cluster_answers()
{
    if (!std::getenv("SLURM_CONF") || program_on_path("sbatch").empty())
        return false;
    std::string dir = make_scratch_dir();
    return run_program(program_on_path("sinfo"), {"-h"}, "", dir).status == 0;
}

#define NEEDS_CLUSTER()                                                                      \
    if (!cluster_answers())                                                                  \
    GTEST_SKIP() << "no Slurm cluster: SLURM_CONF unset or it does not answer "             \
                    "(scripts/slurm_cluster.sh start DIR starts one)"

// The job array gives the rows and statuses of the local run, byte for
// byte; the third point, alike the first, is no task, so the array has a
// gap (--array=1-2,4-5).
TEST(FeedsweepSlurm, TheJobArrayGivesTheLocalRows)
{
    NEEDS_OPENEMS();
    NEEDS_CLUSTER();
    std::string dir = make_scratch_dir();
    std::string model = without_python_braces(stand_in_model(dir));
    const std::vector<std::string> sweep = {"--engine", "openems", model, "--vary", "v=1,2,1,4,5",
                                            "--format", "csv", "--quiet"};
    std::vector<std::string> local = sweep, cluster = sweep;
    local.insert(local.end(), {"-j", "3"});
    cluster.insert(cluster.end(), {"--slurm", "--workdir", dir, "--slurm-opts", "-c 1"});
    run_result a = run_program(feedsweep, local, "", dir);
    run_result b = run_program(feedsweep, cluster, "", dir);
    EXPECT_EQ(a.status, 0) << a.err;
    EXPECT_EQ(b.status, 0) << b.err;
    EXPECT_EQ(a.out, b.out);
    EXPECT_EQ(b.err, a.err);
    EXPECT_EQ(names_in(dir), std::vector<std::string>({"model.py"}));
}

// A task cancelled by hand marks its point and the sweep goes on; SIGINT
// cancels the array, and feedsweep ends with 130. The arrays have a name
// of their own (sbatch takes the last --job-name), apart from other tests'.
TEST(FeedsweepSlurm, ACancelledTaskMarksItsPointAndSigintCancelsTheArray)
{
    NEEDS_OPENEMS();
    NEEDS_CLUSTER();
    std::string dir = make_scratch_dir();
    write_file(dir + "/slow.py",
               "import shutil, time\n"
               "time.sleep({v})\n"
               "shutil.copy('" + data_path("openems/waveguide-5deg.h5") + "', 'nf2ff.h5')\n");
    write_file(dir + "/cancel-second.sh",
               "#!/bin/sh\n"
               "# waits for task 2 of feedsweep's array to run, then cancels it\n"
               "for i in $(seq 100); do\n"
               "  job=$(squeue -h -r -n feedsweep-cancel-test -o '%A %K %t' | awk '$2 == 2 && $3 == \"R\" "
               "{ print $1 \"_\" $2 }')\n"
               "  [ -n \"$job\" ] && exec scancel \"$job\"\n"
               "  sleep 0.2\n"
               "done\nexit 1\n");
    chmod((dir + "/cancel-second.sh").c_str(), 0755);
    pid_t pid = fork();
    if (pid == 0) {
        execl("/bin/sh", "sh", "-c",
              ("'" + dir + "/cancel-second.sh' > /dev/null 2>&1").c_str(), (char*)nullptr);
        _exit(127);
    }
    run_result r = run_program(feedsweep,
                               {"--engine", "openems", "slow.py", "--vary", "v=0,60", "--slurm",
                                "--workdir", dir, "--format", "csv", "--quiet", "--slurm-opts",
                                "--job-name=feedsweep-cancel-test"},
                               "", dir);
    int st = 0;
    waitpid(pid, &st, 0);
    EXPECT_EQ(r.status, 0) << r.err;
    auto rows = csv_rows(r.out);
    ASSERT_EQ(rows.size(), 3u) << r.out;
    EXPECT_EQ(rows[1].back(), "");
    EXPECT_NE(rows[2].back().find("ended before its engine did"), std::string::npos)
        << rows[2].back();

    // SIGINT once the array runs: scancel, and no task of it left.
    pid = fork();
    if (pid == 0) {
        chdir(dir.c_str());
        int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(null, 2);
        execl(feedsweep.c_str(), feedsweep.c_str(), "--engine", "openems", "slow.py", "--vary",
              "v=60,61", "--slurm", "--workdir", dir.c_str(), "--quiet", "--slurm-opts",
              "--job-name=feedsweep-cancel-test", (char*)nullptr);
        _exit(127);
    }
    const std::string queued = "squeue -h -r -n feedsweep-cancel-test -t R -o %K | wc -l";
    auto running = [&] {
        FILE* f = popen(queued.c_str(), "r");
        int n = 0;
        if (f) {
            if (fscanf(f, "%d", &n) != 1)
                n = 0;
            pclose(f);
        }
        return n;
    };
    for (int i = 0; i < 100 && running() < 2; ++i)
        usleep(200 * 1000);
    EXPECT_EQ(running(), 2);
    kill(pid, SIGINT);
    waitpid(pid, &st, 0);
    EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 130) << st;
    for (int i = 0; i < 100 && running() > 0; ++i)
        usleep(200 * 1000);
    EXPECT_EQ(running(), 0);
    EXPECT_EQ(names_in(dir), std::vector<std::string>({"cancel-second.sh", "slow.py"}));
}

}  // namespace

#endif
