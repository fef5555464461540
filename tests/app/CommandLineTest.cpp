// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "CommandLine.h"

namespace Mintory {
namespace {

// Each row gives the arguments and the expected error, which is null when parsing must succeed.
// Accepted rows also give the record path, replay path and window flag the options must hold.
// Refused rows must return no options and exactly the listed message, so "--window" alone or a
// mistyped option is refused with its reason.
TEST(CommandLine, RunOptionsAreReadOrRefusedWithAReason) {
    const struct {
        std::vector<std::string> mArgs;
        const char* mError; ///< null: accepted
        const char* mRecord;
        const char* mReplay;
        bool mWindow;
    } cases[] = {
        {{}, nullptr, "", "", false},
        {{"--record", "a.replay"}, nullptr, "a.replay", "", false},
        {{"--replay", "b.replay", "--window"}, nullptr, "", "b.replay", true},
        {{"--window", "--replay", "b.replay"}, nullptr, "", "b.replay", true},
        {{"--record"}, "--record needs a file name", "", "", false},
        {{"--replay", ""}, "--replay needs a file name", "", "", false},
        {{"--replay", "a", "--replay", "b"}, "--replay is given twice", "", "", false},
        {{"--record", "a", "--replay", "b"}, "--record and --replay cannot go together", "", "", false},
        {{"--window"}, "--window goes only with --replay", "", "", false},
        {{"--replya", "b.replay"}, "unknown option '--replya'", "", "", false},
        {{"game.replay"}, "unknown option 'game.replay'", "", "", false},
    };
    for (const auto& c : cases) {
        std::string error;
        const auto options = ParseRunOptions(c.mArgs, error);
        // The case table has no names, so failures are labelled with the first argument, or
        // "(none)" for the empty list.
        const std::string shown = c.mArgs.empty() ? "(none)" : c.mArgs[0];
        if (c.mError != nullptr) {
            EXPECT_FALSE(options.has_value()) << shown;
            EXPECT_EQ(error, c.mError) << shown;
            continue;
        }
        // ASSERT ends the test on an unexpected refusal so the dereferences below never touch an
        // empty optional; the error text explains the refusal.
        ASSERT_TRUE(options.has_value()) << shown << ": " << error;
        EXPECT_EQ(options->mRecordPath, c.mRecord);
        EXPECT_EQ(options->mReplayPath, c.mReplay);
        EXPECT_EQ(options->mWindow, c.mWindow);
    }
}

TEST(CommandLine, HelpAndVersionAreAnsweredBeforeAnythingElse) {
    // "--help" is answered with 0 even though the unknown "--replya" comes before it, while plain
    // run options get nullopt.
    EXPECT_EQ(AnswerInfoOptions({"--replya", "--help"}), 0);
    EXPECT_EQ(AnswerInfoOptions({"--version"}), 0);
    EXPECT_EQ(AnswerInfoOptions({"--record", "a"}), std::nullopt);
    EXPECT_NE(HelpText().find("--replay FILE"), std::string::npos);
}

} // namespace
} // namespace Mintory
