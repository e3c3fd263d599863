/*
 * Throws field_error at the first field value, main grid or other cuts, whose real or imaginary
 * part exceeds max_field_value in size, and returns quietly when there is none.
 */
#include "farfield/field_limits.h"

#include <cmath>

#include "model/fixed_text.h"

void check_field_values(const far_field& f)
{
    const std::size_t nt = f.theta.size();
    for (const field_sample& s : f.samples)
        for (const auto* part : {&s.e_theta, &s.e_phi, &s.other_e_theta, &s.other_e_phi})
            for (std::size_t i = 0; i < part->size(); ++i) {
                const std::complex<double> v = (*part)[i];
                const double largest = std::fmax(std::fabs(v.real()), std::fabs(v.imag()));
                // Infinity is refused, but a NaN compares false and passes.
                if (!(largest > max_field_value))
                    continue;
                std::string where;
                const bool other = part == &s.other_e_theta || part == &s.other_e_phi;
                const std::vector<double>& phi = other ? f.other_phi : f.phi;
                // Values lie cut after cut, nt thetas each: with nt = 91, i = 100 is theta index 9
                // of cut 1. The message omits the direction if the index has no cut.
                if (nt > 0 && i / nt < phi.size())
                    where = " at theta " + short_text(f.theta[i % nt]) + ", phi " +
                            short_text(phi[i / nt]);
                throw field_error(f.source + ": the field reaches " + short_text(largest) + where +
                                  ", too large for its power to be computed (the most is " +
                                  short_text(max_field_value) + ")");
            }
}
