/*
 * Holds one set of screen-fitting figures, computed from the engine's screen at first use and kept
 * until Reset. The getters and setters all go through Current, so even a setter needs the engine
 * running. Setters change a single figure: the stored rates are not recomputed, while DevRate and
 * WidthBlackAdapt are worked out on each call.
 */
#include "src/render/Adapt.h"

#include <optional>

#include "engine/core/Engine.h"

namespace thimbra {
namespace {

struct Figures {
    float devWidth = 750;
    float devHeight = 1334;
    int screenWidth = 0;
    int screenHeight = 0;
    float screenRate = 0;
    float cameraRectHeightRate = 0;
    float cameraRectWidthRate = 0;
    float safeAreaY = 20;
};

std::optional<Figures>& Stored() {
    static std::optional<Figures> figures;
    return figures;
}

Figures& Current() {
    std::optional<Figures>& figures = Stored();
    if (!figures) {
        Figures computed;
        const eng::Screen& screen = eng::Engine::Get().GetScreen();
        computed.screenWidth = screen.Width();
        computed.screenHeight = screen.Height();
        const float width = float(computed.screenWidth);
        const float height = float(computed.screenHeight);
        computed.screenRate = height / width;
        // On a 1536 x 2048 screen the height rate is 1334 / (750 / 1536 * 2048) = 1.334 and the
        // width rate 750 / (1334 / 2048 * 1536), about 0.75.
        computed.cameraRectHeightRate = computed.devHeight / (computed.devWidth / width * height);
        computed.cameraRectWidthRate = computed.devWidth / (computed.devHeight / height * width);
        figures = computed;
    }
    return *figures;
}

}  // namespace

float Adapt::DevWidth() { return Current().devWidth; }
void Adapt::SetDevWidth(float value) { Current().devWidth = value; }
float Adapt::DevHeight() { return Current().devHeight; }
void Adapt::SetDevHeight(float value) { Current().devHeight = value; }
int Adapt::ScreenWidth() { return Current().screenWidth; }
void Adapt::SetScreenWidth(int value) { Current().screenWidth = value; }
int Adapt::ScreenHeight() { return Current().screenHeight; }
void Adapt::SetScreenHeight(int value) { Current().screenHeight = value; }
float Adapt::ScreenRate() { return Current().screenRate; }
void Adapt::SetScreenRate(float value) { Current().screenRate = value; }
float Adapt::DevRate() { return Current().devHeight / Current().devWidth; }
// True when the screen is wider in shape than the design: 2048 / 1536 = 1.33 is below 1334 / 750 =
// 1.78.
bool Adapt::WidthBlackAdapt() { return ScreenRate() < DevRate(); }
float Adapt::CameraRectHeightRate() { return Current().cameraRectHeightRate; }
void Adapt::SetCameraRectHeightRate(float value) { Current().cameraRectHeightRate = value; }
float Adapt::CameraRectWidthRate() { return Current().cameraRectWidthRate; }
void Adapt::SetCameraRectWidthRate(float value) { Current().cameraRectWidthRate = value; }
float Adapt::SafeAreaY() { return Current().safeAreaY; }
void Adapt::SetSafeAreaY(float value) { Current().safeAreaY = value; }

eng::Rect Adapt::BarredViewport() {
    // A width rate of 0.75 gives x = 0.125, which centres the view at full height.
    const float width = CameraRectWidthRate();
    return {(1 - width) / 2, 0, width, 1};
}

// Drops values given through setters too.
void Adapt::Reset() { Stored().reset(); }

}  // namespace thimbra
