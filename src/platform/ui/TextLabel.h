#pragma once
// A line (or lines, split at '\n') of text. Under a canvas it is drawn in
// its element's rectangle, `fontSize` in reference pixels. Elsewhere it is a
// world-space label (a pad's price): its line height is fontSize / 10 world
// units times the object's scale, centred on the object and turned to face
// the camera unless `faceCamera` is off.
// A disabled label is not drawn ("switched off").
#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Math.h"

namespace lc {

template <class T>
class Fields;

enum class TextAlignment { Left, Center, Right };

class TextLabel final : public Component {
public:
    static void Describe(Fields<TextLabel>& f);
    // World units of line height per point of fontSize, for labels outside
    // a canvas.
    static constexpr float kWorldUnitsPerPoint = 0.1f;

    std::string text;
    float fontSize = 36.0f;
    Color color{1, 1, 1, 1};
    TextAlignment alignment = TextAlignment::Center;
    bool faceCamera = true;
    // Takes taps for the button it belongs to, and stops them reaching
    // what lies below.
    bool raycastTarget = true;

    void SetText(std::string value) { text = std::move(value); }
    void SetText(int value) { text = std::to_string(value); }
};

}  // namespace lc
