#pragma once

#include <complex>

// The factors of a dish as built that are closed forms.

// Ruze's surface efficiency exp(-(4 pi e)^2) of an effective rms surface
// error e in wavelengths (half the rms error of the reflected path).
double ruze_efficiency(double rms_wl);

// The reflection coefficient of an impedance z on a line of real
// impedance z0.
std::complex<double> reflection_of(std::complex<double> z, double z0);

// The VSWR (1 + |G|) / (1 - |G|) of a reflection coefficient G; infinite
// for |G| = 1.
double vswr_of(std::complex<double> gamma);

// The mismatch efficiency 1 - |G|^2.
double mismatch_efficiency(std::complex<double> gamma);

// The airmass of a homogeneous spherical shell of height shell_km over an
// Earth of radius earth_km at elevation e (degrees): the path through it
// against the path at the zenith.
double airmass(double elevation_deg);

// The brightness of a sky of brightness t_sky seen through an atmosphere
// of zenith opacity tau (nepers) and mean temperature t_atm at that
// elevation.
double sky_through_atmosphere(double t_sky, double tau, double t_atm, double elevation_deg);

constexpr double earth_km = 6371.0;
constexpr double shell_km = 6.0;
