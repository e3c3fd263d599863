/*
 * Estimates the feed's phase centre from the resampled patterns and refers both planes' phases to
 * a feed shift. For each plane, find_phase_center finds where the power reaches the edge taper and
 * turns the phase change from boresight to there into a shift in wavelengths. It combines the
 * planes that gave an estimate and hands the result to move_focus. That method starts from Ephi_in
 * and Hphi_in on each call, so a new shift replaces the last one instead of adding to it.
 */
#include <cmath>
#include <iomanip>
#include <iostream>
#include <string>

#include "analysis/fail.h"
#include "analysis/weights.h"
#include "model/feedphase.h"
#include "model/number_text.h"

// Last whole degree whose power is above the edge taper, searching out from
// boresight; 180 when the power never falls that far. A boresight at or below
// the taper also gives 0.
static int edge_angle(const angle_table& power, double edge_taper)
{
    int edge = 0;
    for (int i = 0; i < max_ang && power[i] > edge_taper; ++i)
        edge = i;
    return edge;
}

static void print_edge(const char* plane, int edge)
{
    std::cout << plane << " 10 dB edge taper is at " << edge << " degrees half-angle" << nl;
}

// The axial shift that flattens the phase between boresight and the edge
// angle. Returns false, after printing why, when the plane has no estimate.
static bool estimate(const char* plane, const angle_table& power, const angle_table& phi_in,
                     double edge_taper, int edge, double& d)
{
    std::cout << std::setprecision(3);
    // An edge of 0 has two causes, and this test tells them apart; written as a negation, it also
    // catches a NaN power.
    if (!(power[0] > edge_taper)) {
        std::cout << " " << plane << " phase center cannot be estimated:"
                  << " boresight power is already at or below -10 dB" << nl;
        return false;
    }
    if (edge == 0) {
        std::cout << " " << plane << " phase center cannot be estimated:"
                  << " power falls to -10 dB within 1 degree of boresight" << nl;
        return false;
    }
    // A shift of d wavelengths changes the phase at angle theta by 2 pi d (1 - cos(theta)), solved
    // here for d. With the edge at 60 degrees and a phase change of pi / 2, the divisor is 0.5 * 2
    // pi = pi and d is 0.5. The edge is at least 1 here, so the divisor is not zero.
    d = (phi_in[edge] - phi_in[0]) / ((1 - std::cos(edge / crad)) * (2.0 * pi));
    if (!std::isfinite(d))
        analysis_fail(std::string("the ") + plane +
                      " phase-centre estimate is out of range: its phase changes too much"
                      " between boresight and the 10 dB edge taper");
    std::cout << " " << plane << " estimated phase center is " << num{d}
              << " wavelengths toward dish" << nl;
    return true;
}

void feedphase::find_phase_center()
{
    double edge_taper_dB = 10;
    double edge_taper = std::pow(10.0, -edge_taper_dB * 0.1);

    int E_edge_angle = edge_angle(Ep, edge_taper);
    print_edge("E-plane", E_edge_angle);
    int H_edge_angle = edge_angle(Hp, edge_taper);
    print_edge("H-plane", H_edge_angle);

    double d_E = 0.0;
    double d_H = 0.0;
    bool has_E = estimate("E-plane", Ep, Ephi_in, edge_taper, E_edge_angle, d_E);
    bool has_H = estimate("H-plane", Hp, Hphi_in, edge_taper, H_edge_angle, d_H);
    std::cout << " Negative phase center is inside feed aperture." << nl;

    // A plane without an estimate is left out of the mean, not counted as 0.
    if (has_E && has_H)
        phase_center = (d_E + d_H) * 0.5;
    else if (has_E)
        phase_center = d_E;
    else if (has_H)
        phase_center = d_H;
    else
        phase_center = 0.0;
    if (!std::isfinite(phase_center))
        analysis_fail("the mean of the two phase-centre estimates is out of range");

    move_focus(phase_center);
}

void feedphase::move_focus(double focus_shift)
{
    const angle_table& cosine = degree_cosines();
    // Both planes subtract the E-plane's boresight phase, so a phase difference between the planes
    // at boresight is kept.
    double phase_norm = Ephi_in[0];
    for (int i = 0; i <= 100; ++i) {
        double t = (1 - cosine[i]) * (focus_shift * 2.0 * pi);
        Ephi[i] = Ephi_in[i] - t;
        Ephi[i] = Ephi[i] - phase_norm;
        Hphi[i] = Hphi_in[i] - t;
        Hphi[i] = Hphi[i] - phase_norm;
        if (!std::isfinite(Ephi[i]) || !std::isfinite(Hphi[i]))
            analysis_fail("the phase referred to a feed shift of " + number_text(focus_shift) +
                          " wavelengths is out of range at " + std::to_string(i) + " degrees");
    }
}
