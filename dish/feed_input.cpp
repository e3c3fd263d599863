/*
 * Reads a feed from pattern files, a NEC-2 output or a field file into one feed_input, then
 * derives its frequency, cuts, match, analysis and written cut from that. read_feed_input comes
 * first and leaves two cuts, a field, or both. Where both are present the cuts are analysed and
 * the field serves the written cut. The later functions take the feed_input together with the same
 * options. written_cut_text also needs the finished analysis, because cuts without a field are
 * turned into a sphere from its fields.
 */
#include "dish/feed_input.h"

#include <cmath>
#include <utility>

#include "farfield/bor1.h"
#include "farfield/degree_trig.h"
#include "farfield/field_cuts.h"
#include "farfield/grasp_writer.h"
#include "farfield/nec2_field.h"
#include "farfield/nec_output.h"
#include "reflector/as_built.h"
#include "reflector/uneven_grid.h"
#include "model/constants.h"
#include "model/fixed_text.h"

// NEC-2 prints angles with two decimals.
constexpr double phi_tolerance = 0.005;
// The worst case is a mantissa near 1: 1.00000 may stand for a value 0.000005 away, a relative
// 5e-6.
constexpr double header_digits = 5e-6;  // relative: the rounding of a header's 6 significant digits

// The row's phi in 0..360 degrees.
static double phi_of(const pattern_row& row)
{
    // fmod keeps the sign of its argument, so -270 stays -270 and needs the added turn to become
    // 90.
    double p = std::fmod(row.phi, 360.0);
    return p < 0 ? p + 360 : p;
}

bool principal_rows_only(const nec_output& nec)
{
    // A phi of -0.001 comes out of phi_of as 359.999, so the plane phi = 0 is tested at both ends
    // of the circle. Rows at 180 or 270 make the output a grid; an output without rows passes as
    // two cuts.
    for (const pattern_row& row : nec.rows) {
        double p = phi_of(row);
        if (std::fabs(p) > phi_tolerance && std::fabs(p - 90) > phi_tolerance &&
            std::fabs(p - 360) > phi_tolerance)
            return false;
    }
    return true;
}

namespace {

// Whether the rows at phi = 90, and those at phi = 0 or 360, are each at
// most n, over every frequency: a grid of them, which needs every theta
// at every phi, then has at most n angles.
bool rows_a_plane_at_most(const nec_output& nec, std::size_t n)
{
    // The counts run over the frequencies together, so three frequencies of 100 angles count as
    // 300. That can only overstate a plane's angles, and the caller then reads the whole field to
    // learn the real number.
    std::size_t e = 0, h = 0;
    for (const pattern_row& row : nec.rows) {
        if (std::fabs(phi_of(row) - 90) <= phi_tolerance)
            ++h;
        else
            ++e;
    }
    return e <= n && h <= n;
}

// The other linear polarisation's co-polar field on the axis within
// pol_refusal_db of pol's: two cuts of a feed not plainly linear (a
// circular or slant one), whose other part's power the cuts nec2cuts
// writes would leave out.
bool other_linear_part(polarisation pol, const ludwig3& axis)
{
    const polarisation other = pol == polarisation::x ? polarisation::y : polarisation::x;
    const double mine = std::abs(co_polar(pol, axis, time_sign::plus_jwt));
    const double theirs = std::abs(co_polar(other, axis, time_sign::plus_jwt));
    // The fields are amplitudes, hence the division by 20. The test for theirs above 0 matters
    // when both parts are zero, where 0 >= 0 would report another part that is not there.
    return theirs * std::pow(10.0, pol_refusal_db / 20) >= mine && theirs > 0;
}

}  // namespace

polarisation two_cut_polarisation(const nec_output& nec, const cut_request& request,
                                  const std::string& path, bool& linear)
{
    // An asked linear angle is not one of the x and y cuts, so linear = false sends nec2_input to
    // the whole field.
    if (request.pol == polarisation::linear) {
        linear = false;
        return request.pol;
    }
    polarisation pol = request.pol == polarisation::automatic ? polarisation::x : request.pol;
    ludwig3 axis{0.0, 0.0};
    std::string error;
    // When axis_field gives no field, no choice is made and pol stays as asked, or x for
    // automatic.
    if (axis_field(nec, request, axis) &&
        !choose_polarisation(request.pol, axis, time_sign::plus_jwt, true, pol, error))
        throw feed_error(path + ": " + error);
    // A circular choice is not linear here whatever the axis holds, and x or y loses the flag when
    // the other part is too strong.
    linear = (pol == polarisation::x || pol == polarisation::y) && !other_linear_part(pol, axis);
    return pol;
}

namespace {

freq_choice choice_of(const cut_request& request)
{
    freq_choice c;
    if (request.freq_given) {
        c.which = freq_choice::given;
        c.mhz = request.freq_mhz;
    }
    return c;
}

// Ends in one of three ways: a full grid gives only a field; two cuts of a feed not plainly
// linear, or with too many angles, also give only a field; other two-cut outputs give cuts, with
// the field beside them where it was read.
feed_input nec2_input(const std::string& bytes, const std::string& path,
                      const feed_request& opts)
{
    feed_input in;
    in.kind = input_kind::nec2;
    nec_output nec;
    std::string error;
    if (!read_nec_text(bytes, nec, error))
        throw feed_error(path + ": " + error);
    in.feed_points = nec.feed_points;
    if (!principal_rows_only(nec)) {
        in.field = nec2_field(nec, path, choice_of(opts.request));
        return in;
    }
    // Two cuts: a linear polarisation of a linear feed as nec2cuts cuts it
    // (beyond talveros' 181 angles a cut, as a grid of the two), any other
    // by the BOR1 law of both linear parts.
    bool linear = true;
    in.pol = two_cut_polarisation(nec, opts.request, path, linear);
    // Not plainly linear, auto weighs every linear angle on the field.
    if (!linear && opts.request.pol == polarisation::automatic)
        in.pol = polarisation::automatic;
    // Beside the cuts of a linear feed the whole field serves only the
    // written cut; it also tells whether the cuts hold more angles than
    // talveros' files, which they cannot where no plane has more rows.
    std::optional<far_field> field;
    // The field is read only when something may need it: a feed not plainly linear, a cut to
    // write, or a plane that might exceed max_ang rows.
    if (!linear || !opts.field.write_cut_path.empty() ||
        !rows_a_plane_at_most(nec, static_cast<std::size_t>(max_ang))) {
        // A field read merely to count angles may fail without harm to the cuts, so the error is
        // dropped. It is passed on when the written cut or a feed not plainly linear depends on
        // the field.
        try {
            field = nec2_field(nec, path, choice_of(opts.request));
        } catch (const field_error&) {
            if (!opts.field.write_cut_path.empty() || !linear)
                throw;
        }
        if (!linear || (field && field->theta.size() > static_cast<std::size_t>(max_ang))) {
            in.field = std::move(field);
            return in;
        }
    }
    // The cuts must be made for the polarisation already settled on the axis, not for an automatic
    // request that would leave it open.
    cut_request request = opts.request;
    request.pol = in.pol;
    in.cuts = nec_output_cut_pair(nec, path, request);
    in.field = std::move(field);
    return in;
}

// The two cuts' sphere by the BOR1 law, on feedeff's fine grid, in
// talveros' phase sign.
far_field pair_field(const feed_fields& fields, const std::string& source)
{
    // The fields hold no angles of their own use here: index i of n is taken as 180 * i / (n - 1)
    // degrees, so 181 entries lie 1 degree apart. At least two entries are needed, or the division
    // is 0 by 0.
    std::vector<double> theta(fields.theta.size());
    for (std::size_t i = 0; i < theta.size(); ++i)
        theta[i] = 180.0 * static_cast<double>(i) / static_cast<double>(theta.size() - 1);
    far_field f = bor1_field(theta, fields.A, fields.B, 5.0, std::nan(""));
    f.source = source;
    f.convention = time_sign::minus_jwt;
    f.origin = "the pattern files' reference point";
    return f;
}

}  // namespace

field_options field_options_of(const feed_request& opts)
{
    field_options o;
    if (opts.request.freq_given)
        o.freq_mhz = opts.request.freq_mhz;
    o.sign = opts.field.sign;
    o.set_freq_mhz = opts.field.set_freq_mhz;
    o.request = opts.field.request;
    return o;
}

void check_field_choice(const field_choice& choice, input_kind kind)
{
    // A kind still at guess is treated like pattern files, so the kind has to be settled before
    // this check; read_input does so.
    if (choice.sign && (kind == input_kind::nec2 || kind == input_kind::openems ||
                        kind == input_kind::cuts || kind == input_kind::guess))
        throw feed_error(std::string("--time-sign is for text field files (GRASP, CST, FEKO, "
                                     "HFSS, grid); ") +
                         (kind == input_kind::nec2      ? "a NEC-2 output is e^{+jwt}"
                          : kind == input_kind::openems ? "an openEMS file is e^{+jwt}"
                                                        : "pattern files have --nec2-phase"));
    if (choice.request && kind != input_kind::feko)
        throw feed_error("--request names a request of a FEKO file; the input is a " +
                         std::string(input_kind_name(kind)) + " file");
    if (!choice.set_freq_mhz.empty() && kind != input_kind::grasp && kind != input_kind::grd)
        throw feed_error("--freq of several frequencies gives those of a GRASP cut file's sets; "
                         "the input is a " + std::string(input_kind_name(kind)) + " file");
}

// An uneven phi grid on even phi, for everything that turns or cuts it.
static feed_input even_input(feed_input in)
{
    // Cuts without a field and grids already even in phi pass through unchanged.
    if (!in.field || phi_even(*in.field))
        return in;
    // The even grid is built before the original is moved out of field, since the move leaves
    // nothing there to work from. A set uneven_field afterwards tells written_cut_text to write
    // the grid as read.
    far_field even = phi_evened(*in.field);
    in.uneven_field = std::move(in.field);
    in.field = std::move(even);
    return in;
}

static feed_input read_input(const feed_request& opts);

feed_input read_feed_input(const feed_request& opts)
{
    return even_input(read_input(opts));
}

static feed_input read_input(const feed_request& opts)
{
    if (opts.nec_path.empty() && opts.field_path.empty()) {
        feed_input in;
        in.cuts = file_cut_pair(opts.e_path, opts.h_path, opts.nec2_phase, opts.db);
        if (in.cuts->freq_mhz && opts.request.freq_given) {
            // The header holds 6 significant digits.
            const double stated = *in.cuts->freq_mhz, asked = opts.request.freq_mhz;
            // For example, 1296.123456 MHz is held in the header as 1296.12. The difference of
            // 0.0035 is within 5e-6 * 1296.12 = 0.0065, so --freq is accepted.
            if (std::fabs(asked - stated) > header_digits * stated)
                throw feed_error("--freq " + frequency_text(asked) +
                                 " contradicts the pattern files' header, Frequency " +
                                 frequency_text(stated));
            // The asked frequency replaces the header's because it carries the digits that
            // rounding took away.
            in.cuts->freq_mhz = asked;
        }
        return in;
    }
    // A NEC-2 path wins over a field path, and its kind is then fixed without looking at the
    // bytes.
    const std::string& path = opts.nec_path.empty() ? opts.field_path : opts.nec_path;
    std::string bytes = file_bytes(path);
    input_kind kind = opts.nec_path.empty() ? opts.field.input : input_kind::nec2;
    // Settled before the option check, which refuses options by the actual kind.
    if (kind == input_kind::guess)
        kind = guess_kind(bytes);
    check_field_choice(opts.field, kind);
    if (kind == input_kind::nec2)
        return nec2_input(bytes, path, opts);
    feed_input in;
    in.kind = kind;
    in.field = read_field_bytes(std::move(bytes), path, kind, field_options_of(opts));
    return in;
}

std::optional<double> input_frequency(const feed_input& in, const feed_request& opts)
{
    // The cuts come first because analyse_input works from them when both are held. A first sample
    // without a finite frequency is passed over, which leaves --freq to name it.
    if (in.cuts && in.cuts->freq_mhz)
        return in.cuts->freq_mhz;
    if (in.field && !in.field->samples.empty() && std::isfinite(in.field->samples.front().freq_mhz))
        return in.field->samples.front().freq_mhz;
    if (opts.request.freq_given)
        return opts.request.freq_mhz;
    return std::nullopt;
}

// The linear polarisation whose principal planes a field's cuts are: the
// one asked, or of x and y the stronger on the axis.
static polarisation linear_polarisation(const far_field& f, polarisation asked)
{
    if (asked == polarisation::rhcp || asked == polarisation::lhcp)
        throw feed_error(f.source + ": --pol " + polarisation_name(asked) +
                         ": the principal planes are cut for a linear polarisation, x or y");
    // With no sample to weigh on the axis, automatic falls back to x and another choice stands as
    // asked.
    if (f.theta.empty() || f.phi.empty() || f.samples.empty() || f.samples[0].e_theta.empty() ||
        f.samples[0].e_phi.empty())
        return asked == polarisation::automatic ? polarisation::x : asked;
    const field_sample& s = f.samples[0];
    // The axis is the angle nearest 0, not entry 0, as theta may begin elsewhere, for instance at
    // a negative angle.
    std::size_t axis = 0;
    for (std::size_t t = 1; t < f.theta.size(); ++t)
        if (std::fabs(f.theta[t]) < std::fabs(f.theta[axis]))
            axis = t;
    double c, sn;
    cos_sin_degrees(f.phi[0], c, sn);
    const std::complex<double> et = s.e_theta[field_index(f, 0, axis)];
    const std::complex<double> ep = s.e_phi[field_index(f, 0, axis)];
    // Turns the theta and phi components on the axis into x and y. At phi = 0 they are x and y
    // already; at phi = 90 (c = 0, sn = 1) x is -ep and y is et.
    const ludwig3 e{et * c - ep * sn, et * sn + ep * c};
    polarisation pol = polarisation::x;
    std::string error;
    if (!choose_polarisation(asked, e, f.convention, false, pol, error))
        throw feed_error(f.source + ": " + error);
    return pol;
}

cut_pair input_cuts(const feed_input& in, const feed_request& opts,
                    std::optional<double> freq)
{
    cut_pair cuts;
    if (in.cuts)
        cuts = *in.cuts;
    else {
        // The plot's patterns of a circular feed: its stronger linear part.
        polarisation pol = opts.request.pol;
        // linear_polarisation refuses a circular request, so it is replaced before the call.
        if (pol == polarisation::rhcp || pol == polarisation::lhcp)
            pol = polarisation::automatic;
        principal_cuts(*in.field, 0, linear_polarisation(*in.field, pol), cuts.e_plane,
                       cuts.h_plane);
    }
    // The caller's frequency replaces the one in the cuts, even when it is none.
    cuts.freq_mhz = freq;
    return cuts;
}

std::optional<feed_match> nec_match(const std::vector<nec_feed_point>& points,
                                    const feed_request& opts, std::optional<double> freq,
                                    const std::string& path)
{
    if (!opts.z0)
        return std::nullopt;
    feed_match m;
    // The sources are checked at every point before one is matched, so a point with several
    // sources is refused even at a frequency that was not asked for.
    for (const nec_feed_point& p : points) {
        if (p.sources > 1)
            throw feed_error(path + ": --z0 takes a model of one source; line " +
                             std::to_string(p.line) + " gives " + std::to_string(p.sources) +
                             " (" + p.tags + ")");
    }
    for (const nec_feed_point& p : points) {
        // Without a frequency only points that have none themselves match. Otherwise the tolerance
        // is relative: at 1000 MHz it is 1e-6 MHz.
        const bool here = !freq ? !std::isfinite(p.freq_mhz)
                                : std::fabs(p.freq_mhz - *freq) <= 1e-9 * *freq;
        if (!here || p.sources != 1)
            continue;
        // The negated test also refuses a NaN resistance.
        if (!(p.impedance.real() > 0))
            throw feed_error(path + ": line " + std::to_string(p.line) +
                             ": the source's input impedance has a resistance of " +
                             short_text(p.impedance.real()) +
                             " ohms, not above 0: its match to --z0 means nothing");
        const std::complex<double> gamma = reflection_of(p.impedance, *opts.z0);
        m.match = mismatch_efficiency(gamma);
        // The VSWR grows without bound as the reflection nears 1, so it is left empty there.
        if (std::abs(gamma) < 1)
            m.vswr = vswr_of(gamma);
        // The share of the input power that is radiated: 0.95 W out of 1 W gives 0.95. It needs a
        // positive input power to divide by.
        if (p.input_power > 0 && p.radiated_power >= 0)
            m.ohmic = p.radiated_power / p.input_power;
        // The first point at the frequency decides; later ones are not looked at.
        return m;
    }
    return m;
}

std::optional<feed_match> input_match(const feed_input& in, const feed_request& opts,
                                      std::optional<double> freq)
{
    if (!opts.z0)
        return std::nullopt;
    // An empty match, unlike none, says that --z0 was given but the input holds no source to
    // match.
    if (in.kind != input_kind::nec2)
        return feed_match();
    return nec_match(in.feed_points, opts, freq,
                     opts.nec_path.empty() ? opts.field_path : opts.nec_path);
}

feed_analysis analyse_input(const feed_input& in, const feed_request& opts,
                            const dish_setup& dish, const std::vector<double>& f_over_d,
                            std::optional<double> freq, bool sweep)
{
    // A polarisation settled while reading a two-cut NEC-2 output goes before the option; other
    // inputs leave it automatic and use the request.
    const polarisation asked = in.pol == polarisation::automatic ? opts.request.pol : in.pol;
    // One of cuts and field must be set, as read_feed_input leaves it. The cuts go first because a
    // field beside them is there for the written cut.
    feed_analysis a = in.cuts ? analyse_feed(input_cuts(in, opts, freq), dish, f_over_d, sweep)
                              : analyse_field(*in.field, 0, asked, freq, dish, f_over_d, sweep,
                                              opts.request.linear_deg);
    if (in.cuts && in.kind == input_kind::nec2) {
        // The analysis of a cut pair is not told where the cuts came from, so the NEC-2 kind and
        // its polarisation are entered afterwards.
        a.kind = field_kind::nec2;
        a.pol = in.pol;
    }
    // Marks a polarisation as chosen automatically only when the analysis has one, judged by the
    // option itself because in.pol may already hold the result.
    a.pol_auto = a.pol && opts.request.pol == polarisation::automatic;
    return a;
}

std::string written_cut_text(const feed_input& in, const feed_analysis& a)
{
    // The grid as read goes before its evened copy, so the written cut keeps the input's own phi
    // angles.
    if (in.uneven_field)
        return grasp_cut_text(*in.uneven_field, 0);
    if (in.field)
        return grasp_cut_text(*in.field, 0);
    // Reached only with cuts alone, whose fields come from the analysis and whose source name is
    // the E-plane's.
    return grasp_cut_text(pair_field(a.fields, in.cuts->e_plane.source), 0);
}
