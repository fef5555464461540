// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <span>
#include <string>

namespace Lumo {

class MemoryImage;

/// Image file loading. Every function returns a new MemoryImage (made with no application; the caller
/// owns it and usually copies its pixels into a DDImage with SetPixels) or null when the file is missing,
/// not of the format, damaged or too large. Files are untrusted: sizes are bounded (at most 16384 pixels a
/// side and 2^22 pixels), nothing is read or written outside the buffers. Any thread; nothing is shown.

/// Finds name (with or without .jpg/.png/.gif; backslashes allowed) and attaches the alpha image
/// "_" + name when there is one (its red channel becomes the alpha).
[[nodiscard]] MemoryImage* GetImage(const std::string& fileName);
[[nodiscard]] MemoryImage* GetPNGImage(const std::string& fileName);
[[nodiscard]] MemoryImage* GetJPEGImage(const std::string& fileName);
[[nodiscard]] MemoryImage* GetGIFImage(const std::string& fileName);

/// The same decoders over bytes already in memory.
[[nodiscard]] MemoryImage* DecodePNGImage(std::span<const uint8_t> data);
[[nodiscard]] MemoryImage* DecodeJPEGImage(std::span<const uint8_t> data);
/// A GIF that ends early gives the rows decoded so far (the rest zero).
[[nodiscard]] MemoryImage* DecodeGIFImage(std::span<const uint8_t> data);

} // namespace Lumo
