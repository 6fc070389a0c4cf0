/*
 * Holds one progress record in memory across scenes and carries it to and from its file. Awake
 * claims the single instance and loads the record, Start makes the object outlive scene changes
 * and clears the ad counts, and SaveData later writes whatever playerDat then holds. Loading and
 * saving share one SavedFile, which is how damage found at load affects the next save.
 */
#include "game_flow/Configure.h"

#include "game_flow/StringConstant.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Lifetime.h"
#include "platform/engine/Log.h"
#include "platform/engine/RegularFile.h"

namespace zen {

using engine::Debug;

std::filesystem::path Configure::ProgressPath() {
    return engine::Application::persistentDataPath() / StringConstant::playerDataPath;
}

void Configure::Awake() {
    // A second Configure, such as one in a reloaded scene, leaves before LoadData, so the first
    // one's record and counters stay in force.
    if (instance && instance.get() != this) {
        engine::Destroy(gameObject());
        return;
    }
    instance = this;
    LoadData();
}

void Configure::Start() {
    engine::Screen::sleepAllowed = false;
    engine::DontDestroyOnLoad(gameObject());
    adWinCounter = 0;
    adLoseCounter = 0;
    completedAd = false;
}

void Configure::LoadData() {
    const auto path = ProgressPath();
    progressFile_ = std::make_shared<engine::SavedFile>(path, "progress file");
    const engine::FileBytes read = engine::ReadRegularFile(path);
    if (read.state == engine::FileBytes::State::missing) {
        Debug::Log("file not exist");
        return;
    }
    try {
        // Thrown here so that a refused file and a failed decode share one recovery path.
        if (read.state == engine::FileBytes::State::refused) throw engine::ObjectStreamError(read.problem);
        // Assigned only if Decode returns; when it throws, playerDat keeps its earlier contents.
        playerDat = PlayerData::Decode(read.bytes);
    } catch (const engine::ObjectStreamError& e) {
        progressFile_->MoveAsideAtNextSave();
        const std::string line = engine::OneLine("progress file " + path.string() + " is damaged (" + e.what() +
                                                 "); keeping the progress in memory, the file is moved aside at "
                                                 "the next save");
        // Something that is not a file at all was put there by hand: worth a line on stderr.
        (read.state == engine::FileBytes::State::refused ? Debug::Alert : Debug::LogError)(line);
    }
}

void Configure::SaveData() { ProgressFile().Save(playerDat.Encode()); }

engine::SavedFile& Configure::ProgressFile() {
    // Covers a save made before any load has created the file object.
    if (!progressFile_) progressFile_ = std::make_shared<engine::SavedFile>(ProgressPath(), "progress file");
    return *progressFile_;
}

void Configure::SaveBallsBoughDataObjToInt(std::vector<std::int32_t>& ids) const {
    if (playerDat.playerSkinBoughtIDs)
        ids.insert(ids.end(), playerDat.playerSkinBoughtIDs->begin(), playerDat.playerSkinBoughtIDs->end());
}

void Configure::SaveBallsBoughDataIntToObj(const std::vector<std::int32_t>& ids) {
    // An empty ids still leaves the record with a list, though an empty one.
    playerDat.playerSkinBoughtIDs = ids;
}

void Configure::IncreaseAdCounter(AdType adType) {
    if (adType == AdType::Lose) {
        ++adLoseCounter;
    } else if (adType == AdType::Win) {
        ++adWinCounter;
        Debug::Log(std::to_string(adWinCounter));
    }
}

void Configure::ResetAdCounter(AdType adType) {
    if (adType == AdType::Lose) adLoseCounter = 0;
    if (adType == AdType::Win) adWinCounter = 0;
}

// None has no counter and reads as 0.
std::int32_t Configure::ReturnAdCounter(AdType adType) const {
    switch (adType) {
        case AdType::Lose:
            return adLoseCounter;
        case AdType::Win:
            return adWinCounter;
        case AdType::None:
            break;
    }
    return 0;
}

}  // namespace zen
