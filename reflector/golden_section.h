#pragma once

#include <functional>

// The x within [a, b] where f is largest, to tolerance, by golden-section
// search (f unimodal there).
double golden_maximum(const std::function<double(double)>& f, double a, double b,
                      double tolerance);
