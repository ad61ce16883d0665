#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"

namespace eng {
class Animator;
class Image;
class MeshText;
class RectTransform;
class SceneObject;
class Transform;
}  // namespace eng

namespace thimbra {

// The overlay every pawn carries, drawn by the UI camera: an HP bar ("hp") whose current fill ("hp/cur") drops
// at once on damage while a trail ("hp/tween") follows it down, and rises slowly on a heal; an optional shield
// segment ("hp/cur/shield"), HP number ("hp/m_text", counting up when healed), SP number ("m_sp"), revive
// ("hp/relive"), taunt ("taunt") and aim ("aim_mark") markers. It keeps itself over its target every frame after
// all movement. Fills run from 0 (empty) to 1 (full).
class UIPawnScript : public eng::Component {
public:
    static constexpr float kDefaultHpOffset = 75;
    // The trail follows damage after this pause, over this long; heals rise over the slow time.
    static constexpr float kTrailDelay = 0.2f;
    static constexpr float kTrailDuration = 0.5f;
    static constexpr float kSlowDuration = 1.5f;
    // The player's bar is never narrower or wider than these shares of its first width.
    static constexpr float kMinWidthRatio = 0.87f;
    static constexpr float kMaxWidthRatio = 1.18f;

    // Finds its parts, shows the bar and the HP number as asked, and starts following `target`.
    void Init(eng::RectTransform* parentRect, eng::SceneObject* target, bool showHP, bool showHPNum);
    void ShowHP(bool show);
    void ShowRelive(bool show);
    // The player's bar: the shield on top of the HP, and a width that grows with HP plus shield.
    void SetPlayerHPValue(int curHP, int hp, int shield);
    void SetMonsterHPValue(int curHP, int hp);
    void SetPetHPValue(int curHP, int hp);
    // "<max><sprite name="w-"><current>" on the SP text.
    void ShowSP(int curSP, int maxSP);
    void ShowDebugText(const std::string& text);
    void ShowAimMark(bool show);
    void ShowTaunt(bool show);
    void ShakeHP();
    void ScaleHP();

    // The follow step, also offered to the scripts.
    void OnLateFrame() override;

    // ----- fields, as the scripts see them -----
    eng::Ref<eng::RectTransform> _hpRect;
    eng::Ref<eng::Animator> _hpAnim;
    eng::Ref<eng::Image> _hpTweenImg;
    eng::Ref<eng::Image> _hpCurImg;
    eng::Ref<eng::Image> _shieldImg;
    eng::Ref<eng::SceneObject> _relive;
    eng::Ref<eng::SceneObject> _taunt;
    eng::Ref<eng::MeshText> _hpText;
    float _hpOffset = kDefaultHpOffset;
    int _scaleBaseHP = 0;
    int _lastScaleHP = 0;
    int _curHP = 0;
    float _curHPRate = 0;
    eng::Ref<eng::SceneObject> _aimMark;
    eng::Ref<eng::RectTransform> _parentRect;
    eng::Ref<eng::RectTransform> _rectTransform;
    eng::Ref<eng::Transform> _targetTrans;
    eng::Tween _textTween;
    eng::Ref<eng::MeshText> _spText;

private:
    void Follow();
    void ShowHPNumber(int curHP);
    void SetBarWidth(float ratio);
};

}  // namespace thimbra
