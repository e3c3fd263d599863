#include "farfield/field_grid.h"

#include <algorithm>
#include <cmath>

#include "farfield/degree_trig.h"
#include "model/fixed_text.h"

namespace {

[[noreturn]] void refuse(const std::string& source, const std::string& why)
{
    throw field_error(source + ": " + why);
}

std::string angles_text(double theta, double phi)
{
    return "theta = " + short_text(theta) + ", phi = " + short_text(phi);
}

// Sorted values, those within tolerance of the one before merged into it.
std::vector<double> distinct(std::vector<double> v, double tolerance)
{
    std::sort(v.begin(), v.end());
    std::vector<double> out;
    for (double x : v)
        if (out.empty() || x - out.back() > tolerance)
            out.push_back(x);
    return out;
}

// The index of x among the distinct values.
std::size_t index_of(const std::vector<double>& values, double x, double tolerance)
{
    auto it = std::lower_bound(values.begin(), values.end(), x - tolerance);
    return static_cast<std::size_t>(it - values.begin());
}

double normal_phi(double phi)
{
    double p = std::fmod(phi, 360.0);
    return p < 0 ? p + 360.0 : p;
}

std::string list_text(const std::vector<double>& v)
{
    std::string s;
    for (std::size_t i = 0; i < v.size() && i < 8; ++i)
        s += (i ? ", " : "") + short_text(v[i]);
    return v.size() > 8 ? s + ", ..." : s;
}

bool even_circle(const std::vector<double>& phi, double tolerance)
{
    const double step = 360.0 / static_cast<double>(phi.size());
    for (std::size_t k = 0; k < phi.size(); ++k)
        if (std::fabs(phi[k] - static_cast<double>(k) * step) > tolerance)
            return false;
    return true;
}

// Phi cuts even over the circle, snapped to their exact values; or the
// two cuts 0 and 90.
std::vector<double> even_phi(const std::vector<double>& phi, const std::string& source,
                             double tolerance)
{
    if (phi.size() == 2 && std::fabs(phi[0]) <= tolerance && std::fabs(phi[1] - 90) <= tolerance)
        return {0.0, 90.0};
    if (phi.size() > max_phi_values)
        refuse(source, std::to_string(phi.size()) + " phi cuts; a grid may hold at most " +
                           std::to_string(max_phi_values));
    const double step = 360.0 / static_cast<double>(phi.size());
    if (phi.size() < 4 || !even_circle(phi, tolerance))
        refuse(source, "the phi cuts " + list_text(phi) +
                           " are neither the two cuts 0 and 90 nor an even grid over "
                           "0 <= phi < 360 of at least 4 cuts");
    std::vector<double> out(phi.size());
    for (std::size_t k = 0; k < phi.size(); ++k)
        out[k] = static_cast<double>(k) * step;
    return out;
}

bool near_0_or_90(double phi, double tolerance)
{
    return std::fabs(phi) <= tolerance || std::fabs(phi - 90) <= tolerance || phi == 360;
}

// The points of phi = 0 and 90 alone, where the cuts hold both but make no
// grid of at least 8 even cuts; the others go to dropped.
void keep_two_cuts(std::vector<field_point>& points, std::vector<double>& phis, double tolerance,
                   std::vector<field_point>& dropped)
{
    const std::vector<double> phi = distinct(phis, tolerance);
    if (phi.size() <= 2 || (phi.size() >= 8 && even_circle(phi, tolerance)))
        return;
    bool zero = false, ninety = false;
    for (double p : phi) {
        zero = zero || std::fabs(p) <= tolerance;
        ninety = ninety || std::fabs(p - 90) <= tolerance;
    }
    if (!zero || !ninety)
        return;
    std::vector<field_point> kept;
    phis.clear();
    for (field_point& p : points) {
        if (near_0_or_90(p.phi, tolerance)) {
            if (p.phi != 360)
                phis.push_back(p.phi);
            kept.push_back(std::move(p));
        } else {
            dropped.push_back(std::move(p));
        }
    }
    points = std::move(kept);
}

// The dropped cuts that hold every theta of the grid, into f's other cuts.
void other_cuts(const std::vector<field_point>& dropped, far_field& f, double tolerance)
{
    std::vector<double> phis;
    for (const field_point& p : dropped)
        phis.push_back(p.phi);
    const std::vector<double> phi = distinct(phis, tolerance);
    const std::size_t nt = f.theta.size();
    std::vector<int> seen(phi.size() * nt, 0);
    std::vector<std::complex<double>> et(phi.size() * nt), ep(phi.size() * nt);
    for (const field_point& p : dropped) {
        const std::size_t c = index_of(phi, p.phi, tolerance);
        const std::size_t t = index_of(f.theta, p.theta, tolerance);
        if (t == nt || std::fabs(f.theta[t] - p.theta) > tolerance || seen[c * nt + t]++)
            continue;
        et[c * nt + t] = p.e_theta;
        ep[c * nt + t] = p.e_phi;
    }
    field_sample& s = f.samples.front();
    for (std::size_t c = 0; c < phi.size(); ++c) {
        bool full = true;
        for (std::size_t t = 0; t < nt; ++t)
            full = full && seen[c * nt + t] > 0;
        if (!full)
            continue;
        f.other_phi.push_back(phi[c]);
        s.other_e_theta.insert(s.other_e_theta.end(), et.begin() + c * nt, et.begin() + (c + 1) * nt);
        s.other_e_phi.insert(s.other_e_phi.end(), ep.begin() + c * nt, ep.begin() + (c + 1) * nt);
    }
}

bool agree(const field_point& a, const field_point& b, double scale)
{
    const double limit = 1e-6 * scale;
    return std::abs(a.e_theta - b.e_theta) <= limit && std::abs(a.e_phi - b.e_phi) <= limit;
}

// The field at the pole theta (0 or 180) and phi, from the field at phi0.
void pole_field(const field_point& from, double phi, std::complex<double>& e_theta,
                std::complex<double>& e_phi)
{
    // theta-hat = (c cos phi, c sin phi, 0) at the pole, c = cos theta;
    // phi-hat = (-sin phi, cos phi, 0).
    const double c = from.theta < 90 ? 1.0 : -1.0;
    double c0, s0, cp, sp;
    cos_sin_degrees(from.phi, c0, s0);
    cos_sin_degrees(phi, cp, sp);
    const std::complex<double> ex = c * c0 * from.e_theta - s0 * from.e_phi;
    const std::complex<double> ey = c * s0 * from.e_theta + c0 * from.e_phi;
    e_theta = c * cp * ex + c * sp * ey;
    e_phi = -sp * ex + cp * ey;
}

}  // namespace

bool fold_beyond_pole(double& theta, double& phi, double tolerance)
{
    if (theta < -tolerance) {
        theta = -theta;
    } else if (theta > 180 + tolerance) {
        theta = 360 - theta;
    } else {
        return false;
    }
    phi += 180;
    return true;
}

far_field grid_of(std::vector<field_point> points, const std::string& source,
                  const grid_rules& rules, double freq_mhz)
{
    const double tol = rules.tolerance;
    if (points.empty())
        refuse(source, "no field values");
    std::vector<double> thetas, phis;
    double scale = 0.0;
    for (field_point& p : points) {
        if (!(p.theta >= -tol && p.theta <= 180 + tol))
            refuse(source, p.where + ": theta " + short_text(p.theta) +
                               " lies outside 0 to 180 degrees");
        if (!std::isfinite(p.phi) || std::fabs(p.phi) > 1e6)
            refuse(source, p.where + ": phi " + short_text(p.phi) + " is out of range");
        p.theta = std::clamp(p.theta, 0.0, 180.0);
        if (std::fabs(p.phi - 360) <= tol) {
            p.phi = 360;  // a repeat of phi = 0, dropped below
        } else {
            p.phi = normal_phi(p.phi);
            if (p.phi > 360 - tol)
                p.phi = 0;
            phis.push_back(p.phi);
        }
        thetas.push_back(p.theta);
        scale = std::max({scale, std::abs(p.e_theta), std::abs(p.e_phi)});
    }
    if (!std::isfinite(scale))
        refuse(source, "field values out of range");
    std::vector<field_point> dropped;
    if (rules.two_cuts_within)
        keep_two_cuts(points, phis, tol, dropped);

    far_field f;
    f.source = source;
    f.theta = distinct(thetas, tol);
    const std::vector<double> phi_read = distinct(phis, tol);
    if (f.theta.size() > max_theta_values)
        refuse(source, std::to_string(f.theta.size()) + " theta values; a cut may hold at most " +
                           std::to_string(max_theta_values));
    if (f.theta.size() < 2)
        refuse(source, "a single theta value, " + short_text(f.theta[0]) +
                           "; a field needs at least 2");
    f.phi = even_phi(phi_read, source, tol);
    const std::size_t nt = f.theta.size(), np = f.phi.size();
    if (nt * np > points.size() + 2 * np)
        refuse(source, "the " + std::to_string(points.size()) + " field values do not fill a " +
                           std::to_string(nt) + " theta x " + std::to_string(np) + " phi grid");

    std::vector<int> owner(nt * np, -1);
    for (std::size_t i = 0; i < points.size(); ++i) {
        const field_point& p = points[i];
        if (p.phi == 360)
            continue;
        const std::size_t k = index_of(phi_read, p.phi, tol) * nt + index_of(f.theta, p.theta, tol);
        if (owner[k] >= 0) {
            const field_point& first = points[static_cast<std::size_t>(owner[k])];
            if (!rules.repeats_agree)
                refuse(source, p.where + ": " + angles_text(f.theta[k % nt], f.phi[k / nt]) +
                                   " again (first at " + first.where + ")");
            if (!agree(first, p, scale))
                refuse(source, p.where + ": the field at " +
                                   angles_text(f.theta[k % nt], f.phi[k / nt]) +
                                   " differs from the one at " + first.where);
            continue;
        }
        owner[k] = static_cast<int>(i);
    }

    field_sample s;
    s.freq_mhz = freq_mhz;
    s.e_theta.resize(nt * np);
    s.e_phi.resize(nt * np);
    for (std::size_t t : {std::size_t{0}, nt - 1}) {
        const bool pole = std::fabs(f.theta[t] - (t == 0 ? 0.0 : 180.0)) <= tol;
        int known = -1;
        for (std::size_t p = 0; p < np && known < 0; ++p)
            known = owner[p * nt + t];
        if (!rules.fill_poles || !pole || known < 0)
            continue;
        for (std::size_t p = 0; p < np; ++p)
            if (owner[p * nt + t] < 0) {
                pole_field(points[static_cast<std::size_t>(known)], f.phi[p], s.e_theta[p * nt + t],
                           s.e_phi[p * nt + t]);
                owner[p * nt + t] = -2;
            }
    }
    for (std::size_t k = 0; k < nt * np; ++k) {
        if (owner[k] == -1)
            refuse(source, "no field at " + angles_text(f.theta[k % nt], f.phi[k / nt]) +
                               "; the grid has a gap");
        if (owner[k] >= 0) {
            const field_point& p = points[static_cast<std::size_t>(owner[k])];
            s.e_theta[k] = p.e_theta;
            s.e_phi[k] = p.e_phi;
        }
    }
    f.samples.push_back(std::move(s));
    other_cuts(dropped, f, tol);
    return f;
}
