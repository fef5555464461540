// SPDX-License-Identifier: MIT
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Lumo {

/// Where an address lies in the loaded program: the module's file, the number of its ELF section
/// (the file's own section numbering, 1 for the first real section) and the offset inside it.
struct CrashLocation {
    const char* mModule = ""; ///< full path, "[vdso]" and the like for anonymous code, "" when unknown
    unsigned mSection = 0;    ///< 0 when no section holds the address
    uint64_t mOffset = 0;     ///< from the section's start (or from the mapping's start without a section)
};

/// One frame of the stack walk.
struct CrashFrame {
    uint64_t mPc = 0;
    uint64_t mFrame = 0;      ///< the frame's stack pointer (unwinder) or frame pointer (frame-pointer walk)
    uint64_t mParams[4] = {}; ///< the four stack words at the frame address (0 where unreadable)
    CrashLocation mLocation;
};

/// How the frames were found.
enum class CrashWalk {
    Unwinder,       ///< the unwinder followed the call frame information
    UnwinderFailed, ///< the unwinder is there but could not take its first step (mWalkError says why)
    FramePointers,  ///< no unwinder: the frame-pointer chain
};

/// What went wrong, as far as the signal tells.
enum class CrashKind {
    Other, ///< a signal with no closer description (abort, a signal sent by another process)
    AccessViolation,
    StackOverflow,
    Misalignment,
    InPageError, ///< the memory exists but its backing (a file) could not be read
    IllegalInstruction,
    PrivilegedInstruction,
    IntegerDivideByZero,
    IntegerOverflow,
    FloatDivideByZero,
    FloatOverflow,
    FloatUnderflow,
    FloatInexactResult,
    FloatInvalidOperation,
    FloatSubscript, ///< a subscript out of range trapped by the processor
};

/// Everything the signal handler learned about a crash, in plain data: the report is written from it
/// inside the handler, so nothing here owns memory. Strings point into the handler's own storage.
struct CrashContext {
    static constexpr int kMaxFrames = 64;

    int mSignal = 0;
    CrashKind mKind = CrashKind::Other;
    uint64_t mFaultAddress = 0; ///< the data address of a memory fault
    uint64_t mAddress = 0;      ///< the instruction that faulted
    uint32_t mThreadId = 0;
    CrashLocation mLocation;

    CrashWalk mWalk = CrashWalk::FramePointers;
    int mWalkError = 0;
    int mFrameCount = 0;
    CrashFrame mFrames[kMaxFrames];

    // The registers of the faulting thread.
    uint64_t mRax = 0, mRbx = 0, mRcx = 0, mRdx = 0, mRsi = 0, mRdi = 0;
    uint64_t mR8 = 0, mR9 = 0, mR10 = 0, mR11 = 0, mR12 = 0, mR13 = 0, mR14 = 0, mR15 = 0;
    uint64_t mRip = 0, mRsp = 0, mRbp = 0, mFlags = 0;
    uint16_t mCs = 0, mSs = 0, mDs = 0, mEs = 0, mFs = 0, mGs = 0;

    // The kernel (uname).
    const char* mKernelRelease = "";
    const char* mKernelVersion = "";
    /// Lines prepared before the crash (SetCrashNotes): library versions, then the application's own.
    const char* mLibraryNotes = "";
    const char* mApplicationNotes = "";
    /// How long the application had been running when it crashed (its age given to SetCrashNotes plus
    /// the time since), or -1 when no age was given.
    int64_t mApplicationAgeMs = -1;
};

/// Writes the report for a crash into buffer (at most size bytes) and returns its length. Called inside
/// the signal handler: it may only do async-signal-safe work (no allocation, no locks, no stdio).
using CrashReportWriter = size_t (*)(const CrashContext& context, char* buffer, size_t size);

/// Catches SIGSEGV, SIGBUS, SIGILL, SIGFPE and SIGABRT on an alternate signal stack (so a stack
/// overflow is caught too). On a crash the handler, doing only async-signal-safe work: writes the
/// rescue file (SetCrashRescueFile), writes the report through writer to reportPath or, failing that,
/// to the temporary folder (SetCrashReportPath), first from the frame-pointer chain, then again from the
/// unwinder when it is there; starts the reporter process
/// (this program again with reporterArgs followed by the report's path), then hands the signal back to
/// the handling that was there before, so the process ends as the signal says. Main thread only; false
/// when already installed. The unwinder (libunwind) is loaded here when installed on the system.
[[nodiscard]] bool InstallCrashSignals(CrashReportWriter writer, const std::string& reportPath,
                                       const std::vector<std::string>& reporterArgs);
/// Puts the previous signal handling back.
void RemoveCrashSignals();
bool CrashSignalsInstalled();
/// Changes where the report goes (main thread). When that path cannot take it (a full disk, a folder that
/// is gone), the report goes to the temporary folder ($TMPDIR, else /tmp) as the file's name with the
/// process's number ("crash-1234.txt"), and the reporter is given that path, which it names on stderr. A
/// bare file name (a run that keeps no files has no folder for it) goes to the temporary folder at once.
void SetCrashReportPath(const std::string& path);
/// The bytes to write to path when a crash happens (an up-to-date saved game); empty bytes: nothing
/// to rescue. Kept in two fixed buffers, so the handler always finds a complete copy. Main thread only.
/// False when the bytes do not fit (the previous copy is dropped then).
[[nodiscard]] bool SetCrashRescueFile(const std::string& path, const std::vector<uint8_t>& bytes);
/// Text lines for the report's end, prepared while the program runs (main thread only), and the
/// application's age at this moment in milliseconds (the handler adds the time that passes until a crash;
/// -1: none).
void SetCrashNotes(const std::string& libraryNotes, const std::string& applicationNotes, int64_t applicationAgeMs = -1);
/// Whether a crash is being handled. The handler, on the crashing thread, marks the crash before anything
/// else; when that is not the thread that installed the handling (the main thread), it waits a moment
/// (kCrashAcknowledgeWaitMs) before the process ends, so that the main thread can see the mark, hide the
/// window and stop taking input, and say so with AcknowledgeCrash. Any thread.
bool CrashHappened();
void AcknowledgeCrash();
inline constexpr int kCrashAcknowledgeWaitMs = 1000;
/// Gives the calling thread an alternate signal stack of its own, so that its stack overflow can be
/// reported too (every thread started through WorkerThread or StartDetachedThread calls it first).
void PrepareCrashStackForThisThread();
/// The kernel's number for the calling thread.
uint32_t CurrentThreadNumber();

} // namespace Lumo
