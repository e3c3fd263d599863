// The text readers of field files (GRASP cuts, plain grids), the GRASP
// writer and the guess of a file's kind.

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstring>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "farfield/field_file.h"
#include "farfield/grasp_cut.h"
#include "farfield/grasp_writer.h"
#include "farfield/plain_grid.h"

namespace {

using cplx = std::complex<double>;
// Multiplying by it turns degrees into radians, dividing turns radians into degrees.
constexpr double deg = 3.14159265358979323846 / 180;

// A feed that is not BOR1: an m = 1 part of unequal planes and an m = 3
// part, e^{-jwt}, in spherical components.
void feed_at(double theta, double phi, cplx& e_theta, cplx& e_phi)
{
    // At theta = 0 both a and b are 1, so the components are cos(phi) and -sin(phi): one and the
    // same vector seen from every phi, as a pole needs. At 180 the field falls to 0.
    const double t = theta * deg, p = phi * deg;
    const cplx a = std::polar(std::cos(t / 2) * std::cos(t / 2), 0.7 * (1 - std::cos(t)));
    const cplx b = std::polar(std::cos(t / 2), 0.4 * (1 - std::cos(t)));
    // The factor sin(t) removes the m = 3 part at both poles, where it would otherwise give a
    // different vector for each phi.
    const cplx c = 0.1 * std::sin(t) * cplx(0.3, 1);
    e_theta = a * std::cos(p) + c * std::cos(3 * p);
    e_phi = -b * std::sin(p) - c * std::sin(3 * p);
}

// 17 significant digits are enough for a double to come back from text with the same bits, which
// the exact comparisons below depend on.
std::string number(double v)
{
    std::ostringstream s;
    s.precision(17);
    s << v;
    return s.str();
}

// A GRASP cut file of the feed: ICOMP 1 or 3, theta -180..180 at
// phi = 0..180 - step, or 0..180 at phi = 0..360 - step.
std::string grasp_text(int icomp, bool two_sided, double theta_step, double phi_step)
{
    std::ostringstream out;
    const double phi_end = two_sided ? 180 : 360;
    // The small margin keeps rounding in the summed phi from adding a cut at the end angle, which
    // would repeat directions already written.
    for (double c = 0; c < phi_end - 1e-9; c += phi_step) {
        const double from = two_sided ? -180 : 0;
        // Both ends count: with steps of 2 degrees a two-sided cut has 360 / 2 + 1 = 181 values
        // and a one-sided cut 91. lround absorbs a quotient that isn't quite whole.
        const int n = static_cast<int>(std::lround((180 - from) / theta_step)) + 1;
        out << "cut at phi " << c << "\n" << from << ' ' << theta_step << ' ' << n << ' ' << c
            << ' ' << icomp << " 1 2\n";
        for (int i = 0; i < n; ++i) {
            double th = from + i * theta_step, ph = c;
            // A negative theta lies on the far side of the pole: theta = -30 at phi = 45 is the
            // direction theta = 30, phi = 225, and the feed is evaluated there.
            if (th < 0) {
                th = -th;
                ph += 180;
            }
            cplx et, ep;
            feed_at(th, ph, et, ep);
            // Along a cut that runs through the pole the theta and phi unit vectors point opposite
            // to those of the same direction named with a positive theta. The field is the same,
            // so both components change sign; without this the two halves of a cut would disagree
            // at the pole.
            if (from + i * theta_step < 0) {
                et = -et;
                ep = -ep;
            }
            cplx a = et, b = ep;
            // ICOMP 3 holds the linear co and cross components, a rotation of the spherical ones
            // by phi. For E_theta = cos(phi), E_phi = -sin(phi) it gives a = 1 and b = 0. The
            // angle is the cut's own phi, not ph, because the components have already been turned
            // to the cut's directions.
            if (icomp == 3) {
                const double s = std::sin(c * deg), k = std::cos(c * deg);
                a = et * k - ep * s;
                b = et * s + ep * k;
            }
            // Two complex values as four numbers on a line, which is what NCOMP 2 in the header
            // promises.
            out << number(a.real()) << ' ' << number(a.imag()) << ' ' << number(b.real()) << ' '
                << number(b.imag()) << '\n';
        }
    }
    return out.str();
}

void expect_feed(const far_field& f, double tolerance)
{
    // A failed ASSERT here leaves this helper, not the test that called it. The check on the
    // sample count guards the indexing below.
    ASSERT_EQ(f.samples.size(), 1u);
    for (std::size_t p = 0; p < f.phi.size(); ++p)
        for (std::size_t t = 0; t < f.theta.size(); ++t) {
            cplx et, ep;
            feed_at(f.theta[t], f.phi[p], et, ep);
            // The size of the complex difference is compared, so an error of phase or sign shows
            // as well as one of amplitude.
            ASSERT_NEAR(std::abs(f.samples[0].e_theta[field_index(f, p, t)] - et), 0, tolerance)
                << f.theta[t] << ' ' << f.phi[p];
            ASSERT_NEAR(std::abs(f.samples[0].e_phi[field_index(f, p, t)] - ep), 0, tolerance)
                << f.theta[t] << ' ' << f.phi[p];
        }
}

// Returns the reader's message, or an empty string when the text is accepted, so one helper serves
// both the refusals and the checks that a good file passes.
std::string refusal(const std::string& text, bool grasp)
{
    // Only field_error is caught: some other exception from a reader escapes and fails the test
    // instead of passing for a refusal.
    try {
        if (grasp)
            read_grasp_cut(text, "f.cut", 1296, time_sign::minus_jwt);
        else
            read_plain_grid(text, "f.txt", 1296, time_sign::plus_jwt);
    } catch (const field_error& e) {
        return e.what();
    }
    return "";
}

}  // namespace

TEST(GraspCut, EveryFormOfTheSameFieldReadsTheSame)
{
    // ICOMP 1 and 3, one-sided cuts over the circle and two-sided cuts
    // over half of it (their negative theta the other half, their poles
    // made from the field vector there).
    const struct {
        int icomp;
        bool two_sided;
    } forms[] = {{1, false}, {3, false}, {1, true}, {3, true}};
    // The same field is written in four ways; the expected grid and values below don't depend on
    // the form.
    for (const auto& form : forms) {
        SCOPED_TRACE(std::to_string(form.icomp) + (form.two_sided ? " two-sided" : ""));
        far_field f = read_grasp_cut(grasp_text(form.icomp, form.two_sided, 2, 15), "f.cut", 1296,
                                     time_sign::minus_jwt);
        EXPECT_EQ(f.kind, field_kind::grasp);
        EXPECT_EQ(f.convention, time_sign::minus_jwt);
        // Theta 0 to 180 by 2 degrees is 91 values, and 360 / 15 = 24 cuts. A two-sided file has
        // 12 cuts of 181 values, which must be folded into the same 24 half cuts.
        ASSERT_EQ(f.theta.size(), 91u);
        ASSERT_EQ(f.phi.size(), 24u);
        EXPECT_EQ(f.phi[1], 15.0);
        EXPECT_EQ(f.samples[0].freq_mhz, 1296);
        expect_feed(f, 1e-12);
    }
}

TEST(GraspCut, WrittenAndReadBackIsTheSource)
{
    // The source is read from text first, so what is compared later is one reading against another
    // and not against freshly computed values.
    far_field f = read_grasp_cut(grasp_text(1, true, 5, 30), "f.cut", 1296, time_sign::minus_jwt);
    const far_field back =
        read_grasp_cut(grasp_cut_text(f, 0), "back.cut", 1296, grasp_written_sign);
    ASSERT_EQ(back.theta.size(), f.theta.size());
    // The phi values must be equal as doubles, while theta is allowed a rounding error of 1e-12.
    ASSERT_EQ(back.phi, f.phi);
    for (std::size_t t = 0; t < f.theta.size(); ++t)
        EXPECT_NEAR(back.theta[t], f.theta[t], 1e-12);
    // Written as e^{+jwt}: the e^{-jwt} values come back conjugated, exactly.
    for (std::size_t k = 0; k < f.samples[0].e_theta.size(); ++k) {
        // Equality without a tolerance holds because conjugation merely changes a sign; the writer
        // must therefore print enough digits to restore each double.
        EXPECT_EQ(back.samples[0].e_theta[k], std::conj(f.samples[0].e_theta[k])) << k;
        EXPECT_EQ(back.samples[0].e_phi[k], std::conj(f.samples[0].e_phi[k])) << k;
    }
}

TEST(GraspCut, TwoCutFieldIsWrittenAsItsBor1Sphere)
{
    // Built by hand, since the case needs a field that holds just the cuts phi = 0 and 90. Its
    // convention is the writer's own, so no conjugation comes in.
    far_field f;
    f.source = "two";
    f.theta = {0, 90, 180};
    f.phi = {0, 90};
    f.convention = grasp_written_sign;
    // Values run through theta within a cut, then on to the next cut: the first three are phi = 0,
    // the last three phi = 90. E_theta is filled at phi = 0 and E_phi at phi = 90, the two
    // components a BOR1 field has there.
    f.samples.push_back({1296, {cplx(1, 0), cplx(0.5, 0.1), cplx(0, 0.1), cplx(0, 0), cplx(0, 0), cplx(0, 0)},
                         {cplx(0, 0), cplx(0, 0), cplx(0, 0), cplx(-1, 0), cplx(-0.2, 0), cplx(0, -0.1)},
                         {},
                         {}});
    const far_field s = read_grasp_cut(grasp_cut_text(f, 0), "s.cut", 1296, grasp_written_sign);
    // The writer fills the circle in steps of 5 degrees, 360 / 5 = 72 cuts.
    ASSERT_EQ(s.phi.size(), 72u);
    for (std::size_t p = 0; p < s.phi.size(); ++p) {
        const double c = std::cos(s.phi[p] * deg), sn = std::sin(s.phi[p] * deg);
        // A is E_theta of the cut at phi = 0 and B is minus E_phi of the cut at phi = 90; the
        // sphere is then E_theta = A cos(phi), E_phi = -B sin(phi). At theta = 90, phi = 90 this
        // gives E_phi = -0.2, the value put in above.
        const cplx A[] = {cplx(1, 0), cplx(0.5, 0.1), cplx(0, 0.1)};
        const cplx B[] = {cplx(1, 0), cplx(0.2, 0), cplx(0, 0.1)};
        for (std::size_t t = 0; t < 3; ++t) {
            EXPECT_NEAR(std::abs(s.samples[0].e_theta[field_index(s, p, t)] - A[t] * c), 0, 1e-15);
            EXPECT_NEAR(std::abs(s.samples[0].e_phi[field_index(s, p, t)] + B[t] * sn), 0, 1e-15);
        }
    }
}

TEST(GraspCut, HostileFilesAreRefusedByName)
{
    // A sound file, accepted at the end of the test, so the refusals can't come from a reader that
    // turns everything down.
    const std::string good = grasp_text(1, false, 45, 90);
    // One cut of theta 0, 90, 180 at phi = 0, with ICOMP 1, ICUT 1 and NCOMP 2. Many cases below
    // change a single number of this parameter line.
    const std::string head = "t\n0 90 3 0 1 1 2\n";
    const std::string row = "1 0 0 0\n";
    const struct {
        std::string text, message;
    } cases[] = {
        {"", "f.cut: no field values"},
        {"title only\n", "f.cut: line 1: a cut's text line without the line of its parameters"},
        {"t\n0 90 3 0 1 1\n" + row, "line 2: not a cut's line"},
        {"t\n0 90 3.5 0 1 1 2\n" + row, "V_NUM 3.5 is not a count"},
        {"t\n0 90 0 0 1 1 2\n", "V_NUM 0 is not a count"},
        {"t\n0 90 1e9 0 1 1 2\n" + row, "V_NUM 1e+09 is not a count"},
        {"t\n0 90 3 0 1 2 2\n" + row, "ICUT 2: conical cuts (theta fixed); feedeff needs "
                                        "spherical polar cuts (ICUT 1, phi fixed)"},
        {"t\n0 90 3 0 1 7 2\n" + row, "ICUT 7; only spherical polar cuts"},
        {"t\n0 90 3 0 4 1 2\n" + row, "ICOMP 4 holds amplitudes without phase"},
        {"t\n0 90 3 0 9 1 2\n" + row, "ICOMP 9 holds amplitudes without phase"},
        {"t\n0 90 3 0 10 1 2\n" + row, "ICOMP 10; only 1 (E_theta, E_phi), 2"},
        {"t\n0 90 3 0 1 1 4\n" + row, "NCOMP 4; only 2 or 3"},
        {head + row + "1 0 0 0 0 0\n" + row, "line 4: not 4 numbers"},
        {"t\n0 90 3 0 1 1 3\n1 0 0 0 0 0\n" + row + row, "line 4: not 6 numbers"},
        {"t\n0 0 3 0 1 1 2\n" + row, "V_INC is 0"},
        {"t\n0 200 3 0 1 1 2\n" + row, "beyond -180 to 180 and 0 to 360 degrees"},
        {"t\n-10 200 3 0 1 1 2\n" + row, "beyond -180 to 180 and 0 to 360 degrees"},
        {"t\n0 nan 3 0 1 1 2\n" + row, "not a cut's line"},
        {head + row + row, "the file ends after 2 of the cut's 3 values"},
        {head + row + "1 0 x 0\n" + row, "line 4: not 4 numbers"},
        {head + row + "1 0 NaN 0\n" + row, "line 4: not 4 numbers"},
        {head + row + "1 0 inf 0\n" + row, "line 4: not 4 numbers"},
        {head + row + "1 0 0\n" + row, "line 4: not 4 numbers"},
        // A bad line in a cut the file ends before: the end is what is said.
        {"t\n0 90 4 0 1 1 2\n" + row + "1 0 x 0\n" + row,
         "f.cut: the file ends after 3 of the cut's 4 values (line 2)"},
        {"t\n0 90 4 0 1 1 2\n" + row + "1 0 x 0\n" + row + row, "line 4: not 4 numbers"},
        {head + row + "1 0 0 0 0\n" + row, "line 4: not 4 numbers"},
        {head + row + "1.0D+00 0 0 0 0 0\n" + row, "line 4: not 4 numbers"},
        {head + row + row + row + "next cut\n", "f.cut: line 6: a cut's text line without the line"},
        {head + row + row + row + "\n\nx\n", "f.cut: line 7: not a cut's line"},
        {head + row + row + row + "t\n0 90 3 45 1 1 2\n" + row + row + row,
         "the phi cuts 0, 45 are neither the two cuts 0 and 90 nor an even grid"},
        {head + row + row + row + "t\n0 45 3 90 1 1 2\n" + row + row + row,
         "no field at theta = 45, phi = 0; the grid has a gap"},
        {head + row + row + row + "t\n0 90 3 90 1 1 2\n" + row + row + row +
             "t\n0 90 3 0 1 1 2\n2 0 0 0\n" + row + row,
         "f.cut: 2 sets of cuts, one frequency each (the second begins at line 11, where "
         "phi = 0 comes again); GRASP names no frequency: give one for each set, in order, "
         "with --freq F1,F2,..."},
    };
    // Two checks for each case: the reason appears somewhere in the message, and the message opens
    // with the file's name.
    for (const auto& c : cases) {
        const std::string got = refusal(c.text, true);
        EXPECT_NE(got.find(c.message), std::string::npos) << c.text << "\ngot: " << got;
        EXPECT_EQ(got.rfind("f.cut: ", 0), 0u) << got;
    }
    EXPECT_EQ(refusal(good, true), "");
}

// The lines of a cut file as its reader takes them: any text line, a
// blank one too, CR LF or lone CR ends, blank lines at the end, Fortran's
// exponents; each reads to the same field as the plain file.
TEST(GraspCut, LineFormsReadAsThePlainFile)
{
    const std::string plain = grasp_text(1, false, 45, 90);
    // The search resumes after the inserted text. Replacing "\n" by "\r\n" would otherwise find
    // the new "\n" again and loop without end.
    auto replaced = [](std::string text, const std::string& from, const std::string& to) {
        for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size())
            text.replace(at, from.size(), to);
        return text;
    };
    const far_field want = read_grasp_cut(plain, "f.cut", 1296, time_sign::minus_jwt);
    // In the first form the pattern stops before the line end, so the text lines become blank but
    // stay in place; removing the lines themselves would shift the parameters. The last form turns
    // 6e-17 into 6D-17, and the rounding residue at right angles supplies such numbers.
    const std::string forms[] = {
        std::regex_replace(plain, std::regex("cut at phi [^\n]*"), ""),
        plain + "\n  \n\t\n",
        replaced(plain, "\n", "\r\n"),
        replaced(plain, "\n", "\r") + "\r\r",
        replaced(replaced(plain, "e-", "D-"), "e+", "D+"),
    };
    // These two checks confirm that the replacements took effect; an unchanged text would pass the
    // comparison without testing its form.
    ASSERT_EQ(forms[0].find("cut at"), std::string::npos);
    ASSERT_NE(forms[4].find("D-"), std::string::npos);
    for (const std::string& text : forms) {
        const far_field got = read_grasp_cut(text, "f.cut", 1296, time_sign::minus_jwt);
        ASSERT_EQ(got.theta, want.theta);
        ASSERT_EQ(got.phi, want.phi);
        ASSERT_EQ(got.samples.size(), 1u);
        // Exact equality, since the digits are the same in all the forms.
        EXPECT_EQ(got.samples[0].e_theta, want.samples[0].e_theta);
        EXPECT_EQ(got.samples[0].e_phi, want.samples[0].e_phi);
    }
}

TEST(PlainGrid, AnyOrderCommentsAndPhi360)
{
    std::vector<std::string> lines;
    // Phi runs up to and including 360, so the cut at 0 is present twice, 13 x 19 = 247 lines. The
    // reader must fold 360 onto 0 and not refuse it as a repeated point.
    for (int p = 0; p <= 360; p += 30)
        for (int t = 0; t <= 180; t += 10) {
            cplx et, ep;
            feed_at(t, p, et, ep);
            // Angles are whole numbers here, amplitudes and phases have full precision. The tab in
            // the middle checks that columns may be parted by more than spaces.
            lines.push_back(std::to_string(t) + " " + std::to_string(p) + " " +
                            number(std::abs(et)) + " " + number(std::arg(et) / deg) + "\t" +
                            number(std::abs(ep)) + " " + number(std::arg(ep) / deg));
        }
    std::string forward = "# theta phi |Et| pt |Ep| pp\n\n", shuffled = "  # reordered\r\n";
    for (const std::string& l : lines)
        forward += l + "\n";
    // Stepping by 37 modulo 247 visits each line once, in the order 0, 37, 74 and so on, because
    // 37 is prime and doesn't divide 247.
    for (std::size_t i = 0; i < lines.size(); ++i)
        shuffled += lines[(i * 37) % lines.size()] + "\r\n";
    // Guards the shuffle: if the number of lines became a multiple of 37, some would be taken
    // repeatedly and others left out.
    ASSERT_EQ(lines.size() % 37 == 0, false);
    for (const std::string& text : {forward, shuffled}) {
        // NaN stands for a frequency that isn't known, and it must come through to the sample
        // unchanged.
        far_field f = read_plain_grid(text, "g.txt", std::nan(""), time_sign::minus_jwt);
        EXPECT_EQ(f.kind, field_kind::grid);
        EXPECT_EQ(f.theta.size(), 19u);
        // 12 cuts and not 13, as 360 has joined 0.
        EXPECT_EQ(f.phi.size(), 12u);
        EXPECT_TRUE(std::isnan(f.samples[0].freq_mhz));
        expect_feed(f, 1e-12);
    }
}

// A grid in the order of two nested loops goes into place without a sort;
// it must read to the bit as the same lines in any other order do.
TEST(PlainGrid, NestedLoopOrderReadsAsAnyOrder)
{
    // written_t changes the theta that is printed, not the one the feed is evaluated at, so a
    // nudged line carries the same field values. The default of -1 means to print t itself.
    auto line = [](double t, double p, double written_t = -1) {
        cplx et, ep;
        feed_at(t, p, et, ep);
        return number(written_t < 0 ? t : written_t) + " " + number(p) + " " + number(std::abs(et)) + " " +
               number(std::arg(et) / deg) + " " + number(std::abs(ep)) + " " +
               number(std::arg(ep) / deg) + "\n";
    };
    std::string theta_inner, phi_inner, nudged, shuffled;
    std::vector<std::string> lines;
    for (int p = 0; p <= 360; p += 30)
        for (int t = 0; t <= 180; t += 10) {
            theta_inner += line(t, p);
            // Each cut's theta off by less than the tolerance: the loops
            // are not exact, and the sort merges them.
            nudged += line(t, p, t + (p == 60 ? 1e-9 : 0.0));
            lines.push_back(line(t, p));
        }
    // The same lines with the loops exchanged: phi runs fastest, theta slowest.
    for (int t = 0; t <= 180; t += 10)
        for (int p = 0; p <= 360; p += 30)
            phi_inner += line(t, p);
    for (std::size_t i = 0; i < lines.size(); ++i)
        shuffled += lines[(i * 37) % lines.size()];
    // The shuffled text is the reference, because its order fits neither pair of nested loops.
    const far_field want = read_plain_grid(shuffled, "g.txt", 1296, time_sign::plus_jwt);
    for (const std::string& text : {theta_inner, phi_inner, nudged}) {
        const far_field f = read_plain_grid(text, "g.txt", 1296, time_sign::plus_jwt);
        // Equality covers the nudged text too: the 1e-9 must vanish in the merge and leave the
        // round theta values.
        ASSERT_EQ(f.theta, want.theta);
        ASSERT_EQ(f.phi, want.phi);
        const field_sample &a = f.samples.at(0), &b = want.samples.at(0);
        // The sizes must agree before memcmp, which reads as many bytes from b as a holds.
        ASSERT_EQ(a.e_theta.size(), b.e_theta.size());
        // A comparison of bytes is stricter than ==, which takes 0.0 and -0.0 for equal.
        EXPECT_EQ(std::memcmp(a.e_theta.data(), b.e_theta.data(), a.e_theta.size() * sizeof(cplx)), 0);
        EXPECT_EQ(std::memcmp(a.e_phi.data(), b.e_phi.data(), a.e_phi.size() * sizeof(cplx)), 0);
    }
    // A point given twice within the loops is refused by its line.
    std::string twice = theta_inner;
    const std::size_t third = twice.find('\n', twice.find('\n') + 1) + 1;
    const std::size_t fourth = twice.find('\n', third) + 1;
    twice.replace(third, fourth - third, line(10, 0));
    EXPECT_NE(refusal(twice, false).find("line 3: theta = 10, phi = 0 again (first at line 2)"),
              std::string::npos)
        << refusal(twice, false);
}

TEST(PlainGrid, HostileFilesAreRefusedByName)
{
    const std::string ok = "0 0 1 0 0 0\n0 90 1 0 0 0\n90 0 1 0 0 0\n90 90 1 0 0 0\n";
    // A repeated point is refused even when its values are the same. Even spacing over the circle
    // isn't enough either: phi 0, 120, 240 is turned down. In the gap case the appended lines
    // bring in phi 180 and 270 but give theta = 90 at 270 alone.
    const struct {
        std::string text, message;
    } cases[] = {
        {"", "f.txt: no field values"},
        {"# nothing\n\n", "f.txt: no field values"},
        {ok + "0 0 1 0 0\n", "line 5: not 6 numbers"},
        {ok + "0 0 1 0 0 0 7\n", "line 5: not 6 numbers"},
        {ok + "0 180 1 0 zero 0\n", "line 5: not 6 numbers"},
        {ok + "0 180 nan 0 0 0\n", "line 5: not 6 numbers"},
        {ok + "0 180 -1 0 0 0\n", "line 5: an amplitude below 0"},
        {ok + "0 180 1 1e300 0 0\n", "line 5: a phase out of range"},
        {ok + "190 0 1 0 0 0\n", "line 5: theta 190 lies outside 0 to 180 degrees"},
        {ok + "0 0 1 0 0 0\n", "line 5: theta = 0, phi = 0 again (first at line 1)"},
        {ok + "0 180 1 0 0 0\n0 270 1 0 0 0\n90 270 1 0 0 0\n",
         "no field at theta = 90, phi = 180; the grid has a gap"},
        {"0 0 1 0 0 0\n0 90 1 0 0 0\n", "a single theta value, 0"},
        {"0 0 1 0 0 0\n0 120 1 0 0 0\n0 240 1 0 0 0\n10 0 1 0 0 0\n10 120 1 0 0 0\n10 240 1 0 0 0\n",
         "the phi cuts 0, 120, 240 are neither"},
    };
    for (const auto& c : cases) {
        const std::string got = refusal(c.text, false);
        EXPECT_NE(got.find(c.message), std::string::npos) << c.text << "\ngot: " << got;
    }
    // The base grid must pass, so each refusal above is due to what was added to it.
    EXPECT_EQ(refusal(ok, false), "");
}

TEST(FieldFile, KindIsToldByContent)
{
    // The number of columns separates the text kinds: 7 numbers on the line after a title mean
    // GRASP, 6 a grid, 3 cuts. Text that shows none of the other signs, an empty file included,
    // falls to cuts. The explicit length 8 takes exactly the signature's bytes.
    const struct {
        std::string bytes;
        input_kind kind;
    } cases[] = {
        {std::string("\x89HDF\r\n\x1a\n", 8) + "rest", input_kind::openems},
        {"header\n ... RADIATION PATTERNS ...\n", input_kind::nec2},
        {"any title\n-180 1 361 0 1 1 2\n1 0 0 0\n", input_kind::grasp},
        {"# grid\n0 0 1 0 0 0\n", input_kind::grid},
        {"Feed pattern\n0 0 0\n10 1 5\n", input_kind::cuts},
        {"0 0 0\n10 1 5\n", input_kind::cuts},
        {"", input_kind::cuts},
    };
    for (const auto& c : cases)
        EXPECT_EQ(guess_kind(c.bytes), c.kind) << c.bytes;
}
