// The main window's colours in the desktop's light or dark scheme. Which one the desktop uses
// is read from the lightness of its window colour; the texts on the window's own background
// (move labels, coordinates, the start hint, the Saving signal) take colours that stay
// readable on it, and warning texts on list backgrounds a red that does.
#pragma once

namespace qor {

struct Rgb {
    int red = 0;
    int green = 0;
    int blue = 0;
    bool operator==(const Rgb&) const = default;
};

enum class ColourScheme { Light, Dark };

// Relative luminance (0 black .. 1 white) of an sRGB colour, and the contrast ratio of two
// colours (1 .. 21), as readability guidelines define them.
double RelativeLuminance(Rgb colour);
double ContrastRatio(Rgb first, Rgb second);

// Dark when the window colour's lightness (the mean of its largest and smallest component)
// is below half.
ColourScheme SchemeOfWindowColour(Rgb window);

struct MainWindowColours {
    Rgb background;   // the client area around the board
    Rgb text;         // the move labels beside the board
    Rgb coordinates;  // the file letters and rank digits
    Rgb toolbar;
    Rgb saving;  // the "Saving" signal, over the toolbar
};

// Light: the classic grey window with black labels and white coordinates. Dark: a dark grey
// window with light labels.
MainWindowColours MainWindowColoursFor(ColourScheme scheme);

// Red for texts that mark something (moves beyond the game line) on a list background: plain
// red on a light one, a lighter red on a dark one.
Rgb MarkingRedOn(Rgb background);

}  // namespace qor
