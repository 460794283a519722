/*
 * Returns LANCAFE_VERSION, which the build must define as a string literal.
 */
#include "app/AppInfo.h"

namespace lc {

const char* AppVersion() { return LANCAFE_VERSION; }

}  // namespace lc
