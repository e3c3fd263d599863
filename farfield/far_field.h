#pragma once

#include <complex>
#include <stdexcept>
#include <string>
#include <vector>

// A refusal of a reader: the message names the file and what is wrong.
struct field_error : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Where a field came from.
enum class field_kind { cuts, nec2, openems, grasp, grasp_grid, grid, cst, feko, hfss };

// The time factor the complex field values go with.
enum class time_sign { plus_jwt, minus_jwt };  // e^{+jwt} (NEC-2, openEMS), e^{-jwt}

// The field of one frequency on the grid: index p * theta.size() + t for
// phi[p], theta[t].
struct field_sample {
    double freq_mhz;  // NaN when the file gives none
    std::vector<std::complex<double>> e_theta;
    std::vector<std::complex<double>> e_phi;
    // The other cuts of a two-cut form read from more cuts, index
    // c * theta.size() + t for other_phi[c].
    std::vector<std::complex<double>> other_e_theta, other_e_phi;
};

// Complex E_theta and E_phi of a feed on a theta x phi grid, at one or more
// frequencies. Angles in degrees, theta rising within 0..180, phi rising
// within 0 <= phi < 360. The two-cut form (kind cuts, or a NEC-2 output of
// two cuts) holds phi = 0 and 90 only, and the rest of the sphere follows
// the BOR1 law E_theta = A cos phi, E_phi = -B sin phi.
struct far_field {
    field_kind kind = field_kind::grid;
    std::string source;  // the file it came from, for messages
    std::vector<double> theta;
    std::vector<double> phi;
    time_sign convention = time_sign::plus_jwt;
    std::string origin;  // the origin of the phase, as the file or the user gives it
    std::string detail;  // which part of the file, where it holds several: "request F1"
    std::vector<field_sample> samples;  // rising frequency
    // The two-cut form's other cuts as read, where the file held more
    // (each on the grid's theta), for the check of the BOR1 law.
    std::vector<double> other_phi;
    // What the reader noticed and the user should know, each a line.
    std::vector<std::string> notes;
};

// The index of sample values of phi[p], theta[t].
inline std::size_t field_index(const far_field& f, std::size_t p, std::size_t t)
{
    return p * f.theta.size() + t;
}
