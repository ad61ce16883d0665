/*
 * Moves images between render targets, choosing for each call between a plain pixel copy and the
 * CPU function registered for a shader pass. The material blit looks that function up by shader
 * name and pass index, and falls back to the same copy the plain blit makes. The shader globals
 * and the screen image are fetched from the current engine's render system on each call, so
 * nothing about them is cached here.
 */
#include "engine/render/Graphics.h"

#include <set>
#include <string>
#include <utility>

#include "engine/assert/Assert.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/FullScreenPass.h"
#include "engine/render/Material.h"
#include "engine/render/PixelOps.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"

namespace eng {
namespace {

void SayCopiedOnce(const Shader& shader, int pass) {
    // Lives as long as the process, so a new engine or another material with the same shader and
    // pass does not repeat the message.
    static std::set<std::pair<std::string, int>> told;
    if (!told.emplace(shader.Name(), pass).second) return;
    Log::Info("render: shader \"" + shader.Name() + "\" pass " + std::to_string(pass) +
              " has no CPU function; its blits copy the image");
}

}  // namespace

void Graphics::Blit(const RenderTexture& source, RenderTexture& destination) {
    ENG_ASSERT(&source != &destination, "Graphics::Blit: source and destination must be different textures");
    pixel_ops::Copy(source, destination);
}

void Graphics::Blit(const RenderTexture& source, RenderTexture& destination, const Material& material, int pass) {
    ENG_ASSERT(&source != &destination, "Graphics::Blit: source and destination must be different textures");
    const Shader& shader = material.GetShader();
    const PassFunction function = FullScreenPasses::Find(shader.Name(), pass);
    if (!function) {
        SayCopiedOnce(shader, pass);
        pixel_ops::Copy(source, destination);
        return;
    }
    // The context is a temporary made of references, so the function must not keep it beyond the
    // call.
    function({source, destination, material, RenderSystem::Of(Engine::Get()).Globals()});
}

void Graphics::ClearRenderTarget(RenderTexture& target, Color color) { target.Fill(color); }

bool Graphics::GrabScreen(RenderTexture& destination) {
    const std::shared_ptr<RenderTexture>& screen = RenderSystem::Of(Engine::Get()).ScreenImage();
    if (!screen) return false;
    pixel_ops::Copy(*screen, destination);
    return true;
}

}  // namespace eng
