// Messages about the offset dish's lengths give them as typed, and the
// note on a length without a unit covers --clearance and --measured.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "feedeff_support.h"
#include "run_program.h"

// Runs feedeff once per table row and compares its exit status and the whole of its error stream,
// so a reworded message or a second note fails the row.
TEST(TypedLengths, RefusalsAndNotesInTheUnitTyped)
{
    const std::string dir = model_dir("dipole-disc");
    // Status 1 marks a refusal, status 0 a run that goes through, with or without a note.
    struct run_case {
        std::vector<std::string> args;
        int status;
        std::string err;  // after "feedeff: "; none when empty
    };
    // The mirrored clearance is minus the sum of clearance and dish diameter, in the clearance's
    // own unit: -160cm with a 3m dish gives -(-160 + 300) = -140cm, and -7ft with 120in (10ft)
    // gives -3ft. With --dish 13 and --focal 8 both bare, the one note expected names --dish. The
    // last two rows expect silence, since every length there carries a unit, wl included.
    const std::vector<run_case> cases = {
        {{"--dish", "3m", "--focal", "1.8m", "--clearance", "-160cm"}, 1,
         "the clearance -160cm puts the dish's centre across the axis; its mirror image has the "
         "clearance -140cm"},
        {{"--dish", "120in", "--focal", "1.8m", "--clearance", "-7ft"}, 1,
         "the clearance -7ft puts the dish's centre across the axis; its mirror image has the "
         "clearance -3ft"},
        {{"--dish", "12wl", "--focal", "8", "--clearance", "-7wl"}, 1,
         "the clearance -7wl puts the dish's centre across the axis; its mirror image has the "
         "clearance -5wl"},
        {{"--measured", "88cm,80cm,6.5cm"}, 1,
         "the rim width 88cm is larger than its length 80cm; the width is the rim's smaller axis"},
        {{"--measured", "80cm,88cm,-6.5cm"}, 1, "the dish depth -6.5cm is not positive"},
        {{"--measured", "0mm,88cm,6.5cm"}, 1, "the rim width 0mm is not positive"},
        {{"--measured", "80cm,88cm,6.5"}, 0,
         "note: --measured 6.5 without a unit is taken in wavelengths, beside --measured 80cm "
         "(give it a unit such as m or mm if that is meant)"},
        {{"--dish", "3m", "--focal", "1.8m", "--clearance", "1"}, 0,
         "note: --clearance 1 without a unit is taken in wavelengths, beside --dish 3m (give it a "
         "unit such as m or mm if that is meant)"},
        {{"--dish", "13", "--focal", "8", "--clearance", "20cm"}, 0,
         "note: --dish 13 without a unit is taken in wavelengths, beside --clearance 20cm (give "
         "it a unit such as m if that is meant)"},
        {{"--measured", "80cm,88cm,6.5cm"}, 0, ""},
        {{"--dish", "3m", "--focal", "1.8m", "--clearance", "0.2wl"}, 0, ""},
    };
    // Standard output must be empty exactly when the run is refused; a note leaves the results in
    // place.
    for (const run_case& c : cases) {
        std::vector<std::string> args = {"--nec2", "model.out", "--offset"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        SCOPED_TRACE(c.err);
        run_result r = run_feedeff(args, dir);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.out.empty(), c.status == 1);
        EXPECT_EQ(r.err, c.err.empty() ? "" : "feedeff: " + c.err + "\n");
    }
}
