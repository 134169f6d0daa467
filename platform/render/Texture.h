// Textures: images held by materials and drawn into by cameras. A Texture2D comes from the asset catalog
// (its pixels as the bundle holds them); a render texture is a target that cameras and blits draw into,
// made by scripts or components and kept by the resource store until destroyed (Resource.h).
// Main thread only.
#pragma once

#include <string>

#include "platform/engine/Resource.h"

namespace engine {

enum class FilterMode { Point, Bilinear, Trilinear };

class Texture : public Resource {
 public:
  int width() const { return width_; }
  int height() const { return height_; }
  FilterMode filterMode() const { return filter_; }
  void SetFilterMode(FilterMode f) { filter_ = f; }
  int anisoLevel() const { return aniso_; }
  void SetAnisoLevel(int level) { aniso_ = level; }

 protected:
  Texture(int width, int height) : width_(width), height_(height) {}

 private:
  int width_;
  int height_;
  FilterMode filter_ = FilterMode::Bilinear;
  int aniso_ = 1;
};

class Texture2D final : public Texture {
 public:
  Texture2D(int width, int height, std::string format = "RGBA32", std::string pixels = {});
  const std::string& format() const { return format_; }
  const std::string& pixels() const { return pixels_; }

 private:
  std::string format_;
  std::string pixels_;
};

enum class RenderTextureFormat { ARGB32, Depth, ARGBHalf, Default };

class RenderTexture final : public Texture {
 public:
  // Throws std::invalid_argument when width or height is below 1. depth: bits of the depth buffer
  // (0, 16, 24 or 32).
  RenderTexture(int width, int height, int depth, RenderTextureFormat format = RenderTextureFormat::Default);

  int depth() const { return depth_; }
  RenderTextureFormat format() const { return format_; }
  // Samples per pixel: 1, 2, 4 or 8.
  int antiAliasing() const { return anti_aliasing_; }
  void SetAntiAliasing(int samples);
  bool useMipMap() const { return mipmaps_; }
  void SetUseMipMap(bool on) { mipmaps_ = on; }

  // The one render target that clears and draws without a camera target go to; null is the screen.
  static RenderTexture* active();
  static void SetActive(RenderTexture* target);

  // A scratch target for a pass; ReleaseTemporary destroys it.
  static RenderTexture* GetTemporary(int width, int height, int depth = 0,
                                     RenderTextureFormat format = RenderTextureFormat::Default);
  static void ReleaseTemporary(RenderTexture* texture);
  // Temporaries taken and still alive: a pass that leaves one behind leaks a target every frame.
  static int temporaryCount();

 private:
  int depth_;
  RenderTextureFormat format_;
  int anti_aliasing_ = 1;
  bool mipmaps_ = false;
};

}  // namespace engine
