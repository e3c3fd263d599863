// The JSON Schemas of docs/ hold every JSON the commands print (the test
// helper checks each one a test makes) and refuse the old spellings of
// the vocabulary: a real output with one key put back as it was fails.

#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "feedeff_support.h"

namespace {

using json = nlohmann::ordered_json;

// Two real command outputs are parsed, shown to pass as printed, and then changed one place at a
// time. A refused case therefore points at the one key or shape that its change touched.
TEST(JsonSchema, RefusesTheOldKeysAndShapes)
{
    const std::string dir = model_dir("dipole-disc");
    const std::string examples = EXAMPLES_DIR;
    const json prime = json::parse(
        run_feedeff({"--nec2", "model.out", "--dish", "3m", "--beam", "--format", "json"}, dir).out);
    const json offset = json::parse(
        run_feedeff({"--freq", "10000", "--offset", "--measured", "800mm,880mm,65mm", "--format",
                     "json", examples + "/feed-E.txt", examples + "/feed-H.txt"},
                    dir)
            .out);
    // These must stop the test: if an untouched output were already refused, every case below
    // would pass without testing its change.
    ASSERT_EQ(check_json_schema("feedeff", prime.dump(), dir).status, 0);
    ASSERT_EQ(check_json_schema("feedeff", offset.dump(), dir).status, 0);
    struct Case {
        const char* what;
        json doc;
    };
    std::vector<Case> cases;
    // The document comes in by value, so each change works on its own copy, and prime and offset
    // stay as printed for the next case.
    auto with = [&](const char* what, json doc, auto change) {
        change(doc);
        cases.push_back({what, doc});
    };
    with("pol", prime, [](json& d) {
        d["inputs"]["pol"] = d["inputs"]["polarization"];
        d["inputs"].erase("polarization");
    });
    with("dish in bare wavelengths", prime, [](json& d) { d["inputs"]["dish"] = 12.97; });
    with("no schema_version", prime, [](json& d) { d.erase("schema_version"); });
    with("another schema_version", prime, [](json& d) { d["schema_version"] = 1; });
    with("a row a text", prime, [](json& d) { d["rows"][0]["aperture"] = "65.99"; });
    with("rows not a list", prime, [](json& d) { d["rows"] = d["rows"][0]; });
    with("the beam without its f/D", prime, [](json& d) { d["beam"].erase("f_over_d"); });
    // The first row is copied out before the list is erased. In the other order d["rows"] would
    // make a fresh null entry, and the old shape would not be rebuilt.
    with("offset row", offset, [](json& d) {
        d["row"] = d["rows"][0];
        d.erase("rows");
    });
    with("offset polarisation", offset, [](json& d) {
        d["inputs"]["offset"]["polarisation"] = "x";
        d["inputs"]["offset"].erase("polarization");
    });
    with("offset focal length unlabelled", offset, [](json& d) {
        d["geometry"]["focal_length"] = d["geometry"]["focal_length_wl"];
        d["geometry"].erase("focal_length_wl");
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const run_result r = check_json_schema("feedeff", c.doc.dump(), dir);
        // Status 1 with something on standard output is the refusal; another status would mean
        // that the check went differently.
        EXPECT_EQ(r.status, 1) << r.out << r.err;
        EXPECT_NE(r.out, "");
    }
}

}  // namespace
