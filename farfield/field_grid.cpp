#include "farfield/field_grid.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "farfield/degree_trig.h"
#include "farfield/number_reader.h"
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

// The values without exact repeats (0 and -0 are one), each as first met:
// a grid's angles repeat once for every cut, and a sort is then of a few.
std::vector<double> without_repeats(const std::vector<double>& v)
{
    std::vector<double> out;
    std::vector<std::uint64_t> keys(64);
    std::vector<char> used(64);
    std::size_t mask = 63;
    int bits = 6;
    // The product's high bits, which every bit of the key moves; an angle's
    // low bits are mostly 0.
    auto slot = [&](std::uint64_t key) {
        std::size_t k = static_cast<std::size_t>((key * 0x9e3779b97f4a7c15ULL) >> (64 - bits));
        while (used[k] && keys[k] != key)
            k = (k + 1) & mask;
        return k;
    };
    for (double x : v) {
        const double zero_is_one = x + 0.0;
        std::uint64_t key;
        std::memcpy(&key, &zero_is_one, sizeof key);
        std::size_t k = slot(key);
        if (used[k])
            continue;
        out.push_back(x);
        if (2 * out.size() <= mask + 1) {
            used[k] = 1;
            keys[k] = key;
            continue;
        }
        // More than half full: twice the size, every key placed again.
        mask = 2 * mask + 1;
        ++bits;
        keys.assign(mask + 1, 0);
        used.assign(mask + 1, 0);
        for (double y : out) {
            const double z = y + 0.0;
            std::memcpy(&key, &z, sizeof key);
            k = slot(key);
            used[k] = 1;
            keys[k] = key;
        }
    }
    return out;
}

// Sorted values, those within tolerance of the one before merged into it.
std::vector<double> distinct(const std::vector<double>& values, double tolerance)
{
    std::vector<double> v = without_repeats(values);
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
    // distinct keeps the smallest value of a group, at most tolerance below x, so the search
    // starts that much lower: 10.004 looks from 9.999 and finds 10. x must be one of the values
    // distinct was given, as a miss is not detected.
    auto it = std::lower_bound(values.begin(), values.end(), x - tolerance);
    return static_cast<std::size_t>(it - values.begin());
}

double normal_phi(double phi)
{
    // fmod keeps the sign, so -90 stays -90 and needs a turn added to become 270; 450 becomes 90.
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

// The largest step of phi (rising within 0 <= phi < 360) round the
// circle, the last to the first counted as to 360 + the first.
double widest_phi_step(const std::vector<double>& phi)
{
    double widest = 0;
    for (std::size_t i = 0; i < phi.size(); ++i) {
        const double next = i + 1 < phi.size() ? phi[i + 1] : phi.front() + 360;
        widest = std::max(widest, next - phi[i]);
    }
    return widest;
}

// Cuts round the whole circle, though not evenly: a grid of uneven phi.
bool uneven_circle(const std::vector<double>& phi, double tolerance)
{
    return phi.size() >= 2 && widest_phi_step(phi) <= max_grid_phi_gap + tolerance &&
           !even_circle(phi, tolerance);
}

// An angle of a step for a message: to a millionth of a degree, as the
// steps are judged.
std::string step_text(double degrees)
{
    return short_text(std::round(degrees * 1e6) / 1e6);
}

// Phi cuts even over the circle, snapped to their exact values; the two
// cuts 0 and 90; or uneven cuts round the circle as they are, where they
// step finely enough.
std::vector<double> even_phi(const std::vector<double>& phi, const std::string& source,
                             double tolerance)
{
    if (phi.size() == 2 && std::fabs(phi[0]) <= tolerance && std::fabs(phi[1] - 90) <= tolerance)
        return {0.0, 90.0};
    if (phi.size() > max_phi_values)
        refuse(source, std::to_string(phi.size()) + " phi cuts; a grid may hold at most " +
                           std::to_string(max_phi_values));
    const double step = 360.0 / static_cast<double>(phi.size());
    if (uneven_circle(phi, tolerance)) {
        const std::string fault = uneven_phi_fault(phi);
        if (!fault.empty())
            refuse(source, fault);
        return phi;
    }
    if (phi.size() < 4 || !even_circle(phi, tolerance))
        refuse(source, "the phi cuts " + list_text(phi) +
                           " are neither the two cuts 0 and 90 nor an even grid over "
                           "0 <= phi < 360 of at least 4 cuts, nor an uneven one in steps of " +
                           short_text(max_uneven_phi_step) + " degrees or less");
    std::vector<double> out(phi.size());
    for (std::size_t k = 0; k < phi.size(); ++k)
        out[k] = static_cast<double>(k) * step;
    return out;
}

bool near_0_or_90(double phi, double tolerance)
{
    return std::fabs(phi) <= tolerance || std::fabs(phi - 90) <= tolerance || phi == 360;
}

// The values of phi = 0 and 90 alone (and their names, where given), where
// the cuts hold both but make no grid of at least 8 even cuts, nor one of
// uneven cuts fine enough; the others go to dropped. Cuts round the circle
// too coarse for uneven ones leave a note saying so.
void keep_two_cuts(field_values& v, std::vector<std::string>* where, double tolerance,
                   field_values& dropped, std::string& note)
{
    std::vector<double> phis;
    for (double p : v.phi)
        if (p != 360)
            phis.push_back(p);
    const std::vector<double> phi = distinct(phis, tolerance);
    const bool uneven = uneven_circle(phi, tolerance);
    const std::string coarse = uneven ? uneven_phi_fault(phi) : std::string();
    if (phi.size() <= 2 || (phi.size() >= 8 && even_circle(phi, tolerance)) ||
        (uneven && coarse.empty()))
        return;
    bool zero = false, ninety = false;
    for (double p : phi) {
        zero = zero || std::fabs(p) <= tolerance;
        ninety = ninety || std::fabs(p - 90) <= tolerance;
    }
    if (!zero || !ninety)
        return;
    if (uneven)
        note = coarse + ": the cuts are read as the two-cut form of phi = 0 and 90";
    std::size_t kept = 0;
    for (std::size_t i = 0; i < v.size(); ++i) {
        if (!near_0_or_90(v.phi[i], tolerance)) {
            dropped.push_back(v.theta[i], v.phi[i], v.e_theta[i], v.e_phi[i], v.line[i]);
            continue;
        }
        v.theta[kept] = v.theta[i];
        v.phi[kept] = v.phi[i];
        v.e_theta[kept] = v.e_theta[i];
        v.e_phi[kept] = v.e_phi[i];
        v.line[kept] = v.line[i];
        if (where)
            (*where)[kept] = std::move((*where)[i]);
        ++kept;
    }
    v.theta.resize(kept);
    v.phi.resize(kept);
    v.e_theta.resize(kept);
    v.e_phi.resize(kept);
    v.line.resize(kept);
    if (where)
        where->resize(kept);
}

// The dropped cuts that hold every theta of the grid, into f's other cuts.
void other_cuts(const field_values& dropped, far_field& f, double tolerance)
{
    const std::vector<double> phi = distinct(dropped.phi, tolerance);
    const std::size_t nt = f.theta.size();
    std::vector<int> seen(phi.size() * nt, 0);
    std::vector<std::complex<double>> et(phi.size() * nt), ep(phi.size() * nt);
    for (std::size_t i = 0; i < dropped.size(); ++i) {
        const std::size_t c = index_of(phi, dropped.phi[i], tolerance);
        const std::size_t t = index_of(f.theta, dropped.theta[i], tolerance);
        if (t == nt || std::fabs(f.theta[t] - dropped.theta[i]) > tolerance || seen[c * nt + t]++)
            continue;
        et[c * nt + t] = dropped.e_theta[i];
        ep[c * nt + t] = dropped.e_phi[i];
    }
    field_sample& s = f.samples.front();
    // A cut's missing pole (a cut over -180..180 folded holds no theta = 0)
    // from the field vector there, as the grid's phi = 0 holds it.
    for (std::size_t c = 0; c < phi.size(); ++c)
        for (std::size_t t : {std::size_t{0}, nt - 1}) {
            const double pole = t == 0 ? 0.0 : 180.0;
            if (seen[c * nt + t] || std::fabs(f.theta[t] - pole) > tolerance)
                continue;
            const double sense = t == 0 ? 1.0 : -1.0;  // theta-hat = sense x-hat at phi = 0
            const std::complex<double> ex = sense * s.e_theta[t], ey = s.e_phi[t];
            double cp, sp;
            cos_sin_degrees(phi[c], cp, sp);
            et[c * nt + t] = sense * (ex * cp + ey * sp);
            ep[c * nt + t] = -ex * sp + ey * cp;
            seen[c * nt + t] = 1;
        }
    for (std::size_t c = 0; c < phi.size(); ++c) {
        bool full = true;
        for (std::size_t t = 0; t < nt; ++t)
            full = full && seen[c * nt + t] > 0;
        if (!full)
            continue;
        const auto from = static_cast<std::ptrdiff_t>(c * nt), to = from + static_cast<std::ptrdiff_t>(nt);
        f.other_phi.push_back(phi[c]);
        s.other_e_theta.insert(s.other_e_theta.end(), et.begin() + from, et.begin() + to);
        s.other_e_phi.insert(s.other_e_phi.end(), ep.begin() + from, ep.begin() + to);
    }
}

bool agree(const field_values& v, std::size_t a, std::size_t b, double scale)
{
    const double limit = 1e-6 * scale;
    return std::abs(v.e_theta[a] - v.e_theta[b]) <= limit &&
           std::abs(v.e_phi[a] - v.e_phi[b]) <= limit;
}

// The field at the pole theta (0 or 180) and phi, from the field of point i.
void pole_field(const field_values& v, std::size_t i, double phi, std::complex<double>& e_theta,
                std::complex<double>& e_phi)
{
    // theta-hat = (c cos phi, c sin phi, 0) at the pole, c = cos theta;
    // phi-hat = (-sin phi, cos phi, 0).
    const double c = v.theta[i] < 90 ? 1.0 : -1.0;
    double c0, s0, cp, sp;
    cos_sin_degrees(v.phi[i], c0, s0);
    cos_sin_degrees(phi, cp, sp);
    const std::complex<double> ex = c * c0 * v.e_theta[i] - s0 * v.e_phi[i];
    const std::complex<double> ey = c * s0 * v.e_theta[i] + c0 * v.e_phi[i];
    e_theta = c * cp * ex + c * sp * ey;
    e_phi = -sp * ex + cp * ey;
}

// Where point i came from, for a message.
struct point_names {
    const field_values& values;
    const std::vector<std::string>* where;  // null: the line numbers
    std::string operator()(std::size_t i) const
    {
        return where ? (*where)[i] : line_text(values.line[i]);
    }
};

// Values rising by more than tolerance from one to the next.
bool apart(const double* v, std::size_t n, std::size_t stride, double tolerance)
{
    for (std::size_t k = 1; k < n; ++k)
        if (!(v[k * stride] - v[(k - 1) * stride] > tolerance))
            return false;
    return true;
}

// When the points are a regular grid in the order of two nested loops, the
// angles of each loop rising by more than the tolerance, so that each point
// is a cell of its own: the distinct theta and phi values as a sort would
// find them (phi without the repeat 360) and each cell's point.
bool nested_loops(const field_values& v, double tol, std::vector<double>& thetas,
                  std::vector<double>& phis, std::vector<int>& owner)
{
    const std::size_t n = v.size();
    if (n < 4 || n > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        return false;
    const bool theta_inner = v.theta[1] != v.theta[0];
    const std::vector<double>& inner = theta_inner ? v.theta : v.phi;
    const std::vector<double>& outer = theta_inner ? v.phi : v.theta;
    std::size_t m = 1;
    while (m < n && outer[m] == outer[0])
        ++m;
    if (m < 2 || n % m != 0)
        return false;
    const std::size_t blocks = n / m;
    if (!apart(inner.data(), m, 1, tol) || !apart(outer.data(), blocks, m, tol))
        return false;
    for (std::size_t b = 1; b < blocks; ++b)
        for (std::size_t j = 0; j < m; ++j)
            if (inner[b * m + j] != inner[j] || outer[b * m + j] != outer[b * m])
                return false;
    std::vector<double> in(inner.begin(), inner.begin() + static_cast<std::ptrdiff_t>(m));
    std::vector<double> out(blocks);
    for (std::size_t b = 0; b < blocks; ++b)
        out[b] = outer[b * m];
    thetas = theta_inner ? in : out;
    phis = theta_inner ? out : in;
    const bool repeat = phis.back() == 360;
    if (repeat)
        phis.pop_back();
    const std::size_t nt = thetas.size(), np = phis.size();
    owner.assign(nt * np, -1);
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t t = theta_inner ? i % m : i / m;
        const std::size_t p = theta_inner ? i / m : i % m;
        if (p < np)
            owner[p * nt + t] = static_cast<int>(i);
    }
    return true;
}

far_field grid_from(field_values& v, const point_names& name, std::vector<std::string>* where,
                    const std::string& source, const grid_rules& rules, double freq_mhz)
{
    const double tol = rules.tolerance;
    if (v.size() == 0)
        refuse(source, "no field values");
    // The largest field magnitude, worked out only when needed: when some
    // part is beyond 1e300 (and a magnitude may be too), or repeats are compared.
    double scale = -1.0;
    auto field_scale = [&v, &scale] {
        if (scale < 0) {
            scale = 0.0;
            for (std::size_t i = 0; i < v.size(); ++i)
                scale = std::max({scale, std::abs(v.e_theta[i]), std::abs(v.e_phi[i])});
        }
        return scale;
    };
    bool small = true;
    for (std::size_t i = 0; i < v.size(); ++i) {
        double& theta = v.theta[i];
        double& phi = v.phi[i];
        if (!(theta >= -tol && theta <= 180 + tol))
            refuse(source, name(i) + ": theta " + short_text(theta) +
                               " lies outside 0 to 180 degrees");
        if (!std::isfinite(phi) || std::fabs(phi) > 1e6)
            refuse(source, name(i) + ": phi " + short_text(phi) + " is out of range");
        theta = std::clamp(theta, 0.0, 180.0);
        if (std::fabs(phi - 360) <= tol) {
            phi = 360;  // a repeat of phi = 0, dropped below
        } else {
            phi = normal_phi(phi);
            if (phi > 360 - tol)
                phi = 0;
        }
        small = small && std::fabs(v.e_theta[i].real()) <= 1e300 &&
                std::fabs(v.e_theta[i].imag()) <= 1e300 && std::fabs(v.e_phi[i].real()) <= 1e300 &&
                std::fabs(v.e_phi[i].imag()) <= 1e300;
    }
    if (!small && !std::isfinite(field_scale()))
        refuse(source, "field values out of range");
    field_values dropped;
    std::string two_cut_note;
    if (rules.two_cuts_within)
        keep_two_cuts(v, where, tol, dropped, two_cut_note);

    far_field f;
    f.source = source;
    std::vector<double> phi_read;
    std::vector<int> owner;
    const bool placed = nested_loops(v, tol, f.theta, phi_read, owner);
    if (!placed) {
        std::vector<double> phis;
        phis.reserve(v.size());
        for (double phi : v.phi)
            if (phi != 360)
                phis.push_back(phi);
        f.theta = distinct(v.theta, tol);
        phi_read = distinct(phis, tol);
    }
    if (f.theta.size() > max_theta_values)
        refuse(source, std::to_string(f.theta.size()) + " theta values; a cut may hold at most " +
                           std::to_string(max_theta_values));
    if (f.theta.size() < 2)
        refuse(source, "a single theta value, " + short_text(f.theta[0]) +
                           "; a field needs at least 2");
    f.phi = even_phi(phi_read, source, tol);
    const std::size_t nt = f.theta.size(), np = f.phi.size();
    if (nt * np > v.size() + 2 * np)
        refuse(source, "the " + std::to_string(v.size()) + " field values do not fill a " +
                           std::to_string(nt) + " theta x " + std::to_string(np) + " phi grid");

    if (!placed) {
        owner.assign(nt * np, -1);
        for (std::size_t i = 0; i < v.size(); ++i) {
            if (v.phi[i] == 360)
                continue;
            const std::size_t k =
                index_of(phi_read, v.phi[i], tol) * nt + index_of(f.theta, v.theta[i], tol);
            if (owner[k] >= 0) {
                const std::size_t first = static_cast<std::size_t>(owner[k]);
                if (!rules.repeats_agree)
                    refuse(source, name(i) + ": " + angles_text(f.theta[k % nt], f.phi[k / nt]) +
                                       " again (first at " + name(first) + ")");
                if (!agree(v, first, i, field_scale()))
                    refuse(source, name(i) + ": the field at " +
                                       angles_text(f.theta[k % nt], f.phi[k / nt]) +
                                       " differs from the one at " + name(first));
                continue;
            }
            owner[k] = static_cast<int>(i);
        }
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
                pole_field(v, static_cast<std::size_t>(known), f.phi[p], s.e_theta[p * nt + t],
                           s.e_phi[p * nt + t]);
                owner[p * nt + t] = -2;
            }
    }
    for (std::size_t k = 0; k < nt * np; ++k) {
        if (owner[k] == -1)
            refuse(source, "no field at " + angles_text(f.theta[k % nt], f.phi[k / nt]) +
                               "; the grid has a gap");
        if (owner[k] >= 0) {
            const std::size_t i = static_cast<std::size_t>(owner[k]);
            s.e_theta[k] = v.e_theta[i];
            s.e_phi[k] = v.e_phi[i];
        }
    }
    f.samples.push_back(std::move(s));
    other_cuts(dropped, f, tol);
    if (!two_cut_note.empty())
        f.notes.push_back(source + ": " + two_cut_note);
    return f;
}

}  // namespace

std::string uneven_phi_fault(const std::vector<double>& phi)
{
    for (std::size_t k = 0; k < phi.size(); ++k) {
        const double end = k + 1 < phi.size() ? phi[k + 1] : phi.front() + 360;
        if (end - phi[k] <= max_uneven_phi_step + uneven_step_tolerance)
            continue;
        return "the phi step from " + step_text(phi[k]) + " to " + step_text(end) +
               " degrees is " + step_text(end - phi[k]) + " degrees; an uneven phi grid needs " +
               "steps of " + short_text(max_uneven_phi_step) + " degrees or less";
    }
    return "";
}

std::string uneven_theta_fault(const std::vector<double>& theta)
{
    for (std::size_t i = 1; i < theta.size(); ++i) {
        const double step = theta[i] - theta[i - 1];
        const bool forward = theta[i - 1] < 90 - uneven_step_tolerance;
        if (step <= (forward ? max_uneven_theta_step : max_uneven_back_theta_step) +
                        uneven_step_tolerance)
            continue;
        return "the theta step from " + step_text(theta[i - 1]) + " to " + step_text(theta[i]) +
               " degrees is " + step_text(step) + " degrees; an uneven theta grid needs steps of " +
               short_text(max_uneven_theta_step) + " degrees or less below 90 degrees and of " +
               short_text(max_uneven_back_theta_step) + " or less beyond";
    }
    return "";
}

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

void field_values::reserve(std::size_t n)
{
    theta.reserve(n);
    phi.reserve(n);
    e_theta.reserve(n);
    e_phi.reserve(n);
    line.reserve(n);
}

void field_values::push_back(double t, double p, std::complex<double> et,
                             std::complex<double> ep, std::size_t at)
{
    theta.push_back(t);
    phi.push_back(p);
    e_theta.push_back(et);
    e_phi.push_back(ep);
    line.push_back(at);
}

far_field grid_of(field_values values, const std::string& source, const grid_rules& rules,
                  double freq_mhz)
{
    return grid_from(values, point_names{values, nullptr}, nullptr, source, rules, freq_mhz);
}

far_field grid_of(std::vector<field_point> points, const std::string& source,
                  const grid_rules& rules, double freq_mhz)
{
    field_values v;
    std::vector<std::string> where;
    v.theta.reserve(points.size());
    v.phi.reserve(points.size());
    v.e_theta.reserve(points.size());
    v.e_phi.reserve(points.size());
    where.reserve(points.size());
    for (field_point& p : points) {
        v.theta.push_back(p.theta);
        v.phi.push_back(p.phi);
        v.e_theta.push_back(p.e_theta);
        v.e_phi.push_back(p.e_phi);
        where.push_back(std::move(p.where));
    }
    points.clear();
    v.line.assign(v.theta.size(), 0);
    return grid_from(v, point_names{v, &where}, &where, source, rules, freq_mhz);
}
