#include "tools/sim/driver.h"

#include "tests/support/scratch_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <stdexcept>

using namespace valdorin::sim;
using namespace std::string_literals;

namespace {
struct SimRun {
    int rc;
    std::string out, err;
};
// A fresh folder for the files a script saves, removed afterwards.
struct ScratchFolder {
    std::string path;
    ScratchFolder() : path(valdorin::testing::makeScratchFolder("valdorin-sim").string()) {}
    ~ScratchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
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

TEST(Driver, LinesOfAnyWhitespaceAreBlank) {
    const std::string plain = run("new\nprint\n").out;
    for (const char* blank : {"\v", "\f", "\r", "\r\r", " \t\v\f\r ", "\v\f# a comment"}) {
        SCOPED_TRACE(::testing::PrintToString(std::string(blank)));
        const SimRun r = run(std::string("new\n") + blank + "\nprint\n");
        EXPECT_EQ(r.rc, 0) << r.err;
        EXPECT_EQ(r.out, plain);
    }
}

TEST(Driver, WindowsLineEndsGiveTheSameGame) {
    const ScratchFolder dir;
    const std::string path = dir.path + "/hra.kdr";
    const std::string script = "seed 5\nnew\npress 0 1 ctrl\nanswer yes\n\tfile " + path +
                               "\nsave\nanswer no\nfile " + path + "\nload\ntick 3\nprint\n";
    std::string windows;
    for (const char c : script)
        windows += c == '\n' ? std::string("\r\n") : std::string(1, c);
    const SimRun unix = run(script);
    const SimRun crlf = run(windows);
    EXPECT_EQ(crlf.rc, 0) << crlf.err;
    EXPECT_EQ(crlf.out, unix.out);
    EXPECT_NE(crlf.out.find("dialog information ok: Hra úspěšně načtena!"), std::string::npos);
    EXPECT_EQ(std::filesystem::file_size(path), 26'864u); // saved under the name without CR
}

TEST(Driver, QuotedPathsMayHoldSpacesAndQuotes) {
    const ScratchFolder dir;
    const std::string folder = dir.path + "/";
    const SimRun r = run("new\nfile \"" + folder + "moje hra.kdr\" - \"" + folder +
                         "a \\\"b\\\" \\\\ c\\d.kdr\"\nsave\nsave\nsave\n");
    EXPECT_EQ(r.rc, 0) << r.err;
    EXPECT_NE(r.out.find("filedialog save: " + folder + "moje hra.kdr\n"), std::string::npos);
    EXPECT_NE(r.out.find("filedialog save: cancelled\n"), std::string::npos);
    EXPECT_NE(r.out.find("filedialog save: " + folder + "a \"b\" \\ c\\d.kdr\n"),
              std::string::npos);
    EXPECT_EQ(std::filesystem::file_size(folder + "moje hra.kdr"), 26'864u);
#ifndef _WIN32
    // Windows allows neither quotes nor backslashes in a name: there the save is refused, and
    // only the parsing is checked.
    EXPECT_EQ(std::filesystem::file_size(folder + "a \"b\" \\ c\\d.kdr"), 26'864u);
#endif
}

TEST(Driver, BadQuotesAndNulBytesStopWithTheLineNumber) {
    const std::pair<std::string, const char*> cases[] = {
        {"new\nfile \"moje hra.kdr\n", "line 2: missing closing quote"},
        {"file \"a\"b\n", "line 1: closing quote not followed by a space"},
        {"new\nfile hra\0.kdr\nsave\n"s, "line 2: NUL byte in the line"},
        {"new\n# \0\n"s, "line 2: NUL byte in the line"},
    };
    for (const auto& [script, message] : cases) {
        const SimRun r = run(script);
        EXPECT_EQ(r.rc, 2) << script;
        EXPECT_NE(r.err.find(message), std::string::npos) << r.err;
        EXPECT_EQ(r.out.find("filedialog"), std::string::npos); // no shortened path was used
    }
}
