/*
 * Holds a fixed set of sound references and pairs each with a text key through one visitor method.
 * Loading checks, listing and lookup by name all go through that visitor, so the member list and
 * the visitor list must be kept in step. C++ code can use a member directly, while code that has
 * just a text goes through the lookup.
 */
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "core/app/Singleton.h"
#include "core/audio/AudioEntry.h"
#include "core/configs/ConfigRef.h"

namespace archipel {

// The catalogue of the game's named sounds, one scene object. Each field is an audio entry
// authored by configuration id (0: the sound is not authored and plays nothing).
class AudioWrapper : public Singleton<AudioWrapper> {
public:
    // Each member starts a pair with a line in Fields that uses the same spelling as its key. A
    // member added here without that line still compiles, but Entries, Find and the check in Load
    // do not see it.
    ConfigRef<AudioEntry> explosion_01;
    ConfigRef<AudioEntry> pop_rnd;
    ConfigRef<AudioEntry> impact_01;
    ConfigRef<AudioEntry> buff_01;
    ConfigRef<AudioEntry> splash_water;
    ConfigRef<AudioEntry> splash_wood;
    ConfigRef<AudioEntry> splash_ground;
    ConfigRef<AudioEntry> click_error;
    ConfigRef<AudioEntry> click_stone;
    ConfigRef<AudioEntry> npc_hmmOoo;
    ConfigRef<AudioEntry> arenaMusic;
    ConfigRef<AudioEntry> arenaWinLose;
    ConfigRef<AudioEntry> rewardTweenerShow;
    ConfigRef<AudioEntry> buildingBuild;
    ConfigRef<AudioEntry> buttonClick;
    ConfigRef<AudioEntry> windowOpen;
    ConfigRef<AudioEntry> windowClosed;
    ConfigRef<AudioEntry> worldIntro;
    ConfigRef<AudioEntry> buildingCollect;
    ConfigRef<AudioEntry> currencyAddedToTopbar;
    ConfigRef<AudioEntry> questCompleted;
    ConfigRef<AudioEntry> researchCompleted;
    ConfigRef<AudioEntry> miniRewardPickup;
    ConfigRef<AudioEntry> miniRewardShowUp;
    ConfigRef<AudioEntry> buildingUpgradeNormal;
    ConfigRef<AudioEntry> buildingUpgradeSuper;
    ConfigRef<AudioEntry> musicTrack_01;
    ConfigRef<AudioEntry> fightLoop;
    ConfigRef<AudioEntry> cameraTransition;
    ConfigRef<AudioEntry> monsterDie;
    ConfigRef<AudioEntry> expeditionStart;
    ConfigRef<AudioEntry> rewardPopup;
    ConfigRef<AudioEntry> seagull_start;
    ConfigRef<AudioEntry> seagull_end;
    ConfigRef<AudioEntry> lvlBonusNotification;
    ConfigRef<AudioEntry> water_splash_big;
    ConfigRef<AudioEntry> water_splash_small;
    ConfigRef<AudioEntry> fishingrod_reel_shot;
    ConfigRef<AudioEntry> wooshFast;
    ConfigRef<AudioEntry> addPoints;

    // Throws a FieldError under the field's key when a nonzero id is unknown or belongs to another
    // kind of configuration. The check needs the master configuration to be current; without it,
    // ids are taken unchecked.
    void Load(const nlohmann::json& fields) override;

    // The entry of a catalogue name ("buttonClick"); nothing for an unknown or unauthored name.
    const AudioEntry* Find(const std::string& name) const;
    // Every catalogue name with its entry id, in declaration order.
    std::vector<std::pair<std::string, uint64_t>> Entries() const;

    // Calls the visitor once per sound with its key and a reference it may read or write. The
    // order of the calls is the order of Entries, so new lines belong at the same place as their
    // member.
    template <class V>
    void Fields(V& v) {
        // The key is the text Find compares, case included, and the name that load errors carry.
        // Renaming a key therefore changes which names callers can look up, even if the member
        // keeps its name.
        v("explosion_01", explosion_01);
        v("pop_rnd", pop_rnd);
        v("impact_01", impact_01);
        v("buff_01", buff_01);
        v("splash_water", splash_water);
        v("splash_wood", splash_wood);
        v("splash_ground", splash_ground);
        v("click_error", click_error);
        v("click_stone", click_stone);
        v("npc_hmmOoo", npc_hmmOoo);
        v("arenaMusic", arenaMusic);
        v("arenaWinLose", arenaWinLose);
        v("rewardTweenerShow", rewardTweenerShow);
        v("buildingBuild", buildingBuild);
        v("buttonClick", buttonClick);
        v("windowOpen", windowOpen);
        v("windowClosed", windowClosed);
        v("worldIntro", worldIntro);
        v("buildingCollect", buildingCollect);
        v("currencyAddedToTopbar", currencyAddedToTopbar);
        v("questCompleted", questCompleted);
        v("researchCompleted", researchCompleted);
        v("miniRewardPickup", miniRewardPickup);
        v("miniRewardShowUp", miniRewardShowUp);
        v("buildingUpgradeNormal", buildingUpgradeNormal);
        v("buildingUpgradeSuper", buildingUpgradeSuper);
        v("musicTrack_01", musicTrack_01);
        v("fightLoop", fightLoop);
        v("cameraTransition", cameraTransition);
        v("monsterDie", monsterDie);
        v("expeditionStart", expeditionStart);
        v("rewardPopup", rewardPopup);
        v("seagull_start", seagull_start);
        v("seagull_end", seagull_end);
        v("lvlBonusNotification", lvlBonusNotification);
        v("water_splash_big", water_splash_big);
        v("water_splash_small", water_splash_small);
        v("fishingrod_reel_shot", fishingrod_reel_shot);
        v("wooshFast", wooshFast);
        v("addPoints", addPoints);
    }
};

}  // namespace archipel
