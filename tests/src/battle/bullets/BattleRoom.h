/*
 * Gives the bullet tests a small world in which to place walls, pawns and bullets and read back
 * what the bullets raised. A bullet from AddBullet already forwards its callbacks into a
 * BulletRecord, so a test builds its parameters with Param, hands them to Init and advances the
 * clock with Step or StepUntil. Those helpers share one frame length, which lets tests name the
 * frame in which something must happen.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/math/Vector3.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "src/battle/BulletHitInfo.h"
#include "src/battle/Layer.h"
#include "src/battle/PawnType.h"
#include "src/battle/bullets/BulletComponents.h"
#include "src/battle/bullets/BulletScript.h"
#include "src/battle/pawns/PawnScript.h"
#include "tests/support/World.h"

namespace thimbra::test {

// Everything a bullet raised, in order.
struct BulletRecord {
    // Filled together with hitTimes by one listener, so hitTimes[i] is the game time of hits[i].
    // Whatever adds to one must add to the other.
    std::vector<BulletHitInfo> hits;
    std::vector<float> hitTimes;
    std::vector<eng::Vector3> moveEnds;
    std::vector<std::pair<eng::Vector3, int>> passes;
    std::vector<std::pair<eng::Vector3, int>> bounces;  // direction, count
    std::vector<int> hitBullets;

    // Keeps order and duplicates, because tests check repeats as well as ids. A contact without a
    // pawn shows up as 0: a pawn and a wall met in turn give 1, 0, 1, 0.
    std::vector<int> HitPawnIds() const {
        std::vector<int> ids;
        for (const BulletHitInfo& hit : hits) ids.push_back(hit.PawnID);
        return ids;
    }
};

// A small room: walls, water and pawns of each kind placed by the test, bullets recorded. Pawns are sphere
// triggers like the monsters' bodies; the master stands on the Player layer with its pawn on the "cha" child.
class BattleRoom : public World {
protected:
    static constexpr float kDt = 1.0f / 16;  // exact in binary, so frame times add up exactly

    BattleRoom() { RegisterBulletComponents(); }

    // The position is the box's centre and the size its full extent: depth 1 at z = 5.5 puts the
    // near face at z = 5.
    eng::SceneObject& AddBox(eng::Vector3 position, eng::Vector3 size, int layer, const std::string& name = "box") {
        eng::SceneObject& object = Spawn(name);
        object.GetTransform().SetPosition(position);
        object.SetLayer(layer);
        object.AddComponent<eng::BoxCollider>().SetSize(size);
        return object;
    }
    eng::SceneObject& AddWall(eng::Vector3 position, eng::Vector3 size) {
        return AddBox(position, size, Layer::TileWall, "wall");
    }

    // Type and layer are independent: a Destruction pawn left on the default layer is still found
    // by the kMonsters mask. Use an id other than 0, since a hit without a pawn carries 0.
    PawnScript& AddPawn(eng::Vector3 position, int id, const char* type = PawnType::Monster,
                        int layer = Layer::Monster, float radius = 0.5f) {
        eng::SceneObject& object = Spawn(std::string(type) + std::to_string(id));
        object.GetTransform().SetPosition(position);
        object.SetLayer(layer);
        auto& sphere = object.AddComponent<eng::SphereCollider>();
        sphere.SetRadius(radius);
        sphere.SetTrigger(true);
        auto& pawn = object.AddComponent<PawnScript>();
        pawn.PawnID = id;
        pawn.PawnType = type;
        pawn.Init(radius);
        return pawn;
    }

    // The master: its capsule object on the Player layer, the pawn on the child "cha".
    PawnScript& AddMaster(eng::Vector3 position, int id) {
        // Collider and layer sit on the parent and the PawnScript on the child, so a lookup on
        // just the object that was hit does not find the pawn.
        eng::SceneObject& body = Spawn("master");
        body.GetTransform().SetPosition(position);
        body.SetLayer(Layer::Player);
        body.AddComponent<eng::SphereCollider>().SetRadius(0.5f);
        eng::SceneObject& cha = Spawn("cha", &body.GetTransform());
        auto& pawn = cha.AddComponent<PawnScript>();
        pawn.PawnID = id;
        pawn.PawnType = PawnType::Player;
        pawn.Init(0.5f);
        return pawn;
    }

    // Returns a bullet that is wired up but not started; the caller runs Init. The listeners hold
    // record by reference, so it must outlive the bullet's last callback.
    BulletScript& AddBullet(eng::Vector3 position, BulletRecord& record) {
        eng::SceneObject& object = Spawn("bullet");
        object.GetTransform().SetPosition(position);
        object.SetLayer(Layer::Bullet);
        auto& bullet = object.AddComponent<BulletScript>();
        bullet.onHit.AddListener([this, &record](const BulletHitInfo& info) {
            record.hits.push_back(info);
            record.hitTimes.push_back(Now());
        });
        bullet.onMoveEnd.AddListener([&record](eng::Vector3 end) { record.moveEnds.push_back(end); });
        bullet.onPass.AddListener([&record](eng::Vector3 origin, int id) { record.passes.emplace_back(origin, id); });
        bullet.onBounce.AddListener(
            [&record](eng::Vector3, eng::Vector3 dir, int count) { record.bounces.emplace_back(dir, count); });
        bullet.onHitBullet.AddListener([&record](int id, eng::Vector3, eng::Vector3) { record.hitBullets.push_back(id); });
        return bullet;
    }

    static BulletScriptParam Param(int flyType, eng::Vector3 direction, float speed, float maxDistance, int mask) {
        BulletScriptParam param;
        param.ID = 1;
        param.FlyType = static_cast<BulletFlyType>(flyType);  // as scripts give it, unknown numbers included
        param.Direction = direction;
        param.Speed = speed;
        param.MaxDistance = maxDistance;
        param.TargetLayerMask = mask;
        return param;
    }

    float Now() { return GetEngine().GetClock().Time(); }
    // StepUntil moves in these whole frames, so a time between two of them is overshot:
    // StepUntil(1.6f) from 1 s ends at 1.625. A time already reached steps nothing.
    void Step(int frames = 1) { StepFrames(frames, kDt); }
    // Steps until the game time has reached `time`.
    void StepUntil(float time) {
        while (Now() < time) Step();
    }

    static constexpr int kMonsters = 1 << Layer::Monster;
    static constexpr int kWalls = 1 << Layer::TileWall;
};

}  // namespace thimbra::test
