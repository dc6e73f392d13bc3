#pragma once

#include <string>
#include <string_view>

namespace hote
{

// UTF-16 to UTF-8. No text, an empty text or a text that is not valid UTF-16 (an unpaired surrogate) give
// the empty text: the caller hands on an empty argument rather than a damaged one.
[[nodiscard]] std::string WideToUtf8(const char16_t *texte);
[[nodiscard]] std::string WideToUtf8(std::u16string_view texte);

}
