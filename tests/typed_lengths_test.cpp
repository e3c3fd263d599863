// Messages about the offset dish's lengths give them as typed, and the
// note on a length without a unit covers --clearance and --measured.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "feedeff_support.h"
#include "run_program.h"

TEST(TypedLengths, RefusalsInTheUnitTyped)
{
    const std::string dir = model_dir("dipole-disc");
    struct refusal {
        std::vector<std::string> args;
        std::string message;
    };
    const std::vector<refusal> cases = {
        {{"--dish", "3m", "--focal", "1.8m", "--clearance", "-160cm"},
         "the clearance -160cm puts the dish's centre across the axis; its mirror image has the "
         "clearance -140cm"},
        {{"--dish", "120in", "--focal", "1.8m", "--clearance", "-7ft"},
         "the clearance -7ft puts the dish's centre across the axis; its mirror image has the "
         "clearance -3ft"},
        {{"--dish", "12wl", "--focal", "8", "--clearance", "-7wl"},
         "the clearance -7wl puts the dish's centre across the axis; its mirror image has the "
         "clearance -5wl"},
        {{"--measured", "88cm,80cm,6.5cm"},
         "the rim width 88cm is larger than its length 80cm; the width is the rim's smaller axis"},
        {{"--measured", "80cm,88cm,-6.5cm"}, "the dish depth -6.5cm is not positive"},
        {{"--measured", "0mm,88cm,6.5cm"}, "the rim width 0mm is not positive"},
    };
    for (const refusal& c : cases) {
        std::vector<std::string> args = {"--nec2", "model.out", "--offset"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        SCOPED_TRACE(c.message);
        run_result r = run_feedeff(args, dir);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, "feedeff: " + c.message + "\n");
    }
}

TEST(TypedLengths, BareNumberNotesForClearanceAndMeasured)
{
    const std::string dir = model_dir("dipole-disc");
    struct noted {
        std::vector<std::string> args;
        std::string note;
    };
    const std::vector<noted> cases = {
        {{"--measured", "80cm,88cm,6.5"},
         "--measured 6.5 without a unit is taken in wavelengths, beside --measured 80cm (give it a "
         "unit such as m or mm if that is meant)"},
        {{"--dish", "3m", "--focal", "1.8m", "--clearance", "1"},
         "--clearance 1 without a unit is taken in wavelengths, beside --dish 3m (give it a unit "
         "such as m or mm if that is meant)"},
        {{"--dish", "13", "--focal", "8", "--clearance", "20cm"},
         "--dish 13 without a unit is taken in wavelengths, beside --clearance 20cm (give it a "
         "unit such as m if that is meant)"},
        {{"--measured", "80cm,88cm,6.5cm"}, ""},
        {{"--dish", "3m", "--focal", "1.8m", "--clearance", "0.2wl"}, ""},
    };
    for (const noted& c : cases) {
        std::vector<std::string> args = {"--nec2", "model.out", "--offset"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        SCOPED_TRACE(c.note);
        run_result r = run_feedeff(args, dir);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, c.note.empty() ? "" : "feedeff: note: " + c.note + "\n");
    }
}
