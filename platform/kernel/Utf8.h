// The layer's one UTF-8 codec: used by the path helpers, the code-page conversions, the text the
// GDI hands to its font library and the text the display backend exchanges with the screen.
#pragma once

#include <cstddef>
#include <string>

namespace platform::kernel {

// Code points that are Unicode scalar values (not surrogates, not beyond U+10FFFF).
inline bool isScalarValue(char32_t cp) { return cp < 0xD800 || (cp > 0xDFFF && cp <= 0x10FFFF); }

// Appends the UTF-8 form of a scalar value.
void appendUtf8(std::string &out, char32_t cp);

// Decodes one sequence starting at bytes[pos] and advances pos past it. On an ill-formed
// sequence returns -1 and advances past its maximal ill-formed part (at least one byte), so that
// each such part stands for one replacement character.
long decodeUtf8(const unsigned char *bytes, size_t length, size_t &pos);

} // namespace platform::kernel

namespace platform {

// UTF-8 of wide text; characters that are no scalar value (lone surrogates) become U+FFFD.
std::string toUtf8(const wchar_t *text, int count);
// Wide text of NUL-terminated UTF-8; each byte of an ill-formed sequence becomes one U+FFFD.
// File names use widePath instead, which keeps such bytes.
std::wstring fromUtf8(const char *text);

} // namespace platform
