#include "platform/wayland/damage_rects.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace fendra {

namespace {

long long Area(const RECT& r) { return static_cast<long long>(r.right - r.left) * (r.bottom - r.top); }

RECT Joint(const RECT& a, const RECT& b)
{
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

// The pixels the joint rectangle of `a` and `b` covers beyond the two (their overlap counted once).
long long Waste(const RECT& a, const RECT& b)
{
    const long long overlapWidth = std::max(0, std::min(a.right, b.right) - std::max(a.left, b.left));
    const long long overlapHeight = std::max(0, std::min(a.bottom, b.bottom) - std::max(a.top, b.top));
    return Area(Joint(a, b)) - Area(a) - Area(b) + overlapWidth * overlapHeight;
}

// A join that wastes no more pixels than this is made at once, without looking for a cheaper one.
constexpr long long kCheapWaste = 4096;

// Makes the cheap joins among rectangles in the same or touching rows: the scaler reports a changed
// block as a stack of bands, each band as the runs of changed columns, with small gaps between them.
void JoinCheaply(std::vector<RECT>& rects)
{
    std::sort(rects.begin(), rects.end(), [](const RECT& a, const RECT& b) { return a.top < b.top; });
    std::size_t kept = 0;
    for (std::size_t i = 0; i < rects.size(); ++i) {
        RECT r = rects[i];
        // Any rectangle kept so far that reaches down to r's rows may join it; after a join, r has
        // grown and every kept one is looked at again.
        for (std::size_t k = kept; k-- > 0;) {
            if (rects[k].bottom < r.top)
                continue;
            if (Waste(rects[k], r) <= kCheapWaste) {
                r = Joint(rects[k], r);
                rects[k] = rects[--kept];
                k = kept;
            }
        }
        rects[kept++] = r;
    }
    rects.resize(kept);
}

} // namespace

std::vector<RECT> JoinDamage(std::vector<RECT> rects, std::size_t most)
{
    std::erase_if(rects, [](const RECT& r) { return r.right <= r.left || r.bottom <= r.top; });
    most = std::max<std::size_t>(most, 1);
    if (rects.size() <= most)
        return rects;
    JoinCheaply(rects);
    if (rects.size() <= most)
        return rects;
    // The waste of joining every pair, and each rectangle's cheapest partner, kept from join to join:
    // a join changes only the pairs of the rectangle it makes and of the one it takes in.
    const std::size_t n = rects.size();
    constexpr long long kNone = std::numeric_limits<long long>::max();
    std::vector<long long> waste(n * n, kNone);
    std::vector<bool> joined(n, false);
    std::vector<std::size_t> partner(n, 0);
    const auto findPartner = [&](std::size_t a) {
        long long best = kNone;
        for (std::size_t b = 0; b < n; ++b)
            if (b != a && !joined[b] && waste[a * n + b] < best) {
                best = waste[a * n + b];
                partner[a] = b;
            }
    };
    for (std::size_t a = 0; a < n; ++a)
        for (std::size_t b = a + 1; b < n; ++b)
            waste[a * n + b] = waste[b * n + a] = Waste(rects[a], rects[b]);
    for (std::size_t a = 0; a < n; ++a)
        findPartner(a);
    for (std::size_t left = n; left > most; --left) {
        std::size_t bestA = n;
        for (std::size_t a = 0; a < n; ++a)
            if (!joined[a] && (bestA == n || waste[a * n + partner[a]] < waste[bestA * n + partner[bestA]]))
                bestA = a;
        const std::size_t bestB = partner[bestA];
        rects[bestA] = Joint(rects[bestA], rects[bestB]);
        joined[bestB] = true;
        for (std::size_t c = 0; c < n; ++c)
            if (!joined[c] && c != bestA)
                waste[c * n + bestA] = waste[bestA * n + c] = Waste(rects[c], rects[bestA]);
        findPartner(bestA);
        for (std::size_t c = 0; c < n; ++c) {
            if (joined[c] || c == bestA)
                continue;
            if (partner[c] == bestA || partner[c] == bestB)
                findPartner(c);
            else if (waste[c * n + bestA] < waste[c * n + partner[c]])
                partner[c] = bestA;
        }
    }
    std::vector<RECT> result;
    result.reserve(most);
    for (std::size_t i = 0; i < n; ++i)
        if (!joined[i])
            result.push_back(rects[i]);
    return result;
}

std::size_t RegionRects(const std::vector<RECT>& a, const std::vector<RECT>& b)
{
    std::vector<const RECT*> all;
    std::vector<int> edges;
    for (const std::vector<RECT>* list : {&a, &b})
        for (const RECT& r : *list)
            if (r.left < r.right && r.top < r.bottom) {
                all.push_back(&r);
                edges.push_back(r.top);
                edges.push_back(r.bottom);
            }
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    // Between two successive edges every rectangle covers all rows or none: such a slab is one band,
    // unless it has the runs of the slab right above it.
    std::size_t count = 0;
    std::vector<std::pair<int, int>> ranges, runs, above;
    for (std::size_t e = 0; e + 1 < edges.size(); ++e) {
        ranges.clear();
        for (const RECT* r : all)
            if (r->top <= edges[e] && r->bottom >= edges[e + 1])
                ranges.emplace_back(r->left, r->right);
        std::sort(ranges.begin(), ranges.end());
        runs.clear();
        for (const auto& [left, right] : ranges)
            if (!runs.empty() && left <= runs.back().second)
                runs.back().second = std::max(runs.back().second, right);
            else
                runs.emplace_back(left, right);
        // An empty slab parts the bands on either side; runs equal to those above grow that band.
        if (runs != above)
            count += runs.size();
        above.swap(runs);
    }
    return count;
}

std::vector<RECT> FrameDamage(const std::vector<RECT>& changed, const std::vector<RECT>& before, std::size_t most,
                              std::size_t mostRepainted)
{
    std::vector<RECT> damage = JoinDamage(changed, most);
    while (damage.size() > 1 && RegionRects(before, damage) > mostRepainted) {
        const std::size_t fewer = damage.size() - 1;
        damage = JoinDamage(std::move(damage), fewer);
    }
    return damage;
}

} // namespace fendra
