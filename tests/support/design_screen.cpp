// Puts a Qt test of the windows on a virtual screen that holds every window at its designed
// size and place (the offscreen platform's own screen is smaller), where the test's environment
// asks for one: VALDORIN_DESIGN_SCREEN=WIDTHxHEIGHT. The platform reads its screens from a file
// whose path it takes as Latin-1, so the file lies in a folder of its own under the temporary
// folder, never in the build folder, whose path may hold Czech letters. Linked into the test
// as an object, this runs before main, before the application reads the platform.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

bool isAscii(const std::string& s) {
    for (const char c : s)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

class DesignScreen {
public:
    DesignScreen() {
        const char* size = std::getenv("VALDORIN_DESIGN_SCREEN");
        int width = 0, height = 0;
        if (!size || std::sscanf(size, "%dx%d", &width, &height) != 2)
            return;
        const char* tmp = std::getenv("TMPDIR");
        std::string folder = tmp && *tmp && isAscii(tmp) ? tmp : "/tmp";
        folder += "/valdorin-screen-XXXXXX";
        if (!::mkdtemp(folder.data()))
            return;
        folder_ = folder;
        file_ = folder + "/screen.json";
        FILE* f = std::fopen(file_.c_str(), "w");
        if (!f)
            return;
        std::fprintf(f, "{\"screens\": [{\"name\": \"design\", \"width\": %d, \"height\": %d}]}\n",
                     width, height);
        std::fclose(f);
        ::setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + file_).c_str(), 1);
    }
    ~DesignScreen() {
        if (!file_.empty())
            ::unlink(file_.c_str());
        if (!folder_.empty())
            ::rmdir(folder_.c_str());
    }

private:
    std::string folder_;
    std::string file_;
};

const DesignScreen designScreen;

} // namespace
