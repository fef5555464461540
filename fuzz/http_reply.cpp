// SPDX-License-Identifier: MIT
// Replies come from the network: any bytes must parse without harm, and the first line of the input
// also serves as a URL to split and resolve against.
#include <cstddef>
#include <cstdint>
#include <string>

#include "internet/HTTPTransfer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace Lumo;
    const std::string input(reinterpret_cast<const char*>(data), size);
    HTTPTransfer::Reply reply = HTTPTransfer::ParseReply(input);
    if (reply.mBody.size() > input.size())
        __builtin_trap();
    const std::string url = input.substr(0, input.find('\n'));
    HTTPTransfer::URLParts parts = HTTPTransfer::SplitURL(url);
    if (parts.mPath.empty() || parts.mPath[0] != '/')
        __builtin_trap();
    HTTPTransfer::ResolveURL(url, reply.mBody.substr(0, 64));
    HTTPTransfer::ResolveURL("http://h.test/dir/check.php?x=1", url);
    return 0;
}
