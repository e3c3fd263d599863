/*
 * Starts a feedphase with its tables and counters at zero and NEC_mode at 1, which leaves the sign
 * of phases unchanged.
 */
#include "model/feedphase.h"

feedphase::feedphase()
    : npatt(0), in_count(0), colorplot(0), slide(0), NEC_mode(1.0f),
      in_ang{}, in_ratio{}, in_radians{}, y2{}, Ep{}, Hp{}, Ephi_in{},
      Hphi_in{}, Ephi{}, Hphi{}, vfeed{}, vfeed_phase{}, refl_dia(0.0),
      feed_dia(0.0), f_over_D{}, efficiency{}, illum_eff{}, spill_eff{},
      blockage_eff{}, phase_eff{}, axial_shift{}, phase_center(0.0),
      focus_shift(0.0)
{
}
