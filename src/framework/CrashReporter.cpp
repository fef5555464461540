// SPDX-License-Identifier: MIT
#include "framework/CrashReporter.h"

#include <cstdint>
#include <cstdio>
#include <optional>
#include <vector>

#include "platform/ElfModule.h"
#include "platform/Files.h"
#include "platform/Platform.h"

namespace Lumo {

namespace {

/// Reports are a few kilobytes; anything near this is not one of ours.
constexpr size_t kMaxReportBytes = size_t(1) << 20;

bool IsHexDigits(const std::string& text, size_t at, size_t count) {
    if (at + count > text.size())
        return false;
    for (size_t i = at; i < at + count; ++i) {
        const char c = text[i];
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F')))
            return false;
    }
    return true;
}

/// A trace line the handler left for a name: pc, frame, section:offset and module, one space apart.
struct TraceLine {
    std::string mPcAndFrame; ///< "%016X %016X"
    unsigned mSection = 0;
    uint64_t mOffset = 0;
    std::string mModule;
};

std::optional<TraceLine> ParseTraceLine(const std::string& line) {
    // 0         17        34   39                56
    // PPPPPPPPPPPPPPPP FFFFFFFFFFFFFFFF SSSS:OOOOOOOOOOOOOOOO module
    if (line.size() < 58 || !IsHexDigits(line, 0, 16) || line[16] != ' ' || !IsHexDigits(line, 17, 16) ||
        line[33] != ' ' || !IsHexDigits(line, 34, 4) || line[38] != ':' || !IsHexDigits(line, 39, 16) ||
        line[55] != ' ')
        return std::nullopt;
    TraceLine parsed;
    parsed.mPcAndFrame = line.substr(0, 33);
    parsed.mSection = unsigned(std::stoul(line.substr(34, 4), nullptr, 16));
    parsed.mOffset = std::stoull(line.substr(39, 16), nullptr, 16);
    parsed.mModule = line.substr(56);
    return parsed;
}

} // namespace

std::string CrashReporter::NameFunctions(const std::string& report) {
    std::string out;
    int frame = 0;
    size_t at = 0;
    while (at < report.size()) {
        size_t end = report.find('\n', at);
        end = end == std::string::npos ? report.size() : end + 1;
        std::string line = report.substr(at, end - at);
        at = end;
        std::string ending;
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) {
            ending.insert(ending.begin(), line.back());
            line.pop_back();
        }
        std::optional<TraceLine> trace = ParseTraceLine(line);
        if (trace) {
            // Below the first frame the address is a return address, which may already lie past the
            // end of a function that never returns: the call itself is one byte earlier.
            const uint64_t back = frame > 0 && trace->mOffset > 0 ? 1 : 0;
            ++frame;
            std::string name;
            uint64_t displacement = 0;
            if (trace->mSection != 0 &&
                ElfModule::FindSymbol(trace->mModule, trace->mSection, trace->mOffset - back, name, displacement)) {
                char tail[32];
                std::snprintf(tail, sizeof tail, "+%llX", static_cast<unsigned long long>(displacement + back));
                line = trace->mPcAndFrame + " " + name + tail;
            }
        }
        out += line + ending;
    }
    return out;
}

std::string CrashReporter::Message() {
    return std::string("An unexpected error has occured!  The information below will help us at ") + kMakerName +
           " locate and fix the problem. Please help us out by copying the text below and emailing it to us at " +
           kSupportAddress + ".  Thank you.";
}

int CrashReporter::Run(const std::string& reportPath, Platform& platform) {
    std::optional<std::vector<uint8_t>> bytes = ReadWholeFile(reportPath, kMaxReportBytes);
    if (!bytes) {
        std::fprintf(stderr, "No crash report at %s\n", reportPath.c_str());
        return 1;
    }
    const std::string report = NameFunctions(std::string(bytes->begin(), bytes->end()));
    std::string whyNot;
    // The file keeps the report without names then; the window and the clipboard still get them.
    if (!WriteFileAtomically(reportPath, report.data(), report.size(), &whyNot))
        std::fprintf(stderr, "The report with function names could not be saved: %s\n", whyNot.c_str());
    std::fprintf(stderr, "The program crashed; the report is in %s\n", reportPath.c_str());
    // The clipboard holds the report for as long as this process (and so the window) is there.
    platform.SetClipboardText(report);
    platform.ShowReportWindow(kWindowTitle, Message(), report, kButtonLabel);
    return 0;
}

} // namespace Lumo
