// SPDX-License-Identifier: MIT
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/CrashSignals.h"

namespace Lumo {

/// The crash report's text. Everything here is async-signal-safe (no allocation, no locks, no stdio):
/// it runs inside the crash handler.
class CrashReport {
public:
    /// The exception code of a crash: the code the kind of fault is known by, or, for a crash no code
    /// describes (an abort), the signal's number.
    static uint32_t ExceptionCode(const CrashContext& context);
    /// The name of an exception code, null when the table does not know it.
    static const char* ExceptionName(uint32_t code);
    /// Writes the whole report, every line ending in "\r\n", into buffer (cut at size bytes); returns
    /// its length. Usable as the handler's CrashReportWriter.
    static size_t Write(const CrashContext& context, char* buffer, size_t size);
};

} // namespace Lumo
