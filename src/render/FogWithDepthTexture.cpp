/*
 * Hands the fog settings and four view rays to the fog material and draws the camera's image
 * through it. OnEnable asks the camera for depth beforehand; each OnRenderImage then rebuilds the
 * rays from the camera's current position and lens, so nothing has to be refreshed when the camera
 * moves.
 */
#include "src/render/FogWithDepthTexture.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"

namespace thimbra {
namespace {

// The fourth column is zero because a row holds a direction, not a point.
void SetRow(eng::Matrix4x4& matrix, int row, eng::Vector3 ray) {
    matrix(row, 0) = ray.x;
    matrix(row, 1) = ray.y;
    matrix(row, 2) = ray.z;
    matrix(row, 3) = 0;
}

}  // namespace

// The current material goes in and the result replaces it, so this component shares ownership;
// callers get a bare pointer and should not keep it.
eng::Material* FogWithDepthTexture::FogMaterial() {
    material_ = CheckShaderAndCreateMaterial(fogShader, material_);
    return material_.get();
}

void FogWithDepthTexture::OnEnable() {
    if (eng::Camera* camera = GetComponent<eng::Camera>()) camera->SetDepthTextureEnabled(true);
}

eng::Matrix4x4 FogWithDepthTexture::FrustumCornersRay(const eng::Camera& camera) {
    const eng::Transform& eye = camera.GetTransform();
    const float nearPlane = camera.NearClipPlane();
    // The field of view is in degrees, and its half is turned into radians: 60 degrees with a near
    // plane of 0.3 gives a half height of about 0.173.
    const float halfHeight = nearPlane * std::tan(camera.FieldOfView() * 0.5f * 0.017453292f);
    const eng::Vector3 toRight = eye.Right() * halfHeight * camera.Aspect();
    const eng::Vector3 toTop = eye.Up() * halfHeight;
    const eng::Vector3 ahead = eye.Forward() * nearPlane;
    const eng::Vector3 topLeft = ahead + toTop - toRight;
    const eng::Vector3 topRight = ahead + toRight + toTop;
    const eng::Vector3 bottomLeft = ahead - toTop - toRight;
    const eng::Vector3 bottomRight = ahead + toRight - toTop;
    // The four corners are equally far from the eye, so one scale serves all. Normalising and
    // scaling leaves corner / near, whose forward part is 1, so multiplying a ray by a view depth
    // gives the offset from the eye at that depth.
    const float scale = topLeft.Length() / nearPlane;
    eng::Matrix4x4 rays = eng::Matrix4x4::Identity();
    SetRow(rays, 0, bottomLeft.Normalized() * scale);
    SetRow(rays, 1, bottomRight.Normalized() * scale);
    SetRow(rays, 2, topRight.Normalized() * scale);
    SetRow(rays, 3, topLeft.Normalized() * scale);
    return rays;
}

void FogWithDepthTexture::OnRenderImage(eng::RenderTexture& source, eng::RenderTexture& destination) {
    static const int raysId = eng::Shader::PropertyToId("_FrustumCornersRay");
    static const int densityId = eng::Shader::PropertyToId("_FogDensity");
    static const int colorId = eng::Shader::PropertyToId("_FogColor");
    static const int startId = eng::Shader::PropertyToId("_FogStart");
    static const int endId = eng::Shader::PropertyToId("_FogEnd");
    eng::Material* material = FogMaterial();
    const eng::Camera* camera = GetComponent<eng::Camera>();
    // The destination still has to be filled when there is no material or camera, hence the plain
    // copy.
    if (!material || !camera) {
        eng::Graphics::Blit(source, destination);
        return;
    }
    material->SetMatrix(raysId, FrustumCornersRay(*camera));
    material->SetFloat(densityId, fogDensity);
    material->SetColor(colorId, fogColor);
    material->SetFloat(startId, fogStart);
    material->SetFloat(endId, fogEnd);
    eng::Graphics::Blit(source, destination, *material);
}

}  // namespace thimbra
