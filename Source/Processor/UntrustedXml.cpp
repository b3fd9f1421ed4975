#include "UntrustedXml.h"

#include <cstring>
#include <limits>
#include <string_view>

namespace Vyrn
{
namespace
{
bool isSpace (char c) noexcept { return c == ' ' || (c >= 9 && c <= 13); }

bool isLetterOrDigit (char c) noexcept
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

bool isNameChar (char c) noexcept
{
    return isLetterOrDigit (c) || c == '_' || c == '-' || c == ':' || c == '.';
}

// Well-formed UTF-8 only: no overlong forms, surrogates or code points past U+10FFFF
// (the framework's own check lets those through, and its reader then misjudges lengths).
bool isStrictUtf8 (const char* text, size_t numBytes) noexcept
{
    const auto* s = reinterpret_cast<const unsigned char*> (text);
    const auto* const end = s + numBytes;

    while (s < end)
    {
        const unsigned c = *s;
        int extra = 0;
        unsigned minimum = 0, codePoint = 0;

        if (c < 0x80)      { ++s; continue; }
        if (c >= 0xc2 && c <= 0xdf) { extra = 1; minimum = 0x80;    codePoint = c & 0x1f; }
        else if (c >= 0xe0 && c <= 0xef) { extra = 2; minimum = 0x800;   codePoint = c & 0x0f; }
        else if (c >= 0xf0 && c <= 0xf4) { extra = 3; minimum = 0x10000; codePoint = c & 0x07; }
        else return false;

        if (end - s <= extra)
            return false;

        for (int i = 1; i <= extra; ++i)
        {
            if ((s[i] & 0xc0) != 0x80)
                return false;
            codePoint = (codePoint << 6) | (s[i] & 0x3f);
        }

        if (codePoint < minimum || codePoint > 0x10ffff || (codePoint >= 0xd800 && codePoint <= 0xdfff))
            return false;
        s += extra + 1;
    }
    return true;
}

// Follows a document the way the framework's XML parser will read it and measures its
// element nesting, without recursing. It refuses what it cannot follow exactly, since
// the parser recurses once per level and would overflow the stack on a deep document:
// - a document type declaration: its entities expand without bound;
// - an '&' that is not a short entity reference: the parser looks for the ';' as far
//   as it takes, past quotes and tags;
// - a tag that is not a plain name with name="value" attributes: after a malformed tag
//   the parser carries on in the parent's content;
// - a processing instruction inside the root element (see below).
// Presets never need any of these.
class StructureCheck
{
public:
    StructureCheck (const char* start, const char* finish, int maximumDepth) noexcept
        : p (start), end (finish), maxDepth (maximumDepth) {}

    bool passes() noexcept
    {
        int depth = 0;

        while (p < end)
        {
            if (*p == '&')
            {
                if (! skipEntity())
                    return false;
            }
            else if (*p != '<')
            {
                ++p;
            }
            else if (startsWith ("<!--"))
            {
                if (! skipPast ("-->", 4))
                    return false;
            }
            else if (startsWith ("<?"))
            {
                // Inside an element the parser loops for ever on a processing instruction
                // followed by text; only the declaration before the root is allowed.
                if (depth > 0 || ! skipPast ("?>", 2))
                    return false;
            }
            else if (startsWith ("<![CDATA["))
            {
                if (! skipPast ("]]>", 9))
                    return false;
            }
            else if (startsWith ("<!"))
            {
                return false;
            }
            else if (startsWith ("</"))
            {
                if (! skipPast (">", 2))
                    return false;
                if (--depth <= 0)
                    return true; // the root is closed; the parser reads no further
            }
            else
            {
                if (depth >= maxDepth)
                    return false;

                const auto tag = readTag();
                if (tag == Tag::malformed)
                    return false;
                if (tag == Tag::open)
                    ++depth;
                else if (depth == 0)
                    return true; // an empty root
            }
        }

        return true;
    }

private:
    enum class Tag { open, empty, malformed };

    bool startsWith (std::string_view marker) const noexcept
    {
        return (size_t) (end - p) >= marker.size() && std::memcmp (p, marker.data(), marker.size()) == 0;
    }

    bool skipPast (std::string_view marker, size_t offset) noexcept
    {
        const std::string_view rest (p + offset, (size_t) (end - p) - offset);
        const auto found = rest.find (marker);
        if (found == std::string_view::npos)
            return false;
        p += offset + found + marker.size();
        return true;
    }

    // "&name;" or "&#digits;": one to ten letters, digits or '#', then ';'.
    bool skipEntity() noexcept
    {
        const char* q = p + 1;
        while (q < end && q - p <= 10 && (isLetterOrDigit (*q) || *q == '#'))
            ++q;
        if (q == p + 1 || q == end || *q != ';')
            return false;
        p = q + 1;
        return true;
    }

    void skipSpaces() noexcept
    {
        while (p < end && isSpace (*p))
            ++p;
    }

    bool skipName() noexcept
    {
        const char* start = p;
        while (p < end && isNameChar (*p))
            ++p;
        return p != start;
    }

    bool skipQuotedValue() noexcept
    {
        if (p == end || (*p != '"' && *p != '\''))
            return false;

        const char quote = *p++;
        while (p < end && *p != quote)
        {
            if (*p == '&')
            {
                if (! skipEntity())
                    return false;
            }
            else
            {
                ++p;
            }
        }

        if (p == end)
            return false;
        ++p;
        return true;
    }

    Tag readTag() noexcept
    {
        ++p;
        if (! skipName())
            return Tag::malformed;

        for (;;)
        {
            skipSpaces();
            if (startsWith ("/>"))
            {
                p += 2;
                return Tag::empty;
            }
            if (startsWith (">"))
            {
                ++p;
                return Tag::open;
            }
            if (! skipName())
                return Tag::malformed;

            skipSpaces();
            if (! startsWith ("="))
                return Tag::malformed;
            ++p;
            skipSpaces();
            if (! skipQuotedValue())
                return Tag::malformed;
        }
    }

    const char* p;
    const char* const end;
    const int maxDepth;
};
}

std::unique_ptr<juce::XmlElement> parseUntrustedXml (const char* utf8, size_t numBytes, int maxDepth)
{
    if (utf8 == nullptr || numBytes == 0 || numBytes > (size_t) std::numeric_limits<int>::max())
        return {};

    // The framework's file reader skips a byte-order mark; so does this one.
    if (numBytes >= 3 && juce::CharPointer_UTF8::isByteOrderMark (utf8))
    {
        utf8 += 3;
        numBytes -= 3;
    }

    // Text ends at a zero byte, so the check below must not stop earlier than the parser.
    if (std::memchr (utf8, 0, numBytes) != nullptr || ! isStrictUtf8 (utf8, numBytes))
        return {};

    if (! StructureCheck (utf8, utf8 + numBytes, maxDepth).passes())
        return {};

    // Parsed from text, never from the file: the file-based parser would open any file
    // that a document type declaration names.
    return juce::parseXML (juce::String::fromUTF8 (utf8, (int) numBytes));
}
}
