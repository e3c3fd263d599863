#include "farfield/pattern_text.h"

#include "farfield/file_system.h"

#include <charconv>
#include <cmath>
#include <sstream>

// The reader cuts longer lines into pieces and echoes at most 78
// characters of a description line.
constexpr std::string::size_type description_width = 78;

double db_below(double mag, double max_mag)
{
    if (!(mag > 0.0))
        return db_floor;
    double db = -20.0 * std::log10(mag / max_mag);
    if (db > db_floor)
        return db_floor;
    return db == 0.0 ? 0.0 : db;
}

// A description line must not begin with a digit, or the reader takes it
// for data.
static void describe(std::ostringstream& out, const std::string& line)
{
    std::string text = line.substr(0, description_width);
    if (!text.empty() && text[0] >= '0' && text[0] <= '9')
        text = "  " + text.substr(0, description_width - 2);
    out << text << '\n';
}

// The value with that many decimals, as printf's %.Nf writes it.
static void append_fixed(std::string& text, double value, int decimals)
{
    char buf[400];
    const std::to_chars_result r =
        std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
    text.append(buf, r.ptr);
}

std::string pattern_file_text(const feed_cuts& cuts, bool e_plane, const cut_source& source)
{
    const pattern_cut& cut = e_plane ? cuts.e_plane : cuts.h_plane;
    std::ostringstream out;
    std::ostringstream phi;
    phi << cut.phi;
    describe(out, std::string(e_plane ? "E-plane" : "H-plane") + " of the feed: phi = " +
                      phi.str() + " cut, co-polar field " + cut.field + " (Ludwig 3)");
    describe(out, std::string("Feed polarised along ") +
                      polarisation_name(source.pol) + "; cut by nec2cuts from " +
                      base_name(source.nec_name));
    describe(out, (std::isnan(cuts.freq_mhz) ? std::string("Frequency unknown")
                                             : "Frequency " + frequency_text(cuts.freq_mhz)) +
                      "; dB below the largest field of both planes");
    for (const std::string& comment : source.comments)
        describe(out, "NEC2 comment: " + comment);
    describe(out, "Phases in NEC2's sign convention: answer N at the NEC2 question");
    describe(out, "angle(deg)   dB below max   phase(deg)");

    std::string text = out.str();
    for (const cut_point& p : cut.points)
        append_data_line(text, p, cuts.max_mag);
    return text;
}

void append_data_line(std::string& text, const cut_point& p, double max_mag)
{
    // Adding 0.0 turns a -0.00 angle, which would read as a description,
    // into 0.00.
    append_fixed(text, p.theta + 0.0, 2);
    text += '\t';
    append_fixed(text, db_below(p.mag, max_mag), 4);
    text += '\t';
    append_fixed(text, p.phase + 0.0, 2);
    text += '\n';
}

bool value_as_written(double value, int decimals, double& read_back)
{
    // The text is the exact value times scale rounded to a whole number n,
    // halves to even, over scale; it reads back as n / scale, the nearest
    // double. The product's rounding error e is exact, and so are r = p - n
    // and r - 0.5, r + 0.5 where they are near 0; a sum's rounding keeps its
    // sign.
    const double scale = decimals == 2 ? 100.0 : 10000.0;
    if (!std::isfinite(value) || (decimals != 2 && decimals != 4))
        return false;
    const double p = value * scale;
    if (!(std::fabs(p) < 0x1p52))
        return false;
    double n = 0.0;
    if (std::fabs(p) >= 0.25) {
        const double e = std::fma(value, scale, -p);  // value * scale == p + e
        n = std::nearbyint(p);
        const double r = p - n;
        const double above = (r - 0.5) + e, below = (r + 0.5) + e;
        if (above > 0 || (above == 0 && std::fmod(n, 2.0) != 0))
            n += 1;
        else if (below < 0 || (below == 0 && std::fmod(n, 2.0) != 0))
            n -= 1;
    }
    read_back = n / scale;
    if (read_back == 0.0)
        read_back = std::copysign(0.0, value);
    return true;
}

bool data_line_values(const cut_point& p, double max_mag, bool& written, double& angle,
                      double& db, double& phase)
{
    const double theta = p.theta + 0.0;
    written = value_as_written(theta, 2, angle) &&
              value_as_written(db_below(p.mag, max_mag), 4, db) &&
              value_as_written(p.phase + 0.0, 2, phase);
    return !written || !std::signbit(theta);
}
