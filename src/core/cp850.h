#pragma once
// Text inside the program is code page 850, one byte a character, as in the tables and the
// output files. Source literals are UTF-8 and go through cp850() once; the terminal converts
// back to Unicode only when it draws.

#include <string>
#include <string_view>

namespace text {

// UTF-8 to code page 850. Characters the code page lacks become '?'.
std::string cp850(std::string_view utf8);

// Code page 850 to UTF-8 (control bytes are drawn as blanks).
std::string utf8(std::string_view cp850_text);

// Appends a code point (up to U+FFFF) as UTF-8.
void append_utf8(std::string& out, char32_t code_point);

// The Unicode code point drawn for one code page 850 byte.
char32_t to_unicode(unsigned char byte);

// The code page 850 byte for a code point, or 0 when the code page lacks it.
unsigned char from_unicode(char32_t code_point);

// Upper case as the code page knows it: ASCII letters and the Spanish accented letters.
char upper(char c);
std::string upper(std::string_view s);

// Trailing and leading blanks removed.
std::string_view trim(std::string_view s);
std::string_view rtrim(std::string_view s);
std::string_view ltrim(std::string_view s);

// s cut or padded with blanks on the right to exactly n characters.
std::string pad(std::string_view s, std::size_t n);

}  // namespace text
