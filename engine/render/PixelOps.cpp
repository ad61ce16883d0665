/*
 * Copies, scales, fills and samples 8-bit RGBA images on the CPU. A copy picks the cheapest method
 * that suits the two sizes and the source's filtering; the scaling methods work out their source
 * texels per axis beforehand and then only look them up. Large passes are cut into bands of rows,
 * which the calling thread and a pool of workers process together, and the call returns once all
 * bands are done. A band function therefore runs on several threads at once and must write only to
 * its own rows.
 */
#include "engine/render/PixelOps.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/assert/Assert.h"

#include "engine/render/RenderTexture.h"

namespace eng::pixel_ops {
namespace {

constexpr int kTexel = RenderTexture::kBytesPerTexel;

// For one axis of a scaled copy: where destination texel i takes its two source texels and the weight of
// the second, with the texel centres of both images lined up.
struct AxisTap {
    // The blend is first + (second - first) * weight, so a weight of 0 takes the first texel
    // alone.
    int first;
    int second;
    float weight;
};

// Maps each destination texel's centre into source texels. From 2 texels to 4 the scale is 0.5:
// texel 1 has its centre at 0.75, which is position 0.25 between source centres, giving taps 0 and
// 1 with weight 0.25. Nearest mode simply takes the texel the centre falls in, here 0, 0, 1, 1.
std::vector<AxisTap> AxisTaps(int sourceSize, int destinationSize, bool nearest) {
    std::vector<AxisTap> taps(static_cast<std::size_t>(destinationSize));
    const float scale = float(sourceSize) / float(destinationSize);
    for (int i = 0; i < destinationSize; ++i) {
        const float centre = (float(i) + 0.5f) * scale;
        if (nearest) {
            const int texel = std::min(int(centre), sourceSize - 1);
            taps[std::size_t(i)] = {texel, texel, 0};
            continue;
        }
        // Centres beyond the outermost source centres are clamped, so edges repeat the border
        // texel instead of reading outside the image. In the 2 to 4 case, texel 3 lands at 1.25
        // and is held at 1.
        const float position = std::clamp(centre - 0.5f, 0.0f, float(sourceSize - 1));
        const int first = int(position);
        // At the last texel both taps name the same one, which keeps the second index inside the
        // image.
        taps[std::size_t(i)] = {first, std::min(first + 1, sourceSize - 1), position - float(first)};
    }
    return taps;
}

// Both taps are equal in nearest mode, so only the first is used, and whole texels are copied
// without blending.
void ScaleNearest(const RenderTexture& source, RenderTexture& destination) {
    const std::vector<AxisTap> columns = AxisTaps(source.Width(), destination.Width(), true);
    const std::vector<AxisTap> rows = AxisTaps(source.Height(), destination.Height(), true);
    for (int y = 0; y < destination.Height(); ++y) {
        const std::uint8_t* in = source.Row(rows[std::size_t(y)].first);
        std::uint8_t* out = destination.Row(y);
        for (int x = 0; x < destination.Width(); ++x) std::memcpy(out + x * kTexel, in + columns[std::size_t(x)].first * kTexel, kTexel);
    }
}

// Exactly half the size both ways: every texel centre sits between four source texels with weights of a
// half, so the bilinear result is their average, rounded: (a + b + c + d + 2) / 4.
void Halve(const RenderTexture& source, RenderTexture& destination) {
    const std::size_t bytes = std::size_t(destination.Stride());
    ForEachRowBand(destination.Height(), std::size_t(destination.Width()), [&](int first, int end) {
        for (int y = first; y < end; ++y) {
            const std::uint8_t* lower = source.Row(2 * y);
            const std::uint8_t* upper = source.Row(2 * y + 1);
            std::uint8_t* out = destination.Row(y);
            for (std::size_t j = 0; j < bytes; ++j) {
                // Finds the same channel in the left of the two source texels. Byte 5 is channel 1
                // of destination texel 1, so x is 1 * 2 * 4 + 1 = 9, channel 1 of source texel 2;
                // adding kTexel gives its right neighbour.
                const std::size_t x = (j / kTexel) * 2 * kTexel + j % kTexel;
                out[j] = std::uint8_t((unsigned(lower[x]) + lower[x + kTexel] + upper[x] + upper[x + kTexel] + 2) / 4);
            }
        }
    });
}

// Bilinear: each source row that a destination row needs is blended across once (horizontal first, as a
// texel lookup blends), then each destination row is the blend of its two blended rows.
void ScaleBilinear(const RenderTexture& source, RenderTexture& destination) {
    const std::vector<AxisTap> columns = AxisTaps(source.Width(), destination.Width(), false);
    const std::vector<AxisTap> rows = AxisTaps(source.Height(), destination.Height(), false);
    const std::size_t bytes = std::size_t(destination.Stride());
    ForEachRowBand(destination.Height(), std::size_t(destination.Width()), [&](int first, int end) {
        // One pair of buffers per thread, kept between passes.
        thread_local std::vector<float> lower, upper;
        lower.resize(bytes);
        upper.resize(bytes);
        // The buffers may still hold rows of an earlier band or image, so each band starts with no
        // row marked as present.
        int lowerRow = -1, upperRow = -1;
        const auto blendAcross = [&](int sourceRow, std::vector<float>& blended) {
            const std::uint8_t* in = source.Row(sourceRow);
            for (std::size_t x = 0; x < columns.size(); ++x) {
                const AxisTap& column = columns[x];
                const std::uint8_t* a = in + column.first * kTexel;
                const std::uint8_t* b = in + column.second * kTexel;
                for (int k = 0; k < kTexel; ++k) {
                    blended[x * kTexel + std::size_t(k)] = float(a[k]) + (float(b[k]) - float(a[k])) * column.weight;
                }
            }
        };
        for (int y = first; y < end; ++y) {
            const AxisTap& row = rows[std::size_t(y)];
            if (row.first != lowerRow) {
                // Going down the image, the upper source row of one destination row often becomes
                // the lower row of a later one. Swapping the buffers, and their row numbers with
                // them, reuses the blended row instead of computing it again.
                if (row.first == upperRow) {
                    std::swap(lower, upper);
                    std::swap(lowerRow, upperRow);
                } else {
                    blendAcross(row.first, lower);
                    lowerRow = row.first;
                }
            }
            if (row.second != upperRow) {
                blendAcross(row.second, upper);
                upperRow = row.second;
            }
            const float weight = row.weight;
            std::uint8_t* out = destination.Row(y);
            // Both inputs lie in 0..255 and so does their blend; adding a half before the cut to
            // an integer rounds to the nearest value.
            for (std::size_t j = 0; j < bytes; ++j) out[j] = std::uint8_t(lower[j] + (upper[j] - lower[j]) * weight + 0.5f);
        }
    });
}

// The threads that share the big passes with the main thread. A pass is cut into more bands than there
// are threads, which take them in turn, so that a slow thread holds up no more than one band.
class RowWorkers {
public:
    static RowWorkers& Instance() {
        static RowWorkers workers;
        return workers;
    }

    RowWorkers(const RowWorkers&) = delete;
    RowWorkers& operator=(const RowWorkers&) = delete;
    ~RowWorkers() {
        {
            std::lock_guard lock(mutex_);
            // Set under the mutex so that a worker which has just checked the condition, but does
            // not sleep yet, cannot miss the wake-up.
            stopping_ = true;
        }
        wake_.notify_all();
        // Every thread must be joined before the vector goes, as destroying a joinable std::thread
        // ends the process.
        for (std::thread& thread : threads_) thread.join();
    }

    int Count() const { return int(threads_.size()); }
    int Limit() const { return limit_; }
    void SetLimit(int limit) {
        std::lock_guard lock(mutex_);
        limit_ = std::clamp(limit, 0, Count());
    }

    // Publishes one pass under the mutex, wakes the workers, takes bands on the calling thread as
    // well and then waits for the rest. The band function is kept by pointer only, so it has to
    // live until this returns.
    void Run(int rows, const std::function<void(int, int)>& band) {
        ENG_ASSERT(!running_, "ForEachRowBand: a band must not start another pass");
        running_ = true;
        {
            std::lock_guard lock(mutex_);
            band_ = &band;
            rows_ = rows;
            // The calling thread counts too: a limit of 3 workers gives (3 + 1) * 4 = 16 bands.
            // There are never more bands than rows, so no band is empty.
            bands_ = std::min(rows, (limit_ + 1) * kBandsPerThread);
            nextBand_.store(0);
            unfinished_ = bands_;
            // Workers compare this number with the last one they saw, which tells a new pass from
            // a spurious wake-up.
            ++generation_;
        }
        wake_.notify_all();
        TakeBands();
        std::unique_lock lock(mutex_);
        // The calling thread may run out of bands while workers are still busy with theirs.
        done_.wait(lock, [this] { return unfinished_ == 0; });
        band_ = nullptr;
        running_ = false;
    }

private:
    static constexpr int kBandsPerThread = 4;
    static constexpr unsigned kMaxThreads = 7;

    RowWorkers() {
        const unsigned cores = std::thread::hardware_concurrency();
        // Leaves one core to the calling thread: 4 cores give 3 workers, and 8 or more give 7.
        // hardware_concurrency may return 0 when the count is unknown, which means no workers.
        const unsigned count = std::min(kMaxThreads, cores > 1 ? cores - 1 : 0u);
        for (unsigned i = 0; i < count; ++i) threads_.emplace_back([this, i] { Work(int(i)); });
        limit_ = int(count);
    }

    // Worker `index` joins the passes while it is within the limit.
    void Work(int index) {
        std::uint64_t seen = 0;
        for (;;) {
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [&] { return stopping_ || generation_ != seen; });
                if (stopping_) return;
                seen = generation_;
                // The pass is already marked as seen, so a worker beyond the limit goes back to
                // sleep until the next one.
                if (index >= limit_) continue;
            }
            TakeBands();
        }
    }

    void TakeBands() {
        int finished = 0;
        const std::function<void(int, int)>* band;
        int rows, bands;
        {
            std::lock_guard lock(mutex_);
            band = band_;
            rows = rows_;
            bands = bands_;
        }
        // Each fetch_add hands out one index. Bounds are computed from the index, so neighbouring
        // bands meet exactly: 10 rows in 4 bands split at 0, 2, 5, 7 and 10. The product is taken
        // in 64 bits so that it cannot overflow.
        for (int index = nextBand_.fetch_add(1); index < bands; index = nextBand_.fetch_add(1)) {
            (*band)(int(std::int64_t(rows) * index / bands), int(std::int64_t(rows) * (index + 1) / bands));
            ++finished;
        }
        if (finished == 0) return;
        std::lock_guard lock(mutex_);
        // Finished bands are counted locally and subtracted in one go, so the mutex is not taken
        // for every band.
        unfinished_ -= finished;
        if (unfinished_ == 0) done_.notify_one();
    }

    std::vector<std::thread> threads_;
    std::mutex mutex_;
    std::condition_variable wake_, done_;
    std::atomic<int> nextBand_{0};
    // Guarded by mutex_:
    const std::function<void(int, int)>* band_ = nullptr;
    int rows_ = 0, bands_ = 0, unfinished_ = 0;
    std::uint64_t generation_ = 0;
    bool stopping_ = false;
    int limit_ = 0;         // written by the main thread between passes
    bool running_ = false;  // main thread only
};

// Clamping comes first, so the largest sum is 255.5, which still cuts to 255 and does not wrap.
std::uint8_t ToByte255(float value) { return std::uint8_t(std::clamp(value, 0.0f, 255.0f) + 0.5f); }

}  // namespace

// The order of the tests matters: point filtering is checked before the exact half, because
// averaging would blend texels that such a source wants kept apart.
void Copy(const RenderTexture& source, RenderTexture& destination) {
    if (source.Width() == destination.Width() && source.Height() == destination.Height()) {
        std::memcpy(destination.Bytes().data(), source.Bytes().data(), source.Bytes().size());
    } else if (source.FilterMode() == TextureFilterMode::Point) {
        ScaleNearest(source, destination);
    } else if (source.Width() == 2 * destination.Width() && source.Height() == 2 * destination.Height()) {
        Halve(source, destination);
    } else {
        ScaleBilinear(source, destination);
    }
}

void CopyInto(const RenderTexture& source, RenderTexture& destination, int x, int y) {
    const int left = std::max(x, 0);
    const int right = std::min(x + source.Width(), destination.Width());
    // Without overlap the width would be zero or negative, and a negative one would turn into a
    // huge byte count below.
    if (right <= left) return;
    const std::size_t bytes = std::size_t(right - left) * kTexel;
    for (int row = std::max(y, 0); row < std::min(y + source.Height(), destination.Height()); ++row) {
        // With x = -3, left is 0 and the source is read from its column 3, so the part outside the
        // destination is skipped.
        std::memcpy(destination.Row(row) + left * kTexel, source.Row(row - y) + (left - x) * kTexel, bytes);
    }
}

// Overwrites all four channels, alpha included, without blending. The rectangle is clipped to the
// target, and one that is empty or wholly outside writes nothing.
void FillRect(RenderTexture& target, int x, int y, int width, int height, Color color) {
    const std::uint8_t texel[kTexel] = {RenderTexture::ToByte(color.r), RenderTexture::ToByte(color.g),
                                        RenderTexture::ToByte(color.b), RenderTexture::ToByte(color.a)};
    const int left = std::max(x, 0);
    const int right = std::min(x + width, target.Width());
    for (int row = std::max(y, 0); row < std::min(y + height, target.Height()); ++row) {
        std::uint8_t* out = target.Row(row);
        for (int column = left; column < right; ++column) std::memcpy(out + column * kTexel, texel, kTexel);
    }
}

Texel SampleBilinear(const RenderTexture& texture, float u, float v) {
    // Coordinates run from 0 to 1 across the image, with texel centres at halves. For a width of
    // 4, u = 0.5 gives 1.5, an even mix of texels 1 and 2; values outside the range take the
    // border texel.
    const float px = std::clamp(u * float(texture.Width()) - 0.5f, 0.0f, float(texture.Width() - 1));
    const float py = std::clamp(v * float(texture.Height()) - 0.5f, 0.0f, float(texture.Height() - 1));
    const int x0 = int(px);
    const int y0 = int(py);
    const int x1 = std::min(x0 + 1, texture.Width() - 1);
    const int y1 = std::min(y0 + 1, texture.Height() - 1);
    const float fx = px - float(x0);
    const float fy = py - float(y0);
    const std::uint8_t* a = texture.Row(y0) + x0 * kTexel;
    const std::uint8_t* b = texture.Row(y0) + x1 * kTexel;
    const std::uint8_t* c = texture.Row(y1) + x0 * kTexel;
    const std::uint8_t* d = texture.Row(y1) + x1 * kTexel;
    float out[kTexel];
    for (int k = 0; k < kTexel; ++k) {
        const float bottom = float(a[k]) + (float(b[k]) - float(a[k])) * fx;
        const float top = float(c[k]) + (float(d[k]) - float(c[k])) * fx;
        out[k] = bottom + (top - bottom) * fy;
    }
    // Channels stay as unrounded floats on the 0..255 scale, which Store rounds.
    return {out[0], out[1], out[2], out[3]};
}

void Store(std::uint8_t* texel, const Texel& value) {
    texel[0] = ToByte255(value.r);
    texel[1] = ToByte255(value.g);
    texel[2] = ToByte255(value.b);
    texel[3] = ToByte255(value.a);
}

void ForEachRowBand(int rows, std::size_t texelsPerRow, const std::function<void(int, int)>& band) {
    if (rows <= 0) return;
    // Small passes run directly, as waking threads would cost more than it saves. The size is
    // tested first, so such a pass does not even create the pool.
    if (std::size_t(rows) * texelsPerRow < kParallelTexels || RowWorkers::Instance().Limit() == 0) {
        band(0, rows);
        return;
    }
    RowWorkers::Instance().Run(rows, band);
}

// The limit is clamped to 0..RenderWorkerCount(); at 0 every pass runs on the calling thread.
void SetRenderWorkerLimit(int workers) { RowWorkers::Instance().SetLimit(workers); }
int RenderWorkerCount() { return RowWorkers::Instance().Count(); }

}  // namespace eng::pixel_ops
