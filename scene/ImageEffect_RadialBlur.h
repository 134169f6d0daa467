// A camera post-processing pass that blends the image with a radially blurred copy: the image is copied
// into an eighth-size temporary, blurred into a second one by the shader's pass 0 ("_SampleDist",
// "_SampleStrength"), and pass 1 combines the source with it ("_BlurTex") into the destination. With either
// value 0 the image passes unchanged. The game's render pipeline makes no image callbacks (see
// platform/render/Camera.h), so there the component only makes and destroys its material. Main thread only.
#pragma once

#include "platform/engine/Component.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"

class ImageEffect_RadialBlur : public engine::ScriptComponent, public engine::ImageCallback {
 public:
  // The shader found when none is set.
  static constexpr const char* kShaderName = "Tamvek/ImageEffect/Unlit/RadialBlur";

  ~ImageEffect_RadialBlur() override;

  engine::Ref<engine::Shader> RadialBlurShader;
  engine::Ref<engine::Material> RadialBlurMaterial;  // made from the shader at start
  float SampleDist = 0.17f;
  float SampleStrength = 2.09f;

  // Finds the shader when none is set, disables the component when the device or the shader cannot run
  // it (a shader that is not there counts as unsupported, and then no material is made), and makes the
  // material when there is none.
  void Start() override;
  // Disabling keeps the material.
  void OnDisable() override {}
  // Destroys the material at once.
  void OnDestroy() override;

  void OnRenderImage(engine::RenderTexture* source, engine::RenderTexture* destination) override;
};
