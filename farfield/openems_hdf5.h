#pragma once

#include <string>

#include "farfield/far_field.h"
#include "farfield/freq_choice.h"

// read_openems_field in a build with HDF5.
far_field read_openems_hdf5(const std::string& bytes, const std::string& source,
                            const freq_choice& choice);
