#include "game_flow/Configure.h"

#include "game_flow/StringConstant.h"
#include "platform/engine/Application.h"
#include "platform/engine/AtomicFile.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Lifetime.h"
#include "platform/engine/Log.h"

namespace zen {

using engine::Debug;

std::filesystem::path Configure::ProgressPath() {
    return engine::Application::persistentDataPath() / StringConstant::playerDataPath;
}

void Configure::Awake() {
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
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        Debug::Log("file not exist");
        return;
    }
    const auto bytes = engine::ReadWholeFile(path);
    try {
        if (!bytes) throw engine::ObjectStreamError("it cannot be read");
        playerDat = PlayerData::Decode(*bytes);
        damagedFileOnDisk_ = false;
    } catch (const engine::ObjectStreamError& e) {
        damagedFileOnDisk_ = true;
        Debug::LogError("progress file " + path.string() + " is damaged (" + e.what() +
                        "); keeping the progress in memory, the file is moved aside at the next save");
    }
}

void Configure::SaveData() {
    const auto path = ProgressPath();
    if (damagedFileOnDisk_) {
        const auto aside = engine::MoveAside(path, "damaged");
        if (aside.empty()) {
            Debug::LogError("progress file " + path.string() + " could not be moved aside; not saving over it");
            return;
        }
        Debug::Log("moved the damaged progress file to " + aside.string());
        damagedFileOnDisk_ = false;
    }
    std::string error;
    if (!engine::WriteFileAtomically(path, playerDat.Encode(), error))
        Debug::LogError("progress file " + path.string() + " could not be saved (" + error + ")");
}

void Configure::SaveBallsBoughDataObjToInt(std::vector<std::int32_t>& ids) const {
    if (playerDat.playerSkinBoughtIDs)
        ids.insert(ids.end(), playerDat.playerSkinBoughtIDs->begin(), playerDat.playerSkinBoughtIDs->end());
}

void Configure::SaveBallsBoughDataIntToObj(const std::vector<std::int32_t>& ids) {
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
