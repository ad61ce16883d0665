/*
 * Drives a pawn's overlay from HP and SP values and keeps it over its target. Init finds the parts
 * and resets the remembered HP, so it comes before the setters. The HP setters compare the new
 * fill with _curHPRate to choose between a drop with a trail and a slow rise, update the number,
 * and then store the new state for the next call. Missing parts are kept as null and their updates
 * skipped. Public methods return early when their patch slot reports that a patch ran.
 */
#include "src/ui/UIPawnScript.h"

#include <algorithm>

#include "engine/animation/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/script/PatchCall.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/MeshText.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "src/base/GameObjectTool.h"
#include "src/battle/BattleData.h"
#include "src/ui/UIFollow.h"
#include "src/ui/UITool.h"

namespace thimbra {

namespace {

const eng::bind::PatchSlot kPatchInit("UIPawnScript", "Init");
const eng::bind::PatchSlot kPatchShowHP("UIPawnScript", "ShowHP");
const eng::bind::PatchSlot kPatchShowRelive("UIPawnScript", "ShowRelive");
const eng::bind::PatchSlot kPatchSetPlayerHPValue("UIPawnScript", "SetPlayerHPValue");
const eng::bind::PatchSlot kPatchSetMonsterHPValue("UIPawnScript", "SetMonsterHPValue");
const eng::bind::PatchSlot kPatchSetPetHPValue("UIPawnScript", "SetPetHPValue");
const eng::bind::PatchSlot kPatchShowSP("UIPawnScript", "ShowSP");
const eng::bind::PatchSlot kPatchShowDebugText("UIPawnScript", "ShowDebugText");
const eng::bind::PatchSlot kPatchShowAimMark("UIPawnScript", "ShowAimMark");
const eng::bind::PatchSlot kPatchShowTaunt("UIPawnScript", "ShowTaunt");
const eng::bind::PatchSlot kPatchShakeHP("UIPawnScript", "ShakeHP");
const eng::bind::PatchSlot kPatchScaleHP("UIPawnScript", "ScaleHP");
const eng::bind::PatchSlot kPatchOnLateFrame("UIPawnScript", "OnLateFrame");

constexpr const char* kSpSeparator = "<sprite name=\"w-\">";

template <class T>
T* Find(eng::SceneObject* parent, std::string_view path) {
    eng::SceneObject* found = GameObjectTool::Find(parent, path);
    return found ? found->GetComponent<T>() : nullptr;
}

void SetShown(const eng::Ref<eng::SceneObject>& object, bool show) {
    if (object) object->SetActive(show);
}

// Stored and hidden, when present.
eng::Ref<eng::SceneObject> HiddenMarker(eng::SceneObject* parent, std::string_view path) {
    eng::SceneObject* marker = GameObjectTool::Find(parent, path);
    if (marker) marker->SetActive(false);
    return marker;
}

void FinishTweens(const eng::Ref<eng::Image>& image) {
    if (image) eng::Tweens::Kill(*image, true);
}

void FillNow(const eng::Ref<eng::Image>& image, float fill) {
    if (image) image->SetFillAmount(fill);
}

void FillOver(const eng::Ref<eng::Image>& image, float fill, float duration, float delay = 0) {
    if (image) eng::UiTweens::Fill(*image, fill, duration).SetDelay(delay);
}

}  // namespace

void UIPawnScript::Init(eng::RectTransform* parentRect, eng::SceneObject* target, bool showHP, bool showHPNum) {
    if (kPatchInit.Run(this, parentRect, target, showHP, showHPNum)) return;
    eng::SceneObject* hp = GameObjectTool::Find(&Owner(), "hp");
    _hpRect = hp ? &eng::RectTransform::Of(*hp) : nullptr;
    if (hp) hp->GetTransform().SetLocalRotation(eng::Quaternion::Identity());
    _hpAnim = hp ? hp->GetComponent<eng::Animator>() : nullptr;
    _hpTweenImg = Find<eng::Image>(hp, "tween");
    _hpCurImg = Find<eng::Image>(hp, "cur");
    FillNow(_hpTweenImg, 1);
    FillNow(_hpCurImg, 1);
    _taunt = HiddenMarker(&Owner(), "taunt");
    _shieldImg = Find<eng::Image>(hp, "cur/shield");
    FillNow(_shieldImg, 0);
    // With _curHPRate and _curHP at 0, the first positive value is treated as a rise and the
    // number counts up from 0. A _scaleBaseHP of 0 makes the next SetPlayerHPValue take its
    // maximum as the base width.
    _scaleBaseHP = _lastScaleHP = _curHP = 0;
    _curHPRate = 0;
    if (hp) hp->SetActive(showHP);
    // Stays null when the number is not wanted, which is what makes the HP setters skip it.
    _hpText = nullptr;
    if (eng::SceneObject* number = GameObjectTool::Find(hp, "m_text")) {
        number->SetActive(showHPNum);
        if (showHPNum) {
            _hpText = number->GetComponent<eng::MeshText>();
            if (_hpText) _hpText->SetText("");
        }
    }
    _aimMark = HiddenMarker(&Owner(), "aim_mark");
    _parentRect = parentRect;
    _rectTransform = &eng::RectTransform::Of(Owner());
    _targetTrans = target ? &target->GetTransform() : nullptr;
    _spText = Find<eng::MeshText>(&Owner(), "m_sp");
    if (_spText) _spText->SetText("");
    _relive = HiddenMarker(hp, "relive");
    Follow();
}

void UIPawnScript::ShowHP(bool show) {
    if (kPatchShowHP.Run(this, show)) return;
    if (eng::SceneObject* hp = GameObjectTool::Find(&Owner(), "hp")) hp->SetActive(show);
}

void UIPawnScript::ShowRelive(bool show) {
    if (kPatchShowRelive.Run(this, show)) return;
    SetShown(_relive, show);
}

void UIPawnScript::SetBarWidth(float ratio) {
    if (_hpRect) _hpRect->SetSizeDelta({ratio * BattleData::InitHPSize.x, BattleData::InitHPSize.y});
}

void UIPawnScript::SetPlayerHPValue(int curHP, int hp, int shield) {
    if (kPatchSetPlayerHPValue.Run(this, curHP, hp, shield)) return;
    // Leaves the bar and the remembered values as they are. Past this line scale is at least hp,
    // so the divisions below never divide by zero.
    if (hp <= 0) return;
    // HP plus shield may exceed the maximum, and the whole bar then stands for that sum: 900 HP
    // and a 300 shield of 1000 give a scale of 1200.
    const int scale = std::max(hp, curHP + shield);
    // The first valid maximum becomes the base and is not changed again before the next Init, so
    // later widths are all measured against it.
    if (_scaleBaseHP == 0) {
        _scaleBaseHP = _lastScaleHP = hp;
        SetBarWidth(1);
    } else if (scale != _lastScaleHP) {
        // From a base of 1000, a scale of 1200 asks for 1.2 and gets 1.18; a scale of 800 asks for
        // 0.8 and gets 0.87.
        SetBarWidth(std::clamp(float(scale) / float(_scaleBaseHP), kMinWidthRatio, kMaxWidthRatio));
        _lastScaleHP = scale;
    }
    // Fills still running from the last call are ended first, so that they do not compete with the
    // new ones for the same images.
    FinishTweens(_hpTweenImg);
    FinishTweens(_hpCurImg);
    FinishTweens(_shieldImg);
    const float fraction = float(curHP + shield) / float(scale);
    // The shield's fill spans the empty part as well as the shield: 600 HP and a 200 shield of
    // 1000 give a fraction of 0.8 and a shieldFill of 0.2 + 0.2 = 0.4.
    const float shieldFill = float(shield) / float(scale) + (1 - fraction);
    if (fraction < _curHPRate) {
        FillNow(_hpCurImg, fraction);
        FillNow(_shieldImg, shieldFill);
        FillOver(_hpTweenImg, fraction, kTrailDuration, kTrailDelay);
    } else if (shieldFill > 0 || fraction > _curHPRate) {
        // An unchanged fraction comes here too when shieldFill is above 0: going from 800 HP
        // without a shield to 600 HP with 200 keeps 0.8 but moves shieldFill from 0.2 to 0.4.
        FillOver(_hpCurImg, fraction, kSlowDuration);
        FillOver(_shieldImg, shieldFill, kSlowDuration);
        FillOver(_hpTweenImg, fraction, kSlowDuration);
    }
    // Must run before _curHP is overwritten: it compares the new value with the old one and counts
    // up from it.
    if (_hpText) ShowHPNumber(curHP);
    _curHP = curHP;
    _curHPRate = fraction;
}

void UIPawnScript::SetMonsterHPValue(int curHP, int hp) {
    if (kPatchSetMonsterHPValue.Run(this, curHP, hp)) return;
    // Not capped at 1: a value above the maximum shows a full bar, and a later one below it still cuts.
    const float fraction = hp <= 0 ? 0.0f : std::max(0.0f, float(curHP) / float(hp));
    // With either image missing the bar is left alone, but the number and the remembered state
    // below still update.
    if (_hpTweenImg && _hpCurImg) {
        FinishTweens(_hpTweenImg);
        FinishTweens(_hpCurImg);
        if (fraction < _curHPRate) {
            FillNow(_hpCurImg, fraction);
            FillOver(_hpTweenImg, fraction, kTrailDuration, kTrailDelay);
        } else if (fraction > _curHPRate) {
            FillOver(_hpCurImg, fraction, kSlowDuration);
            FillOver(_hpTweenImg, fraction, kSlowDuration);
        }
    }
    if (_hpText) ShowHPNumber(curHP);
    _curHP = curHP;
    _curHPRate = fraction;
}

void UIPawnScript::SetPetHPValue(int curHP, int hp) {
    if (kPatchSetPetHPValue.Run(this, curHP, hp)) return;
    // Passes through the monster method's own patch slot as well, so a patch there also reaches
    // pets.
    SetMonsterHPValue(curHP, hp);
}

// A heal counts up; anything else shows at once. A running count first jumps to its end.
void UIPawnScript::ShowHPNumber(int curHP) {
    if (_textTween) _textTween.Complete();
    eng::MeshText* text = _hpText.Get();
    if (curHP <= _curHP) {
        text->SetText(UITool::CastNumToUIText(curHP, "w"));
        return;
    }
    // Going from 300 to 500 HP runs the number from 300 to 500 over 1.5 seconds, the same time as
    // the slow fill.
    _textTween = eng::Tweens::CountTo(_curHP, curHP, kSlowDuration,
                                      [text](int value) { text->SetText(UITool::CastNumToUIText(value, "w")); })
                     .SetTarget(*text)
                     .OnComplete([self = eng::Ref<UIPawnScript>(this)] {
                         // Drops the handle of the finished count, so the next call has nothing to
                         // complete.
                         if (self) self->_textTween = {};
                     });
}

void UIPawnScript::ShowSP(int curSP, int maxSP) {
    if (kPatchShowSP.Run(this, curSP, maxSP)) return;
    if (!_spText) return;
    // The maximum comes first: ShowSP(30, 100) writes 100, the separator sprite, then 30.
    _spText->SetText(UITool::CastNumToUIText(maxSP, "w") + kSpSeparator + UITool::CastNumToUIText(curSP, "w"));
}

void UIPawnScript::ShowDebugText(const std::string& text) {
    if (kPatchShowDebugText.Run(this, text)) return;
    // Looked up at each call instead of being kept, so it does not depend on Init.
    if (eng::Text* debug = Find<eng::Text>(&Owner(), "m_DebugText")) debug->SetText(text);
}

void UIPawnScript::ShowAimMark(bool show) {
    if (kPatchShowAimMark.Run(this, show)) return;
    SetShown(_aimMark, show);
}

void UIPawnScript::ShowTaunt(bool show) {
    if (kPatchShowTaunt.Run(this, show)) return;
    SetShown(_taunt, show);
}

void UIPawnScript::ShakeHP() {
    if (kPatchShakeHP.Run(this)) return;
    if (_hpAnim) _hpAnim->SetTrigger("Shake");
}

void UIPawnScript::ScaleHP() {
    if (kPatchScaleHP.Run(this)) return;
    if (_hpAnim) _hpAnim->SetTrigger("Scale");
}

void UIPawnScript::OnLateFrame() {
    if (kPatchOnLateFrame.Run(this)) return;
    Follow();
}

void UIPawnScript::Follow() { FollowTarget(_targetTrans, _parentRect, _rectTransform, _hpOffset); }

}  // namespace thimbra
