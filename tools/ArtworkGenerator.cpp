// Draws the editor's pictures from its layout table and writes them as PNG files.
//
//   vyrn-artwork --fonts <folder with the DejaVu typefaces> --out <folder> [--preview <folder>]
//
// Every picture comes from code: a change of layout or style is a change here, never an edit
// of a picture. With --preview it also writes whole-editor previews for looking at the art.

#include "artwork/ArtStyle.h"
#include "artwork/ControlPictures.h"
#include "artwork/FxPagePainter.h"
#include "artwork/IconPainter.h"
#include "artwork/PanelPainter.h"
#include "artwork/PreviewRenderer.h"
#include "artwork/SynthPagePainter.h"
#include "Editor/EditorLayout.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <iostream>

namespace
{
using namespace Vyrn::Artwork;
using Vyrn::EditorLayout;

juce::Image synthPage (const ArtStyle& style, bool osc1Wavetable, bool osc2Wavetable)
{
    // Cleared to transparent (last argument true), so any area the painter leaves alone stays
    // see-through. The two flags choose whether each oscillator section is drawn in its wavetable
    // form.
    juce::Image image (juce::Image::ARGB, EditorLayout::canvasWidth, EditorLayout::canvasHeight, true);
    juce::Graphics g (image);
    PanelPainter painter (g, style);
    SynthPagePainter (painter).paint (osc1Wavetable, osc2Wavetable);
    return image;
}

juce::Image fxPage (const ArtStyle& style)
{
    juce::Image image (juce::Image::ARGB, EditorLayout::canvasWidth, EditorLayout::canvasHeight, true);
    juce::Graphics g (image);
    PanelPainter painter (g, style);
    FxPagePainter (painter).paint();
    return image;
}

// A part of a page as an opaque RGB picture.
juce::Image opaqueCrop (const juce::Image& page, juce::Rectangle<int> area)
{
    // Has no alpha channel and is not cleared. Drawing the page shifted by minus the area's origin
    // puts that corner at (0,0): an area at (100, 40) draws the page at (-100, -40), so the
    // picture holds only the area.
    juce::Image image (juce::Image::RGB, area.getWidth(), area.getHeight(), false);
    juce::Graphics g (image);
    g.drawImageAt (page, -area.getX(), -area.getY());
    return image;
}

bool writePng (const juce::Image& image, const juce::File& file)
{
    // FileOutputStream appends to an existing file rather than truncating it, so an old picture is
    // deleted first or the new bytes would follow its bytes.
    file.deleteFile();
    juce::FileOutputStream out (file);
    if (! out.openedOk() || ! juce::PNGImageFormat().writeImageToStream (image, out))
    {
        std::cerr << "vyrn-artwork: cannot write " << file.getFullPathName() << "\n";
        return false;
    }
    // Write errors may only show once buffered data reaches the file, so the status is checked
    // after the flush. A failure here returns false without printing a message.
    out.flush();
    return ! out.getStatus().failed();
}

PreviewRenderer::Pictures drawAll (const ArtStyle& style)
{
    PreviewRenderer::Pictures pictures;
    pictures["vyrn-icon.png"] = IconPainter::paint (style, 1024);

    const auto main = synthPage (style, false, false);
    pictures["background_main.png"] = main;
    pictures["background_fx.png"] = fxPage (style);
    // Each backdrop comes from a page with only that oscillator in wavetable form, cropped to that
    // oscillator's backdrop rectangle from the layout table.
    pictures["osc1WtBG.png"] = opaqueCrop (synthPage (style, true, false), EditorLayout::osc1Backdrop());
    pictures["osc2WtBG.png"] = opaqueCrop (synthPage (style, false, true), EditorLayout::osc2Backdrop());

    pictures["knob_indicator.png"] = ControlPictures::knobPointer (false);
    pictures["knob_indicator_large.png"] = ControlPictures::knobPointer (true);
    // The argument picks the lever position that the file name gives: 0, 1 or 2.
    pictures["lever_9oclock.png"] = ControlPictures::lever (0);
    pictures["lever_12oclock.png"] = ControlPictures::lever (1);
    pictures["lever_3oclock.png"] = ControlPictures::lever (2);
    pictures["slider_thumb.png"] = ControlPictures::sliderThumb();

    using Wave = ControlPictures::Wave;
    pictures["triangle_wav.png"] = ControlPictures::wavePicture (Wave::triangle);
    pictures["pulse_wav.png"] = ControlPictures::wavePicture (Wave::pulse);
    pictures["ramp_down_wav.png"] = ControlPictures::wavePicture (Wave::rampDown);
    pictures["ramp_up_wav.png"] = ControlPictures::wavePicture (Wave::rampUp);
    pictures["square_wav.png"] = ControlPictures::wavePicture (Wave::square);
    pictures["noise_wav.png"] = ControlPictures::wavePicture (Wave::noise);
    pictures["snh_wav.png"] = ControlPictures::wavePicture (Wave::sampleAndHold);
    return pictures;
}
}

int main (int argc, char** argv)
{
    // Keeps JUCE's GUI side initialised for the whole run, which the image, graphics and font
    // calls need.
    juce::ScopedJuceInitialiser_GUI juce;

    juce::StringArray args;
    for (int i = 1; i < argc; ++i)
        args.add (juce::CharPointer_UTF8 (argv[i]));
    // Returns the word after the first occurrence of the name, or an empty string when the name is
    // absent or is the last argument. The word is not checked, so "--fonts --out x" gives fonts
    // the value "--out".
    const auto option = [&] (const char* name)
    {
        const auto index = args.indexOf (name);
        return index >= 0 && index + 1 < args.size() ? args[index + 1] : juce::String();
    };

    const auto fonts = option ("--fonts"), out = option ("--out"), preview = option ("--preview");
    if (fonts.isEmpty() || out.isEmpty())
    {
        std::cerr << "usage: vyrn-artwork --fonts <folder> --out <folder> [--preview <folder>]\n";
        return 1;
    }

    const ArtStyle style { juce::File (fonts) };
    // Stops before any drawing or writing when the fonts could not be loaded.
    if (! style.isValid())
    {
        std::cerr << "vyrn-artwork: " << style.getError() << "\n";
        return 1;
    }

    // Every picture is drawn before the output folder is made, so a drawing fault leaves the disk
    // untouched. createDirectory also succeeds when the folder already exists.
    const auto pictures = drawAll (style);
    const juce::File outFolder (out);
    if (! outFolder.createDirectory())
    {
        std::cerr << "vyrn-artwork: cannot create " << out << "\n";
        return 1;
    }
    // Stops at the first failed write, with exit code 1. Files written before it stay in place.
    for (const auto& [name, image] : pictures)
        if (! writePng (image, outFolder.getChildFile (name)))
            return 1;

    if (preview.isNotEmpty())
    {
        const juce::File previewFolder (preview);
        // The result is not checked: a folder that cannot be made shows up as a failed write
        // below.
        previewFolder.createDirectory();
        const PreviewRenderer renderer (style, pictures);
        // The first two flags select the page shown, as the three file names say. The third flag
        // is false in every call.
        if (! writePng (renderer.render (false, false, false), previewFolder.getChildFile ("artwork-preview-synth.png"))
            || ! writePng (renderer.render (false, true, false), previewFolder.getChildFile ("artwork-preview-wavetable.png"))
            || ! writePng (renderer.render (true, false, false), previewFolder.getChildFile ("artwork-preview-fx.png")))
            return 1;
    }
    return 0;
}
