#pragma once

#include <juce_graphics/juce_graphics.h>

namespace Vyrn::Artwork
{
// The artwork's palette, type scale and typefaces. The typefaces are loaded from the font
// files in one folder, never looked up among the installed fonts, so every machine draws
// the same pixels.
class ArtStyle
{
public:
    // Loads DejaVu Sans, DejaVu Sans Bold, DejaVu Sans Mono and DejaVu Sans Mono Bold from fontFolder.
    explicit ArtStyle (const juce::File& fontFolder);

    // False when a typeface file is missing or unreadable; the error names it.
    bool isValid() const { return error.isEmpty(); }
    juce::String getError() const { return error; }

    juce::Font sans (float height, bool bold) const;
    juce::Font mono (float height, bool bold) const;

    // The type scale: control labels, button faces, section titles, the header's big text.
    juce::Font labelFont() const   { return sans (labelHeight, true).withExtraKerningFactor (0.06f); }
    juce::Font faceFont() const    { return sans (faceHeight, true).withExtraKerningFactor (0.05f); }
    juce::Font titleFont() const   { return sans (titleHeight, true).withExtraKerningFactor (0.12f); }
    juce::Font captionFont() const { return sans (labelHeight, false).withExtraKerningFactor (0.06f); }
    juce::Font valueFont (float height) const { return mono (height, true); }

    static constexpr float labelHeight = 9.5f;
    static constexpr float faceHeight = 10.0f;
    static constexpr float titleHeight = 12.0f;

    // Palette. The widgets bring red values and outlines, green meters and highlights, a yellow
    // middle range and a cream tooltip; the art stays dark and neutral so those read first.
    struct Palette
    {
        static constexpr juce::uint32 canvas      = 0xff131518; // behind the panels
        static constexpr juce::uint32 header      = 0xff0f1113; // header and voice strip bands
        static constexpr juce::uint32 panel       = 0xff1b1e22; // section panels
        static constexpr juce::uint32 panelEdge   = 0xff2f333a; // 1-px panel frames
        static constexpr juce::uint32 panelShade  = 0xff16181c; // panel bottom gradient
        static constexpr juce::uint32 well        = 0xff0a0b0d; // displays, fields, tracks
        static constexpr juce::uint32 wellEdge    = 0xff383d45;
        static constexpr juce::uint32 face        = 0xff262a30; // button faces
        static constexpr juce::uint32 faceEdge    = 0xff3d424a;
        static constexpr juce::uint32 faceText    = 0xffc8ccd2;
        static constexpr juce::uint32 title       = 0xffeae5d9; // cream, the tooltip's family
        static constexpr juce::uint32 label       = 0xff9da2aa; // control labels
        static constexpr juce::uint32 dimLabel    = 0xff6d727b; // scale numbers, minor captions
        static constexpr juce::uint32 tick        = 0xff5c616a; // minor scale ticks
        static constexpr juce::uint32 majorTick   = 0xff9da2aa;
        static constexpr juce::uint32 knobTop     = 0xff3b4048;
        static constexpr juce::uint32 knobBottom  = 0xff1c1f23;
        static constexpr juce::uint32 knobRim     = 0xff50565f;
        static constexpr juce::uint32 pointer     = 0xfff5f1e6; // tooltip cream
        static constexpr juce::uint32 accent      = 0xffff0000; // the widgets' red, for title marks only
        static constexpr juce::uint32 keyGreen    = 0xff17e906; // the mod destinations' highlight key
        static constexpr juce::uint32 meterGreen  = 0xff0f8f06; // dimmed zone colours of the meter scale
        static constexpr juce::uint32 meterYellow = 0xff9c9400;
        static constexpr juce::uint32 meterRed    = 0xff9c0000;
    };

private:
    juce::Typeface::Ptr sansRegular, sansBold, monoRegular, monoBold;
    juce::String error;

    juce::Typeface::Ptr load (const juce::File& file);
};
}
