#include "Processor/UntrustedXml.h"

#include <gtest/gtest.h>

namespace
{
std::unique_ptr<juce::XmlElement> parse (const std::string& text, int maxDepth = 8)
{
    return Vyrn::parseUntrustedXml (text.data(), text.size(), maxDepth);
}

TEST (UntrustedXml, PlainDocumentsParse)
{
    const char* cases[] = {
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?> <VYRN><PARAM id=\"a\" value=\"1\"/></VYRN>",
        "<VYRN>\r\n  <!-- a comment -->\r\n  <PARAM id=\"a&amp;b\" value=\"&#49;\"/>\r\n</VYRN>\r\n",
        "\xef\xbb\xbf<VYRN/>",
        "<a><b><c><d><e><f><g><h/></g></f></e></d></c></b></a>",
    };
    for (auto* text : cases)
        EXPECT_NE (parse (text), nullptr) << text;
}

TEST (UntrustedXml, WhatTheFrameworksParserMishandlesIsRefused)
{
    const std::string cases[] = {
        // it would loop for ever on this
        "<VYRN><PARAM/>\r<?xml version=\"1.0\"?>\r\nM id=\"x\"/></VYRN>",
        // it would open the named file
        "<!DOCTYPE VYRN SYSTEM \"/dev/zero\"><VYRN/>",
        // it recurses once per level
        "<VYRN>" + juce::String::repeatedString ("<a>", 30000).toStdString() + "</VYRN>",
        "<a><b><c><d><e><f><g><h><i/></h></g></f></e></d></c></b></a>",
        // it reads past the end of malformed UTF-8, and misjudges lengths on overlong forms
        "<VYRN>\xc3",
        "<VYRN a=\"\xc0\xa6\"/>",
        "<VYRN>\xff\xed</VYRN>",
        "<VYRN a=\"\xed\xa0\x80\"/>",
        std::string ("<VYRN>\0</VYRN>", 14),
        // it searches for the ';' as far as it takes
        "<VYRN a=\"&x\"/>",
        "<VYRN",
        "",
    };
    for (auto& text : cases)
        EXPECT_EQ (parse (text), nullptr) << text.substr (0, 80);
}
}
