#pragma once
// The social login and its cloud copy of the progress, one for the whole application. A logged-in
// player's profile goes to the backend user, the cloud record of class "playerdata" is merged into
// the local progress at the first login on the device ("OnfirstLogin"), and from then on every
// change of coins, level, score or skins is pushed to it. Logging out wipes the local progress;
// the next login brings it back from the cloud.
//
// The backend's query continuations run on worker threads and touch only UserData, backend
// objects and their routine's flag; everything else happens here, on the main loop.
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/render/Texture.h"
#include "platform/sdk/BackendValue.h"
#include "platform/sdk/SocialLogin.h"
#include "platform/ui/Image.h"

namespace zen {

class FacebookLogin final : public engine::Behaviour {
public:
    static inline engine::Ref<FacebookLogin> Instance;

    /// The player's profile picture, once downloaded.
    std::shared_ptr<render::Texture> fb_image;
    /// The local progress a new cloud record is made from, refreshed before each cloud query.
    std::int32_t lastLevel = 1;
    std::int32_t sendCoins = 0;
    std::int32_t score = 0;
    std::int32_t currentPlayerBall = 0;

    /// Registers the first one and keeps it across scene loads (a later copy destroys itself), and
    /// initialises the social login.
    void Awake() override;

    /// The social login is ready, or the level scene asks to finish a first login: merge the cloud
    /// progress if that has not happened on this device yet, else fetch the picture and push all.
    void facebookInited();
    /// The level scene's login control: offline, the "No Internet Access" notice; logged in, the
    /// logout dialog; else the login.
    void LoginToFacebook();
    /// The yes answer of the logout dialog: logs out, wipes local progress and reloads the level
    /// scene. The backend login and the cloud record stay.
    void FacebookLogOut();
    /// Shows the logged-in player's picture in `profilePic`, or clears it.
    void SetFbImage(engine::Ref<ui::Image> profilePic);
    void ProfilePhotoCallback(const sdk::SocialLogin::Result& result);
    /// Puts `picture` on `image`; with none the image is cleared and drawn clear, not as a blank square.
    static void ShowPicture(ui::Image& image, std::shared_ptr<render::Texture> picture);

    /// Pushes one field of the cloud record, when a social user is logged in.
    void SendUserDataInGame(std::string key, sdk::BackendValue value);
    void SaveCoinsToServer();
    /// "Score", then "LastUnlockedLevel".
    void SaveDataAfterWinToServer();
    void SaveNewBoughtBallToServer();
    void SaveSelectingBallToServer();

    /// Opens the social share dialog for a completed level.
    void Share(std::int32_t levelScore, std::int32_t level);

private:
    void OnHideUnity(bool isGameShown);
    void LoginCallBack(const sdk::SocialLogin::Result& result);
    engine::Routine parseLogin();
    void FBAPICallBack(const sdk::SocialLogin::Result& result);
    engine::Routine SaveUserProfile(std::map<std::string, std::string> profile);
    /// Takes the cloud progress in UserData over into the local progress.
    void UpdateUserData();
    engine::Routine SendLevelData(std::string key, sdk::BackendValue value);
    void ShareCallback(const sdk::SocialLogin::Result& result);
    /// Reads the local progress into lastLevel, sendCoins, currentPlayerBall and score.
    void RefreshProgress();
    void RequestPicture(const std::string& userId);

    /// The backend login routine ended without a merge.
    void LoginEnded();

    bool loggingIn_ = false;  // a backend login routine is under way: another would merge twice
    bool covered_ = false;    // the login control's cover is up, waiting for the merge's reload
};

}  // namespace zen
