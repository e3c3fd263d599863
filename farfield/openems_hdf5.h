#pragma once

#include <string>

#include "farfield/far_field.h"
#include "farfield/freq_choice.h"

// The time the child that reads an HDF5 file may take, in seconds.
constexpr double openems_read_seconds = 60;

// read_openems_field in a build with HDF5: libhdf5 is loaded and run in a
// child process, stopped after seconds.
far_field read_openems_hdf5(const std::string& bytes, const std::string& source,
                            const freq_choice& choice, double seconds = openems_read_seconds);
