/*
 * Picks window colours by how light a background is and measures how readable one colour is on
 * another. The scheme is judged by a simple integer test on the components, while the contrast
 * ratio rests on the sRGB luminance formula. MarkingRedOn reuses the scheme test for any
 * background passed to it.
 */
#include "shell/logic/colour_scheme.h"

#include <algorithm>
#include <cmath>

namespace qor {

namespace {

double Linear(int component) {
    // Out-of-range components are clamped, which keeps the luminance within 0 to 1.
    const double c = std::clamp(component, 0, 255) / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

}  // namespace

double RelativeLuminance(Rgb colour) {
    return 0.2126 * Linear(colour.red) + 0.7152 * Linear(colour.green) +
           0.0722 * Linear(colour.blue);
}

double ContrastRatio(Rgb first, Rgb second) {
    const double a = RelativeLuminance(first);
    const double b = RelativeLuminance(second);
    // Taking the larger value first makes the argument order irrelevant. Black and white give 1.05
    // / 0.05 = 21.
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

ColourScheme SchemeOfWindowColour(Rgb window) {
    const int largest = std::max({window.red, window.green, window.blue});
    const int smallest = std::min({window.red, window.green, window.blue});
    // Comparing the sum with 255 avoids halving: grey 127 gives 254 and is dark, grey 128 gives
    // 256 and is light.
    return largest + smallest < 255 ? ColourScheme::Dark : ColourScheme::Light;
}

MainWindowColours MainWindowColoursFor(ColourScheme scheme) {
    if (scheme == ColourScheme::Dark) {
        return MainWindowColours{.background = {45, 45, 48},
                                 .text = {235, 235, 235},
                                 .coordinates = {215, 215, 215},
                                 .toolbar = {66, 66, 70},
                                 .saving = {255, 120, 120}};
    }
    return MainWindowColours{.background = {128, 128, 128},
                             .text = {0, 0, 0},
                             .coordinates = {255, 255, 255},
                             .toolbar = {192, 192, 192},
                             .saving = {160, 0, 0}};
}

Rgb MarkingRedOn(Rgb background) {
    return SchemeOfWindowColour(background) == ColourScheme::Dark ? Rgb{255, 110, 110}
                                                                  : Rgb{255, 0, 0};
}

}  // namespace qor
