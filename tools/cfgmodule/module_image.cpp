#include "module_image.h"

namespace {

// The most resources a directory may list before the file counts as hostile:
// a module of this kind holds a few dozen.
const size_t kMostResources = 65536;
const unsigned kMostSections = 96;

uint16_t u16(const uint8_t *p)
{
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

uint32_t u32(const uint8_t *p)
{
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

struct Section {
    uint32_t address;  // where it is mapped, relative to the image
    uint32_t rawSize;  // bytes the file holds of it
    uint32_t rawOffset;
};

// The headers and sections, and where an address of the image lies in the file.
class Layout {
public:
    Layout(const uint8_t *data, size_t size) : data_(data), size_(size) {}

    bool read(uint32_t *resourceAddress, std::string *problem)
    {
        *resourceAddress = 0;
        if (size_ < 64 || data_[0] != 'M' || data_[1] != 'Z')
            return fail(problem, "not a module: no \"MZ\" header");
        const uint32_t pe = u32(data_ + 0x3C);
        if (pe > size_ || size_ - pe < 24)
            return fail(problem, "the module header lies past the end of the file");
        const uint8_t *header = data_ + pe;
        if (header[0] != 'P' || header[1] != 'E' || header[2] != 0 || header[3] != 0)
            return fail(problem, "not a module: no \"PE\" signature");
        const unsigned sections = u16(header + 6);
        const size_t optionalSize = u16(header + 20);
        const size_t optional = pe + 24;
        if (sections > kMostSections)
            return fail(problem, "the header names more sections than a module can have");
        if (size_ - optional < optionalSize || optionalSize < 2)
            return fail(problem, "the optional header runs past the end of the file");
        const uint16_t magic = u16(data_ + optional);
        size_t countAt, directoriesAt;
        if (magic == 0x10B) {
            countAt = 92, directoriesAt = 96;
        } else if (magic == 0x20B) {
            countAt = 108, directoriesAt = 112;
        } else {
            return fail(problem,
                        "the optional header is neither of a 32-bit nor of a 64-bit module");
        }
        const size_t table = optional + optionalSize;
        if (size_ - table < static_cast<size_t>(sections) * 40)
            return fail(problem, "the section table runs past the end of the file");
        for (unsigned i = 0; i < sections; ++i) {
            const uint8_t *s = data_ + table + 40 * i;
            sections_.push_back(Section{u32(s + 12), u32(s + 16), u32(s + 20)});
        }
        // The resource directory is entry 2 of the data directories.
        if (countAt + 4 > optionalSize || u32(data_ + optional + countAt) < 3 ||
            directoriesAt + 3 * 8 > optionalSize)
            return true;
        *resourceAddress = u32(data_ + optional + directoriesAt + 2 * 8);
        return true;
    }

    // Where `address` stands in the file and how many bytes of its section
    // the file holds from there; false when the file holds none of it.
    bool locate(uint32_t address, size_t *offset, size_t *available) const
    {
        for (const Section &s : sections_) {
            if (address < s.address || address - s.address >= s.rawSize)
                continue;
            const uint32_t into = address - s.address;
            if (s.rawOffset > size_ || size_ - s.rawOffset <= into)
                return false;
            *offset = s.rawOffset + static_cast<size_t>(into);
            const size_t inSection = s.rawSize - into;
            const size_t inFile = size_ - *offset;
            *available = inSection < inFile ? inSection : inFile;
            return true;
        }
        return false;
    }

    static bool fail(std::string *problem, const char *what)
    {
        *problem = what;
        return false;
    }

private:
    const uint8_t *data_;
    size_t size_;
    std::vector<Section> sections_;
};

// The three levels of the resource directory: type, id, language.
class DirectoryWalk {
public:
    DirectoryWalk(const uint8_t *data, const Layout &layout, size_t base, size_t available,
                  std::vector<ResourceEntry> *out)
        : data_(data), layout_(layout), base_(base), available_(available), out_(out)
    {
    }

    bool walk(std::string *problem) { return level(0, 0, 0, 0, problem); }

private:
    // The directory at `at` (from the directory's start) of level `depth`,
    // under type `type` and id `id`.
    bool level(size_t at, int depth, uint16_t type, uint16_t id, std::string *problem)
    {
        if (at > available_ || available_ - at < 16)
            return Layout::fail(problem, "a resource directory runs past its section");
        const uint8_t *directory = data_ + base_ + at;
        const size_t named = u16(directory + 12);
        const size_t numbered = u16(directory + 14);
        const size_t count = named + numbered;
        if ((available_ - at - 16) / 8 < count)
            return Layout::fail(problem, "a resource directory's entries run past its section");
        for (size_t i = 0; i < count; ++i) {
            const uint8_t *entry = directory + 16 + 8 * i;
            const uint32_t name = u32(entry);
            const uint32_t target = u32(entry + 4);
            if (++visited_ > kMostResources)
                return Layout::fail(problem, "the resource directory lists too many entries");
            // Resources named by text are none of those the utility reads.
            if (name & 0x80000000u)
                continue;
            const bool isDirectory = (target & 0x80000000u) != 0;
            const size_t next = target & 0x7FFFFFFFu;
            if (depth < 2) {
                if (!isDirectory)
                    return Layout::fail(
                        problem, "a resource directory names data where a directory belongs");
                const uint16_t number = static_cast<uint16_t>(name);
                if (name > 0xFFFF)
                    return Layout::fail(problem, "a resource directory entry has no valid id");
                if (!level(next, depth + 1, depth == 0 ? number : type, depth == 1 ? number : id,
                           problem))
                    return false;
            } else {
                if (isDirectory)
                    return Layout::fail(problem,
                                        "a resource directory nests deeper than three levels");
                if (!data(next, type, id, static_cast<uint16_t>(name), problem))
                    return false;
            }
        }
        return true;
    }

    bool data(size_t at, uint16_t type, uint16_t id, uint16_t language, std::string *problem)
    {
        if (at > available_ || available_ - at < 16)
            return Layout::fail(problem, "a resource's data entry runs past its section");
        const uint8_t *entry = data_ + base_ + at;
        const uint32_t address = u32(entry);
        const uint32_t size = u32(entry + 4);
        size_t offset = 0, available = 0;
        if (size != 0 && (!layout_.locate(address, &offset, &available) || available < size))
            return Layout::fail(problem, "a resource's data lies outside the file");
        out_->push_back(ResourceEntry{type, id, language, offset, size});
        return true;
    }

    const uint8_t *data_;
    const Layout &layout_;
    size_t base_, available_;
    std::vector<ResourceEntry> *out_;
    size_t visited_ = 0;
};

}  // namespace

bool ModuleImage::read(const uint8_t *data, size_t size, std::string *problem)
{
    data_ = data;
    size_ = size;
    entries_.clear();
    first_.clear();
    Layout layout(data, size);
    uint32_t resources = 0;
    if (!layout.read(&resources, problem))
        return false;
    if (resources == 0)
        return true;
    size_t base = 0, available = 0;
    if (!layout.locate(resources, &base, &available))
        return Layout::fail(problem, "the resource directory lies outside the file");
    DirectoryWalk walk(data, layout, base, available, &entries_);
    if (!walk.walk(problem)) {
        entries_.clear();
        return false;
    }
    for (size_t i = 0; i < entries_.size(); ++i)
        first_.emplace(static_cast<uint32_t>(entries_[i].type) << 16 | entries_[i].id, i);
    return true;
}

const ResourceEntry *ModuleImage::find(uint16_t type, uint16_t id) const
{
    const auto it = first_.find(static_cast<uint32_t>(type) << 16 | id);
    return it != first_.end() ? &entries_[it->second] : nullptr;
}

std::vector<const ResourceEntry *> ModuleImage::all(uint16_t type) const
{
    std::vector<const ResourceEntry *> found;
    const uint32_t from = static_cast<uint32_t>(type) << 16;
    for (auto it = first_.lower_bound(from); it != first_.end() && it->first >> 16 == type; ++it)
        found.push_back(&entries_[it->second]);
    return found;
}
