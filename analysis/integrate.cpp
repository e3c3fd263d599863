#include <cmath>
#include <iomanip>
#include <iostream>
#include <limits>
#include <string>

#include "analysis/fail.h"
#include "analysis/weights.h"
#include "model/feedphase.h"
#include "model/number_text.h"
#include "model/stop.h"

namespace {

// Integrands of the 1-degree intervals i - 1 .. i, entries 1..180.
struct integrands {
    angle_table in1;    // aperture voltage
    angle_table in2;    // radiated power
    angle_table inphi;  // in-phase aperture voltage
    double denom;       // total radiated power
};

// Every efficiency is a ratio of sums of the same degree in the voltage,
// and scaling the voltage by a power of two changes no bit of such a ratio
// while the sums stay in range. Voltages far from 1 are scaled so that their
// squares and sums neither overflow nor lose their digits to underflow;
// others are left as they are.
double voltage_scale(const angle_table& vfeed)
{
    const double limit = std::ldexp(1.0, 200);
    double peak = 0.0;
    for (double v : vfeed)
        if (std::fabs(v) > peak)  // a NaN leaves the peak, as fmax would
            peak = std::fabs(v);
    if (peak == 0.0 || (peak <= limit && peak >= 1 / limit))
        return 1.0;
    int exponent;
    std::frexp(peak, &exponent);
    return std::ldexp(1.0, -exponent);
}

// The scaled voltage of interval i - 1 .. i.
double interval_voltage(const angle_table& voltage, int i, double s)
{
    return (voltage[i - 1] * s + voltage[i] * s) * 0.5;
}

double radiated_power(const angle_table& sine, const angle_table& vfeed, int i, double s)
{
    const double u = interval_voltage(vfeed, i, s);
    return sine[i] * (u * u);
}

void build_integrands(const angle_table& vfeed, const angle_table& vfeed_phase, integrands& t)
{
    const double s = voltage_scale(vfeed);
    const angle_table& tangent = half_angle_tangents();
    const angle_table& sine = midpoint_sines();
    t.in1[0] = t.in2[0] = t.inphi[0] = 0.0;
    double sum = 0.0;
    for (int i = 1; i < max_ang; ++i) {
        t.in1[i] = tangent[i] * interval_voltage(vfeed, i, s);
        t.in2[i] = radiated_power(sine, vfeed, i, s);
        t.inphi[i] = tangent[i] * interval_voltage(vfeed_phase, i, s);
        sum += t.in2[i];
    }
    t.denom = sum / crad;
}

// What a sweep step reads of the integrands: the total radiated power and
// the sum of the in-phase voltage's integrand up to ang, the same numbers
// build_integrands gives.
double total_power(const angle_table& vfeed, double s)
{
    const angle_table& sine = midpoint_sines();
    double sum = 0.0;
    for (int i = 1; i < max_ang; ++i)
        sum += radiated_power(sine, vfeed, i, s);
    return sum / crad;
}

double in_phase_sum(const angle_table& vfeed_phase, int ang, double s)
{
    const angle_table& tangent = half_angle_tangents();
    double sum = 0.0;
    for (int i = 1; i <= ang; ++i)
        sum += tangent[i] * interval_voltage(vfeed_phase, i, s);
    return sum;
}

void require_log(double voltage)
{
    if (!(voltage > 0)) {
        std::cerr << " illegal log()";
        stop_program(1);
    }
}

// The sums within a half-angle can still vanish, for a feed whose power
// lies almost wholly outside it.
void require_finite(bool ok, double half_angle)
{
    if (!ok)
        analysis_fail("the feed power within the half-angle " + number_text(half_angle) +
                      " degrees is too small against its total to integrate");
}

bool usable_denom(double denom) { return std::isfinite(denom) && denom > 0.0; }

void print_table(const feedphase& g, const half_angle_table& edge_illum)
{
    std::cout << nl << nl
              << "  Half   f/D       Edge     -----------------EFFICIENCIES-------------" << nl
              << " Angle            Illum     TOTAL    Illum     Spillover  Blockage  Phase" << nl
              << nl;
    std::cout.setf(std::ios::fixed, std::ios::floatfield);
    std::cout.setf(std::ios::showpoint);
    for (int ang = 20; ang <= 90; ang += 5) {
        std::cout << "  " << ang << "    " << std::setprecision(3) << num{g.f_over_D[ang]} << "   "
                  << std::setprecision(2) << num{edge_illum[ang]} << " dB    "
                  << std::setprecision(2) << num{g.efficiency[ang] * 100} << "%   "
                  << std::setprecision(2) << num{g.illum_eff[ang] * 100} << "%     "
                  << std::setprecision(2) << num{g.spill_eff[ang] * 100} << "%    "
                  << std::setprecision(2) << num{g.blockage_eff[ang] * 100} << "%    "
                  << std::setprecision(2) << num{g.phase_eff[ang] * 100} << "%" << nl;
    }
}

}  // namespace

void feedphase::integrate_pattern()
{
    integrands t;
    build_integrands(vfeed, vfeed_phase, t);
    const double denom = t.denom;

    half_angle_table edge_illum{};
    for (int k = 0; k <= 90; ++k) {
        illum_eff[k] = phase_eff[k] = spill_eff[k] = 0.0;
        efficiency[k] = blockage_eff[k] = f_over_D[k] = 0.0;
    }

    for (int ang = 20; ang <= 90; ++ang) {
        double tmp = std::tan(ang / (2.0 * crad));
        f_over_D[ang] = 1 / (4.0 * tmp);
        double block_angle = std::atan2(feed_dia, 2.0 * refl_dia * f_over_D[ang]);
        int block_deg = static_cast<int>(block_angle * crad);

        double num = 0.0, deni = 0.0, numb = 0.0, numv = 0.0;
        for (int i = 1; i <= ang; ++i) {
            num += t.in1[i];
            deni += t.in2[i];
            if (i > block_deg) {
                numb += t.in1[i];
                numv += t.inphi[i];
            }
        }
        num /= crad;
        deni /= crad;
        numb /= crad;
        numv /= crad;

        double K = 2.0 / (tmp * tmp);
        require_log(vfeed[ang]);
        edge_illum[ang] = 20 * std::log10(vfeed[ang]);
        double unblocked_eff = K * (num * num) / denom;
        illum_eff[ang] = K * (num * num) / deni;
        spill_eff[ang] = unblocked_eff / illum_eff[ang];
        efficiency[ang] = K * (numb * numb) / denom;
        blockage_eff[ang] = efficiency[ang] / (illum_eff[ang] * spill_eff[ang]);
        phase_eff[ang] = K * (numv * numv) / denom;

        require_finite(usable_denom(denom) && std::isfinite(illum_eff[ang]) &&
                           std::isfinite(spill_eff[ang]) && std::isfinite(efficiency[ang]) &&
                           std::isfinite(blockage_eff[ang]) && std::isfinite(phase_eff[ang]),
                       ang);
    }

    print_table(*this, edge_illum);
}

void feedphase::integrate_one(double f_ang, int index, double ax_shift)
{
    const double s = voltage_scale(vfeed);
    integrate_step(f_ang, index, ax_shift, s, total_power(vfeed, s));
}

void feedphase::integrate_step(double f_ang, int index, double ax_shift, double s, double denom)
{
    if (!(f_ang > 0.0 && f_ang <= 180.0))
        analysis_fail("the illumination half-angle " + number_text(f_ang) +
                      " degrees is not greater than 0 and at most 180");
    if (index < 0 || index > shiftsteps)
        analysis_fail("sweep step " + std::to_string(index) + " is outside 0 to 100");

    int ang = static_cast<int>(f_ang);

    double tmp = std::tan(f_ang / (2.0 * crad));
    if (index <= 90) {
        // A half-angle so small that its f/D overflows keeps the largest f/D there is.
        double fd = 1 / (4.0 * tmp);
        f_over_D[index] = std::isfinite(fd) ? fd : std::numeric_limits<double>::max();
    }

    double numv = in_phase_sum(vfeed_phase, ang, s);
    numv /= crad;

    require_log(vfeed[ang]);
    if (ang == 0) {
        phase_eff[index] = 0.0;  // nothing of the pattern lies within the half-angle
    } else {
        double K = 2.0 / (tmp * tmp);
        phase_eff[index] = K * (numv * numv) / denom;
        require_finite(usable_denom(denom) && std::isfinite(phase_eff[index]), f_ang);
    }
    axial_shift[index] = ax_shift;
}

// Each step refers the phase to its shift and integrates within f_ang,
// which reads the in-phase voltage up to f_ang alone. The first step
// makes both voltages whole, and so does the end, for the last shift. No
// shift changes the voltage, so its scale and total power are found once.
void feedphase::sweep_displacement(double f_ang, int maxshift)
{
    double scale = 1.0, denom = 0.0;
    for (int i = 0; i <= shiftsteps; ++i) {
        double shift = maxshift * (2.0 * i / shiftsteps - 1.0);
        move_focus(shift);
        if (i == 0) {
            average_power_to_voltage();
            scale = voltage_scale(vfeed);
            denom = total_power(vfeed, scale);
        } else {
            in_phase_voltage(static_cast<int>(f_ang));
        }
        integrate_step(f_ang, i, shift, scale, denom);
    }
    average_power_to_voltage();
}
