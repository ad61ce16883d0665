/*
 * Answers the flag queries, asking the script patch slot first and falling back to the stored
 * flag. The test is whether a patch answered, so a patched false still overrides a stored true.
 */
#include "src/base/Config.h"

#include "engine/script/PatchCall.h"

namespace thimbra {
namespace {
const eng::bind::PatchSlot kPatchDebug{"Config", "Debug"};
const eng::bind::PatchSlot kPatchIsAndroid{"Config", "IsAndroid"};
const eng::bind::PatchSlot kPatchIOS{"Config", "IOS"};
}  // namespace

bool Config::Debug() {
    if (auto patched = kPatchDebug.Run<bool>()) return *patched;
    return debug_;
}

bool Config::IsAndroid() {
    if (auto patched = kPatchIsAndroid.Run<bool>()) return *patched;
    return isAndroid_;
}

bool Config::IOS() {
    if (auto patched = kPatchIOS.Run<bool>()) return *patched;
    return ios_;
}

}  // namespace thimbra
