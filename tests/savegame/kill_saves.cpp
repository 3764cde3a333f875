// Kills a saving driver at random moments: the saved game must always be whole, the earlier
// file or the new one, and no temporary file may stay behind once the game saves again.
//
//     savegame_kill_saves SIM [KILLS] [SAVES] [SEED]
//
// SIM is valdorin-sim; each run saves the same game SAVES times over an earlier file.
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <random>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using Bytes = std::vector<char>;
using Clock = std::chrono::steady_clock;

namespace {

const char* const kTarget = "game.kdr";
const size_t kRecordSize = 26'864;

Bytes readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Starts the driver in folder with script as its input; its output is not needed.
pid_t start(const std::string& sim, const fs::path& folder, const fs::path& script) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int in = ::open(script.c_str(), O_RDONLY);
        const int out = ::open("/dev/null", O_WRONLY);
        if (in < 0 || out < 0 || ::dup2(in, 0) < 0 || ::dup2(out, 1) < 0 || ::dup2(out, 2) < 0 ||
            ::chdir(folder.c_str()) != 0)
            ::_exit(127);
        ::execl(sim.c_str(), sim.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    return pid;
}

// A folder holding only the earlier saved game.
void prepare(const fs::path& folder, const Bytes& earlier) {
    fs::remove_all(folder);
    fs::create_directory(folder);
    std::ofstream(folder / kTarget, std::ios::binary).write(earlier.data(), earlier.size());
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: savegame_kill_saves SIM [KILLS] [SAVES] [SEED]\n";
        return 2;
    }
    const std::string sim = fs::absolute(argv[1]).string();
    const int kills = argc > 2 ? std::atoi(argv[2]) : 40;
    const int saves = argc > 3 ? std::atoi(argv[3]) : 40;
    const unsigned seed =
        argc > 4 ? static_cast<unsigned>(std::atoi(argv[4])) : std::random_device{}();
    std::mt19937 random(seed);

    char base[] = "kill-saves-XXXXXX";
    if (!::mkdtemp(base)) {
        std::perror("mkdtemp");
        return 2;
    }
    const fs::path root = fs::absolute(base);
    const fs::path script = root / "script.txt";
    {
        std::ofstream out(script);
        out << "new\npress 0 1 ctrl\n";
        for (int i = 0; i < saves; ++i)
            out << "file " << kTarget << "\nsave\n";
    }
    const Bytes earlier(kRecordSize, 0x5A);
    const fs::path folder = root / "saves";

    // Runs to the end: the new file, and how long a run takes (the median of five).
    std::vector<Clock::duration> times;
    Bytes saved;
    for (int i = 0; i < 5; ++i) {
        prepare(folder, earlier);
        const auto begin = Clock::now();
        int status = 0;
        ::waitpid(start(sim, folder, script), &status, 0);
        times.push_back(Clock::now() - begin);
        saved = readAll(folder / kTarget);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || saved.size() != kRecordSize ||
            saved == earlier) {
            std::cerr << "the driver did not save (status " << status << ", " << saved.size()
                      << " bytes)\n";
            return 1;
        }
    }
    std::sort(times.begin(), times.end());
    const Clock::duration runTime = times[times.size() / 2];

    // Names in the folder other than the saved game.
    const auto strays = [&] {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.path().filename() != kTarget)
                names.push_back(entry.path().filename().string());
        return names;
    };

    int killed = 0, finished = 0, old = 0, fresh = 0, torn = 0, leftovers = 0, kept = 0;
    std::uniform_int_distribution<int64_t> moment(
        0, std::chrono::duration_cast<std::chrono::microseconds>(runTime).count());
    while (killed < kills && finished < 10 * kills) {
        prepare(folder, earlier);
        const pid_t pid = start(sim, folder, script);
        std::this_thread::sleep_for(std::chrono::microseconds(moment(random)));
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        if (!WIFSIGNALED(status)) {
            ++finished; // the kill came too late: not counted
            continue;
        }
        ++killed;

        const Bytes now = readAll(folder / kTarget);
        if (now == earlier)
            ++old;
        else if (now == saved)
            ++fresh;
        else
            ++torn;
        // Killed between naming its complete file and renaming it, a save leaves that file; the
        // next save in the folder must remove it.
        const std::vector<std::string> left = strays();
        if (left.empty())
            continue;
        leftovers += static_cast<int>(left.size());
        for (const std::string& name : left)
            std::cerr << "left behind by kill " << killed << ": " << name << '\n';
        ::waitpid(start(sim, folder, script), &status, 0);
        kept += static_cast<int>(strays().size());
    }
    fs::remove_all(root);

    std::cout << "seed " << seed << ", " << saves << " saves a run of "
              << std::chrono::duration_cast<std::chrono::milliseconds>(runTime).count()
              << " ms\nkills " << killed << " (" << finished << " runs ended before their kill)"
              << "\ntarget: earlier file " << old << ", new file " << fresh << ", torn " << torn
              << "\nleft behind at the kill: " << leftovers
              << ", still there after the next save: " << kept << '\n';
    return killed == kills && torn == 0 && kept == 0 ? 0 : 1;
}
