/*
 * Encodes to UTF-8 one unit or byte at a time when the header's vector paths decline, for UTF-16
 * text and for Latin-1 bytes. Each function returns the end of what it wrote, so the output buffer
 * needs at most three bytes per UTF-16 unit or two per Latin-1 byte.
 */
#include "reading/cellutf8.h"

namespace reading::cellutf8 {

char *encodeEachUnit(const char16_t *p, const char16_t *end, char *out)
{
    while (p != end) {
        const char32_t c = *p++;
        if (c < 0x80) {
            *out++ = char(c);
        } else if (c < 0x800) {
            *out++ = char(0xC0 | (c >> 6));
            *out++ = char(0x80 | (c & 0x3F));
        } else if (QChar::isHighSurrogate(c) && p != end && QChar::isLowSurrogate(*p)) {
            // A valid pair consumes both units and yields four bytes, two for each unit.
            const char32_t code = QChar::surrogateToUcs4(char16_t(c), *p++);
            *out++ = char(0xF0 | (code >> 18));
            *out++ = char(0x80 | ((code >> 12) & 0x3F));
            *out++ = char(0x80 | ((code >> 6) & 0x3F));
            *out++ = char(0x80 | (code & 0x3F));
        } else {
            // A lone surrogate has no UTF-8 form; write what toUtf8() would.
            const char32_t code = QChar::isSurrogate(c) ? char32_t(QChar::ReplacementCharacter) : c;
            *out++ = char(0xE0 | (code >> 12));
            *out++ = char(0x80 | ((code >> 6) & 0x3F));
            *out++ = char(0x80 | (code & 0x3F));
        }
    }
    // The caller measures what was written from this end pointer.
    return out;
}

char *encodeEachByte(const uchar *p, const uchar *end, char *out)
{
    for (; p != end; ++p) {
        // Latin-1 has no characters above 0xFF, so two bytes are enough: 0xE9 becomes C3 A9.
        if (*p < 0x80) {
            *out++ = char(*p);
        } else {
            *out++ = char(0xC0 | (*p >> 6));
            *out++ = char(0x80 | (*p & 0x3F));
        }
    }
    return out;
}

} // namespace reading::cellutf8
