#pragma once

#include <complex>
#include <string>
#include <vector>

// The field of magnitude amp and phase (degrees, unwrapped) at rising
// angle (degrees), resampled at each of degrees (within angle's range) by
// cubic splines of the magnitude and of the phase, a null's sign change
// carried by the magnitude. feed_error, naming source, where a value
// resamples out of range.
std::vector<std::complex<double>> resampled_values(const std::vector<double>& angle,
                                                   std::vector<double> amp,
                                                   std::vector<double> phase,
                                                   const std::vector<double>& degrees,
                                                   const std::string& source);

// The angles of the fine grid, in degrees: 0, 180 / fine_steps, ..., 180.
std::vector<double> fine_degrees();
