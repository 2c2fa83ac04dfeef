/*
 * Draws the benchmark frame with SDL2's software renderer into a 640 x 480 RGB565 surface. The
 * constructor makes the surface, the renderer on it and two keyed textures; the drawing methods
 * then work on that shared target. Each of them ends with a flush, since SDL queues render
 * commands: without it the timing would miss the drawing and Pixels could show an older picture.
 */
#include <SDL.h>

#include <cstdio>
#include <cstdlib>

#include "peers.h"

namespace fendra::bench {

struct SdlFrame::Objects {
    SDL_Surface* screen = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* object = nullptr;
    SDL_Texture* back = nullptr;
    std::vector<std::uint16_t> objectPixels = ObjectPicture();
    std::vector<std::uint16_t> backPixels = BackgroundPicture();
};

namespace {

// A texture of an RGB565 picture whose black is its colour key.
SDL_Texture* KeyedTexture(SDL_Renderer* renderer, std::vector<std::uint16_t>& pixels, int width, int height)
{
    // The surface borrows the vector's pixels and is needed only until the texture has been made
    // from it.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), width, height, 16, width * 2, SDL_PIXELFORMAT_RGB565);
    SDL_SetColorKey(surface, SDL_TRUE, 0);
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
    SDL_FreeSurface(surface);
    if (!texture) {
        std::fprintf(stderr, "SDL: %s\n", SDL_GetError());
        std::exit(1);
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    return texture;
}

} // namespace

SdlFrame::SdlFrame() : objects_(std::make_unique<Objects>()), sprites_(HeaviestSprites())
{
    Objects& o = *objects_;
    // Must come before the textures, which take their scale mode from this hint when they are
    // created.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    o.screen = SDL_CreateRGBSurfaceWithFormat(0, 640, 480, 16, SDL_PIXELFORMAT_RGB565);
    o.renderer = SDL_CreateSoftwareRenderer(o.screen);
    if (!o.renderer) {
        std::fprintf(stderr, "SDL: %s\n", SDL_GetError());
        std::exit(1);
    }
    o.object = KeyedTexture(o.renderer, o.objectPixels, 64, 64);
    o.back = KeyedTexture(o.renderer, o.backPixels, 512, 384);
}

SdlFrame::~SdlFrame()
{
    // Released in reverse order of dependence: textures, then their renderer, then the surface it
    // draws on.
    SDL_DestroyTexture(objects_->object);
    SDL_DestroyTexture(objects_->back);
    SDL_DestroyRenderer(objects_->renderer);
    SDL_FreeSurface(objects_->screen);
}

const std::uint16_t* SdlFrame::Pixels() const { return static_cast<const std::uint16_t*>(objects_->screen->pixels); }

void SdlFrame::Clear()
{
    SDL_SetRenderDrawColor(objects_->renderer, 0, 0, 0, 255);
    SDL_RenderClear(objects_->renderer);
    SDL_RenderFlush(objects_->renderer);
}

void SdlFrame::Background()
{
    const SDL_Rect all{0, 0, 640, 480};
    SDL_RenderCopy(objects_->renderer, objects_->back, nullptr, &all);
    SDL_RenderFlush(objects_->renderer);
}

void SdlFrame::Sprites()
{
    for (const SpriteDraw& s : sprites_) {
        const SDL_Rect rect{static_cast<int>(s.x), static_cast<int>(s.y), s.size, s.size};
        SDL_SetTextureAlphaMod(objects_->object, static_cast<Uint8>(s.alpha * 255));
        // SDL wants degrees: 0.3 radians become about 17.19. The null centre turns the sprite
        // about the middle of rect.
        SDL_RenderCopyEx(objects_->renderer, objects_->object, nullptr, &rect, s.angle * 57.29577951308232, nullptr,
                         SDL_FLIP_NONE);
    }
    SDL_RenderFlush(objects_->renderer);
}

} // namespace fendra::bench
