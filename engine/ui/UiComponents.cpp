/*
 * Fills the component registry with the interface types, so that data can create one by string and
 * set its fields by key. RegisterUiComponents runs five helpers that write to the one
 * ComponentRegistry instance. A helper registers a type and chains Field calls on the result, so a
 * field belongs to the type at the head of its chain. Most fields hand the parsed value to a
 * setter lambda; LayoutElement's give a member pointer instead. Enumeration fields rely on the
 * FromJson overloads of UiJson.h, which must be visible here although no code below calls them by
 * name.
 */
#include "engine/ui/UiComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Image.h"
#include "engine/ui/InterfaceInput.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/MeshText.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeAreaFitter.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiJson.h"

namespace eng {

namespace {

using Registry = ComponentRegistry;

// The fields share the type Vector2 and differ only in the enumerator given to StageField, so a
// table and one loop stand in for a chain of near-equal lambdas.
void RegisterRectTransform() {
    auto registration = Registry::Instance().Register<RectTransform>("RectTransform");
    using F = RectTransform::Field;
    // A row pairs the template key with the enumerator that tells StageField what the value is.
    // For example, "pivot" with [0, 1] ends as StageField(F::Pivot, {0, 1}).
    const std::pair<const char*, F> fields[] = {{"anchorMin", F::AnchorMin},
                                                {"anchorMax", F::AnchorMax},
                                                {"pivot", F::Pivot},
                                                {"sizeDelta", F::SizeDelta},
                                                {"anchoredPosition", F::AnchoredPosition},
                                                {"offsetMin", F::OffsetMin},
                                                {"offsetMax", F::OffsetMax}};
    // The table is local, but its names point to string literals, which live as long as the
    // program, and the lambda holds its own copy of the enumerator. Nothing registered refers back
    // to the array.
    for (const auto& [name, field] : fields) {
        // An init-capture: clang 14 cannot capture a structured binding by name.
        registration.Field<Vector2>(name,
                                    [field = field](RectTransform& rect, Vector2 value) { rect.StageField(field, value); });
    }
}

// Strings arrive by value and are moved into the setter, which saves a copy of the text.
void RegisterCanvas() {
    Registry::Instance()
        .Register<Canvas>("Canvas")
        .Field<Canvas::RenderMode>("renderMode", [](Canvas& c, Canvas::RenderMode mode) { c.SetRenderMode(mode); })
        .Field<int>("sortingOrder", [](Canvas& c, int order) { c.SetSortingOrder(order); })
        .Field<std::string>("worldCameraTag", [](Canvas& c, std::string tag) { c.SetWorldCameraTag(std::move(tag)); })
        .Field<float>("planeDistance", [](Canvas& c, float distance) { c.SetPlaneDistance(distance); });
    // The keys are what templates depend on, and they need not match the C++ names: "uiScaleMode"
    // leads to SetScaleMode. Renaming a key breaks existing templates, while renaming a setter
    // does not.
    Registry::Instance()
        .Register<CanvasScaler>("CanvasScaler")
        .Field<CanvasScaler::ScaleMode>("uiScaleMode",
                                        [](CanvasScaler& s, CanvasScaler::ScaleMode mode) { s.SetScaleMode(mode); })
        .Field<float>("scaleFactor", [](CanvasScaler& s, float factor) { s.SetScaleFactor(factor); })
        .Field<Vector2>("referenceResolution", [](CanvasScaler& s, Vector2 size) { s.SetReferenceResolution(size); })
        .Field<float>("matchWidthOrHeight", [](CanvasScaler& s, float match) { s.SetMatchWidthOrHeight(match); });
    // UiRaycast reads the last two together: with ignoreParentGroups on, the group's own
    // blocksRaycasts replaces the state inherited from its parents instead of being combined with
    // it.
    Registry::Instance()
        .Register<CanvasGroup>("CanvasGroup")
        .Field<float>("alpha", [](CanvasGroup& g, float alpha) { g.SetAlpha(alpha); })
        .Field<bool>("interactable", [](CanvasGroup& g, bool on) { g.SetInteractable(on); })
        .Field<bool>("blocksRaycasts", [](CanvasGroup& g, bool on) { g.SetBlocksRaycasts(on); })
        .Field<bool>("ignoreParentGroups", [](CanvasGroup& g, bool on) { g.SetIgnoreParentGroups(on); });
}

// Registers T with the fields shared by the drawable components, then returns the registration so
// that the caller can chain the type's own fields. T needs SetColor and SetRaycastTarget; a type
// without them fails to compile here.
template <class T>
Registry::Registration<T> RegisterGraphic(const char* name) {
    auto registration = Registry::Instance().Register<T>(name);
    // The word `template` is required because the type of `registration` depends on T; without it
    // the compiler would read the `<` after Field as a comparison.
    registration.template Field<Color>("color", [](T& graphic, Color color) { graphic.SetColor(color); })
        .template Field<bool>("raycastTarget", [](T& graphic, bool target) { graphic.SetRaycastTarget(target); });
    return registration;
}

void RegisterGraphics() {
    // imageType and fillMethod are checked against name tables in UiJson.cpp, whereas fillOrigin
    // is a plain number, so any limits on it are up to SetFillOrigin.
    RegisterGraphic<Image>("Image")
        .Field<std::string>("sprite", [](Image& i, std::string name) { i.SetSpriteName(std::move(name)); })
        .Field<Image::Type>("imageType", [](Image& i, Image::Type type) { i.SetType(type); })
        .Field<Image::FillMethod>("fillMethod", [](Image& i, Image::FillMethod method) { i.SetFillMethod(method); })
        .Field<int>("fillOrigin", [](Image& i, int origin) { i.SetFillOrigin(origin); })
        .Field<float>("fillAmount", [](Image& i, float amount) { i.SetFillAmount(amount); })
        .Field<bool>("fillClockwise", [](Image& i, bool clockwise) { i.SetFillClockwise(clockwise); });
    // Vector4 merely carries the four numbers, which are passed on by position as x, y, width and
    // height. For example, [0.5, 0, 0.5, 1] starts halfway across and is half as wide as the full
    // range.
    RegisterGraphic<RawImage>("RawImage").Field<Vector4>("uvRect", [](RawImage& i, Vector4 r) {
        i.SetUvRect({r.x, r.y, r.z, r.w});
    });
    RegisterGraphic<Text>("Text")
        .Field<std::string>("text", [](Text& t, std::string text) { t.SetText(std::move(text)); })
        .Field<int>("fontSize", [](Text& t, int size) { t.SetFontSize(size); })
        .Field<Alignment>("alignment", [](Text& t, Alignment alignment) { t.SetAlignment(alignment); });
    // fontSize is a float here and an int in Text, so a size such as 12.5 reaches this setter with
    // its fraction. The same key can have different types because fields are registered per
    // component.
    RegisterGraphic<MeshText>("MeshText")
        .Field<std::string>("text", [](MeshText& t, std::string text) { t.SetText(std::move(text)); })
        .Field<float>("fontSize", [](MeshText& t, float size) { t.SetFontSize(size); })
        .Field<Alignment>("alignment", [](MeshText& t, Alignment alignment) { t.SetAlignment(alignment); })
        .Field<bool>("wordWrapping", [](MeshText& t, bool wraps) { t.SetWordWrapping(wraps); })
        .Field<bool>("richText", [](MeshText& t, bool rich) { t.SetRichText(rich); });
}

// Values go through the public setters, so whatever a control does when script or engine code
// changes a property also happens for a template value.
void RegisterControls() {
    Registry::Instance().Register<Button>("Button").Field<bool>("interactable", [](Button& b, bool on) {
        b.SetInteractable(on);
    });
    Registry::Instance()
        .Register<Slider>("Slider")
        .Field<float>("minValue", [](Slider& s, float value) { s.SetMinValue(value); })
        .Field<float>("maxValue", [](Slider& s, float value) { s.SetMaxValue(value); })
        .Field<bool>("wholeNumbers", [](Slider& s, bool whole) { s.SetWholeNumbers(whole); })
        .Field<float>("value", [](Slider& s, float value) { s.SetValue(value); });
    // The content, viewport and scrollbar links are handed over as path text. The lambdas look up
    // no objects; turning a path into an object is left to ScrollRect.
    Registry::Instance()
        .Register<ScrollRect>("ScrollRect")
        .Field<std::string>("content", [](ScrollRect& s, std::string path) { s.SetContentPath(std::move(path)); })
        .Field<std::string>("viewport", [](ScrollRect& s, std::string path) { s.SetViewportPath(std::move(path)); })
        .Field<bool>("horizontal", [](ScrollRect& s, bool on) { s.SetHorizontal(on); })
        .Field<bool>("vertical", [](ScrollRect& s, bool on) { s.SetVertical(on); })
        .Field<ScrollRect::MovementType>("movementType",
                                         [](ScrollRect& s, ScrollRect::MovementType type) { s.SetMovementType(type); })
        .Field<bool>("inertia", [](ScrollRect& s, bool on) { s.SetInertia(on); })
        .Field<float>("decelerationRate", [](ScrollRect& s, float rate) { s.SetDecelerationRate(rate); })
        .Field<std::string>("horizontalScrollbar",
                            [](ScrollRect& s, std::string path) { s.SetHorizontalScrollbarPath(std::move(path)); })
        .Field<std::string>("verticalScrollbar",
                            [](ScrollRect& s, std::string path) { s.SetVerticalScrollbarPath(std::move(path)); });
    // "value" is also a key of Slider; the two do not clash, since each is added to its own type's
    // registration.
    Registry::Instance()
        .Register<Scrollbar>("Scrollbar")
        .Field<Scrollbar::Direction>("direction", [](Scrollbar& s, Scrollbar::Direction d) { s.SetDirection(d); })
        .Field<float>("value", [](Scrollbar& s, float value) { s.SetValue(value); })
        .Field<float>("size", [](Scrollbar& s, float size) { s.SetSize(size); })
        .Field<int>("numberOfSteps", [](Scrollbar& s, int steps) { s.SetNumberOfSteps(steps); });
}

void RegisterLayout() {
    // Padding is passed by position as left, right, top, bottom, which is not the clockwise order
    // known from style sheets: [10, 20, 4, 6] gives 10 left, 20 right, 4 top and 6 bottom. The two
    // childControl keys share one setter, where index 0 is the width and 1 the height.
    Registry::Instance()
        .Register<LayoutGroup>("LayoutGroup")
        .Field<LayoutGroup::Axis>("axis", [](LayoutGroup& g, LayoutGroup::Axis axis) { g.SetAxis(axis); })
        .Field<Vector4>("padding", [](LayoutGroup& g, Vector4 p) { g.SetPadding({p.x, p.y, p.z, p.w}); })
        .Field<float>("spacing", [](LayoutGroup& g, float spacing) { g.SetSpacing(spacing); })
        .Field<Alignment>("childAlignment", [](LayoutGroup& g, Alignment alignment) { g.SetChildAlignment(alignment); })
        .Field<bool>("childControlWidth", [](LayoutGroup& g, bool on) { g.SetControlsChildSize(0, on); })
        .Field<bool>("childControlHeight", [](LayoutGroup& g, bool on) { g.SetControlsChildSize(1, on); });
    // These are public data members, so the field type is deduced from the member pointer and no
    // setter is named. If one of them later needs work done on change, it has to move to the
    // lambda form used above.
    Registry::Instance()
        .Register<LayoutElement>("LayoutElement")
        .Field("minWidth", &LayoutElement::minWidth)
        .Field("minHeight", &LayoutElement::minHeight)
        .Field("preferredWidth", &LayoutElement::preferredWidth)
        .Field("preferredHeight", &LayoutElement::preferredHeight)
        .Field("ignoreLayout", &LayoutElement::ignoreLayout);
    // Registering without fields is still needed: it is what makes the type known by its name.
    Registry::Instance().Register<SafeAreaFitter>("SafeAreaFitter");
    Registry::Instance().Register<InterfaceInput>("InterfaceInput");
    using Fit = ContentSizeFitter::FitMode;
    // Both directions use the same enumeration, so one FromJson overload serves both keys.
    Registry::Instance()
        .Register<ContentSizeFitter>("ContentSizeFitter")
        .Field<Fit>("horizontalFit", [](ContentSizeFitter& f, Fit mode) { f.SetHorizontalFit(mode); })
        .Field<Fit>("verticalFit", [](ContentSizeFitter& f, Fit mode) { f.SetVerticalFit(mode); });
}

}  // namespace

// Call this before loading a template that names one of these types, since the names have no
// entries from here until then. The helpers do not read each other's entries, so their order is
// free. A new component belongs in the helper of its kind, and a new enumeration field also needs
// a FromJson overload.
void RegisterUiComponents() {
    // Registering again replaces each entry with an equal one.
    RegisterRectTransform();
    RegisterCanvas();
    RegisterGraphics();
    RegisterControls();
    RegisterLayout();
}

}  // namespace eng
