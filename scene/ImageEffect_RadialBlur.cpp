/*
 * Prepares a shader and a material once in Start, then runs each image through them using two
 * small temporaries that live only for that call. OnRenderImage relies on the material alone, so
 * whatever Start could not provide shows up there as a plain copy.
 */
#include "scene/ImageEffect_RadialBlur.h"

#include <algorithm>

#include "platform/engine/ComponentKinds.h"
#include "platform/engine/Fields.h"
#include "platform/render/Graphics.h"

using engine::Graphics;
using engine::RenderTexture;

namespace {

const engine::DeclareKind<ImageEffect_RadialBlur> kKind(
    "ImageEffect_RadialBlur", engine::Fields<ImageEffect_RadialBlur>()
                                  .Add<&engine::Behaviour::SetEnabled>("enabled")
                                  .Add<&ImageEffect_RadialBlur::RadialBlurShader>("RadialBlurShader")
                                  .Add<&ImageEffect_RadialBlur::RadialBlurMaterial>("RadialBlurMaterial")
                                  .Add<&ImageEffect_RadialBlur::SampleDist>("SampleDist")
                                  .Add<&ImageEffect_RadialBlur::SampleStrength>("SampleStrength")
                                  .table);

}  // namespace

ImageEffect_RadialBlur::~ImageEffect_RadialBlur() = default;

void ImageEffect_RadialBlur::Start() {
  if (!RadialBlurShader) RadialBlurShader = engine::Ref<engine::Shader>(engine::Shader::Find(kShaderName));
  engine::Shader* shader = RadialBlurShader.Get();
  const bool supported =
      Graphics::supportsImageEffects() && Graphics::supportsRenderTextures() && shader && shader->isSupported();
  // Disabling does not end Start: a shader that exists but is unsupported still gets its material,
  // so a script that enables the component later finds one ready.
  if (!supported) SetEnabled(false);
  if (!shader) return;
  if (!RadialBlurMaterial) {
    auto* m = engine::Resources::Create<engine::Material>(shader);
    m->SetHideFlags(engine::HideFlags::HideAndDontSave);
    RadialBlurMaterial = engine::Ref<engine::Material>(m);
  }
}

void ImageEffect_RadialBlur::OnDestroy() {
  // Start may have returned without a material, and a script may have destroyed it since, hence
  // the test.
  if (RadialBlurMaterial) engine::Object::DestroyImmediate(RadialBlurMaterial.Get());
}

void ImageEffect_RadialBlur::OnRenderImage(RenderTexture* source, RenderTexture* destination) {
  engine::Material* m = RadialBlurMaterial.Get();
  // Without a material (destroyed by a script) there is nothing to blur with: the image passes unchanged.
  if (SampleDist == 0 || SampleStrength == 0 || !m || !source) {
    Graphics::Blit(source, destination);
    return;
  }
  m->SetFloat("_SampleDist", SampleDist);
  m->SetFloat("_SampleStrength", SampleStrength);
  // An image under 8 pixels would ask for an empty temporary, which cannot be made: one pixel is the least.
  const int w = std::max(source->width() / 8, 1), h = std::max(source->height() / 8, 1);
  // A 1920 by 1080 source gives temporaries of 240 by 135. The third argument, 0, asks for no
  // depth buffer, as these copies hold colour only.
  RenderTexture* a = RenderTexture::GetTemporary(w, h, 0, engine::RenderTextureFormat::Default);
  // Set before the blit that reads this texture, so that samples between its few pixels are
  // interpolated; the same holds for the second temporary when it is stretched back over the full
  // image.
  a->SetFilterMode(engine::FilterMode::Bilinear);
  Graphics::Blit(source, a);
  RenderTexture* b = RenderTexture::GetTemporary(w, h, 0, engine::RenderTextureFormat::Default);
  b->SetFilterMode(engine::FilterMode::Bilinear);
  Graphics::Blit(a, b, m, 0);
  // Goes between the two passes: pass 0 has to fill the texture before pass 1 reads it.
  m->SetTexture("_BlurTex", b);
  Graphics::Blit(source, destination, m, 1);
  // Both temporaries go back only after the last blit that reads them; a return added above this
  // point would have to release them too.
  RenderTexture::ReleaseTemporary(a);
  RenderTexture::ReleaseTemporary(b);
}
