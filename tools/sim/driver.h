#pragma once

#include "sim_view.h"

#include "session/session.h"

#include <istream>
#include <ostream>
#include <stdexcept>
#include <string>

namespace valdorin::sim {

class ScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Plays one game from a script of commands, one per line, through the same model code as the
// windows. Returns the exit status: 0 at the end of input or when the main window closes, 2 on a
// malformed command (with a message naming the line on err).
class Driver {
public:
    Driver(std::ostream& out, std::ostream& err);
    int run(std::istream& in);
    const Session& session() const { return session_; }

private:
    void execute(const std::string& line);
    void print();
    void printLots();

    std::ostream& out_;
    std::ostream& err_;
    SimView view_;
    SystemRandom random_;
    Session session_;
};

} // namespace valdorin::sim
