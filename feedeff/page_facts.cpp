/*
 * Words the input and dish lines of a plot page from the options. page_facts_of names the feed's
 * source and joins the lengths that were given, passing them through length_text, which adds the
 * converted length where the frequency is known.
 */
#include "feedeff/page_facts.h"

#include "dish/lengths.h"
#include "model/fixed_text.h"

std::string length_text(const length_value& v, std::optional<double> freq_mhz)
{
    if (is_physical(v))
        return v.text + (freq_mhz ? " (" + fixed_text(wavelengths_of(v, *freq_mhz), 2) +
                                        " wavelengths)"
                                  : "");
    // A length in wavelengths gains metres: 2 at 1000 MHz reads 2 wavelengths (0.600 m).
    return v.text + (v.number == 1 ? " wavelength" : " wavelengths") +
           (freq_mhz ? " (" + fixed_text(v.number * wavelength_m(*freq_mhz), 3) + " m)" : "");
}

page_facts page_facts_of(const feedeff_options& opts, std::optional<double> freq_mhz)
{
    page_facts facts;
    // A field file takes precedence over a NEC file, and the pair of cut files is the fallback.
    if (!opts.field_path.empty())
        facts.input = "Input " + opts.field_path;
    else if (!opts.nec_path.empty())
        facts.input = "Input " + opts.nec_path;
    else
        facts.input = "Input " + opts.e_path + " and " + opts.h_path;
    const std::pair<const char*, const std::optional<length_value>*> lengths[] = {
        {"dish ", &opts.lengths.dish},
        {"focal length ", &opts.lengths.focal},
        {"feed diameter ", &opts.lengths.feed_dia},
        {"feed position ", &opts.lengths.shift},
        {"clearance ", &opts.offset.clearance}};
    for (const auto& [name, v] : lengths)
        if (*v)
            facts.dish += (facts.dish.empty() ? "" : ", ") + std::string(name) +
                          length_text(**v, freq_mhz);
    // The rim goes ahead of any lengths already joined.
    if (opts.offset.measured)
        facts.dish = "rim " + opts.offset.width.text + " by " + opts.offset.length.text + ", " +
                     opts.offset.depth.text + " deep" + (facts.dish.empty() ? "" : ", ") +
                     facts.dish;
    // The subtraction relies on a lowercase ASCII first letter, which rim and the names above all
    // have.
    if (!facts.dish.empty())
        facts.dish[0] = static_cast<char>(facts.dish[0] - 'a' + 'A');
    return facts;
}
