/*
 * Holds plain pointers without owning the cameras; adding one twice or removing an absent one
 * changes nothing.
 */
#include "platform/render/CameraList.h"

#include <algorithm>

namespace lc {

void CameraList::Add(Camera& c) {
    if (std::find(cameras_.begin(), cameras_.end(), &c) == cameras_.end()) cameras_.push_back(&c);
}

void CameraList::Remove(Camera& c) {
    auto it = std::find(cameras_.begin(), cameras_.end(), &c);
    if (it != cameras_.end()) cameras_.erase(it);
}

}  // namespace lc
