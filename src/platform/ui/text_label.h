#pragma once

#include <string>

#include "platform/ui/graphic.h"

namespace platform {

/// What both kinds of text label share, so code that fills "whichever label exists" asks for this.
class TextLabel : public Graphic {
public:
    std::string text;
    float fontSize = 36.0f;
};

/// The plain text label.
class Text : public TextLabel {};

/// The label with markup and auto-sizing.
class RichText : public TextLabel {
public:
    bool autoSize = false;
};

}  // namespace platform
