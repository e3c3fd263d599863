#pragma once

#include <complex>
#include <cstddef>
#include <cstdint>
#include <vector>

// cos and sin of an angle in degrees, exact at the multiples of 90, so
// that a field's zeros there are zeros on every platform.
void cos_sin_degrees(double degrees, double& c, double& s);

// The complex number of magnitude mag and phase degrees.
std::complex<double> polar_degrees(double mag, double degrees);

// polar_degrees for the many values of a file, whose phases repeat (a
// printed phase has few digits): the cos and sin of the phases met last,
// kept by the bits of the angle, so each comes out as polar_degrees gives it.
class phase_turns {
public:
    // A table for a file of about values phases.
    explicit phase_turns(std::size_t values);

    std::complex<double> polar(double mag, double degrees);

private:
    struct turn {
        std::uint64_t bits;
        double c, s;
    };
    std::vector<turn> table_;
    std::vector<bool> known_;
    std::uint64_t mask_;
};
