#pragma once

#include <string>

#include "farfield/far_field.h"
#include "farfield/freq_choice.h"

// True when this build reads openEMS files (it needs HDF5).
bool openems_supported();

// Reads the near-to-far-field file openEMS writes (HDF5, the file's bytes):
// /Mesh/theta and /Mesh/phi in radians, the /nf2ff attribute Frequency
// (Hz), and for each frequency n the datasets /nf2ff/E_theta/FD/f<n>_real
// and f<n>_imag, the same for E_phi (or one complex compound dataset f<n>
// a component), each of shape (phi, theta). A negative theta is the
// direction (|theta|, phi + 180). e^{+jwt}; the phase is about the centre
// given to the transform, which the file does not record. field_error,
// naming source, when the bytes are not such a file, and in a build
// without HDF5.
far_field read_openems_field(const std::string& bytes, const std::string& source,
                             const freq_choice& choice);

// True when the bytes begin with HDF5's signature.
bool hdf5_signature(const std::string& bytes);
