// SPDX-License-Identifier: MIT
// The crash signals' handler. Everything that runs inside it is async-signal-safe: system calls, reads
// of memory the mappings say is there, and fixed buffers prepared before the crash. Symbol names are
// looked up later by the reporter process, which may do as it likes.
#include "platform/CrashSignals.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <sys/utsname.h>
#include <ucontext.h>
#include <unistd.h>

#define UNW_LOCAL_ONLY
#include <libunwind.h>

#include "platform/ElfModule.h"

extern char** environ;

namespace Lumo {

namespace {

constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
constexpr int kSignalCount = int(sizeof kCrashSignals / sizeof kCrashSignals[0]);
constexpr size_t kPathSize = 4096;
constexpr size_t kNotesSize = 4096;
constexpr size_t kRescueSize = size_t(256) << 10;
constexpr size_t kReportSize = size_t(64) << 10;
constexpr size_t kAltStackSize = size_t(256) << 10;
/// An alternate stack someone else set up is kept when it is at least this large.
constexpr size_t kEnoughAltStack = size_t(64) << 10;
constexpr int kMaxMappings = 8192;
constexpr size_t kMappingPathsSize = size_t(1) << 20;
constexpr int kMaxReporterArgs = 8;
/// Temporary names tried beside a file before its writing is given up.
constexpr uint64_t kTemporaryAttempts = 100;
/// ".tmp", a process number, "_", an attempt number and the terminating zero.
constexpr size_t kTemporarySuffixSize = 48;
/// A memory fault this close to the stack pointer is taken for the stack running out.
constexpr uint64_t kStackOverflowReach = 64 << 10;

/// A value the main thread replaces while the handler may read it at any moment: the main thread
/// fills the copy that is not published, then publishes it.
template <size_t N>
class PublishedBytes {
public:
    bool Set(const void* data, size_t size) {
        if (size > N) {
            mPublished.store(-1, std::memory_order_release);
            return false;
        }
        int next = mPublished.load(std::memory_order_relaxed) == 0 ? 1 : 0;
        if (size > 0)
            std::memcpy(mData[next], data, size);
        mSize[next] = size;
        mPublished.store(next, std::memory_order_release);
        return true;
    }
    void Clear() { mPublished.store(-1, std::memory_order_release); }
    /// The published copy, or null.
    const char* Get(size_t& size) const {
        int at = mPublished.load(std::memory_order_acquire);
        if (at < 0) {
            size = 0;
            return nullptr;
        }
        size = mSize[at];
        return mData[at];
    }

private:
    char mData[2][N] = {};
    size_t mSize[2] = {};
    std::atomic<int> mPublished{-1};
};

/// A text kept the same way, always with its terminating zero.
template <size_t N>
class PublishedText {
public:
    bool Set(const std::string& text) {
        std::string cut = text.substr(0, N - 1);
        return mBytes.Set(cut.c_str(), cut.size() + 1);
    }
    const char* Get() const {
        size_t size = 0;
        const char* text = mBytes.Get(size);
        return text ? text : "";
    }

private:
    PublishedBytes<N> mBytes;
};

/// One line of /proc/self/maps.
struct Mapping {
    uint64_t mStart = 0;
    uint64_t mEnd = 0;
    uint64_t mOffset = 0;
    bool mReadable = false;
    bool mWritable = false;
    uint32_t mPath = 0; ///< offset into the path pool; 0 is the empty name
};

/// The unwinder's entry points, found when the library is installed on the system.
struct Unwinder {
    void* mLibrary = nullptr;
    int (*mInitLocal2)(unw_cursor_t*, unw_context_t*, int) = nullptr;
    int (*mStep)(unw_cursor_t*) = nullptr;
    int (*mGetReg)(unw_cursor_t*, unw_regnum_t, unw_word_t*) = nullptr;
    bool Ready() const { return mInitLocal2 && mStep && mGetReg; }
};

/// The handler's working storage, all of it made before any crash.
struct HandlerStorage {
    Mapping mMappings[kMaxMappings];
    int mMappingCount = 0;
    char mPaths[kMappingPathsSize] = {};
    size_t mPathsUsed = 0;
    char mLine[kPathSize + 256] = {};
    char mReadBuffer[4096] = {};
    CrashContext mContext;
    char mReport[kReportSize] = {};
    char mTempPath[kPathSize + kTemporarySuffixSize] = {};
    struct utsname mKernel {};
};

HandlerStorage gStorage;
CrashReportWriter gWriter = nullptr;
std::atomic<bool> gCrashed{false};
std::atomic<bool> gAcknowledged{false};
uint32_t gInstallingThread = 0;
/// The application's age given with the notes and the monotonic clock's time then; -1 without an age.
std::atomic<int64_t> gApplicationAgeMs{-1};
std::atomic<int64_t> gApplicationAgeTakenMs{0};
static_assert(std::atomic<int64_t>::is_always_lock_free && std::atomic<bool>::is_always_lock_free);
std::atomic<bool> gInstalled{false};
std::atomic<int> gHandling{0};
struct sigaction gPrevious[kSignalCount];
Unwinder gUnwinder;
PublishedText<kPathSize> gReportPath;
/// Where the report goes when its own path cannot take it (a full disk): the temporary folder.
PublishedText<kPathSize> gFallbackReportPath;
/// The path the report was last written to (one of the two above), or null.
const char* gWrittenReport = nullptr;
PublishedText<kPathSize> gRescuePath;
PublishedBytes<kRescueSize> gRescueBytes;
PublishedText<kNotesSize> gLibraryNotes;
PublishedText<kNotesSize> gApplicationNotes;
std::vector<std::string> gReporterArgs;
const char* gReporterArgv[kMaxReporterArgs + 1] = {};
int gReporterArgc = 0;

// --- memory and mappings ---

uint64_t ParseHex(const char*& p) {
    uint64_t value = 0;
    for (;; ++p) {
        char c = *p;
        int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
        if (digit < 0)
            return value;
        value = value * 16 + uint64_t(digit);
    }
}

void SkipField(const char*& p) {
    while (*p && *p != ' ')
        ++p;
    while (*p == ' ')
        ++p;
}

void AddMapping(const char* line) {
    if (gStorage.mMappingCount >= kMaxMappings)
        return;
    Mapping& mapping = gStorage.mMappings[gStorage.mMappingCount];
    const char* p = line;
    mapping.mStart = ParseHex(p);
    if (*p++ != '-')
        return;
    mapping.mEnd = ParseHex(p);
    if (*p++ != ' ')
        return;
    mapping.mReadable = p[0] == 'r';
    mapping.mWritable = p[1] == 'w';
    SkipField(p);
    mapping.mOffset = ParseHex(p);
    SkipField(p); // offset's end
    SkipField(p); // device
    SkipField(p); // inode
    mapping.mPath = 0;
    size_t length = std::strlen(p);
    if (length > 0 && gStorage.mPathsUsed + length + 1 < kMappingPathsSize) {
        if (gStorage.mPathsUsed == 0)
            gStorage.mPathsUsed = 1; // offset 0 stays the empty name
        mapping.mPath = uint32_t(gStorage.mPathsUsed);
        std::memcpy(gStorage.mPaths + gStorage.mPathsUsed, p, length + 1);
        gStorage.mPathsUsed += length + 1;
    }
    ++gStorage.mMappingCount;
}

void ReadMappings() {
    gStorage.mMappingCount = 0;
    gStorage.mPathsUsed = 0;
    int fd = ::open("/proc/self/maps", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return;
    size_t lineLength = 0;
    for (;;) {
        ssize_t got = ::read(fd, gStorage.mReadBuffer, sizeof gStorage.mReadBuffer);
        if (got <= 0)
            break;
        for (ssize_t i = 0; i < got; ++i) {
            char c = gStorage.mReadBuffer[i];
            if (c == '\n') {
                gStorage.mLine[lineLength] = 0;
                AddMapping(gStorage.mLine);
                lineLength = 0;
            } else if (lineLength + 1 < sizeof gStorage.mLine) {
                gStorage.mLine[lineLength++] = c;
            }
        }
    }
    ::close(fd);
}

const Mapping* FindMapping(uint64_t address) {
    for (int i = 0; i < gStorage.mMappingCount; ++i) {
        const Mapping& mapping = gStorage.mMappings[i];
        if (address >= mapping.mStart && address < mapping.mEnd)
            return &mapping;
    }
    return nullptr;
}

/// Whether size bytes at address lie in one mapping with the wanted access.
bool IsMemory(uint64_t address, uint64_t size, bool writable) {
    const Mapping* mapping = FindMapping(address);
    return mapping && mapping->mReadable && (!writable || mapping->mWritable) && address + size >= address &&
           address + size <= mapping->mEnd;
}

/// Reads a stack word the mappings vouch for. A sanitized build marks parts of stack frames as
/// off limits; the walk must read them all the same, so this read is not checked.
__attribute__((no_sanitize("address"))) uint64_t ReadWord(uint64_t address) {
    return *reinterpret_cast<const volatile uint64_t*>(address);
}

void Locate(uint64_t address, CrashLocation& location) {
    location = CrashLocation{};
    location.mOffset = address;
    const Mapping* mapping = FindMapping(address);
    if (!mapping)
        return;
    location.mModule = gStorage.mPaths + mapping->mPath;
    location.mOffset = address - mapping->mStart;
    if (location.mModule[0] != '/')
        return;
    unsigned section = 0;
    uint64_t offset = 0;
    if (ElfModule::FindSection(location.mModule, address - mapping->mStart + mapping->mOffset, section, offset)) {
        location.mSection = section;
        location.mOffset = offset;
    }
}

// --- the walk ---

void ReadParams(CrashFrame& frame) {
    for (int i = 0; i < 4; ++i) {
        uint64_t at = frame.mFrame + uint64_t(i) * 8;
        frame.mParams[i] = IsMemory(at, 8, false) ? ReadWord(at) : 0;
    }
}

void WalkFramePointers(CrashContext& context) {
    context.mWalk = CrashWalk::FramePointers;
    context.mFrameCount = 0;
    uint64_t pc = context.mRip;
    uint64_t frame = context.mRbp;
    while (context.mFrameCount < CrashContext::kMaxFrames) {
        CrashFrame& out = context.mFrames[context.mFrameCount++];
        out = CrashFrame{};
        out.mPc = pc;
        out.mFrame = frame;
        Locate(pc, out.mLocation);
        if (frame % 8 != 0 || !IsMemory(frame, 16, true))
            break;
        uint64_t next = ReadWord(frame);
        pc = ReadWord(frame + 8);
        if (next % 8 != 0 || next <= frame || !IsMemory(next, 16, true))
            break;
        frame = next;
    }
}

void WalkWithUnwinder(CrashContext& context, ucontext_t* signalContext) {
    context.mFrameCount = 0;
    unw_cursor_t cursor;
    int error = gUnwinder.mInitLocal2(&cursor, signalContext, UNW_INIT_SIGNAL_FRAME);
    if (error < 0) {
        context.mWalk = CrashWalk::UnwinderFailed;
        context.mWalkError = -error;
        return;
    }
    context.mWalk = CrashWalk::Unwinder;
    do {
        unw_word_t pc = 0;
        unw_word_t sp = 0;
        if (gUnwinder.mGetReg(&cursor, UNW_REG_IP, &pc) < 0 || gUnwinder.mGetReg(&cursor, UNW_REG_SP, &sp) < 0 ||
            pc == 0)
            break;
        CrashFrame& out = context.mFrames[context.mFrameCount++];
        out = CrashFrame{};
        out.mPc = pc;
        out.mFrame = sp;
        ReadParams(out);
        Locate(pc, out.mLocation);
    } while (context.mFrameCount < CrashContext::kMaxFrames && gUnwinder.mStep(&cursor) > 0);
}

// --- files and processes ---

/// Appends the decimal digits of value at out; returns the end.
char* AppendNumber(char* out, uint64_t value) {
    char reversed[20];
    int count = 0;
    do {
        reversed[count++] = char('0' + value % 10);
        value /= 10;
    } while (value > 0);
    while (count > 0)
        *out++ = reversed[--count];
    return out;
}

/// Makes a new temporary file beside the path that fills the first length bytes of the temporary name, as
/// ordinary saves do: first path + ".tmp", then numbered names when that is taken. O_EXCL never opens what already
/// exists, so a link planted at the name is neither written through nor renamed over path.
int CreateTemporary(size_t length) {
    for (uint64_t attempt = 0; attempt < kTemporaryAttempts; ++attempt) {
        char* end = gStorage.mTempPath + length;
        std::memcpy(end, ".tmp", 4);
        end += 4;
        if (attempt > 0) {
            end = AppendNumber(end, uint64_t(::getpid()));
            *end++ = '_';
            end = AppendNumber(end, attempt);
        }
        *end = 0;
        int fd = ::open(gStorage.mTempPath, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

/// Writes the bytes beside path, then renames them over it: a reader never sees half a file. False when
/// that failed (the previous file is left as it was).
bool WriteWholeFile(const char* path, const char* data, size_t size) {
    size_t length = std::strlen(path);
    if (length == 0 || length + kTemporarySuffixSize > sizeof gStorage.mTempPath)
        return false;
    std::memcpy(gStorage.mTempPath, path, length);
    int fd = CreateTemporary(length);
    if (fd < 0)
        return false;
    bool ok = true;
    while (size > 0 && ok) {
        ssize_t written = ::write(fd, data, size);
        if (written < 0 && errno == EINTR)
            continue;
        ok = written > 0;
        if (ok) {
            data += written;
            size -= size_t(written);
        }
    }
    ok = ::fsync(fd) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    if (ok && ::rename(gStorage.mTempPath, path) == 0)
        return true;
    ::unlink(gStorage.mTempPath);
    return false;
}

void WriteReport() {
    size_t size = gWriter(gStorage.mContext, gStorage.mReport, sizeof gStorage.mReport);
    for (const char* path : {gReportPath.Get(), gFallbackReportPath.Get()}) {
        if (WriteWholeFile(path, gStorage.mReport, size)) {
            gWrittenReport = path;
            return;
        }
    }
}

void RescueFile() {
    size_t size = 0;
    const char* bytes = gRescueBytes.Get(size);
    const char* path = gRescuePath.Get();
    if (bytes && size > 0 && path[0])
        WriteWholeFile(path, bytes, size);
}

void StartReporter() {
    if (gReporterArgc == 0)
        return;
    const char* argv[kMaxReporterArgs + 2] = {};
    for (int i = 0; i < gReporterArgc; ++i)
        argv[i] = gReporterArgv[i];
    // The reporter reads the report where it could be written, and says where.
    argv[gReporterArgc] = gWrittenReport != nullptr ? gWrittenReport : gReportPath.Get();
    // The raw system call: the C library's fork runs handlers that may take locks the crash left held.
    long pid = ::syscall(SYS_fork);
    if (pid == 0) {
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        ::execve("/proc/self/exe", const_cast<char* const*>(argv), environ);
        ::_exit(127);
    }
}

/// The monotonic clock in milliseconds (clock_gettime may be called in a signal handler).
int64_t MonotonicMs() {
    struct timespec now {};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return int64_t(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

/// Gives the main thread a moment to take note of a crash on another thread.
void WaitForAcknowledgement() {
    if (CurrentThreadNumber() == gInstallingThread)
        return;
    constexpr int kStepMs = 10;
    for (int waited = 0; waited < kCrashAcknowledgeWaitMs && !gAcknowledged; waited += kStepMs) {
        struct timespec step {
            0, kStepMs * 1000000L
        };
        ::nanosleep(&step, nullptr);
    }
}

/// Hands the signal back to the handling that was there before us (the default one ends the process
/// with this signal); it arrives once the handler returns.
void ResendToPrevious(int signal) {
    for (int i = 0; i < kSignalCount; ++i) {
        if (kCrashSignals[i] != signal)
            continue;
        struct sigaction previous = gPrevious[i];
        if (!(previous.sa_flags & SA_SIGINFO) && previous.sa_handler == SIG_IGN)
            previous.sa_handler = SIG_DFL;
        ::sigaction(signal, &previous, nullptr);
    }
    ::syscall(SYS_tgkill, ::getpid(), pid_t(CurrentThreadNumber()), signal);
}

uint16_t SegmentDs() {
    uint16_t value = 0;
    asm volatile("movw %%ds, %0" : "=r"(value));
    return value;
}

uint16_t SegmentEs() {
    uint16_t value = 0;
    asm volatile("movw %%es, %0" : "=r"(value));
    return value;
}

uint16_t SegmentSs() {
    uint16_t value = 0;
    asm volatile("movw %%ss, %0" : "=r"(value));
    return value;
}

void TakeRegisters(CrashContext& context, const ucontext_t& signalContext) {
    const greg_t* r = signalContext.uc_mcontext.gregs;
    context.mRax = uint64_t(r[REG_RAX]);
    context.mRbx = uint64_t(r[REG_RBX]);
    context.mRcx = uint64_t(r[REG_RCX]);
    context.mRdx = uint64_t(r[REG_RDX]);
    context.mRsi = uint64_t(r[REG_RSI]);
    context.mRdi = uint64_t(r[REG_RDI]);
    context.mR8 = uint64_t(r[REG_R8]);
    context.mR9 = uint64_t(r[REG_R9]);
    context.mR10 = uint64_t(r[REG_R10]);
    context.mR11 = uint64_t(r[REG_R11]);
    context.mR12 = uint64_t(r[REG_R12]);
    context.mR13 = uint64_t(r[REG_R13]);
    context.mR14 = uint64_t(r[REG_R14]);
    context.mR15 = uint64_t(r[REG_R15]);
    context.mRip = uint64_t(r[REG_RIP]);
    context.mRsp = uint64_t(r[REG_RSP]);
    context.mRbp = uint64_t(r[REG_RBP]);
    context.mFlags = uint64_t(r[REG_EFL]);
    // cs, gs and fs share one word of the context; the data segments are the same in every
    // user-mode context, so the handler's own are the thread's.
    const uint64_t segments = uint64_t(r[REG_CSGSFS]);
    context.mCs = uint16_t(segments);
    context.mGs = uint16_t(segments >> 16);
    context.mFs = uint16_t(segments >> 32);
    context.mSs = SegmentSs();
    context.mDs = SegmentDs();
    context.mEs = SegmentEs();
}

CrashKind Classify(int signal, int code, uint64_t faultAddress, uint64_t stackPointer) {
    switch (signal) {
        case SIGSEGV:
            // The stack's guard page is hit by a push or a store just below the stack pointer.
            if (code != SI_USER && code != SI_TKILL && faultAddress + kStackOverflowReach >= stackPointer &&
                faultAddress <= stackPointer + 4096)
                return CrashKind::StackOverflow;
            return CrashKind::AccessViolation;
        case SIGBUS:
            return code == BUS_ADRALN ? CrashKind::Misalignment : CrashKind::InPageError;
        case SIGILL:
            return code == ILL_PRVOPC || code == ILL_PRVREG ? CrashKind::PrivilegedInstruction
                                                            : CrashKind::IllegalInstruction;
        case SIGFPE:
            switch (code) {
                case FPE_INTDIV:
                    return CrashKind::IntegerDivideByZero;
                case FPE_INTOVF:
                    return CrashKind::IntegerOverflow;
                case FPE_FLTDIV:
                    return CrashKind::FloatDivideByZero;
                case FPE_FLTOVF:
                    return CrashKind::FloatOverflow;
                case FPE_FLTUND:
                    return CrashKind::FloatUnderflow;
                case FPE_FLTRES:
                    return CrashKind::FloatInexactResult;
                case FPE_FLTINV:
                    return CrashKind::FloatInvalidOperation;
                case FPE_FLTSUB:
                    return CrashKind::FloatSubscript;
                default:
                    return CrashKind::Other;
            }
        default:
            return CrashKind::Other;
    }
}

void OnCrash(int signal, siginfo_t* info, void* rawContext) {
    // A second crashing thread waits; the first one's report ends the process.
    if (gHandling.exchange(1) != 0) {
        for (;;)
            ::pause();
    }
    const int savedErrno = errno;
    gCrashed = true;
    auto* signalContext = static_cast<ucontext_t*>(rawContext);
    CrashContext& context = gStorage.mContext;
    context = CrashContext{};
    context.mSignal = signal;
    context.mFaultAddress = reinterpret_cast<uint64_t>(info->si_addr);
    TakeRegisters(context, *signalContext);
    context.mKind = Classify(signal, info->si_code, context.mFaultAddress, context.mRsp);
    context.mAddress = context.mRip;
    context.mThreadId = CurrentThreadNumber();

    // The player's game first: nothing below may keep it from being written.
    RescueFile();

    ReadMappings();
    Locate(context.mAddress, context.mLocation);
    if (::uname(&gStorage.mKernel) == 0) {
        context.mKernelRelease = gStorage.mKernel.release;
        context.mKernelVersion = gStorage.mKernel.version;
    }
    context.mLibraryNotes = gLibraryNotes.Get();
    context.mApplicationNotes = gApplicationNotes.Get();
    if (const int64_t age = gApplicationAgeMs; age >= 0)
        context.mApplicationAgeMs = age + (MonotonicMs() - gApplicationAgeTakenMs);

    // The frame-pointer walk reads only memory the mappings vouch for: its report is written first,
    // in case the unwinder trips over a damaged stack.
    WalkFramePointers(context);
    WriteReport();
    if (gUnwinder.Ready()) {
        WalkWithUnwinder(context, signalContext);
        WriteReport();
    }

    StartReporter();
    WaitForAcknowledgement();
    ResendToPrevious(signal);
    errno = savedErrno;
}

/// Looks the unwinder up and lets it make its lazy set-up now, outside any signal handler.
void LoadUnwinder() {
    if (gUnwinder.mLibrary)
        return;
    gUnwinder.mLibrary = ::dlopen("libunwind.so.8", RTLD_NOW | RTLD_LOCAL);
    if (!gUnwinder.mLibrary)
        return;
    gUnwinder.mInitLocal2 =
        reinterpret_cast<decltype(gUnwinder.mInitLocal2)>(::dlsym(gUnwinder.mLibrary, "_ULx86_64_init_local2"));
    gUnwinder.mStep = reinterpret_cast<decltype(gUnwinder.mStep)>(::dlsym(gUnwinder.mLibrary, "_ULx86_64_step"));
    gUnwinder.mGetReg = reinterpret_cast<decltype(gUnwinder.mGetReg)>(::dlsym(gUnwinder.mLibrary, "_ULx86_64_get_reg"));
    if (!gUnwinder.Ready())
        return;
    ucontext_t here;
    if (::getcontext(&here) != 0)
        return;
    unw_cursor_t cursor;
    if (gUnwinder.mInitLocal2(&cursor, &here, 0) == 0) {
        for (int i = 0; i < 4 && gUnwinder.mStep(&cursor) > 0; ++i) {
        }
    }
}

/// The alternate stack this module made for the calling thread; released when the thread ends.
class AltStack {
public:
    AltStack() = default;
    AltStack(const AltStack&) = delete;
    AltStack& operator=(const AltStack&) = delete;
    ~AltStack() {
        if (!mMemory)
            return;
        stack_t current{};
        if (::sigaltstack(nullptr, &current) == 0 && current.ss_sp == mMemory) {
            stack_t off{};
            off.ss_flags = SS_DISABLE;
            ::sigaltstack(&off, nullptr);
            ::munmap(mMemory, kAltStackSize);
        }
    }
    void Prepare() {
        stack_t current{};
        if (mMemory || (::sigaltstack(nullptr, &current) == 0 && !(current.ss_flags & SS_DISABLE) &&
                        current.ss_size >= kEnoughAltStack))
            return;
        void* memory = ::mmap(nullptr, kAltStackSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (memory == MAP_FAILED)
            return;
        stack_t stack{};
        stack.ss_sp = memory;
        stack.ss_size = kAltStackSize;
        if (::sigaltstack(&stack, nullptr) != 0) {
            ::munmap(memory, kAltStackSize);
            return;
        }
        mMemory = memory;
    }

private:
    void* mMemory = nullptr;
};

thread_local AltStack tAltStack;

} // namespace

bool InstallCrashSignals(CrashReportWriter writer, const std::string& reportPath,
                         const std::vector<std::string>& reporterArgs) {
    if (gInstalled || !writer || reporterArgs.size() > size_t(kMaxReporterArgs))
        return false;
    gWriter = writer;
    gInstallingThread = CurrentThreadNumber();
    SetCrashReportPath(reportPath);
    gReporterArgs = reporterArgs;
    gReporterArgc = int(gReporterArgs.size());
    for (int i = 0; i < gReporterArgc; ++i)
        gReporterArgv[i] = gReporterArgs[size_t(i)].c_str();
    LoadUnwinder();
    tAltStack.Prepare();

    struct sigaction action {};
    action.sa_sigaction = OnCrash;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    // A second fault inside the handler ends the process at once instead of entering it again.
    for (int signal : kCrashSignals)
        sigaddset(&action.sa_mask, signal);
    for (int i = 0; i < kSignalCount; ++i)
        ::sigaction(kCrashSignals[i], &action, &gPrevious[i]);
    gInstalled = true;
    return true;
}

void RemoveCrashSignals() {
    if (!gInstalled)
        return;
    for (int i = 0; i < kSignalCount; ++i)
        ::sigaction(kCrashSignals[i], &gPrevious[i], nullptr);
    gInstalled = false;
}

bool CrashSignalsInstalled() { return gInstalled; }

void SetCrashReportPath(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    // Never relative to whatever the working folder is.
    gReportPath.Set(slash == std::string::npos ? std::string() : path);
    const char* temporary = std::getenv("TMPDIR");
    const std::string folder = temporary != nullptr && temporary[0] == '/' ? temporary : "/tmp";
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = name.find_last_of('.');
    // Named by the process, so that no other user's report in a shared folder stands in the way.
    gFallbackReportPath.Set(folder + "/" + name.substr(0, dot) + "-" + std::to_string(::getpid()) +
                            (dot == std::string::npos ? "" : name.substr(dot)));
}

bool SetCrashRescueFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    if (bytes.empty() || path.empty() || path.size() >= kPathSize) {
        gRescueBytes.Clear();
        return bytes.empty();
    }
    // The bytes are published last: the handler reads the path only when bytes are there.
    gRescueBytes.Clear();
    gRescuePath.Set(path);
    return gRescueBytes.Set(bytes.data(), bytes.size());
}

void SetCrashNotes(const std::string& libraryNotes, const std::string& applicationNotes, int64_t applicationAgeMs) {
    gLibraryNotes.Set(libraryNotes);
    gApplicationNotes.Set(applicationNotes);
    // The handler may read the two in between: the age goes first to -1, so it never meets the wrong time.
    gApplicationAgeMs = -1;
    gApplicationAgeTakenMs = MonotonicMs();
    gApplicationAgeMs = applicationAgeMs;
}

bool CrashHappened() { return gCrashed; }

void AcknowledgeCrash() { gAcknowledged = true; }

void PrepareCrashStackForThisThread() {
    if (gInstalled)
        tAltStack.Prepare();
}

uint32_t CurrentThreadNumber() { return uint32_t(::syscall(SYS_gettid)); }

} // namespace Lumo
