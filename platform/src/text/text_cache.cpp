#include "text/text_cache.h"

namespace win32::detail {

TTextCache::TTextCache() = default;
TTextCache::~TTextCache() = default;

} // namespace win32::detail
