#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Field readers shared by definition files, command parameter texts and rule lines. Fields are
// numbered from 0 and separated by "," or ":"; only blanks and tabs at the very start of the text
// are skipped. Neither separator can be a trail byte, so the scan goes byte by byte.

// Field n; empty when the text is empty, blank, or field n is absent.
std::string GetParam(std::string_view text, int n);
// As GetParam, but "_EOL_" when the text is empty or field n is absent (a blank text still gives
// the empty string). A separator that ends the text leaves no field after it.
std::string GetParamOrEol(std::string_view text, int n);
// ParseNumber of field n; 0 when the field is absent.
int32_t GetParamNumber(std::string_view text, int n);

// Decimal, or hexadecimal after "$"; an optional "-" comes first. Leading blanks and tabs are
// skipped, the first byte that is no digit ends the number, no digit at all gives 0, and the value
// wraps in 32 bits.
int32_t ParseNumber(std::string_view text);
// The strict form of ParseNumber, as the component library's integer conversion reads it: the
// same blanks, "-" and "$", at least one digit and nothing after. A decimal beyond 32 bits or a
// hexadecimal of more than 32 bits is too large. Unless read, the value is untouched.
enum class StrictNumber { kRead, kNotANumber, kTooLarge };
StrictNumber ParseStrictNumber(std::string_view text, int32_t& value);

// The reflected CRC-32 (polynomial 0xEDB88320) over the bytes, with no inversion before or after:
// the caller picks the start value and keeps the result as it is.
uint32_t UpdateCrc32(const uint8_t* bytes, size_t length, uint32_t crc);
