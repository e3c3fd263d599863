#pragma once

#include "farfield/far_field.h"

// Grids whose theta or phi do not step evenly, made even for the
// integrations that need even steps. Every resampling is by cubic splines
// through the grid's own points, periodic in phi; an even axis is kept as
// it is.

// True when the grid's theta run evenly from 0 to 180 degrees, or its phi
// evenly round the circle from 0 (the two cuts 0 and 90 count as even).
bool theta_even(const far_field& f);
bool phi_even(const far_field& f);

// feed_error, naming the grid and the step, when an uneven axis of it
// steps too coarsely to be integrated.
void check_uneven_steps(const far_field& f);

// The grid with uneven phi on even phi, as many as the finest step of the
// grid's own asks (at least 72, at most 1440 and fewer where they would
// pass 2^23 values of a component over the samples; a multiple of 8, so
// that the principal and 45-degree cuts are among them); theta as it is.
far_field phi_evened(const far_field& f);

// The grid with both axes even: phi as phi_evened, uneven theta on even
// steps from 0 to 180 as fine as the grid's finest (at least 37 angles,
// at most 721, within the same bound). A grid whose theta do not rise over
// 0..180 is left as it is, for the analysis to refuse.
far_field evened(const far_field& f);

// f itself where its theta are even, else evened(f), held in held: the
// grid an integration over even theta steps takes.
const far_field& on_even_theta(const far_field& f, far_field& held);
