// SPDX-License-Identifier: MIT
// The game's named ids: images, sounds, songs, the host's phrases and the help bubbles. Each id is
// the index into its table. The images and sounds come from the content manifest, whose rows give each id its
// file, so the ids and the names cannot drift apart.
#pragma once
#include <array>

#include "game/ContentManifest.h"

namespace Lumo {

#define MINTORY_IMAGE_ID(id, ...) IMAGE_##id,
/// Images of the application's table, named after their files (IMAGE_SPARE_n for the places no screen uses).
enum ImageId { MINTORY_IMAGES(MINTORY_IMAGE_ID, MINTORY_IMAGE_ID, MINTORY_IMAGE_ID) NUM_IMAGES };
#undef MINTORY_IMAGE_ID
static_assert(NUM_IMAGES == int(Content::kImages.size()));

#define MINTORY_SOUND_ID(id, ...) SOUND_##id,
/// Sounds of the sound manager, named after their files.
enum SoundId { MINTORY_SOUNDS(MINTORY_SOUND_ID) NUM_SOUNDS };
#undef MINTORY_SOUND_ID
static_assert(NUM_SOUNDS == int(Content::kSounds.size()));

inline constexpr std::array<const char*, NUM_IMAGES> kImageNames = [] {
    std::array<const char*, NUM_IMAGES> names{};
    for (size_t id = 0; id < names.size(); ++id)
        names[id] = Content::kImages[id].mName;
    return names;
}();

inline constexpr std::array<const char*, NUM_SOUNDS> kSoundNames = [] {
    std::array<const char*, NUM_SOUNDS> names{};
    for (size_t id = 0; id < names.size(); ++id)
        names[id] = Content::kSounds[id].mName;
    return names;
}();

/// Songs: the music module is loaded once per id, and each id starts from its own order.
enum SongId {
    SONG_PUZZLE = 0,
    SONG_PUZZLE_LEVEL_END = 1,
    SONG_PUZZLE_PAUSED = 2,
    SONG_ACTION = 3,
    SONG_ACTION_LEVEL_END = 4,
    SONG_ACTION_PAUSED = 5,
    SONG_STRATEGY = 6,
    SONG_STRATEGY_LEVEL_END = 7,
    SONG_STRATEGY_PAUSED = 8,
    SONG_GAME_OVER = 9,
    SONG_SPARE_10 = 10, ///< loaded, never played
    SONG_TITLE = 11,
    SONG_SELECTOR = 12,
    SONG_SPARE_13 = 13, ///< loaded, never played
    NUM_SONGS = 14
};

/// Start orders of the songs that are not tied to a game type.
constexpr int kTitleSongOrder = 87;
constexpr int kSelectorSongOrder = 89;
constexpr int kGameOverSongOrder = 67;

/// The host's phrases: 0..23 go with the voice samples, 24 is a blink, 25..49 are idle life.
enum HostPhrase {
    PHRASE_ACTION = 0,
    PHRASE_STRATEGY = 1,
    PHRASE_PUZZLE = 2,
    PHRASE_NEW_HIGH_SCORE = 3,
    PHRASE_THREE = 4,
    PHRASE_TWO = 5,
    PHRASE_ONE = 6,
    PHRASE_AWESOME = 7,
    PHRASE_MINTORY = 8,
    PHRASE_LOVE_IT = 9,
    PHRASE_BONUS = 10,
    PHRASE_EXCELLENT = 11,
    PHRASE_GAME_OVER = 12,
    PHRASE_GET_READY = 13,
    PHRASE_GO = 14,
    PHRASE_GOOD_JOB = 15,
    PHRASE_INCREDIBLE = 16,
    PHRASE_LEVEL_UP = 17,
    PHRASE_MEGA_MONEY = 18,
    PHRASE_SPEED_BONUS = 19,
    PHRASE_SUPER_BONUS = 20,
    PHRASE_UNBELIEVABLE = 21,
    PHRASE_WAKE_UP = 22,
    PHRASE_WELCOME = 23,
    PHRASE_BLINK = 24,
    PHRASE_FIRST_IDLE = 25,
    NUM_PHRASES = 50
};

/// Help bubbles: the row of "instructotext" each one shows.
enum HintId {
    HINT_TIP = 0,
    HINT_METER = 1, ///< collected coins fill the meter (at the meter)
    HINT_TOP = 2,   ///< the coins must not reach the top (at the top edge)
    HINT_BOMB = 3,  ///< a landed dollar bomb
    HINT_BIG_GROUPS = 4,
    HINT_BAG = 5,          ///< a landed moneybag: clear the coins under it
    HINT_GROUP = 6,        ///< a group of 3 or more to click
    HINT_PUZZLE_GROUP = 7, ///< a group of 2 or more to click
    HINT_PUZZLE_BAG = 8,   ///< a moneybag to bring down to the bottom row
    NUM_HINTS = 9
};

} // namespace Lumo
