// SPDX-License-Identifier: MIT
#include "ServiceOptions.h"

#include <charconv>

namespace Scores {

namespace {

// Turns the command line into ServiceOptions. Parse walks the arguments in order, taking --check
// alone and every other option together with the argument after it, and a repeated option
// overwrites the earlier value. Numbers go through Number, which accepts only text that from_chars
// reads in full and that lies within the inclusive range, so "8090x", "" and "+5" fail. The first
// unknown option or bad value stops parsing with a one-line reason, and HelpText is the matching
// usage text.
template <class T>
bool Number(const std::string& text, T low, T high, T& value) {
    const auto [end, fault] = std::from_chars(text.data(), text.data() + text.size(), value);
    return fault == std::errc() && end == text.data() + text.size() && value >= low && value <= high;
}

} // namespace

std::string ServiceOptions::HelpText() {
    return "Usage: mintory-scores [OPTION]...\n"
           "The score service: takes finished games, replays each headless and lists it when it ends in the\n"
           "claimed score.\n\n"
           "  --db sqlite:PATH           runs kept in a SQLite file (default sqlite:mintory-scores.db)\n"
           "  --db postgresql://...      runs kept in PostgreSQL (any number of service processes)\n"
           "  --listen HOST:PORT         where to answer (default 127.0.0.1:8090; port 0: any free port)\n"
           "  --port-file FILE           write the port to FILE once listening\n"
           "  --workers N                runs checked at once (default: one per core; 0 checks none)\n"
           "  --cpu-budget SECONDS       processor time one check may take (default 10)\n"
           "  --lease SECONDS            a check not finished by then is taken as lost (default 300)\n"
           "  --rate N                   submissions a minute from one address (default 6)\n"
           "  --burst N                  submissions one address may send at once (default 10)\n"
           "  --content DIR              the game's content (default: found beside the program)\n"
           "  --help                     this text\n";
}

std::optional<ServiceOptions> ServiceOptions::Parse(const std::vector<std::string>& args, std::string& error) {
    ServiceOptions options;
    // Starts at -1, so a command line without --workers can be told apart from an explicit
    // --workers 0.
    options.mWorkers = -1;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--check") {
            options.mCheck = true;
            continue;
        }
        // An option that needs a value but comes last is reported as unknown.
        if (i + 1 >= args.size()) {
            error = "unknown option " + arg;
            return std::nullopt;
        }
        const std::string& value = args[++i];
        bool ok = true;
        if (arg == "--db") {
            options.mDatabase = value;
        } else if (arg == "--listen") {
            const size_t colon = value.rfind(':');
            ok = colon != std::string::npos && colon > 0 && Number(value.substr(colon + 1), 0, 65535, options.mPort);
            options.mHost = value.substr(0, colon == std::string::npos ? 0 : colon);
        } else if (arg == "--port-file") {
            options.mPortFile = value;
        } else if (arg == "--workers") {
            ok = Number(value, 0, 256, options.mWorkers);
        } else if (arg == "--cpu-budget") {
            ok = Number(value, 1, 3600, options.mCpuSeconds);
        } else if (arg == "--lease") {
            ok = Number(value, int64_t(1), int64_t(86400), options.mLeaseSeconds);
        } else if (arg == "--rate") {
            int rate = 0;
            ok = Number(value, 1, 100000, rate);
            // Read as a whole number and then kept as a double, so "1.5" is refused.
            options.mPerMinute = rate;
        } else if (arg == "--burst") {
            int burst = 0;
            ok = Number(value, 1, 100000, burst);
            options.mBurst = burst;
        } else if (arg == "--content") {
            options.mContentFolder = value;
        } else {
            error = "unknown option " + arg;
            return std::nullopt;
        }
        if (!ok) {
            error = "bad value for " + arg + ": " + value;
            return std::nullopt;
        }
    }
    return options;
}

} // namespace Scores
