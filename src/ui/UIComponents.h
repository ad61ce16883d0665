#pragma once

namespace thimbra {

// Makes the HUD and menu components known to templates and to AddComponent by name, with their settings:
//   UIPawnScript        _hpOffset
//   UINameplateScript   _offsetY
//   UIHintScript, UIHitNumScript, UIFlyScript, UILevelList, LevelProgress, UIScreenClickScript,
//   UIResultAnimEvent, UICompatibility   (none)
//   UIOperationScript   _offsetY
//   UILocationScript    _screenOffset, _isShowArrow
//   UIPlotDialogScript  _yOffset, _dialogWidth (which also sets how far the background may slide)
//   Pagination          scrollViewRectTransform, scrollViewContent (paths below the pagination)
//   UIFuncNodeScript    _nodes (paths below it), _roleHudNode (a path)
//   FrameSequenceAnim   _sprites (sprite names)
// and the result screen's key-frame events "OnPlayProgress" and "OnAnimOver" to UIResultAnimEvent. The interface
// components of the engine, its animator and its camera come with them. Calling it again changes nothing.
void RegisterUiScripts();

}  // namespace thimbra
