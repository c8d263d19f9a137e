// Small resource modules made in memory for the tests of the module reader
// and the check: the file of a module with one resource section, laid out as
// a linker lays it out, and resources in the forms a resource compiler
// writes (string blocks, extended dialog templates, icon groups).
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

typedef std::vector<uint8_t> Bytes;

struct BuiltResource {
    uint16_t type;
    uint16_t id;
    uint16_t language;
    Bytes data;
};

inline void put16(Bytes &b, size_t at, uint32_t v)
{
    b[at] = static_cast<uint8_t>(v);
    b[at + 1] = static_cast<uint8_t>(v >> 8);
}

inline void put32(Bytes &b, size_t at, uint32_t v)
{
    put16(b, at, v & 0xFFFF);
    put16(b, at + 2, v >> 16);
}

enum : uint32_t {
    kSectionAddress = 0x1000,  // where the resource section is mapped
    kSectionOffset = 0x200,    // where it stands in the file
    kHeaderOffset = 0x40,      // the "PE" signature
};

// Where the test modules' structures stand, for tests that break them.
struct ModuleLayout {
    size_t optionalHeader;  // file offset of the optional header
    size_t sectionTable;
    size_t resources;  // file offset of the resource directory
};

// A module of 64-bit (`wide`) or 32-bit headers whose one section holds the
// resource directory of `resources`.
inline Bytes buildModule(const std::vector<BuiltResource> &resources, bool wide = true,
                         ModuleLayout *layout = nullptr)
{
    std::map<uint16_t, std::map<uint16_t, std::map<uint16_t, const Bytes *>>> tree;
    for (const BuiltResource &r : resources)
        tree[r.type][r.id][r.language] = &r.data;
    size_t directories = 16 + 8 * tree.size(), leaves = 0;
    for (const auto &type : tree) {
        directories += 16 + 8 * type.second.size();
        for (const auto &id : type.second) {
            directories += 16 + 8 * id.second.size();
            leaves += id.second.size();
        }
    }
    Bytes section(directories + 16 * leaves);
    size_t nextDirectory = 0, nextEntry = directories;
    auto directory = [&](size_t count) {
        const size_t at = nextDirectory;
        put16(section, at + 14, static_cast<uint32_t>(count));
        nextDirectory += 16 + 8 * count;
        return at;
    };
    const size_t root = directory(tree.size());
    size_t i = 0;
    for (const auto &type : tree) {
        const size_t typeAt = directory(type.second.size());
        put32(section, root + 16 + 8 * i, type.first);
        put32(section, root + 20 + 8 * i++, 0x80000000u | static_cast<uint32_t>(typeAt));
        size_t j = 0;
        for (const auto &id : type.second) {
            const size_t idAt = directory(id.second.size());
            put32(section, typeAt + 16 + 8 * j, id.first);
            put32(section, typeAt + 20 + 8 * j++, 0x80000000u | static_cast<uint32_t>(idAt));
            size_t k = 0;
            for (const auto &language : id.second) {
                const size_t entry = nextEntry;
                nextEntry += 16;
                put32(section, idAt + 16 + 8 * k, language.first);
                put32(section, idAt + 20 + 8 * k++, static_cast<uint32_t>(entry));
                while (section.size() % 4 != 0)
                    section.push_back(0);
                put32(section, entry, kSectionAddress + static_cast<uint32_t>(section.size()));
                put32(section, entry + 4, static_cast<uint32_t>(language.second->size()));
                section.insert(section.end(), language.second->begin(), language.second->end());
            }
        }
    }

    const size_t optionalSize = wide ? 240 : 224;
    const size_t optional = kHeaderOffset + 24;
    const size_t table = optional + optionalSize;
    Bytes file(kSectionOffset, 0);
    file[0] = 'M';
    file[1] = 'Z';
    put32(file, 0x3C, kHeaderOffset);
    file[kHeaderOffset] = 'P';
    file[kHeaderOffset + 1] = 'E';
    put16(file, kHeaderOffset + 4, wide ? 0x8664 : 0x14C);
    put16(file, kHeaderOffset + 6, 1);  // sections
    put16(file, kHeaderOffset + 20, static_cast<uint32_t>(optionalSize));
    put16(file, optional, wide ? 0x20B : 0x10B);
    const size_t directoriesAt = optional + (wide ? 112 : 96);
    put32(file, optional + (wide ? 108 : 92), 16);
    put32(file, directoriesAt + 2 * 8, kSectionAddress);
    put32(file, directoriesAt + 2 * 8 + 4, static_cast<uint32_t>(section.size()));
    const char name[] = ".rsrc";
    for (size_t c = 0; c < 5; ++c)
        file[table + c] = static_cast<uint8_t>(name[c]);
    put32(file, table + 8, static_cast<uint32_t>(section.size()));
    put32(file, table + 12, kSectionAddress);
    put32(file, table + 16, static_cast<uint32_t>(section.size()));
    put32(file, table + 20, kSectionOffset);
    file.insert(file.end(), section.begin(), section.end());
    if (layout != nullptr)
        *layout = ModuleLayout{optional, table, kSectionOffset};
    return file;
}

inline void appendUnits(Bytes &b, const std::u16string &s, bool terminated = true)
{
    for (char16_t c : s) {
        b.push_back(static_cast<uint8_t>(c));
        b.push_back(static_cast<uint8_t>(c >> 8));
    }
    if (terminated) {
        b.push_back(0);
        b.push_back(0);
    }
}

// The string blocks of `strings` (id to UTF-16 text).
inline std::vector<BuiltResource> stringBlocks(const std::map<unsigned, std::u16string> &strings,
                                               uint16_t language = 0x409)
{
    std::map<unsigned, std::map<unsigned, std::u16string>> blocks;
    for (const auto &s : strings)
        blocks[s.first / 16 + 1][s.first % 16] = s.second;
    std::vector<BuiltResource> out;
    for (const auto &block : blocks) {
        Bytes data;
        for (unsigned i = 0; i < 16; ++i) {
            const auto it = block.second.find(i);
            const std::u16string text = it != block.second.end() ? it->second : u"";
            data.push_back(static_cast<uint8_t>(text.size()));
            data.push_back(static_cast<uint8_t>(text.size() >> 8));
            appendUnits(data, text, false);
        }
        out.push_back(BuiltResource{6, static_cast<uint16_t>(block.first), language, data});
    }
    return out;
}

struct BuiltControl {
    uint32_t id;
    uint16_t classAtom;
};

// An extended dialog template with a font and the given controls.
inline Bytes dialogTemplate(uint32_t style, const std::vector<BuiltControl> &controls)
{
    Bytes b(26, 0);
    put16(b, 0, 1);
    put16(b, 2, 0xFFFF);
    put32(b, 12, style | 0x40);  // DS_SETFONT
    put16(b, 16, static_cast<uint32_t>(controls.size()));
    appendUnits(b, u"");  // no menu
    appendUnits(b, u"");  // the dialog class
    appendUnits(b, u"Configuration Page");
    b.insert(b.end(), {8, 0, 0, 0, 0, 1});
    appendUnits(b, u"MS Shell Dlg");
    for (const BuiltControl &c : controls) {
        while (b.size() % 4 != 0)
            b.push_back(0);
        const size_t at = b.size();
        b.resize(at + 24, 0);
        put32(b, at + 20, c.id);
        b.insert(b.end(), {0xFF, 0xFF, static_cast<uint8_t>(c.classAtom),
                           static_cast<uint8_t>(c.classAtom >> 8)});
        appendUnits(b, u"text");
        b.insert(b.end(), {0, 0});  // no creation data
    }
    return b;
}

// An icon group listing images `images`.
inline Bytes iconGroup(const std::vector<uint16_t> &images)
{
    Bytes b(6, 0);
    put16(b, 2, 1);
    put16(b, 4, static_cast<uint32_t>(images.size()));
    for (uint16_t id : images) {
        const size_t at = b.size();
        b.resize(at + 14, 0);
        b[at] = 16;
        b[at + 1] = 16;
        put16(b, at + 12, id);
    }
    return b;
}

// A hostile module: `ids` string blocks (ids 1 to `ids`) whose directories all
// lead to one language directory and so to one data entry, a block of 16
// strings of `units` units each (all U+4141). Its file holds the
// block once; reading it once for each id reads `ids` times as much.
inline Bytes sharedStringBlockModule(unsigned ids, unsigned units)
{
    const size_t typeDirectory = 16 + 8;
    const size_t languageDirectory = typeDirectory + 16 + 8 * size_t(ids);
    const size_t dataEntry = languageDirectory + 16 + 8;
    const size_t data = dataEntry + 16;
    Bytes section(data, 0);
    put16(section, 14, 1);
    put32(section, 16, 6);
    put32(section, 20, 0x80000000u | static_cast<uint32_t>(typeDirectory));
    put16(section, typeDirectory + 14, ids);
    for (unsigned i = 0; i < ids; ++i) {
        put32(section, typeDirectory + 16 + 8 * i, i + 1);
        put32(section, typeDirectory + 20 + 8 * i,
              0x80000000u | static_cast<uint32_t>(languageDirectory));
    }
    put16(section, languageDirectory + 14, 1);
    put32(section, languageDirectory + 16, 0x409);
    put32(section, languageDirectory + 20, static_cast<uint32_t>(dataEntry));
    for (unsigned s = 0; s < 16; ++s) {
        section.push_back(static_cast<uint8_t>(units));
        section.push_back(static_cast<uint8_t>(units >> 8));
        section.insert(section.end(), 2 * size_t(units), 0x41);
    }
    put32(section, dataEntry, kSectionAddress + static_cast<uint32_t>(data));
    put32(section, dataEntry + 4, static_cast<uint32_t>(section.size() - data));
    // The headers of a module with one empty resource section, around this one.
    Bytes file = buildModule({});
    file.resize(kSectionOffset);
    const size_t table = kHeaderOffset + 24 + 240;
    put32(file, kHeaderOffset + 24 + 112 + 16 + 4, static_cast<uint32_t>(section.size()));
    put32(file, table + 8, static_cast<uint32_t>(section.size()));
    put32(file, table + 16, static_cast<uint32_t>(section.size()));
    file.insert(file.end(), section.begin(), section.end());
    return file;
}
