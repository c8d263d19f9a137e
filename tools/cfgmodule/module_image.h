// A resource module's file read as bytes, without the system's loader: its
// headers, its sections and its resource directory. Every offset and size the
// file states is checked against the file before it is followed, so a
// truncated or hostile file is refused with a message and never read past.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

// Resource types the check reads.
enum : uint16_t {
    kResourceIcon = 3,
    kResourceDialog = 5,
    kResourceString = 6,
    kResourceIconGroup = 14,
};

// One resource with a numeric type and id, in one language.
struct ResourceEntry {
    uint16_t type;
    uint16_t id;
    uint16_t language;
    size_t offset;  // where its data stands in the file
    size_t size;
};

class ModuleImage {
public:
    // Reads the headers and the whole resource directory of the `size` bytes
    // at `data`, which must outlive the image. False, with what is wrong in
    // `problem`, when the file is no module or a structure runs outside it.
    // A module without resources reads as one whose resources are all missing.
    bool read(const uint8_t *data, size_t size, std::string *problem);

    // Resource (`type`, `id`) in the first language the directory lists for
    // it, as the system's lookup falls back to; null when the module lacks it.
    const ResourceEntry *find(uint16_t type, uint16_t id) const;

    // Every resource of `type`, first language of each id only, in id order.
    std::vector<const ResourceEntry *> all(uint16_t type) const;

    const uint8_t *dataOf(const ResourceEntry &entry) const { return data_ + entry.offset; }

private:
    const uint8_t *data_ = nullptr;
    size_t size_ = 0;
    std::vector<ResourceEntry> entries_;
    // The first entry of each type and id: (type << 16 | id) to its index.
    std::map<uint32_t, size_t> first_;
};
