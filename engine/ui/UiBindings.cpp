/*
 * Describes the UI classes to scripts. AddUiScriptBindings registers the components and hands
 * BindUi to ScriptBindings under the name "ui"; BindUi passes its registry to one function per
 * group of classes, and these name the members through ClassBuilder. Properties bound with a C++
 * setter go through it, so a script's change gets the same clamping and events as one made in C++.
 * The quoted names are what scripts refer to, so changing one breaks the scripts that use it.
 */
#include "engine/ui/UiBindings.h"

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/script/ClassBuilder.h"
#include "engine/script/ScriptBindings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/MeshText.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/UiSpace.h"
#include "engine/ui/UiTweens.h"

namespace eng {

namespace {

using bind::ClassBuilder;
using bind::Out;

// The edges, centre and size have a getter only, so a script changes a rectangle through x, y,
// width and height. Equality uses the C++ operator, not the identity of the script's objects.
void BindRect(bind::BindingRegistry& registry) {
    ClassBuilder<Rect>(registry, "Rect")
        .Constructor([](float x, float y, float width, float height) { return Rect{x, y, width, height}; })
        .Field("x", &Rect::x)
        .Field("y", &Rect::y)
        .Field("width", &Rect::width)
        .Field("height", &Rect::height)
        .Property("xMin", &Rect::XMin)
        .Property("xMax", &Rect::XMax)
        .Property("yMin", &Rect::YMin)
        .Property("yMax", &Rect::YMax)
        .Property("center", &Rect::Center)
        .Property("size", &Rect::Size)
        .Operator("__eq", [](const Rect& a, const Rect& b) { return a == b; });
}

// The rect and size have no setter: they are results, and a script changes them through the
// anchors, offsets, pivot or sizeDelta.
void BindRectTransform(bind::BindingRegistry& registry) {
    ClassBuilder<RectTransform>(registry, "RectTransform")
        .Base<Component>()
        .Property("anchoredPosition", &RectTransform::AnchoredPosition, &RectTransform::SetAnchoredPosition)
        .Property("sizeDelta", &RectTransform::SizeDelta, &RectTransform::SetSizeDelta)
        .Property("anchorMin", &RectTransform::AnchorMin, &RectTransform::SetAnchorMin)
        .Property("anchorMax", &RectTransform::AnchorMax, &RectTransform::SetAnchorMax)
        .Property("pivot", &RectTransform::Pivot, &RectTransform::SetPivot)
        .Property("offsetMin", &RectTransform::OffsetMin, &RectTransform::SetOffsetMin)
        .Property("offsetMax", &RectTransform::OffsetMax, &RectTransform::SetOffsetMax)
        .Property("rect", &RectTransform::LocalRect)
        .Property("size", &RectTransform::Size);
}

void BindCanvas(bind::BindingRegistry& registry) {
    // The scale factor is bound for reading only, unlike the sorting order, camera and plane
    // distance.
    ClassBuilder<Canvas>(registry, "Canvas")
        .Base<Component>()
        .Property("sortingOrder", &Canvas::SortingOrder, &Canvas::SetSortingOrder)
        .Property("worldCamera", &Canvas::WorldCamera, &Canvas::SetWorldCamera)
        .Property("planeDistance", &Canvas::PlaneDistance, &Canvas::SetPlaneDistance)
        .Property("scaleFactor", &Canvas::ScaleFactor)
        .Method("Refresh", &Canvas::Refresh);
    ClassBuilder<CanvasGroup>(registry, "CanvasGroup")
        .Base<Component>()
        .Property("alpha", &CanvasGroup::Alpha, &CanvasGroup::SetAlpha)
        .Property("interactable", &CanvasGroup::Interactable, &CanvasGroup::SetInteractable)
        .Property("blocksRaycasts", &CanvasGroup::BlocksRaycasts, &CanvasGroup::SetBlocksRaycasts);
}

void BindGraphics(bind::BindingRegistry& registry) {
    // Color and raycastTarget are declared once here; the image and text classes below name
    // Graphic as their base instead of repeating them.
    ClassBuilder<Graphic>(registry, "Graphic")
        .Base<Component>()
        .Property("color", &Graphic::GetColor, &Graphic::SetColor)
        .Property("raycastTarget", &Graphic::RaycastTarget, &Graphic::SetRaycastTarget);
    ClassBuilder<Image>(registry, "Image")
        .Base<Graphic>()
        .Property("sprite", &Image::SpriteName, [](Image& image, const std::string& name) { image.SetSpriteName(name); })
        .Property("fillAmount", &Image::FillAmount, &Image::SetFillAmount);
    // Text::SetText takes its string by value, so a lambda gives the property a setter with the
    // same const std::string& type that GetText returns. The copy is made in the call to SetText.
    ClassBuilder<Text>(registry, "Text")
        .Base<Graphic>()
        .Property("text", &Text::GetText, [](Text& text, const std::string& value) { text.SetText(value); })
        .Property("fontSize", &Text::FontSize, &Text::SetFontSize)
        .Property("preferredSize", &Text::PreferredSize);
    // The property names match those of Text, so a script can handle either kind of text in the
    // same way. Keep the two lists in step.
    ClassBuilder<MeshText>(registry, "MeshText")
        .Base<Graphic>()
        .Property("text", &MeshText::GetText, [](MeshText& text, const std::string& value) { text.SetText(value); })
        .Property("fontSize", &MeshText::FontSize, &MeshText::SetFontSize)
        .Property("preferredSize", &MeshText::PreferredSize);
}

void BindControls(bind::BindingRegistry& registry) {
    ClassBuilder<Button>(registry, "Button")
        .Base<Component>()
        .Property("interactable", &Button::Interactable, &Button::SetInteractable)
        .Method("Click", &Button::Click)
        .Event("onClick", &Button::onClick);
    // The order of assignments matters to scripts, because the value is clamped to the range at
    // that moment. On a new slider with the range 0 to 1, setting value to 5 and then maxValue to
    // 10 leaves 1; setting maxValue first leaves 5.
    ClassBuilder<Slider>(registry, "Slider")
        .Base<Component>()
        .Property("value", &Slider::Value, &Slider::SetValue)
        .Property("minValue", &Slider::MinValue, &Slider::SetMinValue)
        .Property("maxValue", &Slider::MaxValue, &Slider::SetMaxValue)
        .Event("onValueChanged", &Slider::onValueChanged);
    // Setting value raises the event, and a ScrollRect listening to the bar then moves its
    // content. A size set by a script lasts only until such a view next updates its bars.
    ClassBuilder<Scrollbar>(registry, "Scrollbar")
        .Base<Component>()
        .Property("value", &Scrollbar::Value, &Scrollbar::SetValue)
        .Property("size", &Scrollbar::Size, &Scrollbar::SetSize)
        .Event("onValueChanged", &Scrollbar::onValueChanged);
    // Assigning content, viewport or a bar replaces the path it was to be found by. Reading a bar
    // also resolves it and starts listening to it. A velocity set from a script takes effect in
    // the late frame step: it glides if inertia is on, is reset to zero if it is off, and is
    // replaced by the measured speed during a drag.
    ClassBuilder<ScrollRect>(registry, "ScrollRect")
        .Base<Component>()
        .Property("content", &ScrollRect::Content, &ScrollRect::SetContent)
        .Property("viewport", &ScrollRect::Viewport, &ScrollRect::SetViewport)
        .Property("verticalScrollbar", &ScrollRect::VerticalScrollbar, &ScrollRect::SetVerticalScrollbar)
        .Property("horizontalScrollbar", &ScrollRect::HorizontalScrollbar, &ScrollRect::SetHorizontalScrollbar)
        .Property("normalizedPosition", &ScrollRect::NormalizedPosition, &ScrollRect::SetNormalizedPosition)
        .Property("horizontalNormalizedPosition", &ScrollRect::HorizontalNormalizedPosition,
                  &ScrollRect::SetHorizontalNormalizedPosition)
        .Property("verticalNormalizedPosition", &ScrollRect::VerticalNormalizedPosition,
                  &ScrollRect::SetVerticalNormalizedPosition)
        .Property("velocity", &ScrollRect::Velocity, &ScrollRect::SetVelocity)
        .Method("StopMovement", &ScrollRect::StopMovement)
        .Event("onValueChanged", &ScrollRect::onValueChanged);
}

void BindLayout(bind::BindingRegistry& registry) {
    // These are plain public members, so a script writes them directly and no setter runs.
    ClassBuilder<LayoutElement>(registry, "LayoutElement")
        .Base<Component>()
        .Field("minWidth", &LayoutElement::minWidth)
        .Field("minHeight", &LayoutElement::minHeight)
        .Field("preferredWidth", &LayoutElement::preferredWidth)
        .Field("preferredHeight", &LayoutElement::preferredHeight)
        .Field("ignoreLayout", &LayoutElement::ignoreLayout);
    // An empty type, there only because ClassBuilder needs one to hang the static functions on.
    // Scripts see it as "Layout", and no object of it is created here.
    struct LayoutTable {};
    ClassBuilder<LayoutTable>(registry, "Layout")
        .StaticFunction("GetMinSize", [](const RectTransform& rect) { return Layout::MinSize(rect); })
        .StaticFunction("GetPreferredSize", [](const RectTransform& rect) { return Layout::PreferredSize(rect); })
        .StaticFunction("RebuildImmediate", &Layout::RebuildImmediate);
}

void BindConversions(bind::BindingRegistry& registry) {
    // Serves as LayoutTable does above: a holder for functions that belong to no object.
    struct UiSpaceTable {};
    ClassBuilder<UiSpaceTable>(registry, "UiSpace")
        // The screen point and whether the point lies in front of the camera.
        .StaticFunction("WorldToScreenPoint",
                        [](const Camera* camera, const Vector3& world, Out<bool> inFront) {
                            // The script gets two results from one ScreenPoint: the position as
                            // the return value and inFront through the Out parameter.
                            const ScreenPoint point = UiSpace::WorldToScreenPoint(camera, world);
                            *inFront = point.inFront;
                            return point.position;
                        })
        .StaticFunction("ScreenPointToLocalPointInRectangle",
                        [](const RectTransform& rect, Vector2 screen, const Camera* camera, Out<Vector2> local) {
                            // The returned bool tells whether the conversion succeeded, and the
                            // point comes through the Out parameter. Scripts should test the bool
                            // before using the point, as ScrollRect does with the same function.
                            return UiSpace::ScreenPointToLocalPointInRectangle(rect, screen, camera, *local);
                        })
        .StaticFunction("RectangleContainsScreenPoint", &UiSpace::RectangleContainsScreenPoint)
        .StaticFunction("CameraOf", [](const Component& element) { return UiSpace::CameraOf(element.Owner()); });
    // The lambdas fix what a script passes: the target, the end value and the duration. Targets
    // are references, so each function works on an existing object.
    ClassBuilder<UiTweens>(registry, "UiTweens")
        .StaticFunction("Fill", [](Image& image, float end, float duration) { return UiTweens::Fill(image, end, duration); })
        .StaticFunction("AnchorPos",
                        [](RectTransform& rect, Vector2 end, float duration) { return UiTweens::AnchorPos(rect, end, duration); })
        .StaticFunction("Fade",
                        [](CanvasGroup& group, float end, float duration) { return UiTweens::Fade(group, end, duration); })
        .StaticFunction("Count", [](MeshText& text, int start, int end, float duration) {
            // Unlike the others, Count also takes its start value, and both ends are whole
            // numbers.
            return UiTweens::Count(text, start, end, duration);
        });
}

}  // namespace

// A new group of UI classes needs its own call here, or scripts will not see it.
void BindUi(bind::BindingRegistry& registry) {
    BindRect(registry);
    BindRectTransform(registry);
    BindCanvas(registry);
    BindGraphics(registry);
    BindControls(registry);
    BindLayout(registry);
    BindConversions(registry);
}

void AddUiScriptBindings() {
    RegisterUiComponents();
    // BindUi is handed over as a function because it needs a registry to write into, which this
    // function does not have.
    bind::ScriptBindings::Add("ui", BindUi);
}

}  // namespace eng
