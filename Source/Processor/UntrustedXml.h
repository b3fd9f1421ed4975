#pragma once

#include <juce_core/juce_core.h>

#include <memory>

namespace Vyrn
{
// Parses XML that comes from outside (preset files, saved states). The framework's parser
// recurses once per element level, reads past the end of malformed UTF-8 and resolves
// document type declarations, so the text is checked first, without recursing: it must be
// valid UTF-8 without zero bytes, nested at most maxDepth levels, with no document type
// declaration, no '&' that is not a short entity reference and only plain tags. Null for
// anything else, or for text that does not parse.
std::unique_ptr<juce::XmlElement> parseUntrustedXml (const char* utf8, size_t numBytes, int maxDepth);
}
