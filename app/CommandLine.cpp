// SPDX-License-Identifier: MIT
#include "CommandLine.h"

#include <cstdio>

namespace Mintory {

// Adjacent string literals below are joined by the compiler into one text; its final newline lets
// AnswerInfoOptions print it with fputs, which adds none.
std::string HelpText() {
    return "Usage: mintory [--help] [--version] [--record FILE] [--replay FILE [--window]]\n"
           "Mintory Deluxe: an arcade puzzle game about collecting coins.\n"
           "\n"
           "Options:\n"
           "  --help          show this text and exit\n"
           "  --version       show the version and exit\n"
           "  --record FILE   play in the window and write everything you do to FILE at the end\n"
           "  --replay FILE   play FILE back without a window as fast as possible, then print the\n"
           "                  saved game's and the last frame's hashes (the same on every run)\n"
           "  --window        with --replay: play it back in the window, in real time\n"
           "Recordings and replays use fresh temporary folders for the saved game, scores and\n"
           "settings: your own are neither read nor changed.\n"
           "\n"
           "Mouse: click a group of touching coins of one colour to collect it.\n"
           "\n"
           "Keys:\n"
           "  Arrow keys, WASD     move the cursor over the coins (or between buttons)\n"
           "  Space, Enter         collect the group under the cursor (or press the chosen button)\n"
           "  Tab, Shift+Tab       move between the buttons of a dialog or screen\n"
           "  Esc                  close a dialog, or ask to quit\n"
           "  P                    pause or resume\n"
           "  M                    mute or unmute sound and music\n"
           "  F1                   help\n"
           "  F11, Alt+Enter       switch between window and full screen\n"
           "\n"
           "Game controller: the d-pad moves, A collects or presses, B closes or asks to quit,\n"
           "Start pauses.\n"
           "\n"
           "The window can be resized; the game keeps its shape, in whole steps when the window allows.\n"
           "Environment: LUMO_HEADLESS=1 runs without display or sound card, LUMO_STATS=1 prints the\n"
           "main loop's statistics at exit.\n";
}

std::string VersionText() { return std::string("Mintory Deluxe ") + MINTORY_VERSION + "\n"; }

// One left-to-right pass: --record and --replay each take the next argument as their file,
// --window only sets a flag, and anything else fails, --help included, so AnswerInfoOptions must
// run first. The combinations are checked after the loop, so their order does not matter:
// "--window --replay a.rec" is accepted just as "--replay a.rec --window" is.
std::optional<RunOptions> ParseRunOptions(const std::vector<std::string>& args, std::string& error) {
    RunOptions options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--record" || arg == "--replay") {
            // A missing or empty file name fails here. Because of this, an empty path further down
            // can only mean the option has not been seen yet.
            if (i + 1 == args.size() || args[i + 1].empty()) {
                error = arg + " needs a file name";
                return std::nullopt;
            }
            // A reference to whichever member this option fills, so one body serves both options.
            std::string& path = arg == "--record" ? options.mRecordPath : options.mReplayPath;
            if (!path.empty()) {
                error = arg + " is given twice";
                return std::nullopt;
            }
            // The pre-increment consumes the file name, so the loop does not read it again as an
            // option.
            path = args[++i];
        } else if (arg == "--window") {
            options.mWindow = true;
        } else {
            // A mistyped option must not start an ordinary game as if nothing had been asked.
            error = "unknown option '" + arg + "'";
            return std::nullopt;
        }
    }
    // This check runs only once the whole list has been read, so either order of the two options
    // fails the same way.
    if (!options.mRecordPath.empty() && !options.mReplayPath.empty()) {
        error = "--record and --replay cannot go together";
        return std::nullopt;
    }
    if (options.mWindow && options.mReplayPath.empty()) {
        error = "--window goes only with --replay";
        return std::nullopt;
    }
    return options;
}

// Scans every argument before any other checking, so "--bogus --help" still prints the help and
// exits 0. The first info option found wins: "--version --help" prints only the version.
std::optional<int> AnswerInfoOptions(const std::vector<std::string>& args) {
    for (const std::string& arg : args) {
        if (arg == "--help" || arg == "-h") {
            std::fputs(HelpText().c_str(), stdout);
            return 0;
        }
        if (arg == "--version") {
            std::fputs(VersionText().c_str(), stdout);
            return 0;
        }
    }
    return std::nullopt;
}

} // namespace Mintory
