/*
 * Analyses a NEC-2 output by settling the polarisation first, then taking the linear or the
 * circular path, and last recording on the result how it was reached.
 */
#include "feedeff/nec_input.h"

#include "farfield/nec_output.h"

feed_analysis analyse_nec_file(const std::string& path, const cut_request& request,
                               const dish_setup& dish, const std::vector<double>& f_over_d,
                               bool sweep)
{
    nec_output nec;
    std::string error;
    if (!read_nec_file(path, nec, error))
        throw feed_error(path + ": " + error);
    // Automatic starts as x, and x stands when no axis field can be had to choose from.
    polarisation pol = request.pol == polarisation::automatic ? polarisation::x : request.pol;
    ludwig3 axis;
    if (axis_field(nec, request, axis) &&
        !choose_polarisation(request.pol, axis, time_sign::plus_jwt, true, pol, error))
        throw feed_error(path + ": " + error);
    feed_analysis a;
    if (pol == polarisation::x || pol == polarisation::y) {
        // The cuts must be taken in the polarisation settled above, as the request may still say
        // automatic.
        cut_request linear = request;
        linear.pol = pol;
        a = analyse_feed(cuts_of(nec, path, linear), dish, f_over_d, sweep);
    } else {
        far_field cuts;
        if (!two_cut_field(nec, request, path, cuts, error))
            throw feed_error(path + ": " + error);
        a = analyse_field(cuts, 0, pol, dish, f_over_d, sweep);
    }
    a.kind = field_kind::nec2;
    a.pol = pol;
    a.pol_auto = request.pol == polarisation::automatic;
    return a;
}
