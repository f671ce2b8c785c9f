#pragma once
// Where one input's messages go: the process's own streams when a command has one input, a
// buffer of its own in a batch, so that the messages of units built side by side come out
// whole and in the order the inputs were named.
#include <ostream>
#include <string>

#include "cli/CommandSupport.h"

namespace korvane::cli {

struct Console {
    std::ostream& out;
    std::ostream& err;
    bool quiet = false;   // no progress bar of its own: -q, or a batch that draws one for all
    std::string subject;  // in a batch, the input a warning is about, which it may not name itself

    int Fail(const std::string& message) const { return cli::Fail(err, message); }
    int UsageError(const std::string& message) const { return cli::UsageError(err, message); }
    void Warn(const std::string& message) const {
        cli::Warn(err, subject.empty() ? message : subject + ": " + message);
    }
};

}  // namespace korvane::cli
