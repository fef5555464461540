// SPDX-License-Identifier: MIT
// The crash report's text, from crashes described by hand; the reporter's naming of functions and its
// window, headless.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "framework/CrashReport.h"
#include "framework/CrashReporter.h"
#include "framework/LumoApp.h"
#include "platform/Files.h"
#include "platform/headless/HeadlessPlatform.h"
#include "support/WriteProtection.h"

namespace Lumo {
namespace {

// Writes into a 16 KiB stack buffer and builds the string from the returned length alone, so the
// result holds exactly the bytes Write produced and needs no terminator.
std::string Report(const CrashContext& context) {
    char buffer[16384];
    size_t length = CrashReport::Write(context, buffer, sizeof buffer);
    return std::string(buffer, length);
}

/// A crash in a made-up module with two frames and known registers.
CrashContext MadeUpCrash(CrashKind kind, int signal, CrashWalk walk) {
    // Fields left unset keep CrashContext's defaults; the full expected report relies on these
    // printing as zeros, as R9 to R14, DS to GS and the second frame's Params show.
    CrashContext context;
    context.mSignal = signal;
    context.mKind = kind;
    context.mAddress = 0x401A2B;
    context.mThreadId = 0x2A;
    // The report prints the middle number as a four-digit hex segment and the last as a 16-digit
    // offset: 14 and 0x1A2B become "000E:0000000000001A2B".
    context.mLocation = {"/opt/game/mintory", 14, 0x1A2B};
    context.mWalk = walk;
    // Only the first two entries of mFrames are printed. Each one gives one address line, plus a
    // Params line when the walk is the unwinder.
    context.mFrameCount = 2;
    context.mFrames[0].mPc = 0x401A2B;
    context.mFrames[0].mFrame = 0x7FFC0010;
    context.mFrames[0].mLocation = {"/opt/game/mintory", 14, 0x1A2B};
    context.mFrames[0].mParams[0] = 1;
    // A value with all bits set prints as sixteen F digits, so parameters are written unsigned at
    // full width.
    context.mFrames[0].mParams[3] = 0xFFFFFFFFFFFFFFFF;
    context.mFrames[1].mPc = 0x7F0000001234;
    context.mFrames[1].mFrame = 0x7FFC0040;
    context.mFrames[1].mLocation = {"/lib/libc.so.6", 15, 0x234};
    context.mRax = 0x1;
    context.mRbx = 0x2;
    context.mRcx = 0x3;
    context.mRdx = 0x4;
    context.mRsi = 0x5;
    context.mRdi = 0x6;
    context.mR8 = 0x8;
    // R8 and R15 are the only set registers from R8 to R15, so the zeros expected between them
    // check that each value lands in its own column.
    context.mR15 = 0xF;
    context.mRip = 0x401A2B;
    context.mRsp = 0x7FFC0000;
    context.mRbp = 0x7FFC0010;
    // The flags print with eight hex digits (00010246) and CS and SS with four (0033, 002B).
    context.mFlags = 0x10246;
    context.mCs = 0x33;
    context.mSs = 0x2B;
    // The release and the version are joined on one line: "Linux Ver: 6.1.0 Build #1 SMP".
    context.mKernelRelease = "6.1.0";
    context.mKernelVersion = "#1 SMP";
    // Both notes already end each line in CRLF and are appended as they stand, after the kernel
    // line.
    context.mLibraryNotes = "SDL Ver: 2.26.5\r\nVideo Driver: x11\r\nAudio Driver: pulseaudio\r\n";
    context.mApplicationNotes = "Product: Mintory\r\n";
    return context;
}

// Only the first line is compared. The code is lowercase hex without padding, the address is 16
// uppercase digits, and the thread is uppercase without padding (0x2A gives 2A).
TEST(CrashReportTest, TheFirstLineNamesTheKindWithItsCodeInLowerCaseHex) {
    struct Case {
        CrashKind mKind;
        int mSignal;
        const char* mLine;
    };
    // Each named kind has a fixed code whatever the signal; for example, the stack overflow uses
    // signal 11, yet prints its own code rather than the access violation's.
    const Case cases[] = {
        {CrashKind::AccessViolation, 11,
         "Exception: Access Violation (code 0xc0000005) at address 0000000000401A2B in thread 2A\r\n"},
        {CrashKind::StackOverflow, 11,
         "Exception: Stack Overflow (code 0xc00000fd) at address 0000000000401A2B in thread 2A\r\n"},
        {CrashKind::IntegerDivideByZero, 8,
         "Exception: Integer Divide by Zero (code 0xc0000094) at address 0000000000401A2B in thread 2A\r\n"},
        {CrashKind::IllegalInstruction, 4,
         "Exception: Illegal Instruction (code 0xc000001d) at address 0000000000401A2B in thread 2A\r\n"},
        {CrashKind::Misalignment, 7,
         "Exception: Data Type Misalignment (code 0x80000002) at address 0000000000401A2B in thread 2A\r\n"},
        // An abort has no code of its own: the signal's number stands in, and the table knows none.
        {CrashKind::Other, 6, "Unknown exception: (code 0x6) at address 0000000000401A2B in thread 2A\r\n"},
        // Signal 0x0 would be "Wait 0" in the table; a crash is never a wait.
        {CrashKind::Other, 0, "Unknown exception: (code 0x0) at address 0000000000401A2B in thread 2A\r\n"},
    };
    for (const Case& c : cases) {
        const std::string report = Report(MadeUpCrash(c.mKind, c.mSignal, CrashWalk::Unwinder));
        // The +1 keeps the '\n', so the CRLF ending is compared too. If there were no '\n', npos +
        // 1 wraps to 0 and the empty substring fails the check.
        EXPECT_EQ(report.substr(0, report.find('\n') + 1), c.mLine);
    }
}

// The lookup goes by code alone, and a code absent from the table gives nullptr rather than an
// empty name.
TEST(CrashReportTest, TheTableIsSearchedByCode) {
    EXPECT_STREQ(CrashReport::ExceptionName(0xC0000005), "Access Violation");
    EXPECT_STREQ(CrashReport::ExceptionName(0xC000013A), "Ctrl+C Exit");
    EXPECT_STREQ(CrashReport::ExceptionName(0x80000003), "Breakpoint");
    EXPECT_EQ(CrashReport::ExceptionName(0xE06D7363), nullptr);
}

TEST(CrashReportTest, UnwoundFramesCarryParamsAndRegistersFollow) {
    // The layout is three header lines, a blank line, the trace, the registers, the kernel line
    // and then the notes. In the unwinder form, single spaces separate pc, frame and logical
    // address.
    const std::string expected =
        "Exception: Access Violation (code 0xc0000005) at address 0000000000401A2B in thread 2A\r\n"
        "Module: /opt/game/mintory\r\n"
        "Logical Address: 000E:0000000000001A2B\r\n"
        "\r\n"
        "0000000000401A2B 000000007FFC0010 000E:0000000000001A2B /opt/game/mintory\r\n"
        "Params: 0000000000000001 0000000000000000 0000000000000000 FFFFFFFFFFFFFFFF\r\n"
        "00007F0000001234 000000007FFC0040 000F:0000000000000234 /lib/libc.so.6\r\n"
        "Params: 0000000000000000 0000000000000000 0000000000000000 0000000000000000\r\n"
        "RAX:0000000000000001 RBX:0000000000000002 RCX:0000000000000003 RDX:0000000000000004 "
        "RSI:0000000000000005 RDI:0000000000000006\r\n"
        "R8:0000000000000008 R9:0000000000000000 R10:0000000000000000 R11:0000000000000000 "
        "R12:0000000000000000 R13:0000000000000000 R14:0000000000000000 R15:000000000000000F\r\n"
        "RIP:0000000000401A2B RSP:000000007FFC0000  RBP:000000007FFC0010\r\n"
        "CS:0033 SS:002B DS:0000 ES:0000 FS:0000 GS:0000\r\n"
        "Flags:00010246\r\n"
        "Linux Ver: 6.1.0 Build #1 SMP\r\n"
        "SDL Ver: 2.26.5\r\n"
        "Video Driver: x11\r\n"
        "Audio Driver: pulseaudio\r\n"
        "Product: Mintory\r\n";
    EXPECT_EQ(Report(MadeUpCrash(CrashKind::AccessViolation, 11, CrashWalk::Unwinder)), expected);
}

// The search runs from the blank line after the header into "RAX:", so it also proves that nothing
// sits between the last frame and the registers. The frame-pointer form uses two spaces between
// columns and has no Params lines.
TEST(CrashReportTest, WithoutTheUnwinderTheTraceUsesTheTwoSpaceFramePointerFormat) {
    const std::string report = Report(MadeUpCrash(CrashKind::AccessViolation, 11, CrashWalk::FramePointers));
    EXPECT_NE(report.find("\r\n\r\n0000000000401A2B  000000007FFC0010  000E:0000000000001A2B /opt/game/mintory\r\n"
                          "00007F0000001234  000000007FFC0040  000F:0000000000000234 /lib/libc.so.6\r\nRAX:"),
              std::string::npos)
        << report;
    EXPECT_EQ(report.find("Params:"), std::string::npos);
}

TEST(CrashReportTest, AFailedFirstStepIsReported) {
    CrashContext context = MadeUpCrash(CrashKind::AccessViolation, 11, CrashWalk::UnwinderFailed);
    // The error number prints in decimal, and the two frames held in the context are not printed:
    // the failure line is followed directly by the registers.
    context.mWalkError = 10;
    EXPECT_NE(Report(context).find("\r\n\r\nStackWalk failed (error 10)\r\nRAX:"), std::string::npos);
}

TEST(CrashReportTest, AReportTooLongForItsBufferIsCut) {
    char buffer[40];
    size_t length =
        CrashReport::Write(MadeUpCrash(CrashKind::AccessViolation, 11, CrashWalk::Unwinder), buffer, sizeof buffer);
    // When the text is longer than the buffer, every byte is filled and the buffer's size is
    // returned. The cut falls mid-code, with no terminator or marker, after exactly 40 characters.
    EXPECT_EQ(length, sizeof buffer);
    EXPECT_EQ(std::string(buffer, length), "Exception: Access Violation (code 0xc000");
}

TEST(CrashReportTest, TheApplicationsLinesGiveProductVersionTimeScreenAndThread) {
    auto owned = std::make_unique<HeadlessPlatform>();
    // The raw pointer is kept so the clock can still be advanced after ownership of the platform
    // moves into the app.
    HeadlessPlatform* platform = owned.get();
    LumoApp app(std::move(owned));
    app.mProdName = "Mintory Deluxe";
    app.mProductVersion = "1.0.0";
    app.mPrimaryThreadNumber = 0x1F2E;
    // (1 * 60 + 2) * 60 + 3 = 3723 s, and adding 999 ms gives 3,723,999 ms. The expected 01:02:03
    // shows that the milliseconds are dropped, not rounded up to 01:02:04.
    platform->AdvanceClock(((1 * 60 + 2) * 60 + 3) * 1000 + 999);
    EXPECT_EQ(app.GetGameSEHInfo(), "Product: Mintory Deluxe\r\nVersion: 1.0.0\r\nTime Loaded: 01:02:03\r\n"
                                    "Fullscreen: No\r\nPrimary ThreadId: 1F2E\r\n");
    // GetGameSEHInfo reads mWindowed on each call, so changing it alters the next result's
    // Fullscreen line.
    app.mWindowed = false;
    EXPECT_NE(app.GetGameSEHInfo().find("\r\nFullscreen: Yes\r\n"), std::string::npos);
}

// Three lines cannot be named: a module path that does not exist, the two-space frame-pointer
// form, and a bracketed pseudo-module with segment 0000. Each passes through unchanged, so the
// whole text comes back identical.
TEST(CrashReportTest, TheReporterLeavesLinesItCannotNameAsTheyAre) {
    const std::string report = "Exception: Access Violation (code 0xc0000005) at address 0000000000401A2B in thread "
                               "2A\r\n\r\n"
                               "0000000000401A2B 000000007FFC0010 000E:0000000000001A2B /no/such/module\r\n"
                               "0000000000401A2B  000000007FFC0010  000E:0000000000001A2B /no/such/module\r\n"
                               "0000000000401A2B 000000007FFC0010 0000:0000000000001A2B [vdso]\r\n"
                               "RAX:0000000000000001\r\n";
    EXPECT_EQ(CrashReporter::NameFunctions(report), report);
}

TEST(CrashReportTest, TheReporterNamesTheFileHoldsOnTheClipboardAndShowsTheWindow) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("lumo_reporter_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "crash.txt").string();
    const std::string report = "Exception: Access Violation (code 0xc0000005) at address 0000000000401A2B in thread "
                               "2A\r\nModule: /opt/game/mintory\r\n";
    ASSERT_TRUE(WriteFileAtomically(path, report.data(), report.size()));

    HeadlessPlatform platform;
    // The report has no frame lines to name, so the text shown, put on the clipboard and saved is
    // the file's content unchanged; Run returns 0.
    EXPECT_EQ(CrashReporter::Run(path, platform), 0);
    EXPECT_EQ(platform.GetClipboardText(), report);
    ASSERT_EQ(platform.GetReportWindows().size(), 1u);
    const HeadlessPlatform::ReportWindow& window = platform.GetReportWindows()[0];
    EXPECT_EQ(window.mTitle, "Fatal Error!");
    EXPECT_EQ(window.mButton, "Exit");
    EXPECT_EQ(window.mReport, report);
    EXPECT_EQ(window.mMessage, "An unexpected error has occured!  The information below will help us at Quillon "
                               "locate and fix the problem. Please help us out by copying the text below and "
                               "emailing it to us at support@quillon.example.  Thank you.");
    // A file that cannot be read makes Run return 1. The same platform is reused, so the window
    // count above is read before this call.
    EXPECT_EQ(CrashReporter::Run((folder / "missing.txt").string(), platform), 1);
    std::filesystem::remove_all(folder);
}

TEST(CrashReportTest, AReportThatCannotBeSavedWithNamesIsSaidAndStillShown) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("lumo_reporter_blocked_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "crash.txt").string();
    const std::string report = "Exception: Access Violation (code 0xc0000005)\r\n";
    ASSERT_TRUE(WriteFileAtomically(path, report.data(), report.size()));
    HeadlessPlatform platform;
    std::string said;
    {
        // The named report cannot replace the file in a folder that cannot be written.
        test::WriteProtection readOnly(folder.string());
        ASSERT_TRUE(readOnly.Holds());
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(CrashReporter::Run(path, platform), 0);
        said = ::testing::internal::GetCapturedStderr();
    }
    EXPECT_NE(said.find("The report with function names could not be saved: "), std::string::npos) << said;
    // Even when saving fails, Run still returns 0, shows one window and fills the clipboard; the
    // failure appears only on stderr.
    EXPECT_EQ(platform.GetReportWindows().size(), 1u);
    EXPECT_EQ(platform.GetClipboardText(), report);
    std::filesystem::remove_all(folder);
}

} // namespace
} // namespace Lumo
