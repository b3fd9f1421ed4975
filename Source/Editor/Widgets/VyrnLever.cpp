/*
 * Shows a two- or three-position parameter as one of its pictures and moves it on by one per left
 * click. The constructor finds the parameter, attaches a callback that stores the value and
 * repaints, and labels the component. position() turns the stored value into 0, 1 or 2, and both
 * getCurrentImage and mouseDown rely on it. Because the pictures may overhang the bounds, painting
 * is unclipped and a change repaints the parent over the largest picture.
 */
#include "VyrnLever.h"

#include "ParameterBinding.h"

namespace
{
bool isDrawable (const juce::Image* image)
{
    return image != nullptr && image->isValid();
}
}

VyrnLever::VyrnLever (juce::AudioProcessorValueTreeState& tree, const juce::String& parameterID,
                      const juce::Image* lowImage_, const juce::Image* highImage_, const juce::Image* middleImage_)
    : parameter (Vyrn::ParameterBinding::find (tree, parameterID)),
      lowImage (lowImage_),
      highImage (highImage_),
      middleImage (middleImage_),
      numPositions (middleImage_ != nullptr ? 3 : 2)
{
    // The pictures may reach past the lever's bounds.
    setPaintingIsUnclipped (true);
    attachment = Vyrn::ParameterBinding::attach (parameter, [this] (float newValue) { onParameterChanged (newValue); });
    Vyrn::ParameterBinding::label (*this, *this, parameter);
}

VyrnLever::~VyrnLever()
{
    // Detaches before teardown so that the callback, which captures this, stops firing.
    attachment.reset();
}

int VyrnLever::position() const
{
    using Vyrn::ParameterBinding;

    // Below the first mark the lever is low. A two-position lever has no middle, so any value
    // reaching that mark shows it high.
    if (! ParameterBinding::reaches (parameter, value, 0.5f))
        return 0;

    if (numPositions == 2)
        return 2;

    return ParameterBinding::reaches (parameter, value, 1.5f) ? 2 : 1;
}

const juce::Image* VyrnLever::getCurrentImage() const
{
    if (attachment == nullptr)
        return nullptr;

    // The order matches position(): 0 is low, 1 middle, 2 high. A two-position lever never returns
    // 1, so its null middle is never picked.
    const juce::Image* pictures[] = { lowImage, middleImage, highImage };
    return pictures[position()];
}

void VyrnLever::onParameterChanged (float newValue)
{
    value = newValue;

    auto* parent = getParentComponent();

    if (parent == nullptr)
    {
        repaint();
        return;
    }

    // Repaint the parent over the largest picture, centred on the lever, so that an overhang
    // of the previous picture is cleared too.
    int maxWidth = 0, maxHeight = 0;

    // Only drawable images count; if there are none, the repaint area has zero size.
    for (auto* image : { lowImage, highImage, middleImage })
    {
        if (isDrawable (image))
        {
            maxWidth = juce::jmax (maxWidth, image->getWidth());
            maxHeight = juce::jmax (maxHeight, image->getHeight());
        }
    }

    const auto r = getBoundsInParent();
    // Centres the largest picture on the lever in parent coordinates; a 40x40 lever at (100,100)
    // with a 60x80 picture repaints 60x80 at (90,80).
    parent->repaint (r.getX() + r.getWidth() / 2 - maxWidth / 2, r.getY() + r.getHeight() / 2 - maxHeight / 2,
                     maxWidth, maxHeight);
}

void VyrnLever::mouseDown (const juce::MouseEvent& event)
{
    // Popup-menu presses and unattached levers are ignored. Otherwise a two-position lever toggles
    // between 0 and 1, and a three-position one cycles 0, 1, 2, 0.
    if (attachment == nullptr || Vyrn::ParameterBinding::isPopupMenuPress (event))
        return;

    // From the position shown, so that a click always moves the lever on by one.
    if (numPositions == 2)
        Vyrn::ParameterBinding::write (attachment.get(), position() == 0 ? 1.0f : 0.0f);
    else
        Vyrn::ParameterBinding::write (attachment.get(), (float) ((position() + 1) % 3));
}

void VyrnLever::paint (juce::Graphics& g)
{
    const auto* image = getCurrentImage();

    if (! isDrawable (image))
        return;

    const auto imageWidth = (float) image->getWidth();
    const auto imageHeight = (float) image->getHeight();
    // Draws at 90 % of the picture's own size, centred on the lever whatever its bounds; a
    // 100-px-wide picture on a 40-px-wide lever spans -25..65.
    const juce::Rectangle<float> destination ((float) getWidth() * 0.5f - 0.45f * imageWidth,
                                              (float) getHeight() * 0.5f - 0.45f * imageHeight,
                                              0.9f * imageWidth, 0.9f * imageHeight);
    const auto transform = juce::RectanglePlacement (juce::RectanglePlacement::stretchToFit)
                               .getTransformToFit (image->getBounds().toFloat(), destination);

    if (! g.isClipEmpty())
        g.drawImageTransformed (*image, transform);
}
