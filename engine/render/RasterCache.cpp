/*
 * Keeps rasterised images as files named by a digest of their source and by their pixel size.
 * Store only queues an image; WritePending takes from that queue and has Write put each one on
 * disk. Find reads a file back and hands out an image only after its header, length and pixel
 * checksum agree; otherwise Reject notes the name, logs and removes the file. Write also keeps a
 * running size of the folder and calls KeepUnderLimit when it passes the limit.
 */
#include "engine/render/RasterCache.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/Image.h"

namespace engine {
namespace {

constexpr char kMagic[8] = {'P', 'L', 'M', 'R', 'A', 'S', 'T', '\n'};
constexpr const char* kExtension = ".raster";

// What a raster file starts with; the RGBA pixels follow, rows top to bottom.
struct FileHeader {
    char magic[8];
    uint32_t version;
    uint32_t width;
    uint32_t height;
    uint32_t reserved;
    uint64_t svgDigest;
    uint64_t svgLength;
    uint64_t pixelDigest;
};
// The fields add up to 48 bytes with no padding (8 + 4 * 4 + 3 * 8), so no stray bytes reach the
// file. Changing the fields changes the layout on disk and calls for a new kFormatVersion.
static_assert(sizeof(FileHeader) == 48, "the header is read and written as it lies in memory");

constexpr uint64_t kPrime1 = 0x9E3779B185EBCA87ull;
constexpr uint64_t kPrime2 = 0xC2B2AE3D27D4EB4Full;
constexpr uint64_t kPrime3 = 0x165667B19E3779F9ull;

// `bits` must lie in 1..63, because shifting a 64-bit value by 64 is undefined.
uint64_t Rotl(uint64_t v, int bits) {
    return (v << bits) | (v >> (64 - bits));
}

uint64_t Round(uint64_t lane, uint64_t word) {
    return Rotl(lane + word * kPrime2, 31) * kPrime1;
}

// Copying avoids a misaligned read, as art bytes may start at any address. The word has the
// machine's own byte order, and so do the digests built from it.
uint64_t ReadWord(const unsigned char* p) {
    uint64_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// A single read may return less than asked for, so it repeats until `size` bytes are in. End of
// file before that counts as failure.
bool ReadAll(int fd, void* data, size_t size) {
    auto* p = static_cast<unsigned char*>(data);
    while (size > 0) {
        ssize_t n = ::read(fd, p, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// Continues after a partial write, and retries one that a signal interrupted.
bool WriteAll(int fd, const void* data, size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    while (size > 0) {
        ssize_t n = ::write(fd, p, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// Closes the descriptor on each of Find's many ways out. Copying is barred because two owners
// would close the same number twice.
class FileCloser {
public:
    explicit FileCloser(int fd) : fd_(fd) {}
    ~FileCloser() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileCloser(const FileCloser&) = delete;
    FileCloser& operator=(const FileCloser&) = delete;

private:
    int fd_;
};

bool EndsWith(const std::string& text, std::string_view end) {
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

RasterCache::RasterCache(std::string folder, uint64_t maxBytes)
    : folder_(std::move(folder)), maxBytes_(maxBytes) {}

RasterCache::~RasterCache() = default;

// Takes 32-byte blocks, then 8-byte words, then single bytes: 45 bytes make one block, one word
// and five bytes. File names and stored checksums both come from here, so altering any step
// orphans or invalidates the files already on disk.
uint64_t RasterCache::Digest(const void* data, size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    const unsigned char* const end = p + size;
    // Four lanes side by side keep the multiplier busy on the megabytes of a background.
    uint64_t lanes[4] = {kPrime1 + kPrime2, kPrime2, 0, 0 - kPrime1};
    while (end - p >= 32) {
        for (int i = 0; i < 4; ++i)
            lanes[i] = Round(lanes[i], ReadWord(p + 8 * i));
        p += 32;
    }
    uint64_t h = Rotl(lanes[0], 1) + Rotl(lanes[1], 7) + Rotl(lanes[2], 12) + Rotl(lanes[3], 18);
    // The length goes in too, so inputs that differ only in size start the tail from different
    // values.
    h += static_cast<uint64_t>(size);
    while (end - p >= 8) {
        h = Rotl(h ^ Round(0, ReadWord(p)), 27) * kPrime1 + kPrime3;
        p += 8;
    }
    while (p < end) {
        h = Rotl(h ^ (*p * kPrime3), 11) * kPrime1;
        ++p;
    }
    // The final shifts and multiplications spread each input bit over the whole result.
    h ^= h >> 33;
    h *= kPrime2;
    h ^= h >> 29;
    h *= kPrime3;
    h ^= h >> 32;
    return h;
}

std::string RasterCache::FileFor(std::string_view svg, int width, int height) const {
    char name[64];
    // The longest name is 40 characters (16 hex digits, two separators, two ints of up to 11),
    // well within the buffer.
    std::snprintf(name, sizeof name, "%016llx-%dx%d",
                  static_cast<unsigned long long>(Digest(svg.data(), svg.size())), width, height);
    return folder_ + "/" + name + kExtension;
}

void RasterCache::Reject(const std::string& file, const std::string& why) {
    // A file already in the set has been logged and removed once, so nothing is repeated. Write
    // takes the name out again when it puts a new file there.
    if (!rejected_.insert(file).second) return;
    Log::Error("Art cache " + file + ": " + why + "; the art is rasterised afresh");
    std::error_code ec;
    std::filesystem::remove(file, ec);
}

std::shared_ptr<Image> RasterCache::Find(std::string_view svg, int width, int height) {
    // The edge limit also bounds the buffer allocated below: 4096 * 4096 * 4 is 64 MiB at most.
    if (width <= 0 || height <= 0 || width > kMaxEdge || height > kMaxEdge) return nullptr;
    const std::string file = FileFor(svg, width, height);
    if (rejected_.count(file)) return nullptr;
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // No file is the usual case: this art was never kept at this size.
        if (errno != ENOENT && errno != ENOTDIR) Reject(file, std::string(std::strerror(errno)));
        return nullptr;
    }
    FileCloser closer(fd);
    const size_t pixelBytes = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        Reject(file, "not a regular file");
        return nullptr;
    }
    const auto fileSize = static_cast<uint64_t>(info.st_size);
    FileHeader header{};
    if (fileSize < sizeof header || !ReadAll(fd, &header, sizeof header)) {
        Reject(file, "truncated (" + std::to_string(fileSize) + " bytes, shorter than its header)");
        return nullptr;
    }
    if (std::memcmp(header.magic, kMagic, sizeof kMagic) != 0) {
        Reject(file, "damaged (not a raster file)");
        return nullptr;
    }
    // Checked before the remaining fields, whose meaning depends on the version.
    if (header.version != kFormatVersion) {
        Reject(file, "stale (format version " + std::to_string(header.version) +
                         ", this game reads version " + std::to_string(kFormatVersion) + ")");
        return nullptr;
    }
    // The file name already encodes digest and size, but a file can be renamed or copied. The
    // source length is a second check should two sources share a digest.
    if (header.width != static_cast<uint32_t>(width) ||
        header.height != static_cast<uint32_t>(height) ||
        header.svgDigest != Digest(svg.data(), svg.size()) || header.svgLength != svg.size()) {
        Reject(file, "stale (made for other art or another size)");
        return nullptr;
    }
    // The size must match exactly, and is compared before the pixel buffer is allocated. A 100 x
    // 50 raster takes 48 + 20000 = 20048 bytes.
    if (fileSize != sizeof header + pixelBytes) {
        Reject(file, (fileSize < sizeof header + pixelBytes ? "truncated (" : "damaged (") +
                         std::to_string(fileSize) + " bytes where " +
                         std::to_string(sizeof header + pixelBytes) + " belong)");
        return nullptr;
    }
    std::vector<uint8_t> pixels(pixelBytes);
    if (!ReadAll(fd, pixels.data(), pixels.size())) {
        Reject(file, "truncated (the pixels cannot be read whole)");
        return nullptr;
    }
    if (Digest(pixels.data(), pixels.size()) != header.pixelDigest) {
        Reject(file, "damaged (its pixels do not match their checksum)");
        return nullptr;
    }
    // Used now: the folder's limit lets the files used longest ago go first.
    ::futimens(fd, nullptr);
    return std::make_shared<Image>(width, height, std::move(pixels));
}

void RasterCache::Store(std::string_view svg, std::shared_ptr<const Image> image) {
    // Applies the same edge limit as Find, so no file is written that Find would refuse to look
    // up.
    if (!image || image->empty() || image->width() > kMaxEdge || image->height() > kMaxEdge) {
        return;
    }
    std::string file = FileFor(svg, image->width(), image->height());
    // The name stands for source and size, so a raster already waiting is not queued twice; the
    // first one stays.
    for (const Pending& p : pending_) {
        if (p.file == file) return;
    }
    // Only the digest and length of `svg` are kept, so its bytes need not outlive this call. The
    // image is shared and stays alive until written.
    pending_.push_back(
        {std::move(file), Digest(svg.data(), svg.size()), svg.size(), std::move(image)});
}

// A raster that fails to write is dropped, not queued again, and does not count towards
// `maxFiles`.
int RasterCache::WritePending(int maxFiles) {
    int written = 0;
    while (written < maxFiles && !pending_.empty()) {
        Pending next = std::move(pending_.front());
        pending_.pop_front();
        if (Write(next)) ++written;
    }
    return written;
}

bool RasterCache::Write(const Pending& pending) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // The folder is walked once, at the first write, so a run that only reads never pays for it.
    // The sum found here starts the running total.
    if (!folderScanned_) {
        folderScanned_ = true;
        fs::create_directories(folder_, ec);
        for (const auto& entry : fs::directory_iterator(folder_, ec)) {
            std::error_code entryError;
            if (!entry.is_regular_file(entryError)) continue;
            const std::string name = entry.path().filename().string();
            if (EndsWith(name, kExtension)) {
                folderBytes_ += entry.file_size(entryError);
            } else if (name.find(std::string(kExtension) + ".tmp") != std::string::npos) {
                // Left over from a launch that ended while writing.
                fs::remove(entry.path(), entryError);
            }
        }
    }
    const Image& image = *pending.image;
    FileHeader header{};
    std::memcpy(header.magic, kMagic, sizeof kMagic);
    header.version = kFormatVersion;
    header.width = static_cast<uint32_t>(image.width());
    header.height = static_cast<uint32_t>(image.height());
    header.svgDigest = pending.svgDigest;
    header.svgLength = pending.svgLength;
    header.pixelDigest = Digest(image.pixels(), image.byteSize());

    // Written whole under another name first: a launch that ends halfway leaves no half file
    // under the real name. (No fsync: a file cut short by a power cut fails its checks.)
    const std::string temporary = pending.file + ".tmp" + std::to_string(::getpid());
    bool ok = false;
    int why = 0;
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        why = errno;
    } else {
        ok = WriteAll(fd, &header, sizeof header) && WriteAll(fd, image.pixels(), image.byteSize());
        if (!ok) why = errno;
        // Closing can report a write error that was held back until then. An earlier error keeps
        // its own errno.
        if (::close(fd) != 0 && ok) {
            ok = false;
            why = errno;
        }
    }
    uint64_t replaced = 0;
    if (ok) {
        struct stat old {};
        // The old file's size must be read before the rename, which replaces that file.
        if (::stat(pending.file.c_str(), &old) == 0) replaced = static_cast<uint64_t>(old.st_size);
        ok = ::rename(temporary.c_str(), pending.file.c_str()) == 0;
        if (!ok) why = errno;
    }
    if (!ok) {
        // Logged once per run, since a full or read-only folder would fail for raster after
        // raster.
        if (!writeFailureLogged_) {
            writeFailureLogged_ = true;
            Log::Warning("Art cache " + pending.file + ": cannot be written (" +
                         (why ? std::strerror(why) : "a short write") +
                         "); later launches rasterise this art afresh");
        }
        fs::remove(temporary, ec);
        return false;
    }
    // The name now holds a fresh file, so Find may open it again.
    rejected_.erase(pending.file);
    // With 10000 bytes in the folder, a 4048-byte file replacing one of 2048 gives 12000. The min
    // keeps the unsigned subtraction from wrapping if the total is lower than the replaced size.
    folderBytes_ =
        folderBytes_ - std::min(folderBytes_, replaced) + sizeof header + image.byteSize();
    if (folderBytes_ > maxBytes_) KeepUnderLimit(pending.file);
    return true;
}

// Measures the folder anew instead of relying on the running total, which Reject does not lower
// when it removes a file.
void RasterCache::KeepUnderLimit(const std::string& justWritten) {
    namespace fs = std::filesystem;
    struct Entry {
        fs::path path;
        uint64_t bytes;
        fs::file_time_type used;
    };
    std::vector<Entry> entries;
    uint64_t total = 0;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder_, ec)) {
        std::error_code entryError;
        if (!entry.is_regular_file(entryError)) continue;
        if (!EndsWith(entry.path().filename().string(), kExtension)) continue;
        const uint64_t bytes = entry.file_size(entryError);
        if (entryError) continue;
        total += bytes;
        entries.push_back({entry.path(), bytes, entry.last_write_time(entryError)});
    }
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        // Write times stand for last use because Find renews them. The path settles ties, giving a
        // fixed order.
        return a.used != b.used ? a.used < b.used : a.path < b.path;
    });
    // With a limit of 100 and files of 40, 30 and 50 from oldest to newest, removing the first
    // leaves 80 and the loop stops.
    for (const Entry& e : entries) {
        if (total <= maxBytes_) break;
        // The new file is passed over even when it alone exceeds the limit, so the total can stay
        // above it.
        if (e.path.string() == justWritten) continue;
        std::error_code removeError;
        // Only a removal that succeeded lowers the total.
        if (fs::remove(e.path, removeError)) total -= e.bytes;
    }
    folderBytes_ = total;
}

}  // namespace engine
