#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "src/battle/AttachPaths.h"

namespace eng {
class Collider;
class SceneObject;
}  // namespace eng

namespace thimbra {

// A talk or interaction zone: its trigger reports the master (a collider on the Player layer) standing in it,
// every TriggerInterval at most (the first no sooner than that after Init), and leaving it. The zone is the
// NPC's box collider, else its sphere collider; it is a trigger, switched off until Init. `Available` is a
// marker shown while the zone is active. In templates "Available" and "plotNode" are paths below the NPC;
// the plot node is the NPC's own object unless one is given. The step on which the master comes in counts
// as one he stands in.
class NpcScript : public eng::Component {
public:
    static constexpr float TriggerInterval = 0.5f;

    eng::Event<> onTrigger;
    eng::Event<> onTriggerExit;
    eng::Ref<eng::SceneObject> Available;

    void Init();
    // Switches the zone and shows or hides Available.
    void Active(bool active);
    // The plot node (the collider is not used).
    eng::SceneObject* GetPlotNode(eng::Collider* other) const;

    eng::Collider* Zone() const;
    float LastTriggerTime() const { return lastTriggerTime_; }

    void SetAttachPath(const std::string& field, std::string path) { paths_.Set(field, std::move(path)); }

    void OnCreate() override;
    void OnTriggerEnter(eng::Collider& other) override { OnTriggerStay(other); }
    void OnTriggerStay(eng::Collider& other) override;
    void OnTriggerExit(eng::Collider& other) override;

protected:
    // Parts that subclasses name below the NPC (field, part).
    virtual void ResolvePart(const std::string& field, eng::SceneObject* part);

private:
    AttachPaths paths_;
    eng::Ref<eng::Collider> zone_;
    eng::Ref<eng::SceneObject> plotNode_;
    float lastTriggerTime_ = 0;
};

// An NPC zone at a transfer point, with the transfer's effect object for the scripts ("transferEffect" in
// templates, a path below it).
class TransferScript : public NpcScript {
public:
    eng::Ref<eng::SceneObject> transferEffect;

protected:
    void ResolvePart(const std::string& field, eng::SceneObject* part) override;
};

}  // namespace thimbra
