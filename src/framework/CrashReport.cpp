// SPDX-License-Identifier: MIT
#include "framework/CrashReport.h"

namespace Lumo {

namespace {

// Pairs an exception code with the name printed after "Exception: " in the report's first line.
struct ExceptionEntry {
    uint32_t mCode;
    const char* mName;
};

/// Searched in this order; the first matching code wins.
constexpr ExceptionEntry kExceptionNames[] = {
    {0x40000005, "Segment Notification"},
    {0x80000003, "Breakpoint"},
    {0x80000004, "Single step"},
    {0x0, "Wait 0"},
    {0x80, "Abandoned Wait 0"},
    {0xC0, "User APC"},
    {0x102, "Timeout"},
    {0x103, "Pending"},
    {0x80000001, "Guard Page Violation"},
    {0x80000002, "Data Type Misalignment"},
    {0xC0000005, "Access Violation"},
    {0xC0000006, "In Page Error"},
    {0xC0000017, "No Memory"},
    {0xC000001D, "Illegal Instruction"},
    {0xC0000025, "Noncontinuable Exception"},
    {0xC0000026, "Invalid Disposition"},
    {0xC000008C, "Array Bounds Exceeded"},
    {0xC000008D, "Float Denormal Operand"},
    {0xC000008E, "Divide by Zero"},
    {0xC000008F, "Float Inexact Result"},
    {0xC0000090, "Float Invalid Operation"},
    {0xC0000091, "Float Overflow"},
    {0xC0000092, "Float Stack Check"},
    {0xC0000093, "Float Underflow"},
    {0xC0000094, "Integer Divide by Zero"},
    {0xC0000095, "Integer Overflow"},
    {0xC0000096, "Privileged Instruction"},
    {0xC00000FD, "Stack Overflow"},
    {0xC000013A, "Ctrl+C Exit"},
};

/// Text appended into a fixed buffer; what does not fit is dropped.
class ReportText {
public:
    // Writes into the caller's buffer and never past size; no terminating zero is added, so
    // callers rely on Length().
    ReportText(char* buffer, size_t size) : mBuffer(buffer), mSize(size) {}

    // Copies until the text's zero or until the buffer is full; a null text adds nothing.
    ReportText& Add(const char* text) {
        while (text && *text && mLength < mSize)
            mBuffer[mLength++] = *text++;
        return *this;
    }
    /// Hexadecimal with at least digits digits.
    ReportText& Hex(uint64_t value, int digits, bool upper = true) {
        // Digits are made lowest first, then the zero padding and the digits in reverse are
        // written: Hex(0xAB, 4) gives "00AB". A value of 0 still gives one digit, and at most 16
        // digits are made.
        char reversed[16];
        int count = 0;
        const char* symbols = upper ? "0123456789ABCDEF" : "0123456789abcdef";
        do {
            reversed[count++] = symbols[value & 15];
            value >>= 4;
        } while (value != 0 && count < 16);
        for (int i = count; i < digits; ++i)
            Add("0");
        char one[2] = {0, 0};
        while (count > 0) {
            one[0] = reversed[--count];
            Add(one);
        }
        return *this;
    }
    ReportText& Decimal(int64_t value) {
        // Room for the 20 digits of the largest 64-bit magnitude.
        char reversed[24];
        int count = 0;
        // The negation is done in unsigned arithmetic, so even the lowest int64_t value gets its
        // correct magnitude; -305 prints "-305".
        uint64_t magnitude = value < 0 ? uint64_t(0) - uint64_t(value) : uint64_t(value);
        do {
            reversed[count++] = char('0' + magnitude % 10);
            magnitude /= 10;
        } while (magnitude != 0);
        if (value < 0)
            Add("-");
        char one[2] = {0, 0};
        while (count > 0) {
            one[0] = reversed[--count];
            Add(one);
        }
        return *this;
    }
    // Every report line ends with a carriage return and a line feed.
    ReportText& Line() { return Add("\r\n"); }
    /// The first count characters of text.
    ReportText& AddPart(const char* text, size_t count) {
        // Stops early at a zero in text, so count may be larger than the text's length.
        for (size_t i = 0; i < count && text[i] && mLength < mSize; ++i)
            mBuffer[mLength++] = text[i];
        return *this;
    }
    /// A number from 0 to 99 as two digits.
    ReportText& TwoDigits(int64_t value) {
        // Only the last two digits are kept: 7 gives "07" and 123 gives "23".
        const char digits[3] = {char('0' + value / 10 % 10), char('0' + value % 10), 0};
        return Add(digits);
    }
    /// Section and offset as "%04X:%016X".
    ReportText& Logical(const CrashLocation& location) {
        // Section 1 with offset 0x2A prints as "0001:000000000000002A".
        return Hex(location.mSection, 4).Add(":").Hex(location.mOffset, 16);
    }
    size_t Length() const { return mLength; }

private:
    char* mBuffer;
    size_t mSize;
    size_t mLength = 0;
};

constexpr char kTimeLoaded[] = "Time Loaded: ";

// A mismatch at text's terminating zero ends the loop, so text is never read past its end; an
// empty prefix matches any text.
bool StartsWith(const char* text, const char* prefix) {
    for (; *prefix; ++text, ++prefix)
        if (*text != *prefix)
            return false;
    return true;
}

/// The application's lines, with the time it had been running at the moment of the crash in place of the
/// one its "Time Loaded: " line was written with.
void WriteApplicationNotes(const CrashContext& context, ReportText& text) {
    // Notes are walked line by line; a line copied as it stands keeps its own newline, or none
    // when it is the last line.
    const char* line = context.mApplicationNotes;
    while (*line) {
        const char* end = line;
        while (*end && *end != '\n')
            ++end;
        if (*end == '\n')
            ++end;
        // A negative age leaves the recorded line as written. A replaced line always ends in
        // "\r\n", whatever ending it had.
        if (context.mApplicationAgeMs >= 0 && StartsWith(line, kTimeLoaded)) {
            // 3723456 ms is 3723 seconds and prints "01:02:03"; 450000 seconds print "125:00:00".
            const int64_t seconds = context.mApplicationAgeMs / 1000;
            // As "%02d:%02d:%02d" would: the hours may take more than two digits.
            text.Add(kTimeLoaded).Add(seconds / 3600 < 10 ? "0" : "").Decimal(seconds / 3600).Add(":");
            text.TwoDigits(seconds / 60 % 60).Add(":").TwoDigits(seconds % 60).Line();
        } else {
            text.AddPart(line, size_t(end - line));
        }
        line = end;
    }
}

void WriteTrace(const CrashContext& context, ReportText& text) {
    // A failed unwind prints only its error number, with no frames.
    if (context.mWalk == CrashWalk::UnwinderFailed) {
        text.Add("StackWalk failed (error ").Decimal(context.mWalkError).Add(")").Line();
        return;
    }
    // No more than kMaxFrames frames are printed, whatever mFrameCount holds.
    for (int i = 0; i < context.mFrameCount && i < CrashContext::kMaxFrames; ++i) {
        const CrashFrame& frame = context.mFrames[i];
        // A frame-pointer walk prints one line per frame, with double spaces between fields and no
        // parameter line.
        if (context.mWalk == CrashWalk::FramePointers) {
            text.Hex(frame.mPc, 16).Add("  ").Hex(frame.mFrame, 16).Add("  ").Logical(frame.mLocation);
            text.Add(" ").Add(frame.mLocation.mModule).Line();
            continue;
        }
        // The reporter later puts the function's name in place of section, offset and module.
        text.Hex(frame.mPc, 16).Add(" ").Hex(frame.mFrame, 16).Add(" ").Logical(frame.mLocation);
        text.Add(" ").Add(frame.mLocation.mModule).Line();
        text.Add("Params: ");
        // Four parameter words, separated by single spaces, with no space after the last.
        for (int p = 0; p < 4; ++p)
            text.Hex(frame.mParams[p], 16).Add(p < 3 ? " " : "");
        text.Line();
    }
}

// The registers come in a fixed order: general registers in 16 hex digits, segment selectors in 4,
// flags in 8.
void WriteRegisters(const CrashContext& c, ReportText& text) {
    text.Add("RAX:").Hex(c.mRax, 16).Add(" RBX:").Hex(c.mRbx, 16).Add(" RCX:").Hex(c.mRcx, 16);
    text.Add(" RDX:").Hex(c.mRdx, 16).Add(" RSI:").Hex(c.mRsi, 16).Add(" RDI:").Hex(c.mRdi, 16).Line();
    text.Add("R8:").Hex(c.mR8, 16).Add(" R9:").Hex(c.mR9, 16).Add(" R10:").Hex(c.mR10, 16);
    text.Add(" R11:").Hex(c.mR11, 16).Add(" R12:").Hex(c.mR12, 16).Add(" R13:").Hex(c.mR13, 16);
    text.Add(" R14:").Hex(c.mR14, 16).Add(" R15:").Hex(c.mR15, 16).Line();
    text.Add("RIP:").Hex(c.mRip, 16).Add(" RSP:").Hex(c.mRsp, 16).Add("  RBP:").Hex(c.mRbp, 16).Line();
    text.Add("CS:").Hex(c.mCs, 4).Add(" SS:").Hex(c.mSs, 4).Add(" DS:").Hex(c.mDs, 4);
    text.Add(" ES:").Hex(c.mEs, 4).Add(" FS:").Hex(c.mFs, 4).Add(" GS:").Hex(c.mGs, 4).Line();
    text.Add("Flags:").Hex(c.mFlags, 8).Line();
}

} // namespace

// Other, and any kind not listed here, falls out of the switch and reports the signal number as
// its code.
uint32_t CrashReport::ExceptionCode(const CrashContext& context) {
    switch (context.mKind) {
        case CrashKind::AccessViolation:
            return 0xC0000005;
        case CrashKind::StackOverflow:
            return 0xC00000FD;
        case CrashKind::Misalignment:
            return 0x80000002;
        case CrashKind::InPageError:
            return 0xC0000006;
        case CrashKind::IllegalInstruction:
            return 0xC000001D;
        case CrashKind::PrivilegedInstruction:
            return 0xC0000096;
        case CrashKind::IntegerDivideByZero:
            return 0xC0000094;
        case CrashKind::IntegerOverflow:
            return 0xC0000095;
        case CrashKind::FloatDivideByZero:
            return 0xC000008E;
        case CrashKind::FloatOverflow:
            return 0xC0000091;
        case CrashKind::FloatUnderflow:
            return 0xC0000093;
        case CrashKind::FloatInexactResult:
            return 0xC000008F;
        case CrashKind::FloatInvalidOperation:
            return 0xC0000090;
        case CrashKind::FloatSubscript:
            return 0xC000008C;
        case CrashKind::Other:
            break;
    }
    return uint32_t(context.mSignal);
}

const char* CrashReport::ExceptionName(uint32_t code) {
    // A signal's number would meet the small codes (0 Wait 0); those describe no crash.
    for (const ExceptionEntry& entry : kExceptionNames) {
        if (entry.mCode == code)
            return entry.mName;
    }
    return nullptr;
}

// Fills buffer with at most size characters and returns how many were written; the report is cut
// off wherever the buffer ends.
size_t CrashReport::Write(const CrashContext& context, char* buffer, size_t size) {
    ReportText text(buffer, size);
    const uint32_t code = ExceptionCode(context);
    // Other never looks up a name, so its signal number prints as an unknown exception even when
    // it equals a code in the table.
    const char* name = context.mKind == CrashKind::Other ? nullptr : ExceptionName(code);
    // The code prints in lowercase hex with no leading zeros, for example "0xc0000005".
    if (name)
        text.Add("Exception: ").Add(name).Add(" (code 0x").Hex(code, 1, false).Add(")");
    else
        text.Add("Unknown exception: (code 0x").Hex(code, 1, false).Add(")");
    // The address takes 16 digits; the thread id is uppercase hex at its natural width.
    text.Add(" at address ").Hex(context.mAddress, 16).Add(" in thread ").Hex(context.mThreadId, 1).Line();
    text.Add("Module: ").Add(context.mLocation.mModule).Line();
    text.Add("Logical Address: ").Logical(context.mLocation).Line();
    // A blank line separates the header from the stack trace.
    text.Line();
    // The sections come in a fixed order: trace, registers, kernel line, library notes, then the
    // application's notes.
    WriteTrace(context, text);
    WriteRegisters(context, text);
    text.Add("Linux Ver: ").Add(context.mKernelRelease).Add(" Build ").Add(context.mKernelVersion).Line();
    // Library notes are copied whole as prepared, with no line end added after them.
    text.Add(context.mLibraryNotes);
    WriteApplicationNotes(context, text);
    return text.Length();
}

} // namespace Lumo
