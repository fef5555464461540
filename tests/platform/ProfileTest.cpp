// SPDX-License-Identifier: MIT
// The run's folders: chosen from the desktop's variables by the XDG base-directory rules, or laid out under a
// folder of the caller's; a profile without a usable home keeps nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <sys/stat.h>

#include "platform/Profile.h"
#include "platform/TemporaryProfile.h"

using namespace Lumo;

namespace {

/// A lookup that sees only the given variables.
Profile::Lookup Environment(const std::map<std::string, std::string>& variables) {
    // The map is captured by value, so the returned c_str pointers stay valid as long as the
    // lookup lives. Like getenv, an unset name gives nullptr.
    return [variables](const char* name) -> const char* {
        auto found = variables.find(name);
        return found == variables.end() ? nullptr : found->second.c_str();
    };
}

TEST(Profile, FoldersFollowTheXdgRules) {
    struct Case {
        const char* mWhat;
        std::map<std::string, std::string> mVariables;
        const char* mData; ///< "" when the profile cannot be written
        const char* mConfig;
        const char* mCache;
    };
    // An XDG variable counts only when it is set to an absolute path; empty or relative ones fall
    // back to HOME/.local/share, HOME/.config and HOME/.cache. The application name is appended to
    // the data and cache folders but not to config. Without an absolute HOME, all three variables
    // must be absolute, or every folder is empty.
    const Case cases[] = {
        {"all absolute",
         {{"HOME", "/h"}, {"XDG_DATA_HOME", "/d"}, {"XDG_CONFIG_HOME", "/c"}, {"XDG_CACHE_HOME", "/k"}},
         "/d/mintory",
         "/c",
         "/k/mintory"},
        {"only HOME", {{"HOME", "/h"}}, "/h/.local/share/mintory", "/h/.config", "/h/.cache/mintory"},
        {"empty variables",
         {{"HOME", "/h"}, {"XDG_DATA_HOME", ""}, {"XDG_CONFIG_HOME", ""}, {"XDG_CACHE_HOME", ""}},
         "/h/.local/share/mintory",
         "/h/.config",
         "/h/.cache/mintory"},
        {"relative variables are ignored",
         {{"HOME", "/h"}, {"XDG_DATA_HOME", "d"}, {"XDG_CONFIG_HOME", "./c"}, {"XDG_CACHE_HOME", "k/"}},
         "/h/.local/share/mintory",
         "/h/.config",
         "/h/.cache/mintory"},
        {"no HOME but every variable",
         {{"XDG_DATA_HOME", "/d"}, {"XDG_CONFIG_HOME", "/c"}, {"XDG_CACHE_HOME", "/k"}},
         "/d/mintory",
         "/c",
         "/k/mintory"},
        {"nothing set", {}, "", "", ""},
        {"relative HOME", {{"HOME", "home"}}, "", "", ""},
        {"no HOME, one variable missing", {{"XDG_DATA_HOME", "/d"}, {"XDG_CONFIG_HOME", "/c"}}, "", "", ""},
        {"no HOME, one variable relative",
         {{"XDG_DATA_HOME", "/d"}, {"XDG_CONFIG_HOME", "c"}, {"XDG_CACHE_HOME", "/k"}},
         "",
         "",
         ""},
    };
    for (const Case& c : cases) {
        // The content folder is passed through unchanged whatever the environment holds.
        const Profile profile = Profile::FromEnvironment("mintory", "/content", Environment(c.mVariables));
        EXPECT_EQ(profile.GetDataFolder(), c.mData) << c.mWhat;
        EXPECT_EQ(profile.GetConfigFolder(), c.mConfig) << c.mWhat;
        EXPECT_EQ(profile.GetCacheFolder(), c.mCache) << c.mWhat;
        // Writability is decided by whether a data folder was found. The reason text is empty
        // exactly when the profile is writable.
        EXPECT_EQ(profile.IsWritable(), std::string(c.mData) != "") << c.mWhat;
        EXPECT_EQ(profile.GetUnwritableReason().empty(), profile.IsWritable()) << c.mWhat;
        EXPECT_EQ(profile.GetContentFolder(), "/content") << c.mWhat;
    }
}

TEST(Profile, TheReasonNamesWhatIsMissing) {
    // With nothing set, the reason names both HOME and XDG_DATA_HOME as unset.
    EXPECT_EQ(Profile::FromEnvironment("mintory", "", Environment({})).GetUnwritableReason(),
              "there is no home folder (HOME is not set and XDG_DATA_HOME is not set)");
    // Here XDG_DATA_HOME is usable, so the reason names the relative XDG_CONFIG_HOME beside the
    // non-absolute HOME.
    EXPECT_EQ(Profile::FromEnvironment("mintory", "",
                                       Environment({{"HOME", "h"}, {"XDG_DATA_HOME", "/d"}, {"XDG_CONFIG_HOME", "c"}}))
                  .GetUnwritableReason(),
              "there is no home folder (HOME is not an absolute path and XDG_CONFIG_HOME is relative)");
}

TEST(Profile, ContentPathsAreBelowTheContentFolder) {
    // Backslash-separated content paths are converted and placed under the content folder.
    EXPECT_EQ(Profile::InFolder("/r", "mintory", "/game").ContentPath("images\\coins"), "/game/images/coins");
    // No content folder: the working folder's.
    EXPECT_EQ(Profile().ContentPath("data\\font.txt"), "data/font.txt");
}

TEST(Profile, APathInTheDataFolderMakesTheFolderForItsOwnerOnly) {
    // Judging by the expected paths, the temporary profile lays out data/<name>, config and
    // cache/<name> under its own root.
    TemporaryProfile folders("lumo_profile_test", "");
    ASSERT_TRUE(folders.IsReady());
    const std::string root = folders.GetRoot();
    const Profile& profile = folders.Get();
    EXPECT_EQ(profile.GetDataFolder(), root + "/data/lumo_profile_test");
    EXPECT_EQ(profile.GetConfigFolder(), root + "/config");
    // Building the profile creates no folders yet.
    EXPECT_FALSE(std::filesystem::exists(root + "/data"));
    // Asking for a data path creates the data folder as a side effect.
    EXPECT_EQ(profile.DataPath("savegame.dat"), root + "/data/lumo_profile_test/savegame.dat");
    EXPECT_TRUE(std::filesystem::is_directory(root + "/data/lumo_profile_test"));
    struct stat st {};
    ASSERT_EQ(::stat((root + "/data/lumo_profile_test").c_str(), &st), 0);
    // The created data folder is open to its owner only (mode 0700).
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    // A cache path with subfolders also creates the intermediate sounds folder.
    EXPECT_EQ(profile.CachePath("sounds\\cached_a.wav"), root + "/cache/lumo_profile_test/sounds/cached_a.wav");
    EXPECT_TRUE(std::filesystem::is_directory(root + "/cache/lumo_profile_test/sounds"));
}

TEST(Profile, OneThatCannotBeWrittenGivesNoPathAndMakesNothing) {
    const Profile profile = Profile::FromEnvironment("mintory", "", Environment({}));
    ASSERT_FALSE(profile.IsWritable());
    EXPECT_EQ(profile.DataPath("savegame.dat"), "");
    EXPECT_EQ(profile.CachePath("sounds\\cached_a.wav"), "");
    // A default-constructed Profile is unwritable yet has an empty reason. The
    // empty-reason-iff-writable rule above holds only for profiles from FromEnvironment.
    EXPECT_FALSE(Profile().IsWritable());
    EXPECT_EQ(Profile().GetUnwritableReason(), "");
}

TEST(TemporaryProfile, ItsFolderGoesWithItEvenWhenMadeReadOnly) {
    std::string root;
    {
        TemporaryProfile folders("lumo_profile_test", "");
        ASSERT_TRUE(folders.IsReady());
        root = folders.GetRoot();
        const std::string data = folders.Get().DataPath("file");
        ASSERT_FALSE(data.empty());
        // The data folder's permissions are cut to owner read only before the scope ends. The
        // destructor must still remove the whole root.
        std::filesystem::permissions(folders.Get().GetDataFolder(), std::filesystem::perms::owner_read);
    }
    EXPECT_FALSE(std::filesystem::exists(root));
}

} // namespace
