#pragma once

#include "engine/math/Rect.h"

namespace thimbra {

// The shared screen figures for the portrait design screen of 750 x 1334. A screen relatively wider than the
// design (a smaller height-to-width ratio) keeps the design ratio with black bars at the sides. The figures
// are computed once, from the screen size at their first use; a later resolution change leaves them as they
// are. Scripts read them all and write all but DevRate and WidthBlackAdapt, which follow from the others.
class Adapt {
public:
    static float DevWidth();
    static void SetDevWidth(float value);
    static float DevHeight();
    static void SetDevHeight(float value);
    static int ScreenWidth();
    static void SetScreenWidth(int value);
    static int ScreenHeight();
    static void SetScreenHeight(int value);
    // Screen height / screen width.
    static float ScreenRate();
    static void SetScreenRate(float value);
    // DevHeight / DevWidth (1.7786667 for the design screen).
    static float DevRate();
    // ScreenRate < DevRate: bars go at the sides.
    static bool WidthBlackAdapt();
    // DevHeight / (DevWidth / screen width x screen height): DevRate / ScreenRate.
    static float CameraRectHeightRate();
    static void SetCameraRectHeightRate(float value);
    // DevWidth / (DevHeight / screen height x screen width): ScreenRate / DevRate, the width of the picture
    // between the bars as a fraction of the screen's.
    static float CameraRectWidthRate();
    static void SetCameraRectWidthRate(float value);
    static float SafeAreaY();
    static void SetSafeAreaY(float value);

    // The picture between the side bars in viewport fractions: x = (1 - w) / 2, y = 0, width w =
    // CameraRectWidthRate, height 1.
    static eng::Rect BarredViewport();

    // Forgets the figures, so that the next use computes them from the screen as it is then (a fresh world).
    static void Reset();
};

}  // namespace thimbra
