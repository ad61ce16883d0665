#include "src/scripting/ScriptSurface.h"

#include <array>

namespace thimbra {
namespace {

using namespace std::string_view_literals;

constexpr std::array kExposedClasses = {
    // Launch and foundations
    "GameLaunch"sv, "GameUtility"sv, "FindChildTool"sv, "ColorUtil"sv, "Config"sv, "TimeUtil"sv, "Base64Tool"sv,
    "BinaryWriterExtentions"sv, "ObjectExtention"sv,
    // Resources
    "AssetBundleUtility"sv, "Manifest"sv, "AssetsPathMapping"sv, "ResourceWebRequester"sv,
    "AssetBundleAsyncLoader"sv, "AssetAsyncLoader"sv, "AssetBundleManager"sv,
    // Hot update
    "URLSetting"sv, "AssetbundleUpdater"sv, "UINoticeTip"sv,
    // Script host
    "LuaManager"sv, "LuaHelper"sv, "LuaMessenger"sv, "MessageName"sv,
    // Battle
    "BattleScript"sv, "RaycastTool"sv, "MeleeHitInfo"sv, "BulletHitInfo"sv, "BulletScript"sv, "LaserParam"sv,
    "LaserScript"sv, "DrawLineParam"sv, "DrawLineScript"sv, "DropItemScript"sv, "FxMagicBookScript"sv,
    "TrapScript"sv, "DoorScript"sv, "RoomScript"sv, "PawnScript"sv, "PawnIdleStateScript"sv, "MasterScript"sv,
    "MonsterScript"sv, "MonsterAnim"sv, "NpcScript"sv, "NpcMovableScript"sv, "TransferScript"sv,
    "PrisonScript"sv, "RoleScript"sv,
    // HUD
    "UITool"sv, "UIPawnScript"sv, "UIHitNumScript"sv, "UIFlyScript"sv, "UIScreenClickScript"sv,
    "UIFuncNodeScript"sv,
    // Platform services
    "ChannelManager"sv, "ActivityBridge"sv, "DeviceUtil"sv, "DataRangersSDK"sv, "PushNotification"sv,
    // Networking and logging
    "HttpSender"sv, "HttpHandle"sv, "GameHttpTool"sv, "LoggerHelper"sv, "BraskTcpNetwork"sv, "StreamBuffer"sv,
    "StreamBufferPool"sv,
    // Rendering and adaptation
    "PassThroughEffect"sv, "HollowMaskEffect"sv, "BgBlurEffect"sv, "AutoSetGameQuality"sv, "Adapt"sv,
    "RenderTextureCamera"sv, "AudioMixerScript"sv,
    // Further classes the scripts drive: the pet, skills and aim line, effect movers, guardians, the
    // camera animation and room grid, the overlays, the level list, adverts and the screen adapters.
    "PetScript"sv, "PetAnim"sv, "AimLineScript"sv, "FxScript"sv, "GuardianScript"sv, "ShakeCameraAnim"sv,
    "RoomDebug"sv, "UIHintScript"sv, "UINameplateScript"sv, "UIOperationScript"sv, "UILocationScript"sv,
    "UIPlotDialogScript"sv, "UILevelList"sv, "RewardedVideo"sv, "CameraAdapt"sv, "UICameraAdapt"sv,
    "RawImageAdapt"sv,
    // The engine pieces scripts need beyond the components: scenes by name, renderers and their materials.
    "SceneLoader"sv, "Renderer"sv, "Material"sv,
};

// Named by the script types of their arguments.
constexpr std::array kEventTypes = {
    "Event()"sv,
    "Event(BulletHitInfo)"sv,
    "Event(boolean)"sv,
    "Event(integer)"sv,
    "Event(Vector3)"sv,
    "Event(boolean, number)"sv,
    "Event(integer, integer)"sv,
    "Event(Vector3, integer)"sv,
    "Event(Vector3, Vector3)"sv,
    "Event(integer, Vector3, Vector3)"sv,
    "Event(SceneObject, Vector3, Vector3)"sv,
    "Event(Vector3, Vector3, integer)"sv,
    // Further argument lists of the components' events.
    "Event(number)"sv,
    "Event(string)"sv,
    // The interface's value and drag events (scroll positions, scrollbars).
    "Event(Vector2)"sv,
};

constexpr std::array kPatchableClasses = {
    "AimLineScript"sv, "AssetAsyncLoader"sv, "AssetBundleAsyncLoader"sv, "AssetBundleManager"sv,
    "AssetBundleUtility"sv, "AssetsPathMapping"sv, "Manifest"sv, "ResourceWebRequester"sv,
    "AssetbundleUpdater"sv, "AutoSetGameQuality"sv, "BattleScript"sv, "BgBlurEffect"sv, "BulletHitSlowFly"sv,
    "BulletParabolicFly"sv, "BulletScript"sv, "BulletStraightFly"sv, "CollideScript"sv, "ColorUtil"sv,
    "Config"sv, "CoroutineRunner"sv, "StreamBuffer"sv, "StreamBufferPool"sv, "DrawLineParam"sv,
    "DrawLineScript"sv, "DropItemMoveParabolic"sv, "DropItemMoveStraight"sv, "DropItemScript"sv,
    "FindChildTool"sv, "FxStraightDirFly"sv, "FxStraightTargetFly"sv, "ChannelManager"sv, "GameLaunch"sv,
    "GameUtility"sv, "LaserParam"sv, "LaserScript"sv, "LevelProgress"sv, "LoggerHelper"sv, "LuaUpdater"sv,
    "MasterMoveRepulsed"sv, "MonsterAnim"sv, "MonsterJumpToDir"sv, "MonsterMoveNavigation"sv,
    "MonsterMoveRepulsed"sv, "MonsterMoveSineToDir"sv, "MonsterMoveToDir"sv, "MonsterMoveToTarget"sv,
    "MonsterScript"sv, "BraskTcpNetwork"sv, "Pagination"sv, "PawnIdleStateScript"sv, "PawnPusher"sv,
    "PawnScript"sv, "PawnSkill"sv, "PawnType"sv, "PetAnim"sv, "PetMoveToDir"sv, "PetScript"sv, "RaycastTool"sv,
    "TrapScript"sv, "UIHintScript"sv, "UIHitNumScript"sv, "UILocationScript"sv, "UINameplateScript"sv,
    "UINoticeTip"sv, "UIOperationScript"sv, "UIPawnScript"sv, "UITool"sv, "URLSetting"sv, "LuaManager"sv,
    // Further classes whose operations the scripts replace.
    "MasterScript"sv,
};

}  // namespace

std::span<const std::string_view> ScriptSurface::ExposedClasses() { return kExposedClasses; }
std::span<const std::string_view> ScriptSurface::EventTypes() { return kEventTypes; }
std::span<const std::string_view> ScriptSurface::PatchableClasses() { return kPatchableClasses; }

}  // namespace thimbra
