#pragma once

#include <string>
#include <vector>

#include "sweep/grid.h"
#include "sweep/point.h"
#include "sweep/progress.h"

// The cluster's own commands and the options given to sbatch.
struct slurm_setup {
    std::string sbatch, squeue, sacct, scancel;
    std::vector<std::string> options;
};

// Finds sbatch, squeue, sacct and scancel on PATH and splits the
// --slurm-opts text at blanks (quotes group, as in a shell); false, with
// a message in error, when one is missing or the text does not split.
bool find_slurm(const std::string& options, slurm_setup& slurm, std::string& error);

// The shell script of the job array: task k runs the engine in the
// folder of point k (folder_name(k - 1)) below root, its output in
// engine.log and its exit status in the file exit-status.
std::string job_script(const sweep_setup& setup);

// The task ids of the points to run, as sbatch's --array takes them:
// "1-3,5".
std::string array_list(const std::vector<std::size_t>& indices);

// Every point of the grid as one job array of the cluster, into results
// in grid order, each point analysed here as it finishes. A point
// alike another is run once (cache.h). When the engines are stopped, the
// array is cancelled and the points not finished are not done. False,
// with a message in error, when the array cannot be submitted.
bool run_grid_slurm(const sweep_setup& setup, const slurm_setup& slurm, const grid& g,
                    progress& shown, std::vector<point_result>& results, std::string& error);
