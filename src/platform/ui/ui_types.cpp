/*
 * Describes the UI components and their authored fields to the reflection system, so that data and
 * code can reach them by name. Each entry pairs a type with its names and member pointers, and
 * Base links it to a parent whose fields it shares. Parents are registered ahead of the types that
 * name them.
 */
#include "platform/ui/ui_types.h"

#include "platform/scene/reflection/type_info.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"
#include "platform/ui/layout.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text_label.h"

namespace platform {

// The field strings are the keys that callers look up, as the tests do with "fillAmount" and
// "alpha". Renaming a C++ member is harmless as long as its string stays the same.
void RegisterUiTypes() {
    Register<Canvas>("Canvas", "Platform.Canvas")
        .Field("renderMode", &Canvas::renderMode)
        .Field("sortingOrder", &Canvas::sortingOrder);
    Register<RectTransform>("RectTransform", "Platform.RectTransform")
        .Field("anchorMin", &RectTransform::anchorMin)
        .Field("anchorMax", &RectTransform::anchorMax)
        .Field("pivot", &RectTransform::pivot)
        .Field("anchoredPosition3D", &RectTransform::anchoredPosition3D)
        .Field("sizeDelta", &RectTransform::sizeDelta);
    // Colour is described once here; images and both kinds of label get it through their Base
    // links.
    Register<Graphic>("Graphic", "Platform.Graphic").Field("colour", &Graphic::colour);
    Register<TextLabel>("TextLabel", "Platform.TextLabel")
        .Base<Graphic>()
        .Field("text", &TextLabel::text)
        .Field("fontSize", &TextLabel::fontSize);
    // Adds no fields, but the plain label still needs an entry of its own to be a type distinct
    // from RichText.
    Register<Text>("Text", "Platform.Text").Base<TextLabel>();
    Register<RichText>("RichText", "Platform.RichText")
        .Base<TextLabel>()
        .Field("autoSize", &RichText::autoSize);
    // "fillAmount" points at the stored member, so a write by name bypasses SetFillAmount. A raw
    // 1.7 can therefore be stored, and FillAmount() has to bring it to 1 on reading.
    Register<Image>("Image", "Platform.Image")
        .Base<Graphic>()
        .Field("sprite", &Image::sprite)
        .Field("imageType", &Image::imageType)
        .Field("preserveAspect", &Image::preserveAspect)
        .Field("fillAmount", &Image::mFillAmount);
    Register<ButtonListener>("ButtonListener", "Platform.ButtonListener")
        .Field("target", &ButtonListener::target)
        .Field("operation", &ButtonListener::operation)
        .Field("argument", &ButtonListener::argument)
        .Field("passArgument", &ButtonListener::passArgument);
    Register<Button>("Button", "Platform.Button")
        .Field("interactable", &Button::interactable)
        .Field("onClick", &Button::onClick);
    // "alpha" likewise reaches the stored value directly, leaving the range to be enforced by
    // Alpha().
    Register<CanvasGroup>("CanvasGroup", "Platform.CanvasGroup")
        .Field("alpha", &CanvasGroup::mAlpha)
        .Field("interactable", &CanvasGroup::interactable)
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
        .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
    Register<LayoutGroup>("LayoutGroup", "Platform.LayoutGroup")
        .Field("padding", &LayoutGroup::padding)
        .Field("spacing", &LayoutGroup::spacing)
        .Field("childAlignment", &LayoutGroup::childAlignment)
        .Field("childForceExpandWidth", &LayoutGroup::childForceExpandWidth)
        .Field("childForceExpandHeight", &LayoutGroup::childForceExpandHeight);
    // Neither this group nor the vertical one adds fields, so in the registration they differ only
    // by type.
    Register<HorizontalLayoutGroup>("HorizontalLayoutGroup", "Platform.HorizontalLayoutGroup")
        .Base<LayoutGroup>();
    Register<VerticalLayoutGroup>("VerticalLayoutGroup", "Platform.VerticalLayoutGroup").Base<LayoutGroup>();
    Register<LayoutElement>("LayoutElement", "Platform.LayoutElement")
        .Field("ignoreLayout", &LayoutElement::ignoreLayout)
        .Field("minWidth", &LayoutElement::minWidth)
        .Field("minHeight", &LayoutElement::minHeight)
        .Field("preferredWidth", &LayoutElement::preferredWidth)
        .Field("preferredHeight", &LayoutElement::preferredHeight)
        .Field("flexibleWidth", &LayoutElement::flexibleWidth)
        .Field("flexibleHeight", &LayoutElement::flexibleHeight);
}

}  // namespace platform
