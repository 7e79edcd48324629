#include "hosts/sdl/scaler.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace hosts {

namespace {

constexpr int kWhole = 256;  // the weights of one target pixel add up to this

// Mixes count colours of from (each picked through index) with their weights,
// channel by channel: two channels at once in each half of a 32-bit word, none
// of which can carry into the next, since the weights add up to 256.
inline uint32_t Mix(const uint32_t* colours, const uint16_t* weights, int count) {
    uint32_t rb = 0;
    uint32_t ag = 0;
    for (int k = 0; k < count; ++k) {
        const uint32_t c = colours[k];
        rb += (c & 0x00FF00FFu) * weights[k];
        ag += ((c >> 8) & 0x00FF00FFu) * weights[k];
    }
    return ((rb >> 8) & 0x00FF00FFu) | (ag & 0xFF00FF00u);
}

// a and b mixed with weight wb of 256 for b: exactly a when wb is 0.
inline uint32_t Mix2(uint32_t a, uint32_t b, uint32_t wb) {
    const uint32_t wa = kWhole - wb;
    const uint32_t rb = (a & 0x00FF00FFu) * wa + (b & 0x00FF00FFu) * wb;
    const uint32_t ag = ((a >> 8) & 0x00FF00FFu) * wa + ((b >> 8) & 0x00FF00FFu) * wb;
    return ((rb >> 8) & 0x00FF00FFu) | (ag & 0xFF00FF00u);
}

// Row a mixed with row b, weight wb of 256 for b, byte by byte: a loop the
// compiler turns into vector instructions.
void MixRows(const uint32_t* a, const uint32_t* b, uint32_t* out, int pixels, uint16_t wb) {
    const auto* pa = reinterpret_cast<const uint8_t*>(a);
    const auto* pb = reinterpret_cast<const uint8_t*>(b);
    auto* po = reinterpret_cast<uint8_t*>(out);
    const uint16_t wa = static_cast<uint16_t>(kWhole - wb);
    const int n = pixels * 4;
    for (int i = 0; i < n; ++i) {
        po[i] = static_cast<uint8_t>(static_cast<uint16_t>(pa[i] * wa + pb[i] * wb) >> 8);
    }
}

}  // namespace

void PictureScaler::Axis::Build(int srcSize, int dstSize) {
    src = srcSize;
    dst = dstSize;
    first.assign(static_cast<size_t>(std::max(dstSize, 0)), 0);
    count.assign(first.size(), 1);
    start.assign(first.size(), 0);
    weights.clear();
    mostTaps = 1;
    if (srcSize <= 0 || dstSize <= 0) {
        return;
    }
    // The whole multiple k the picture is first enlarged by; then a target
    // pixel covers a length of k x src units and a source pixel k x dst.
    const int k = std::max(1, dstSize / srcSize);
    sourceUnits = static_cast<long long>(k) * dstSize;
    targetUnits = static_cast<long long>(k) * srcSize;
    for (int d = 0; d < dstSize; ++d) {
        const long long from = d * targetUnits;
        const long long to = from + targetUnits;
        const int s0 = static_cast<int>(from / sourceUnits);
        const int s1 = static_cast<int>(std::min<long long>((to - 1) / sourceUnits, srcSize - 1));
        first[d] = s0;
        start[d] = static_cast<int>(weights.size());
        int given = 0;
        size_t largest = weights.size();
        for (int s = s0; s <= s1; ++s) {
            const long long overlap =
                std::min(to, (s + 1) * sourceUnits) - std::max(from, s * sourceUnits);
            const int w = static_cast<int>((overlap * kWhole + targetUnits / 2) / targetUnits);
            if (weights.size() > static_cast<size_t>(start[d]) && w > weights[largest]) {
                largest = weights.size();
            }
            weights.push_back(static_cast<uint16_t>(w));
            given += w;
        }
        // Rounding may leave the sum a little off; the largest share takes it.
        weights[largest] = static_cast<uint16_t>(weights[largest] + kWhole - given);
        // A share rounded to nothing at either end is no tap at all.
        int n = s1 - s0 + 1;
        while (n > 1 && weights[start[d] + n - 1] == 0) {
            weights.erase(weights.begin() + start[d] + n - 1);
            --n;
        }
        while (n > 1 && weights[start[d]] == 0) {
            weights.erase(weights.begin() + start[d]);
            ++first[d];
            --n;
        }
        count[d] = n;
        mostTaps = std::max(mostTaps, n);
    }
    second.assign(first.size(), 0);
    secondWeight.assign(first.size(), 0);
    if (mostTaps <= 2) {
        for (int d = 0; d < dstSize; ++d) {
            second[d] = first[d] + count[d] - 1;
            secondWeight[d] = count[d] == 2 ? weights[start[d] + 1] : 0;
        }
    }
}

void PictureScaler::Axis::Span(int s0, int s1, int* d0, int* d1) const {
    if (sourceUnits == 0) {
        *d0 = *d1 = 0;
        return;
    }
    // Target pixel d shows source pixel s when their lengths overlap.
    *d0 = static_cast<int>(std::min<long long>(s0 * sourceUnits / targetUnits, dst));
    *d1 = static_cast<int>(
        std::min<long long>((s1 * sourceUnits + targetUnits - 1) / targetUnits, dst));
}

void PictureScaler::SetSizes(int srcWidth, int srcHeight, int dstWidth, int dstHeight) {
    if (srcWidth == across_.src && dstWidth == across_.dst && srcHeight == down_.src &&
        dstHeight == down_.dst) {
        return;
    }
    across_.Build(srcWidth, dstWidth);
    down_.Build(srcHeight, dstHeight);
    // Every row a target row mixes must be at hand at once.
    const int slots = down_.mostTaps + 1;
    rows_.assign(static_cast<size_t>(slots) * std::max(dstWidth, 0), 0);
    rowInSlot_.assign(static_cast<size_t>(slots), -1);
}

const uint32_t* PictureScaler::ScaledRow(const uint8_t* src, const uint32_t colours[16], int s,
                                         int x0, int x1) {
    const size_t slots = rowInSlot_.size();
    const size_t slot = static_cast<size_t>(s) % slots;
    uint32_t* row = rows_.data() + slot * static_cast<size_t>(across_.dst);
    if (rowInSlot_[slot] == s) {
        return row;
    }
    rowInSlot_[slot] = s;
    const uint8_t* from = src + static_cast<size_t>(s) * across_.src;
    const int* first = across_.first.data();
    if (across_.mostTaps == 1) {
        for (int x = x0; x < x1; ++x) {
            row[x] = colours[from[first[x]]];
        }
        return row;
    }
    if (across_.mostTaps <= 2) {
        const int* second = across_.second.data();
        const uint16_t* wb = across_.secondWeight.data();
        for (int x = x0; x < x1; ++x) {
            const uint32_t a = colours[from[first[x]]];
            row[x] = wb[x] == 0 ? a : Mix2(a, colours[from[second[x]]], wb[x]);
        }
        return row;
    }
    const int* count = across_.count.data();
    const int* start = across_.start.data();
    const uint16_t* weights = across_.weights.data();
    for (int x = x0; x < x1; ++x) {
        if (count[x] == 1) {
            row[x] = colours[from[first[x]]];
        } else {
            uint32_t picked[16];
            const int n = std::min(count[x], 16);
            for (int k = 0; k < n; ++k) {
                picked[k] = colours[from[first[x] + k]];
            }
            row[x] = Mix(picked, weights + start[x], n);
        }
    }
    return row;
}

void PictureScaler::Draw(const uint8_t* src, const uint32_t colours[16], uint32_t* dst, int pitch,
                         int x0, int y0, int x1, int y1) {
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, across_.dst);
    y1 = std::min(y1, down_.dst);
    if (x0 >= x1 || y0 >= y1) {
        return;
    }
    std::fill(rowInSlot_.begin(), rowInSlot_.end(), -1);  // the picture may have changed
    const size_t bytes = static_cast<size_t>(x1 - x0) * sizeof(uint32_t);
    const uint32_t* rows[16];
    for (int y = y0; y < y1; ++y) {
        uint32_t* out = dst + static_cast<size_t>(y) * pitch;
        const int n = std::min(down_.count[y], 16);
        const int s = down_.first[y];
        if (n == 1) {
            // A row that shows one source row is a copy of it.
            std::memcpy(out + x0, ScaledRow(src, colours, s, x0, x1) + x0, bytes);
            continue;
        }
        if (n == 2) {
            const uint32_t* a = ScaledRow(src, colours, s, x0, x1);
            const uint32_t* b = ScaledRow(src, colours, s + 1, x0, x1);
            MixRows(a + x0, b + x0, out + x0, x1 - x0, down_.weights[down_.start[y] + 1]);
            continue;
        }
        for (int k = 0; k < n; ++k) {
            rows[k] = ScaledRow(src, colours, s + k, x0, x1);
        }
        const uint16_t* weights = down_.weights.data() + down_.start[y];
        for (int x = x0; x < x1; ++x) {
            uint32_t picked[16];
            for (int k = 0; k < n; ++k) {
                picked[k] = rows[k][x];
            }
            out[x] = Mix(picked, weights, n);
        }
    }
}

void PictureScaler::TargetColumns(int s0, int s1, int* d0, int* d1) const {
    across_.Span(s0, s1, d0, d1);
}

void PictureScaler::TargetRows(int s0, int s1, int* d0, int* d1) const {
    down_.Span(s0, s1, d0, d1);
}

}  // namespace hosts
