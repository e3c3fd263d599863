#pragma once

#include <optional>
#include <string>
#include <vector>

#include "farfield/far_field.h"

// What a field file holds; guess: tell by its content.
enum class input_kind { guess, nec2, openems, grasp, grd, grid, cuts, cst, feko, hfss };

// "nec2", "openems", "grasp", "grd", "grid", "cuts", "cst", "feko", "hfss"
// or "guess".
const char* input_kind_name(input_kind kind);

// The kind of that name; false when there is none.
bool input_kind_named(const std::string& name, input_kind& kind);

struct field_options {
    std::optional<double> freq_mhz;  // the frequency to take; the file's first when none
    // The time convention of a GRASP or grid file, which does not say;
    // none: the format's default (text_default_sign).
    std::optional<time_sign> sign;
    // Every frequency of the file, not one.
    bool all_frequencies = false;
    // The frequency of each set of a GRASP cut or grid file, in order.
    std::vector<double> set_freq_mhz;
    // The FEKO request to take; none: the file's first.
    std::optional<std::string> request;
};

// The convention a text file is taken to have when none is given: e^{+jwt},
// GRASP's cuts too.
time_sign text_default_sign(input_kind kind);

// The kind of field file the bytes are, by their content: HDF5's
// signature, NEC-2's RADIATION PATTERNS table, FEKO's header lines,
// HFSS's angle ranges and "Frequencies" line, a GRASP grid's "++++" line,
// CST's column headings, a GRASP cut's parameter line, grid lines of six
// numbers. cuts when none of them.
input_kind guess_kind(const std::string& bytes);

// The field of one file at one frequency (the chosen one, or the file's
// first), read as the given kind or the guessed one. field_error, naming
// path, when it cannot be read or is not such a file; a pattern file
// (kind cuts) is refused here, for it is one of a pair.
far_field read_field_file(const std::string& path, input_kind kind, const field_options& options);

// The same from bytes already read, source naming them; a reader may
// free them before it is done.
far_field read_field_bytes(std::string bytes, const std::string& source, input_kind kind,
                           const field_options& options);

// The whole file; field_error, naming path, when it cannot be read.
std::string file_bytes(const std::string& path);
