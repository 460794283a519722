#pragma once
// The player's view of a World: a window (or an offscreen surface with no
// display) that draws the scene and its interface and feeds the keyboard and
// pointer into the input service. One per process.
#include <memory>
#include <string>

#include "platform/render/RenderError.h"
#include "platform/scene/Math.h"

namespace lc {

class InputService;
class World;

enum class DisplayMode { Window, Offscreen };

struct DisplayOptions {
    DisplayMode mode = DisplayMode::Window;
    int width = 540;
    int height = 960;
};

class Display {  // one per process
public:
    // Throws DisplayError when no display can be opened.
    static std::unique_ptr<Display> Open(const DisplayOptions& options);
    virtual ~Display();

    // Feeds keys and the pointer; false once the player asked to quit.
    virtual bool PumpEvents(InputService& input) = 0;
    // Draws the world's scene and interface and presents the frame.
    virtual void Render(World& world) = 0;
    // Writes the last rendered frame as a PNG; throws ScreenshotError.
    virtual void SaveScreenshot(const std::string& pngPath) = 0;
    // Size of the drawn picture in pixels.
    virtual Vec2 drawableSize() const = 0;
};

}  // namespace lc
