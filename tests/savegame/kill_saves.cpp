// Kills a saving driver at random moments: the saved game must always be whole, the earlier
// file or the new one, and no temporary file may stay behind once the game saves again.
//
//     savegame_kill_saves SIM [KILLS] [SAVES] [SEED]
//
// SIM is valdorin-sim; each run saves the same game SAVES times over an earlier file.
#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#include <sys/wait.h>
#endif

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
#include <vector>
#ifndef _WIN32
#include <unistd.h>
#endif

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

// The driver started in folder with script as its input; its output is not needed.
#ifdef _WIN32
struct Child {
    HANDLE process = nullptr;
};

Child start(const std::string& sim, const fs::path& folder, const fs::path& script) {
    SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
    const HANDLE in = ::CreateFileW(script.wstring().c_str(), GENERIC_READ, FILE_SHARE_READ,
                                    &inherit, OPEN_EXISTING, 0, nullptr);
    const HANDLE out =
        ::CreateFileW(L"NUL", GENERIC_WRITE, FILE_SHARE_WRITE, &inherit, OPEN_EXISTING, 0, nullptr);
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = in;
    startup.hStdOutput = out;
    startup.hStdError = out;
    std::wstring command = L"\"" + fs::path(sim).wstring() + L"\"";
    PROCESS_INFORMATION info = {};
    const BOOL started =
        ::CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, DETACHED_PROCESS, nullptr,
                         folder.wstring().c_str(), &startup, &info);
    ::CloseHandle(in);
    ::CloseHandle(out);
    if (!started) {
        std::cerr << "cannot start " << sim << " (error " << ::GetLastError() << ")\n";
        std::exit(2);
    }
    ::CloseHandle(info.hThread);
    return {info.hProcess};
}

// Waits for the end; true if the driver ended by itself with status 0.
bool finishedWell(Child child) {
    ::WaitForSingleObject(child.process, INFINITE);
    DWORD code = 1;
    ::GetExitCodeProcess(child.process, &code);
    ::CloseHandle(child.process);
    return code == 0;
}

// Ends the driver at once, as a kill from the task manager does; false if it had already ended.
bool killNow(Child child) {
    const bool running = ::WaitForSingleObject(child.process, 0) == WAIT_TIMEOUT;
    if (running)
        ::TerminateProcess(child.process, 137);
    ::WaitForSingleObject(child.process, INFINITE);
    ::CloseHandle(child.process);
    return running;
}

fs::path makeRoot() {
    const fs::path root = fs::absolute("kill-saves-" + std::to_string(::GetCurrentProcessId()));
    fs::remove_all(root);
    fs::create_directory(root);
    return root;
}
#else
struct Child {
    pid_t pid = -1;
};

Child start(const std::string& sim, const fs::path& folder, const fs::path& script) {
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
    return {pid};
}

bool finishedWell(Child child) {
    int status = 0;
    ::waitpid(child.pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool killNow(Child child) {
    ::kill(child.pid, SIGKILL);
    int status = 0;
    ::waitpid(child.pid, &status, 0);
    return WIFSIGNALED(status);
}

fs::path makeRoot() {
    char base[] = "kill-saves-XXXXXX";
    if (!::mkdtemp(base)) {
        std::perror("mkdtemp");
        std::exit(2);
    }
    return fs::absolute(base);
}
#endif

// A folder holding only the earlier saved game.
void prepare(const fs::path& folder, const Bytes& earlier) {
    // Windows lets a folder go only once no process has it as its current folder any more,
    // which may be a moment after the process has ended.
    std::error_code ec;
    for (int attempt = 0; attempt < 200 && (fs::remove_all(folder, ec), ec); ++attempt)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (ec)
        throw fs::filesystem_error("cannot remove", folder, ec);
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

    const fs::path root = makeRoot();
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
        const bool well = finishedWell(start(sim, folder, script));
        times.push_back(Clock::now() - begin);
        saved = readAll(folder / kTarget);
        if (!well || saved.size() != kRecordSize || saved == earlier) {
            std::cerr << "the driver did not save (" << (well ? "ended well" : "failed") << ", "
                      << saved.size() << " bytes)\n";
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
        const Child child = start(sim, folder, script);
        std::this_thread::sleep_for(std::chrono::microseconds(moment(random)));
        if (!killNow(child)) {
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
        (void)finishedWell(start(sim, folder, script));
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
