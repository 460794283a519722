/*
 * Opens every display through SdlDisplay, whichever mode the options ask for.
 */
#include "platform/render/Display.h"

#include "platform/render/SdlDisplay.h"

namespace lc {

Display::~Display() = default;

std::unique_ptr<Display> Display::Open(const DisplayOptions& options) { return SdlDisplay::Create(options); }

}  // namespace lc
