#pragma once
// Test behaviours that write every hook they receive into one journal.
#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Routine.h"

namespace zen::test {

/// "Name.Hook" lines in the order the engine called them.
std::vector<std::string>& Journal();

class Probe : public engine::Behaviour {
public:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override {
        ++updates;
        Note("Update");
    }
    void FixedUpdate() override { ++fixedUpdates; }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnApplicationPause(bool paused) override { Note(paused ? "Paused" : "Resumed"); }

    void Fields(engine::FieldVisitor& v) override { v.Field("quiet", quiet); }

    bool quiet = false;  ///< keep Update out of the journal
    int updates = 0;
    int fixedUpdates = 0;

private:
    void Note(const char* hook) {
        if (quiet && std::string(hook) == "Update") return;
        Journal().push_back(gameObject().name + "." + hook);
    }
};

/// Counts frames in a routine: one tick per resumption.
engine::Routine CountFrames(int& ticks);
/// Sets `done` after `seconds` of game time.
engine::Routine AfterSeconds(float seconds, bool& done);

}  // namespace zen::test
