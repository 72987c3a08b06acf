/*
 * Keeps an ARGB surface in memory, has an SdlFrameDrawer paint frames onto it through an SDL
 * software renderer, and reads the result back. SDL queues drawing commands, so the pixels are
 * complete only after a flush, which both drawing and reading see to. Saving a PNG goes through
 * the same snapshot as any other read.
 */
#include "engine/backend/sdl/software_renderer.hpp"

#include <SDL.h>

#include <fstream>
#include <stdexcept>

#include "engine/backend/sdl/font_locator.hpp"
#include "engine/image/texture.hpp"
#include "engine/log/log.hpp"
#include "engine/store/image_codec.hpp"

namespace engine {

SoftwareRenderer::SoftwareRenderer(int width, int height, Log& log, std::filesystem::path fontFile)
    : width_(width), height_(height), log_(log) {
  // ARGB8888 is the software renderer's fastest target (RGBA32 is about twice as slow).
  surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (surface_) renderer_ = SDL_CreateSoftwareRenderer(surface_);
  // Without a surface renderer_ stays null, so this one test covers both creations failing.
  if (!renderer_) throw std::runtime_error(std::string("Cannot make a software drawing surface: ") + SDL_GetError());
  if (fontFile.empty()) fontFile = FontLocator::FindDefault(log);
  drawer_ = std::make_unique<SdlFrameDrawer>(renderer_, log, std::move(fontFile), true);
  drawer_->painter().SetTarget(surface_);
}

SoftwareRenderer::~SoftwareRenderer() {
  drawer_.reset();  // its textures belong to the renderer
  // The renderer draws into the surface, so it goes first.
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (surface_) SDL_FreeSurface(surface_);
}

void SoftwareRenderer::Draw(World& world) {
  if (!drawer_->Draw(world, width_, height_, damage_drawing_).empty()) SDL_RenderFlush(renderer_);
}

std::shared_ptr<Texture> SoftwareRenderer::Snapshot() const {
  SDL_RenderFlush(renderer_);
  auto t = std::make_shared<Texture>(width_, height_);
  // The surface's rows may be padded, hence its own pitch; the texture's are tightly packed at
  // four bytes a pixel.
  SDL_ConvertPixels(width_, height_, surface_->format->format, surface_->pixels, surface_->pitch,
                    SDL_PIXELFORMAT_RGBA32, t->EditPixels().data(), width_ * 4);
  return t;
}

bool SoftwareRenderer::SavePng(const std::filesystem::path& file) const {
  std::vector<uint8_t> png = EncodePng(*Snapshot());
  std::error_code ec;
  // The error is not looked at here: a missing directory makes the open below fail, which is
  // reported.
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  std::ofstream out(file, std::ios::binary);
  if (!png.empty() && out) out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  if (png.empty() || !out) {
    log_.Error("Cannot write the screenshot " + file.string());
    return false;
  }
  log_.Info("Screenshot " + file.string());
  return true;
}

}  // namespace engine
