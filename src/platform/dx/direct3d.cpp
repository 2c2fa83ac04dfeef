/*
 * Offers a small subset of Direct3D 7 on a software rasterizer. CreateDevice binds a device to one
 * render target, and the device fills its state arrays from the rule tables. The setters store a
 * value only when its rule accepts it, so DrawTriangle reads states without testing them again.
 * Drawing has to happen between BeginScene and EndScene. DrawPrimitive first works out which
 * columns of which bands of rows the triangles may touch, then asks the target for its pixels with
 * those boxes, and only then rasterizes. Refusals go through Fail, and the code after each one
 * relies on it not returning.
 */
#include <algorithm>
#include <climits>
#include <cmath>
#include <string>
#include <utility>

#include "platform/dx/dx.h"
#include "platform/dx/dx_detail.h"
#include "platform/pixels/raster.h"
#include "platform/base/error.h"

namespace fendra {

namespace {

// Which values a state may take in this subset: any, only its default, or one of a short list.
struct StateRule {
    // The default value is accepted under every kind. OneOf adds the first `count` entries of
    // `allowed`; the other two kinds leave the list empty.
    enum Kind { Any, OnlyDefault, OneOf };
    std::uint32_t state = 0;
    std::uint32_t defaultValue = 0;
    Kind kind = Any;
    // Must equal the number of entries filled in. One too many would let in the value 0 from the
    // zeroed rest of the list, and more than 5 would read past its end.
    int count = 0;
    std::uint32_t allowed[5] = {};
};

constexpr std::uint32_t kTrue = 1;

// The render states this subset knows, with their Direct3D 7 defaults (no depth buffer is attached, so
// depth testing starts off). States whose other values would need features the software device does
// not have (depth, fog, stencil, alpha testing, wireframe) accept only their defaults; dithering is a
// hint, accepted and not done.
constexpr StateRule kRenderRules[] = {
    {D3DRENDERSTATE_TEXTUREPERSPECTIVE, kTrue, StateRule::Any, 0, {}},
    {D3DRENDERSTATE_ZENABLE, 0, StateRule::OnlyDefault, 0, {}},
    {D3DRENDERSTATE_FILLMODE, D3DFILL_SOLID, StateRule::OnlyDefault, 0, {}},
    {D3DRENDERSTATE_SHADEMODE, D3DSHADE_GOURAUD, StateRule::OneOf, 2, {D3DSHADE_FLAT, D3DSHADE_GOURAUD}},
    {D3DRENDERSTATE_ZWRITEENABLE, kTrue, StateRule::Any, 0, {}},
    {D3DRENDERSTATE_ALPHATESTENABLE, 0, StateRule::OnlyDefault, 0, {}},
    {D3DRENDERSTATE_LASTPIXEL, kTrue, StateRule::Any, 0, {}},
    {D3DRENDERSTATE_SRCBLEND, D3DBLEND_ONE, StateRule::OneOf, 4, {D3DBLEND_ZERO, D3DBLEND_ONE, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA}},
    {D3DRENDERSTATE_DESTBLEND, D3DBLEND_ZERO, StateRule::OneOf, 4, {D3DBLEND_ZERO, D3DBLEND_ONE, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA}},
    {D3DRENDERSTATE_CULLMODE, D3DCULL_CCW, StateRule::OneOf, 3, {D3DCULL_NONE, D3DCULL_CW, D3DCULL_CCW}},
    {D3DRENDERSTATE_ZFUNC, D3DCMP_LESSEQUAL, StateRule::Any, 0, {}},
    {D3DRENDERSTATE_ALPHAREF, 0, StateRule::Any, 0, {}},
    {D3DRENDERSTATE_ALPHAFUNC, D3DCMP_ALWAYS, StateRule::Any, 0, {}},
    {D3DRENDERSTATE_DITHERENABLE, 0, StateRule::Any, 0, {}},
    {D3DRENDERSTATE_ALPHABLENDENABLE, 0, StateRule::Any, 0, {}},
    {D3DRENDERSTATE_FOGENABLE, 0, StateRule::OnlyDefault, 0, {}},
    {D3DRENDERSTATE_SPECULARENABLE, 0, StateRule::OnlyDefault, 0, {}},
    {D3DRENDERSTATE_STIPPLEDALPHA, 0, StateRule::OnlyDefault, 0, {}},
    {D3DRENDERSTATE_COLORKEYENABLE, 0, StateRule::Any, 0, {}},
    {D3DRENDERSTATE_STENCILENABLE, 0, StateRule::OnlyDefault, 0, {}},
    {D3DRENDERSTATE_TEXTUREFACTOR, 0xFFFFFFFF, StateRule::Any, 0, {}},
    {D3DRENDERSTATE_CLIPPING, kTrue, StateRule::Any, 0, {}},
    {D3DRENDERSTATE_LIGHTING, kTrue, StateRule::Any, 0, {}},
    {D3DRENDERSTATE_COLORVERTEX, kTrue, StateRule::Any, 0, {}},
    {D3DRENDERSTATE_COLORKEYBLENDENABLE, 0, StateRule::Any, 0, {}},
};

// The stage rules below name these elements one by one because an array member cannot be
// initialised from another array.
constexpr std::uint32_t kOps[] = {D3DTOP_DISABLE, D3DTOP_SELECTARG1, D3DTOP_SELECTARG2, D3DTOP_MODULATE, D3DTOP_ADD};
constexpr std::uint32_t kArgs[] = {D3DTA_DIFFUSE, D3DTA_CURRENT, D3DTA_TEXTURE, D3DTA_TFACTOR};

// Stage 0's states with their defaults. Textures have one level, so every mip filter draws the same.
constexpr StateRule kStageRules[] = {
    {D3DTSS_COLOROP, D3DTOP_MODULATE, StateRule::OneOf, 5, {kOps[0], kOps[1], kOps[2], kOps[3], kOps[4]}},
    {D3DTSS_COLORARG1, D3DTA_TEXTURE, StateRule::OneOf, 4, {kArgs[0], kArgs[1], kArgs[2], kArgs[3]}},
    {D3DTSS_COLORARG2, D3DTA_CURRENT, StateRule::OneOf, 4, {kArgs[0], kArgs[1], kArgs[2], kArgs[3]}},
    {D3DTSS_ALPHAOP, D3DTOP_SELECTARG1, StateRule::OneOf, 5, {kOps[0], kOps[1], kOps[2], kOps[3], kOps[4]}},
    {D3DTSS_ALPHAARG1, D3DTA_TEXTURE, StateRule::OneOf, 4, {kArgs[0], kArgs[1], kArgs[2], kArgs[3]}},
    {D3DTSS_ALPHAARG2, D3DTA_CURRENT, StateRule::OneOf, 4, {kArgs[0], kArgs[1], kArgs[2], kArgs[3]}},
    {D3DTSS_TEXCOORDINDEX, 0, StateRule::OnlyDefault, 0, {}},
    {D3DTSS_ADDRESS, D3DTADDRESS_WRAP, StateRule::OnlyDefault, 0, {}},
    {D3DTSS_ADDRESSU, D3DTADDRESS_WRAP, StateRule::OnlyDefault, 0, {}},
    {D3DTSS_ADDRESSV, D3DTADDRESS_WRAP, StateRule::OnlyDefault, 0, {}},
    {D3DTSS_MAGFILTER, D3DTFG_POINT, StateRule::OnlyDefault, 0, {}},
    {D3DTSS_MINFILTER, D3DTFN_POINT, StateRule::OnlyDefault, 0, {}},
    {D3DTSS_MIPFILTER, D3DTFP_NONE, StateRule::OneOf, 3, {D3DTFP_NONE, D3DTFP_POINT, D3DTFP_LINEAR}},
};

// Searches from the front and returns a pointer into the constant table, or null for a state that
// is not listed. The size is deduced, so the same function serves both tables. Callers use the
// null to keep unlisted numbers from indexing the state arrays.
template <std::size_t N>
const StateRule* FindRule(const StateRule (&rules)[N], std::uint32_t state)
{
    for (const auto& rule : rules)
        if (rule.state == state)
            return &rule;
    return nullptr;
}

// Takes FindRule's result as it is, null included; `state` is there only for the message. For
// example, D3DRENDERSTATE_ZENABLE has the kind OnlyDefault and the default 0: the value 0 passes,
// while 1 fails because its empty list adds nothing.
void Check(const StateRule* rule, std::uint32_t value, const char* call, std::uint32_t state)
{
    // Has to come first, as the rule is read right below.
    if (!rule)
        Fail(call, "state " + std::to_string(state) + " is not offered");
    bool ok = rule->kind == StateRule::Any || value == rule->defaultValue;
    for (int i = 0; i < rule->count; ++i)
        ok = ok || rule->allowed[i] == value;
    if (!ok)
        Fail(call, "state " + std::to_string(state) + " cannot take the value " + std::to_string(value));
}

} // namespace

Direct3D7::Direct3D7(std::shared_ptr<dx_detail::Display> display) : display_(std::move(display)) {}

// Each successful call makes a new device, which shares ownership of the target and so keeps it
// alive. Whether a surface can be drawn to was settled when it was made: the capability is only
// tested here, not added.
std::shared_ptr<Direct3DDevice7> Direct3D7::CreateDevice(std::string_view guid,
                                                         const std::shared_ptr<DirectDrawSurface7>& target)
{
    const char* call = "Direct3D7.CreateDevice";
    if (guid != "IID_IDirect3DHALDevice")
        Fail(call, "there is no device \"" + std::string(guid) + "\", only \"IID_IDirect3DHALDevice\"");
    if (!display_->screen.HasHardwareDevice())
        Fail(call, "the screen has no hardware 3D device");
    if (!target)
        Fail(call, "no render target");
    if (!(target->Caps().dwCaps & DDSCAPS_3DDEVICE))
        Fail(call, "the render target was not made with DDSCAPS_3DDEVICE");
    return std::make_shared<Direct3DDevice7>(target);
}

// State numbers index the arrays directly, so the arrays must reach past the highest state number
// in the tables. Only listed states are set here, and the getters refuse the others.
Direct3DDevice7::Direct3DDevice7(std::shared_ptr<DirectDrawSurface7> target) : target_(std::move(target))
{
    for (const auto& rule : kRenderRules)
        renderStates_[rule.state] = rule.defaultValue;
    for (const auto& rule : kStageRules)
        stageStates_[rule.state] = rule.defaultValue;
}

void Direct3DDevice7::BeginScene()
{
    // Scenes do not nest: a second BeginScene fails and leaves the first scene open.
    if (inScene_)
        Fail("Direct3DDevice7.BeginScene", "a scene is already open (D3DERR_SCENE_IN_SCENE)");
    inScene_ = true;
}

void Direct3DDevice7::EndScene()
{
    if (!inScene_)
        Fail("Direct3DDevice7.EndScene", "no scene is open (D3DERR_SCENE_NOT_IN_SCENE)");
    inScene_ = false;
}

void Direct3DDevice7::SetRenderState(std::uint32_t state, std::uint32_t value)
{
    const char* call = "Direct3DDevice7.SetRenderState";
    // Checked before the write, because `state` is the caller's number and becomes an index. A
    // refused value leaves the earlier one in place.
    Check(FindRule(kRenderRules, state), value, call, state);
    renderStates_[state] = value;
}

std::uint32_t Direct3DDevice7::GetRenderState(std::uint32_t state) const
{
    // Reading needs the same guard as writing, since an unlisted number would index the array
    // unchecked.
    if (!FindRule(kRenderRules, state))
        Fail("Direct3DDevice7.GetRenderState", "state " + std::to_string(state) + " is not offered");
    return renderStates_[state];
}

void Direct3DDevice7::SetTextureStageState(std::uint32_t stage, std::uint32_t type, std::uint32_t value)
{
    const char* call = "Direct3DDevice7.SetTextureStageState";
    // Applies to every request for another stage, even one that would only disable stage 1.
    if (stage != 0)
        Fail(call, "only texture stage 0 is offered");
    Check(FindRule(kStageRules, type), value, call, type);
    stageStates_[type] = value;
}

std::uint32_t Direct3DDevice7::GetTextureStageState(std::uint32_t stage, std::uint32_t type) const
{
    if (stage != 0 || !FindRule(kStageRules, type))
        Fail("Direct3DDevice7.GetTextureStageState", "only the states of texture stage 0 are offered");
    return stageStates_[type];
}

void Direct3DDevice7::SetTexture(std::uint32_t stage, const std::shared_ptr<DirectDrawSurface7>& texture)
{
    const char* call = "Direct3DDevice7.SetTexture";
    if (stage != 0)
        Fail(call, "only texture stage 0 is offered");
    // A null texture passes and unbinds the current one, after which triangles are drawn
    // untextured. A bound texture is co-owned by the device until another takes its place.
    if (texture && !(texture->Caps().dwCaps & DDSCAPS_TEXTURE))
        Fail(call, "the surface is no texture (DDSCAPS_TEXTURE)");
    texture_ = texture;
}

// All checks come before the target's pixels are touched, so a refused call draws nothing. An
// empty triangle list, even with a null pointer, is valid: it makes no boxes and no triangles.
void Direct3DDevice7::DrawPrimitive(std::uint32_t primitiveType, std::uint32_t vertexFormat,
                                    const D3DTLVERTEX* vertices, std::uint32_t vertexCount, std::uint32_t flags)
{
    const char* call = "Direct3DDevice7.DrawPrimitive";
    if (!inScene_)
        Fail(call, "drawing happens between BeginScene and EndScene (D3DERR_SCENE_NOT_IN_SCENE)");
    if (vertexFormat != D3DFVF_TLVERTEX)
        Fail(call, "only transformed and lit vertices (D3DFVF_TLVERTEX) are offered");
    if (primitiveType != D3DPT_TRIANGLELIST && primitiveType != D3DPT_TRIANGLESTRIP)
        Fail(call, "only triangle lists and strips are offered");
    if (!vertices && vertexCount != 0)
        Fail(call, "no vertices");
    if (flags != 0)
        Fail(call, "no flags are offered");
    if (primitiveType == D3DPT_TRIANGLELIST && vertexCount % 3 != 0)
        Fail(call, "a triangle list takes a multiple of 3 vertices");
    // The first triangle takes three vertices and each further vertex adds one, so 5 vertices make
    // 3 triangles. Unlike an empty list, an empty strip is refused.
    if (primitiveType == D3DPT_TRIANGLESTRIP && vertexCount < 3)
        Fail(call, "a triangle strip takes at least 3 vertices");
    if (target_->IsLost())
        Fail(call, "the render target was lost (DDERR_SURFACELOST)");
    // The target is told first where the call may draw: per band of rows, the columns its triangles
    // span there.
    bands_.assign(static_cast<std::size_t>((target_->Height() + kBandRows - 1) / kBandRows), {INT_MAX, INT_MIN});
    // Written as `i + 2 < vertexCount` because `vertexCount - 2` would wrap round for a count of
    // 0. The winding does not matter for the extent, so strips need no swapping here.
    for (std::uint32_t i = 0; i + 2 < vertexCount; i += primitiveType == D3DPT_TRIANGLELIST ? 3 : 1)
        AddToBands(vertices[i], vertices[i + 1], vertices[i + 2]);
    boxes_.clear();
    // A band that no triangle reached still has INT_MAX before INT_MIN and makes no box.
    for (std::size_t band = 0; band < bands_.size(); ++band) {
        if (bands_[band].first <= bands_[band].second) {
            const int top = static_cast<int>(band) * kBandRows;
            // The box is a whole band high, so the last one can end below the target when the
            // height is no multiple of kBandRows.
            boxes_.push_back(RECT{bands_[band].first, top, bands_[band].second, top + kBandRows});
        }
    }
    // Asked for once, after the boxes are complete; the pointer then serves all triangles of the
    // call.
    std::uint16_t* pixels = target_->PixelsToDrawIn(boxes_);
    if (primitiveType == D3DPT_TRIANGLELIST) {
        for (std::uint32_t i = 0; i + 2 < vertexCount; i += 3)
            DrawTriangle(pixels, vertices[i], vertices[i + 1], vertices[i + 2]);
    } else {
        // Every other triangle of a strip is taken in the opposite order, so that all keep one winding.
        for (std::uint32_t i = 0; i + 2 < vertexCount; ++i) {
            // With vertices 0 to 3 the triangles are (0, 1, 2) and (1, 3, 2). Taken as (1, 2, 3),
            // the second would face the other way in a flat strip, and culling would drop it.
            if (i % 2 == 0)
                DrawTriangle(pixels, vertices[i], vertices[i + 1], vertices[i + 2]);
            else
                DrawTriangle(pixels, vertices[i], vertices[i + 2], vertices[i + 1]);
        }
    }
}

// Widens the column range of each band the triangle meets, so that after all calls a band holds
// the union. A range runs from its first column up to, but not including, its second. A range too
// wide only enlarges a box; one too narrow would let pixels be drawn that the target was not told
// about.
void Direct3DDevice7::AddToBands(const D3DTLVERTEX& a, const D3DTLVERTEX& b, const D3DTLVERTEX& c)
{
    const D3DTLVERTEX* v[3] = {&a, &b, &c};
    const int height = target_->Height();
    const int width = target_->Width();
    for (const D3DTLVERTEX* p : v) {
        // A vertex the rasterizer refuses draws nothing; one it might draw with is taken as covering all.
        if (!std::isfinite(p->sx) || !std::isfinite(p->sy) || std::fabs(p->sx) > 16384 || std::fabs(p->sy) > 16384) {
            // Nothing wider can be added, so the other vertices need no look. Leaving here also
            // keeps NaN, infinity and huge values away from the conversions to int below, where
            // they would be undefined.
            for (auto& band : bands_)
                band = {0, width};
            return;
        }
    }
    // Pixel centres lie on integer coordinates; a pixel is drawn when its centre lies inside, so the
    // rows y0..y1 of a band draw only where the triangle meets the strip y0 <= y <= y1. A pixel more
    // on every side covers the snapping of the vertices to 1/16 pixel.
    const double low = std::min({a.sy, b.sy, c.sy}), high = std::max({a.sy, b.sy, c.sy});
    // The clamp comes before the division into bands. A triangle from y 10.4 to 20.2 counts as
    // rows 9 to 22.
    const int first = std::max(0, static_cast<int>(std::floor(low)) - 1) / kBandRows;
    const int last = std::min(height - 1, static_cast<int>(std::ceil(high)) + 1) / kBandRows;
    for (int band = first; band <= last && band < static_cast<int>(bands_.size()); ++band) {
        // The strip reaches one row beyond the band on both sides: for band 0 it runs from -1 to
        // kBandRows, while the band's own rows are 0 to kBandRows - 1.
        const double top = band * kBandRows - 1.0, bottom = band * kBandRows + kBandRows;
        double lo = INFINITY, hi = -INFINITY;
        // The part of a triangle inside a strip has its leftmost and rightmost points either at a
        // vertex in the strip or where an edge crosses one of its two lines, so looking at those
        // is enough.
        for (int i = 0; i < 3; ++i) {
            const D3DTLVERTEX& p = *v[i];
            const D3DTLVERTEX& q = *v[(i + 1) % 3];
            if (p.sy >= top && p.sy <= bottom) {
                lo = std::min(lo, static_cast<double>(p.sx));
                hi = std::max(hi, static_cast<double>(p.sx));
            }
            // Where the edge crosses the strip's two lines.
            for (const double y : {top, bottom}) {
                // Negative only when the ends lie strictly on opposite sides of the line, so the
                // division below never has equal heights. An end exactly on the line is caught by
                // the vertex test above.
                if ((p.sy - y) * (q.sy - y) < 0) {
                    // An edge from (0, 0) to (10, 20) crosses y = 5 at x = 0 + 10 * 5 / 20 = 2.5.
                    const double x = p.sx + (q.sx - p.sx) * (y - p.sy) / (q.sy - p.sy);
                    lo = std::min(lo, x);
                    hi = std::max(hi, x);
                }
            }
        }
        // The triangle misses this strip. The limits are still infinite then and must not reach
        // the conversions to int.
        if (lo > hi)
            continue;
        auto& extent = bands_[static_cast<std::size_t>(band)];
        // With `lo` 4.3 and `hi` 9.6 the range becomes 3 to 11, that is columns 3 to 10. A
        // triangle ending at x = -50 gives 0 and -48, which alone makes no box in DrawPrimitive.
        extent.first = std::min(extent.first, std::max(0, static_cast<int>(std::floor(lo)) - 1));
        extent.second = std::max(extent.second, std::min(width, static_cast<int>(std::floor(hi)) + 2));
    }
}

// Gathers the current states and texture into the rasterizer's own structures, anew for each
// triangle. `pixels` must be the pointer DrawPrimitive got for its boxes.
void Direct3DDevice7::DrawTriangle(std::uint16_t* pixels, const D3DTLVERTEX& a, const D3DTLVERTEX& b, const D3DTLVERTEX& c)
{
    using namespace dx_detail;
    // The triangle is set up on the target's size; its pixels are taken once its box is known.
    RasterTarget target{nullptr, target_->Width(), target_->Height()};
    // Stage 0 disabled means no texturing at all.
    const bool textured = texture_ && stageStates_[D3DTSS_COLOROP] != D3DTOP_DISABLE;
    RasterTexture texture;
    if (textured)
        texture = RasterTexture{std::as_const(*texture_).Pixels(), texture_->Width(), texture_->Height(),
                                texture_->HasSourceKey(), texture_->SourceKey()};
    RasterState state;
    // Only the states read in this function reach the rasterizer. Others that the tables accept,
    // such as D3DRENDERSTATE_LIGHTING, are stored and can be read back but change nothing here.
    state.alphaBlend = renderStates_[D3DRENDERSTATE_ALPHABLENDENABLE] != 0;
    state.srcBlend = renderStates_[D3DRENDERSTATE_SRCBLEND];
    state.destBlend = renderStates_[D3DRENDERSTATE_DESTBLEND];
    state.colorKey = renderStates_[D3DRENDERSTATE_COLORKEYENABLE] != 0;
    state.shadeMode = renderStates_[D3DRENDERSTATE_SHADEMODE];
    state.textureFactor = renderStates_[D3DRENDERSTATE_TEXTUREFACTOR];
    state.colorOp = stageStates_[D3DTSS_COLOROP];
    state.colorArg1 = stageStates_[D3DTSS_COLORARG1];
    state.colorArg2 = stageStates_[D3DTSS_COLORARG2];
    state.alphaOp = stageStates_[D3DTSS_ALPHAOP];
    state.alphaArg1 = stageStates_[D3DTSS_ALPHAARG1];
    state.alphaArg2 = stageStates_[D3DTSS_ALPHAARG2];
    // Points at the local `texture`, so it must not be kept beyond this call. Null stands for
    // drawing without a texture.
    const RasterTexture* tex = textured ? &texture : nullptr;
    const TriangleSetup setup = SetupTriangle(target, tex, state, renderStates_[D3DRENDERSTATE_CULLMODE],
                                              renderStates_[D3DRENDERSTATE_TEXTUREPERSPECTIVE] != 0, a, b, c);
    if (!setup.visible)
        return;
    target.pixels = pixels;
    // RasterizeFast tells by its result whether it took the triangle, and RasterizePlain draws
    // what it turned down. It has to turn a triangle down before drawing any of it, or blended
    // pixels would be blended twice. `plain_` skips the attempt altogether.
    if (plain_ || !RasterizeFast(target, tex, state, setup))
        RasterizePlain(target, tex, state, setup);
}

} // namespace fendra
