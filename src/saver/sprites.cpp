// Spawning, moving and drawing the sprites.

#include <cassert>

#include "platform/base/error.h"
#include "platform/base/numbers.h"
#include "platform/toolkit/toolkit.h"
#include "render/render.h"
#include "render/run_context.h"
#include "saver/fendra_s.h"
#include "saver/render_calls.h"

namespace fendra {

namespace {

constexpr float kLargestScale = 2.5f;
constexpr float kSmallestScale = 0.4f;

// The first free slot, or a new one at the end when every slot is live.
Sprite& FreeSlot(SpriteTable& sprites)
{
    for (Sprite& sprite : sprites) {
        if (!sprite.Live)
            return sprite;
    }
    sprites.emplace_back();
    return sprites.back();
}

// Moves one coordinate and bounces it off the edges 0 and `extent` - `size` x `scale`. The product
// with the frame time is taken in double and stored as float; the limit and the comparisons are float.
void MoveAndBounce(float& position, float& velocity, double frameTime, std::int16_t size, float scale,
                   float extent)
{
    position = static_cast<float>(position + velocity * frameTime);
    const float limit = extent - static_cast<float>(size) * scale;
    if (position > limit) {
        position = limit;
        velocity = -velocity;
    } else if (position < 0.0f) {
        position = 0.0f;
        velocity = -velocity;
    }
}

void MoveSprite(Sprite& s, double frameTime)
{
    MoveAndBounce(s.X, s.VelocityX, frameTime, s.Width, s.Scale, kScreenWidth);
    MoveAndBounce(s.Y, s.VelocityY, frameTime, s.Height, s.Scale, kScreenHeight);
    s.Angle = static_cast<float>(s.Angle + s.AngularVelocity * frameTime);

    // Scale may pass either bound by one frame's change before it turns.
    s.Scale = static_cast<float>(s.Scale + s.ScaleRate * frameTime);
    if (s.Scale >= kLargestScale)
        s.ScaleRate = -1.0f;
    if (s.Scale <= kSmallestScale)
        s.ScaleRate = 1.0f;

    s.Additive = false;

    // Alpha, unlike Scale, stays within 0 to 1.
    s.Alpha = static_cast<float>(s.Alpha + s.AlphaRate * frameTime);
    if (s.Alpha >= 1.0f) {
        s.Alpha = 1.0f;
        s.AlphaRate = -1.0f;
    }
    if (s.Alpha <= 0.0f) {
        s.Alpha = 0.0f;
        s.AlphaRate = 1.0f;
    }
}

} // namespace

void Fendra_S::AddSprite()
{
    Sprite& s = FreeSlot(state_.Sprites);
    Toolkit& tk = ctx_.toolkit;
    tk.Randomize();
    // The eight draws come in this order: X, Y, the two speeds, the spin direction, the spin rate,
    // Alpha and Scale. Each expression is taken in double, so the ranges hold for every r below 1.
    s.Live = true;
    s.X = static_cast<float>(static_cast<double>(tk.Rnd()) * kScreenWidth);
    s.Y = static_cast<float>(static_cast<double>(tk.Rnd()) * kScreenHeight);
    s.VelocityX = static_cast<float>(Floor(static_cast<double>(tk.Rnd()) * 131.0 + 60.0));
    s.VelocityY = static_cast<float>(Floor(static_cast<double>(tk.Rnd()) * 126.0 + 60.0));
    const double direction = tk.Rnd() > 0.5f ? -1.0 : 1.0;
    s.AngularVelocity = static_cast<float>(direction * Floor(static_cast<double>(tk.Rnd()) * 75.0 + 15.0) / 10.0);
    s.Red = 1.0f;
    s.Green = 1.0f;
    s.Blue = 1.0f;
    s.Alpha = tk.Rnd();
    const SurfaceEntry& picture = SurfaceAt(ctx_.Render, s.SurfaceIndex);
    s.Width = picture.Width;
    s.Height = picture.Height;
    s.Scale = static_cast<float>(Floor(static_cast<double>(tk.Rnd()) * 25.0 + 5.0) / 10.0);
    s.ScaleRate = 1.0f;
    s.AlphaRate = -1.0f;
}

void Fendra_S::HandleSprites()
{
    render_.BeginScene(ctx_);
    // The bound is taken once: nothing in the loop changes the table's size.
    const std::size_t count = state_.Sprites.size();
    for (std::size_t i = 0; i < count; ++i) {
        Sprite& s = state_.Sprites[i];
        if (!s.Live)
            continue;
        MoveSprite(s, state_.FrameTime);
        // The whole picture from its corner, at the sprite's scale.
        render_.DrawSprite(ctx_, {.SurfaceIndex = static_cast<std::int16_t>(s.SurfaceIndex),
                                  .X = s.X,
                                  .Y = s.Y,
                                  .SrcWidth = s.Width,
                                  .SrcHeight = s.Height,
                                  .DestWidth = CInt16(static_cast<float>(s.Width) * s.Scale),
                                  .DestHeight = CInt16(static_cast<float>(s.Height) * s.Scale),
                                  .Additive = s.Additive,
                                  .Alpha = s.Alpha,
                                  .Red = s.Red,
                                  .Green = s.Green,
                                  .Blue = s.Blue,
                                  .Angle = s.Angle});
    }
    assert(state_.Sprites.size() == count);
    render_.EndScene(ctx_);
}

} // namespace fendra
