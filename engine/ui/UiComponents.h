#pragma once

namespace eng {

// Makes the interface components known to templates and to AddComponent by name, with their fields:
//   RectTransform  anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition, offsetMin, offsetMax ([x, y])
//   Canvas         renderMode ("ScreenSpaceOverlay", "ScreenSpaceCamera", "WorldSpace"), sortingOrder,
//                  worldCameraTag (the tag of the camera of the camera mode), planeDistance
//   CanvasScaler   uiScaleMode ("ConstantPixelSize", "ScaleWithScreenSize"), scaleFactor,
//                  referenceResolution, matchWidthOrHeight
//   CanvasGroup    alpha, interactable, blocksRaycasts, ignoreParentGroups
//   Image          color ([r, g, b, a]), raycastTarget, sprite, imageType ("Simple", "Filled"; "type" names the
//                  component),
//                  fillMethod ("Horizontal", "Vertical", "Radial90", "Radial180", "Radial360"), fillOrigin,
//                  fillAmount, fillClockwise
//   RawImage       color, raycastTarget, uvRect ([x, y, width, height])
//   Text           color, raycastTarget, text, fontSize, alignment ("UpperLeft" ... "LowerRight")
//   MeshText       color, raycastTarget, text, fontSize, alignment, wordWrapping, richText
//   Button         interactable
//   Slider         minValue, maxValue, wholeNumbers, value
//   ScrollRect     content, viewport, horizontalScrollbar, verticalScrollbar (paths below the scroll view),
//                  horizontal, vertical, movementType ("Unrestricted", "Clamped"), inertia, decelerationRate
//   Scrollbar      direction ("LeftToRight", "RightToLeft", "BottomToTop", "TopToBottom"), value, size,
//                  numberOfSteps
//   LayoutGroup    axis ("Horizontal", "Vertical"), padding ([left, right, top, bottom]), spacing,
//                  childAlignment ("UpperLeft" ... "LowerRight"), childControlWidth, childControlHeight
//   LayoutElement  minWidth, minHeight, preferredWidth, preferredHeight, ignoreLayout
//   SafeAreaFitter, InterfaceInput (no fields)
//   ContentSizeFitter  horizontalFit, verticalFit ("Unconstrained", "MinSize", "PreferredSize")
// Calling it again changes nothing.
void RegisterUiComponents();

}  // namespace eng
