#pragma once

// Which frequencies of a file a reader keeps.
struct freq_choice {
    enum which_kind { all, first, given } which = first;
    double mhz = 0.0;  // with given
};

// Two frequencies (MHz) that name the same one within the file's digits.
bool same_frequency(double a, double b, double relative);
