#pragma once

#include <array>
#include <iosfwd>

#include "model/constants.h"

using angle_table = std::array<double, max_ang>;  // by whole degree 0..180
using half_angle_table = std::array<double, 91>;  // by dish half-angle 0..90
using sweep_table = std::array<double, shiftsteps + 1>;

// Everything known about one feed and one dish, for the whole run.
class feedphase {
public:
    int npatt;      // pattern files read so far
    int in_count;   // data points of the file read last
    int colorplot;  // 1: report in colour
    int slide;      // 1: heavier data curves
    float NEC_mode; // sign of every phase read: -1 for NEC2 data

    // Raw input of the file read last, by data point.
    angle_table in_ang;
    angle_table in_ratio;
    angle_table in_radians;
    angle_table y2;  // spline second derivatives

    // Both planes on the 1-degree grid.
    angle_table Ep;
    angle_table Hp;
    angle_table Ephi_in;
    angle_table Hphi_in;
    angle_table Ephi;  // re-referenced, entries 0..100
    angle_table Hphi;
    angle_table vfeed;
    angle_table vfeed_phase;

    double refl_dia;  // wavelengths
    double feed_dia;

    // Results by dish half-angle.
    half_angle_table f_over_D;
    half_angle_table efficiency;
    half_angle_table illum_eff;
    half_angle_table spill_eff;
    half_angle_table blockage_eff;
    sweep_table phase_eff;  // by half-angle, then by sweep step
    sweep_table axial_shift;

    double phase_center;
    double focus_shift;  // unused; the shift travels as an argument

    feedphase();
    feedphase(const feedphase&) = delete;
    feedphase& operator=(const feedphase&) = delete;

    // Console driver.
    void banner(std::ostream& ostrm);
    void indata();

    // Pattern reader.
    void getfname(const char* fname);
    void fpdata_in(const char* fname);

    // Analysis.
    void amp_interpolate();
    void phi_interpolate();
    void average_power_to_voltage();
    void in_phase_voltage(int last);
    void find_phase_center();
    void move_focus(double focus_shift);
    void integrate_pattern();
    void integrate_one(double f_ang, int index, double ax_shift);
    // integrate_one with the voltage's scale and total power given, as
    // they stay through a sweep.
    void integrate_step(double f_ang, int index, double ax_shift, double scale, double denom);
    void sweep_displacement(double f_ang, int maxshift);

    // Report.
    void PSfileheader(const char* ofname);
    void PSfile_end(const char* ofname);
    void dplot(const char* ofname);
    void phiplot(const char* ofname);
    void print_phase_center(const char* ofname, double pc, char plottype);
    void eplot(const char* ofname);
    void aplot(const char* ofname, int maxshift);
};
