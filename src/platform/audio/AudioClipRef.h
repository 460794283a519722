#pragma once
// The clip a sound source plays, by its name in the clip bank. An empty name
// is a source without a clip: it plays silence. Scene files are checked
// against the bank at load (AudioClipRefCodec.h).
#include <string>

namespace lc {

struct AudioClipRef {
    std::string name;

    bool empty() const { return name.empty(); }
    bool operator==(const AudioClipRef&) const = default;
};

}  // namespace lc
