// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "RunRequest.h"
#include "internet/JsonObject.h"
#include "internet/JsonWriter.h"

namespace Scores {
namespace {

using Lumo::JsonObject;
using Lumo::JsonWriter;

TEST(JsonObject, ReadsStringsAndWholeNumbers) {
    JsonObject object;
    std::string error;
    ASSERT_TRUE(object.Parse(R"( { "a" : "x\ny\"\\\/\u00e9\ud83d\ude00", "n": -42, "t": true, "z": null } )", error))
        << error;
    EXPECT_EQ(object.GetString("a"), "x\ny\"\\/\xC3\xA9\xF0\x9F\x98\x80");
    EXPECT_EQ(object.GetInteger("n"), -42);
    EXPECT_FALSE(object.GetString("n"));
    EXPECT_FALSE(object.GetInteger("a"));
    EXPECT_FALSE(object.GetString("t"));
    EXPECT_TRUE(object.Parse("{}", error));
    EXPECT_TRUE(object.Parse(R"({"big": 9223372036854775807})", error));
    EXPECT_EQ(object.GetInteger("big"), INT64_MAX);
}

// Each case must fail, and its error must contain the given fragment. A leading zero and a bare
// minus sign are reported under the same 64-bit message as overflow. Seventeen members go over the
// limit of 16.
TEST(JsonObject, RefusesWhatIsNotAFlatObject) {
    const struct {
        const char* mText;
        const char* mReason;
    } kCases[] = {
        {"", "not a JSON object"},
        {"[1]", "not a JSON object"},
        {R"({"a": {"b": 1}})", "do not nest"},
        {R"({"a": [1]})", "holds objects only"},
        {R"({"a": [{"b": [{}]}]})", "strings or whole numbers"},
        {R"({"a": [{"b": 1} {"b": 2}]})", "end of the array"},
        {R"({"a": 1.5})", "whole numbers"},
        {R"({"a": 1e3})", "whole numbers"},
        {R"({"a": 01})", "64 bits"},
        {R"({"a": 9223372036854775808})", "64 bits"},
        {R"({"a": -})", "64 bits"},
        {R"({"a": "x)", "closing quote"},
        {"{\"a\": \"x\ty\"}", "control character"},
        {R"({"a": "\q"})", "unknown escape"},
        {R"({"a": "\u12"})", "\\u escape"},
        {R"({"a": "\ud800"})", "lone surrogate"},
        {R"({"a": "\udc00"})", "lone surrogate"},
        {R"({"a": 1, "a": 2})", "given twice"},
        {R"({"a\nb": 1, "a\nb": 2})", R"(the member "a\nb" is given twice)"},
        {R"({"a": 1 "b": 2})", "comma"},
        {R"({"a": 1,})", "member name"},
        {R"({"a" 1})", "colon"},
        {R"({"a": 1} x)", "follows the object"},
        {R"({"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa": 1})", "too long"},
        {R"({"a":1,"b":1,"c":1,"d":1,"e":1,"f":1,"g":1,"h":1,"i":1,"j":1,"k":1,"l":1,"m":1,"n":1,"o":1,"p":1,"q":1})",
         "more than 16"},
    };
    for (const auto& c : kCases) {
        // A new object for every case, so nothing left from an earlier parse can hide a failure.
        JsonObject object;
        std::string error;
        EXPECT_FALSE(object.Parse(c.mText, error)) << c.mText;
        EXPECT_NE(error.find(c.mReason), std::string::npos) << c.mText << " gave: " << error;
    }
}

// The array holds objects, including an empty one. An empty array is not a missing one: a missing
// name gives nullptr. An array cannot be read as a string.
TEST(JsonObject, ReadsAnArrayOfObjects) {
    JsonObject object;
    std::string error;
    ASSERT_TRUE(object.Parse(R"({"entries": [{"rank": 1, "name": "Ann"}, {}], "none": []})", error)) << error;
    const auto* entries = object.GetArray("entries");
    ASSERT_NE(entries, nullptr);
    ASSERT_EQ(entries->size(), 2u);
    EXPECT_EQ((*entries)[0].GetInteger("rank"), 1);
    EXPECT_EQ((*entries)[0].GetString("name"), "Ann");
    EXPECT_TRUE(object.GetArray("none")->empty());
    EXPECT_EQ(object.GetArray("missing"), nullptr);
    EXPECT_FALSE(object.GetString("entries"));
}

TEST(JsonWriter, EscapesWhatAPlayerSent) {
    JsonWriter writer;
    writer.Member("name", "a\"b\\c\n\x01\x7f").Member("n", int64_t(-5)).BeginArray("list");
    writer.BeginObject().Member("x", int64_t(1)).EndObject().BeginObject().EndObject().EndArray();
    EXPECT_EQ(writer.Text(), R"({"name":"a\"b\\c\n\u0001\u007f","n":-5,"list":[{"x":1},{}]})");
}

// The test below expects a replay that declares Strategy to give mode 1.
constexpr const char* kReplay = "mintory-replay 1\nmode Strategy\nskill 2\nseed 9\n10 LeftDown 1 5 5\nend 20\n";

// Escape returns the replay in quotes. substr(1) drops the opening quote because the template
// already wrote one, and keeps the closing quote, so extra must start with a comma.
std::string Body(const std::string& name, const std::string& extra = "") {
    return R"({"name": ")" + name + R"(", "version": "1.0.0", "score": 1234, "state": "0123456789abcdef", )" +
           R"("replay": ")" + JsonWriter::Escape(kReplay).substr(1) + extra + "}";
}

// The state's 16 hex digits become one 64-bit value, mode and skill are read from the replay, and
// daily is empty when it is not given.
TEST(RunRequest, TakesAWellFormedRunWithWhatItsReplaySays) {
    std::string error;
    const auto run = RunRequest::Parse(Body("Ann Lee"), error);
    ASSERT_TRUE(run) << error;
    EXPECT_EQ(run->mName, "Ann Lee");
    EXPECT_EQ(run->mVersion, "1.0.0");
    EXPECT_EQ(run->mClaimedScore, 1234);
    EXPECT_EQ(run->mClaimedState, 0x0123456789abcdefull);
    EXPECT_EQ(run->mReplay, kReplay);
    EXPECT_EQ(run->mMode, 1);
    EXPECT_EQ(run->mSkill, 2);
    EXPECT_EQ(run->mDaily, "");
    const auto daily = RunRequest::Parse(Body("Ann Lee", R"(, "daily": "2026-03-05")"), error);
    ASSERT_TRUE(daily) << error;
    EXPECT_EQ(daily->mDaily, "2026-03-05");
}

TEST(RunRequest, ChecksEveryField) {
    const std::string replay = JsonWriter::Escape(kReplay);
    const struct {
        std::string mBody;
        const char* mReason;
    } kCases[] = {
        {Body(""), "name must be"},
        {Body("   "), "name must be"},
        {Body("Seventeen chars!!"), "name must be"},
        {Body("tab\\there"), "name must be"},
        {Body("caf\\u00e9"), "name must be"},
        {R"({"name": "A", "version": "1.0.0-x", "score": 1, "state": "0123456789abcdef", "replay": )" + replay + "}",
         "version"},
        {R"({"name": "A", "version": "1.0.0", "score": 2147483648, "state": "0123456789abcdef", "replay": )" + replay +
             "}",
         "score must be"},
        {R"({"name": "A", "version": "1.0.0", "score": "1", "state": "0123456789abcdef", "replay": )" + replay + "}",
         "score must be"},
        {R"({"name": "A", "version": "1.0.0", "score": 1, "state": "0123456789ABCDEF", "replay": )" + replay + "}",
         "state must be"},
        {R"({"name": "A", "version": "1.0.0", "score": 1, "state": "0123456789abcde", "replay": )" + replay + "}",
         "state must be"},
        {R"({"name": "A", "version": "1.0.0", "score": 1, "state": "0123456789abcdef"})", "replay is missing"},
        {R"({"name": "A", "version": "1.0.0", "score": 1, "state": "0123456789abcdef", "replay": "mintory-replay 2"})",
         "the replay cannot be read: line 1"},
        {"not json", "not a JSON object"},
        {Body("A", R"(, "daily": "2026-3-5")"), "daily must be"},
        {Body("A", R"(, "daily": "2026-03-05 ")"), "daily must be"},
        {Body("A", R"(, "daily": "")"), "daily must be"},
        {Body("A", R"(, "daily": 20260305)"), "daily must be"},
    };
    for (const auto& c : kCases) {
        std::string error;
        EXPECT_FALSE(RunRequest::Parse(c.mBody, error)) << c.mBody;
        EXPECT_NE(error.find(c.mReason), std::string::npos) << c.mBody << " gave: " << error;
    }
}

// 524288 bytes is 512 KiB and 1048576 bytes is 1 MiB. A body made only of spaces is refused for
// its size rather than as not JSON, so the size is checked before parsing.
TEST(RunRequest, BoundsTheReplayAndTheBody) {
    // A replay one byte over 512 KiB, and a body over 1 MiB.
    std::string replay(RunRequest::kMaxReplayBytes + 1, ' ');
    std::string error;
    EXPECT_FALSE(RunRequest::Parse(R"({"name": "A", "version": "1.0.0", "score": 1, "state": "0123456789abcdef", )"
                                   R"("replay": ")" +
                                       replay + "\"}",
                                   error));
    EXPECT_NE(error.find("larger than 524288 bytes"), std::string::npos) << error;
    EXPECT_FALSE(RunRequest::Parse(std::string(RunRequest::kMaxBodyBytes + 1, ' '), error));
    EXPECT_NE(error.find("larger than 1048576 bytes"), std::string::npos) << error;
}

} // namespace
} // namespace Scores
