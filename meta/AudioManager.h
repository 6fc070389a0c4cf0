/*
 * Holds the state that the sound methods share: a source, a flag and a button for each of the two
 * switches, and the clips for the effects. Callers reach it through instance and test that first,
 * as GameManager does, since it is empty until an Awake has run. The sources and buttons must be
 * set before Awake, which checks them once and keeps the answer in ready_.
 */
#pragma once
// The level scene's sound service: the music and sound-effect switches and the game's effects.
#include <memory>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/render/Texture.h"
#include "platform/ui/Image.h"

namespace zen {

class AudioManager final : public engine::Behaviour {
public:
    // The Awake of a later manager replaces it.
    static inline engine::Ref<AudioManager> instance;

    engine::Ref<audio::AudioSource> bgSound;
    engine::Ref<audio::AudioSource> clickSound;
    std::shared_ptr<audio::AudioClip> backroundscore;
    std::shared_ptr<audio::AudioClip> clickClip;
    std::shared_ptr<audio::AudioClip> collectCoin;
    std::shared_ptr<audio::AudioClip> obstacleHit;
    std::shared_ptr<audio::AudioClip> passThroughSound;
    std::shared_ptr<audio::AudioClip> winSound;
    std::shared_ptr<audio::AudioClip> colorswitchsound;
    std::shared_ptr<audio::AudioClip> dailyRewardsound;
    // Awake overwrites both flags with the stored choice, or with true where none is stored, so
    // values set in the scene last only when its reference check fails.
    bool soundBool = false;
    bool musicBool = false;
    engine::Ref<ui::Image> soundButton;
    engine::Ref<ui::Image> musicButton;
    bool toggleSettingCanvas = false;
    engine::Ref<engine::GameObject> settingsCanvas;
    std::shared_ptr<render::Texture> soundOn, soundOff, musicOn, musicOff;

    void Fields(engine::FieldVisitor& v) override;
    void Operations(engine::OperationVisitor& v) override;
    void Awake() override;

    void ToggleMusic();
    void ToggleSound();
    /// Plays `clip` once on the effects source; callers test soundBool first.
    static void PlayAudioOneShot(const std::shared_ptr<audio::AudioClip>& clip);
    void ClickSound();
    void CollectCoin();
    void ObstacleHit();
    void PassthroughSound();
    void PlayWinsound();
    void ColorswitchSound();
    void DailyRewardSound();
    // Unlike the toggles, these four leave the button pictures as they are.
    void DisableAudio();
    void EnableAudio();
    void DisableOtherSounds();
    void EnableOtherSounds();
    void HomeButton();

private:
    bool ready_ = false;  // both sources and both toggles are set
};

}  // namespace zen
