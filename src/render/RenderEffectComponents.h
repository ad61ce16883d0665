#pragma once

namespace thimbra {

// Makes the screen effects and adaptation components available to templates and to AddComponent by name,
// with the effects' shaders (EffectShaders::Register). The fields templates may set, beyond the obvious
// numbers, vectors and colours of each component:
//   materials   a material name or an inline material, as renderers take them ("material",
//               "SkyLightMaterial", "BloomMaterial", "m_material", "mainMaterial")
//   textures    a name in the TextureLibrary ("lutTex", "NoiseTexture", "m_LightmapsColor", "m_LightmapsDir")
//   curves      key lists, as animation curves are written ({"keys": [...]} or a list of keys)
//   shaders     a shader name ("mainShader", "fogShader", "renderBloomTexShader")
//   mixer       an audio mixer's name (AudioMixerScript)
//   mainCamera  the main camera's object name or path (BloomRenderer)
//   m_RendererInfo  renderer records (see PrefabLightmapData)
// Calling it again changes nothing.
void RegisterRenderEffects();

}  // namespace thimbra
