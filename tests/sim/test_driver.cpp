#include "tools/sim/driver.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace valdorin::sim;

namespace {
struct SimRun {
    int rc;
    std::string out, err;
};
SimRun run(const std::string& script) {
    std::istringstream in(script);
    std::ostringstream out, err;
    Driver driver(out, err);
    const int rc = driver.run(in);
    return {rc, out.str(), err.str()};
}
} // namespace

TEST(Driver, SameSeedAndScriptGiveTheSameGame) {
    const std::string script =
        "seed 42\nnew\nspeed 8\npress 0 1 ctrl\ntick 3000\nprint\nprint lots\n";
    const SimRun a = run(script);
    const SimRun b = run(script);
    EXPECT_EQ(a.rc, 0);
    EXPECT_EQ(a.out, b.out);
    EXPECT_NE(a.out.find("day: 3000"), std::string::npos);
    EXPECT_NE(run("seed 43\nnew\nprint lots\n").out, run("seed 42\nnew\nprint lots\n").out);
}

TEST(Driver, MalformedCommandsStopWithTheLineNumber) {
    const std::pair<const char*, const char*> cases[] = {
        {"new\nfly\n", "line 2: unknown command 'fly'"},
        {"# comment\n\npress 0 9\n", "line 3: 9 is out of range 0 to 8"},
        {"build a74\n", "line 1: no building 'a74'"},
        {"answer maybe\n", "line 1: unknown answer 'maybe'"},
        {"speed x\n", "line 1: 'x' is not a whole number"},
        {"new\npress 0 1 ctrl\nrig 300\ntick\n", "line 4: rigged draw 300 is not below 300"},
    };
    for (auto [script, message] : cases) {
        const SimRun r = run(script);
        EXPECT_EQ(r.rc, 2) << script;
        EXPECT_NE(r.err.find(message), std::string::npos) << r.err;
    }
}

TEST(Driver, QueuedAnswerTheButtonsDoNotOfferClosesTheDialog) {
    const SimRun r = run("new\npress 0 1 ctrl\nanswer yes\ndemolish\nprint lots\n");
    EXPECT_NE(r.out.find("dialog warning okcancel: Opravdu si přejete tuto budovu zbourat?\n"
                         "answer close\n"),
              std::string::npos);
    EXPECT_NE(r.out.find("lot 0 1 a11A12 "), std::string::npos);
}
